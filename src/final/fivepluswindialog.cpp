/*
 * Collects the school-year designation, half-year and subject; with the active class,
 * fivePlusWinFileName builds the 5PlusWin file name from them. The dialog shows that name and the
 * transfer path. Save and the name test both first check every field as a file-name part. Save
 * then writes the sheet to the path joined with the name, and the test opens a dialog on that same
 * path. Every close goes through done, which clears the shared dialog result.
 */
#include "fivepluswindialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "final/fivepluswinnamedialog.h"
#include "final/reportexport.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "setup/pathchoicedialog.h"
#include "setup/pathdialog.h"
#include "state/workingstate.h"

FivePlusWinDialog::FivePlusWinDialog(WorkingState &state, const FinalGradeSheet &sheet, QWidget *parent)
    : QDialog(parent), m_state(state), m_sheet(sheet)
{
    setObjectName(QStringLiteral("yendspei"));
    setWindowTitle(QStringLiteral("Endnote speichern ") + state.gradeList.title + QLatin1Char(' ') + state.activeClass);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    const std::array<QString, 3> labels = {QStringLiteral("Schuljahrsbezeichnung (zB. 0405):"),
                                           QStringLiteral("Halbjahr ( 1 oder 2):"), QStringLiteral("Fachbezeichnung:")};
    // Each field starts from a default derived from the settings, from the active class and mode,
    // or from the grade-list title.
    const std::array<QString, 3> values = {schoolYearDesignation(state.settings.schoolYear),
                                           defaultHalfYear(state.activeClass, sheet.gradeMode),
                                           subjectAbbreviation(state.gradeList.title)};
    for (int i = 0; i < 3; ++i) {
        fields->addWidget(new QLabel(labels[i]), i, 0);
        m_txt[i] = new QLineEdit(values[i]);
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        // The dialog filters each field's events so it can select the text on entry and refresh
        // the file name on leaving.
        m_txt[i]->installEventFilter(this);
        fields->addWidget(m_txt[i], i, 1);
        connect(m_txt[i], &QLineEdit::editingFinished, this, &FivePlusWinDialog::showFileName);
    }
    fields->addWidget(new QLabel(QStringLiteral("(Die Fachbezeichnung muss exakt gleich wie in 5PlusWin sein.)")), 3, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Der Dateiname ist:")), 4, 0);
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("lbldatei"));
    fields->addWidget(m_name, 4, 1);
    fields->addWidget(new QLabel(QStringLiteral("Der Speicherort ist:")), 5, 0);
    m_path = new QLabel(state.transferPath);
    m_path->setObjectName(QStringLiteral("lblpfad"));
    fields->addWidget(m_path, 5, 1);
    auto *browse = new QPushButton(QStringLiteral("Durchsuchen"));
    browse->setObjectName(QStringLiteral("durchsuchen"));
    fields->addWidget(browse, 5, 2);
    layout->addLayout(fields);

    auto *hint = new QLabel(QStringLiteral(
        "Die Übertragung nach 5PlusWin ist nur dann möglich, wenn dort und hier die Schülernamen exakt "
        "gleich geschrieben sind. Kontrollieren Sie bitte genau die Noten nach dem Import in 5PlusWin."));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto *buttons = new QHBoxLayout;
    auto *test = new QPushButton(QStringLiteral("Namen testen"));
    test->setObjectName(QStringLiteral("test"));
    auto *ok = new QPushButton(QStringLiteral("Speichern"));
    ok->setObjectName(QStringLiteral("ok"));
    auto *esc = new QPushButton(QStringLiteral("Abbrechen"));
    esc->setObjectName(QStringLiteral("esc"));
    // Auto-default is off for all four buttons, so Return in a field presses none of them.
    for (QPushButton *b : {browse, test, ok, esc}) {
        b->setAutoDefault(false);
    }
    buttons->addWidget(test);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &FivePlusWinDialog::browse);
    connect(test, &QPushButton::clicked, this, &FivePlusWinDialog::testNames);
    connect(ok, &QPushButton::clicked, this, &FivePlusWinDialog::save);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the name label once, before any field has been edited.
    showFileName();
}

QString FivePlusWinDialog::fileName() const
{
    return fivePlusWinFileName(m_state.activeClass, m_txt[0]->text(), m_txt[1]->text(), m_txt[2]->text());
}

void FivePlusWinDialog::showFileName()
{
    m_name->setText(fileName());
}

bool FivePlusWinDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a field selects its text.
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        showFileName();
    }
    return QDialog::eventFilter(watched, event);
}

void FivePlusWinDialog::browse()
{
    // The path is picked in one of two dialogs, depending on siblingPresent. Either way the result
    // is then cleared and the label is reloaded from transferPath, whether it changed or not.
    if (m_state.siblingPresent) {
        PathChoiceDialog::choose(m_state, this);
    } else {
        PathDialog folders(m_state, this);
        folders.exec();
    }
    m_state.dialogResult = 0;
    m_path->setText(m_state.transferPath);
}

bool FivePlusWinDialog::fieldsValid()
{
    showFileName();
    // Fields are checked in order. The first one that can't be a file-name part is refused with a
    // message and given the focus, and the rest are not checked.
    for (QLineEdit *field : m_txt) {
        if (!isFileNamePart(field->text())) {
            m_state.prompter.refuse(fileNamePartText());
            field->setFocus();
            return false;
        }
    }
    return true;
}

void FivePlusWinDialog::save()
{
    if (!fieldsValid())
        return;
    // The dialog closes whether or not the write succeeded; only success is confirmed.
    if (writeFivePlusWinGrades(m_state, m_sheet, Paths::join(m_state.transferPath, fileName())))
        m_state.prompter.message(QStringLiteral("Speichern fertig."), Prompter::Icon::Information);
    accept();
}

void FivePlusWinDialog::testNames()
{
    if (!fieldsValid())
        return;
    // The test runs modally on the same joined path that saving writes to.
    FivePlusWinNameDialog dialog(m_state, Paths::join(m_state.transferPath, fileName()), this);
    dialog.exec();
}

void FivePlusWinDialog::done(int result)
{
    // Accept, reject and closing with Escape all end here, so the shared result is 0 after any
    // exit.
    m_state.dialogResult = 0;
    QDialog::done(result);
}
