/*
 * Collects where the final grades go for SK-Zeugnis and under which names, then runs the name test
 * and the export. The constructor loads the stored settings, lists the volumes in the drive box
 * and preselects the drive used last. Choosing a drive sets m_drive and refills the class-file
 * list from that drive's SK-Export/SKKlassen folder. Clicking a file puts its name into the class
 * field. m_drive holds the index of the last drive found available, and medium() reads that index
 * rather than the box. Weiter checks the three fields, opens the name test for the class, asks
 * whether to append to an existing export file, and calls exportSkGrades.
 */
#include "skexportdialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "final/nametestdialog.h"
#include "final/sksettingsdialog.h"
#include "final/sktipdialog.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "state/workingstate.h"

SkExportDialog::SkExportDialog(WorkingState &state, const FinalGradeSheet &sheet, bool group, QWidget *parent)
    : QDialog(parent), m_state(state), m_sheet(sheet)
{
    setObjectName(QStringLiteral("yskspei"));
    setWindowTitle(QStringLiteral("Export der Zeugnisnoten für SK-Zeugnis"));
    // Loaded once; the proposed class designation, subject list and grade kind below are all
    // derived from these values.
    m_settings = loadSkSettings(state.files, skSettingsPath(state));

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Speichermedium (Laufwerk bzw. USB-Stick)")));
    m_drv = new QComboBox;
    m_drv->setObjectName(QStringLiteral("drv"));
    // Kept because selectDriveOf maps a stored path to its volume through this same list.
    m_volumes = state.files.volumes();
    for (const Volume &volume : std::as_const(m_volumes))
        m_drv->addItem(Drives::displayText(volume), volume.root);
    left->addWidget(m_drv);
    left->addWidget(new QLabel(QStringLiteral("(..\\SK-Export\\SKKlassen\\..)")));
    left->addWidget(new QLabel(QStringLiteral("Gewünschte Klasse anklicken....")));
    m_fle = new QListWidget;
    m_fle->setObjectName(QStringLiteral("fle"));
    // The list stays disabled until fillFiles has opened a drive's SKKlassen folder.
    m_fle->setEnabled(false);
    left->addWidget(m_fle, 1);
    auto *notFound = new QLabel(QStringLiteral("(Falls die gewünschte Klasse nicht angezeigt wird, geben Sie weiter "
                                               "unten die exakte Klassenbezeichnung ein.)"));
    notFound->setWordWrap(true);
    left->addWidget(notFound);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *exact = new QLabel(QStringLiteral("Die folgenden 3 Angaben müssen *genau* mit denen aus SK-Zeugnis übereinstimmen:"));
    exact->setWordWrap(true);
    right->addWidget(exact);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Klassenbezeichnung")), 0, 0);
    // With the default settings, active class 9a is proposed as RS09A; for a group the field
    // cannot be edited.
    m_txt = new QLineEdit(skClassDesignation(state.activeClass, m_settings));
    m_txt->setObjectName(QStringLiteral("txt"));
    m_txt->setReadOnly(group);
    fields->addWidget(m_txt, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Fach")), 1, 0);
    m_subject = new QComboBox;
    m_subject->setObjectName(QStringLiteral("cbofach"));
    m_subject->setEditable(true);
    // Typed text is used as it stands but is never added to the list.
    m_subject->setInsertPolicy(QComboBox::NoInsert);
    // Only the displayed copy is sorted without regard to case; m_settings.subjects keeps its
    // stored order.
    QStringList subjects = m_settings.subjects;
    subjects.sort(Qt::CaseInsensitive);
    m_subject->addItems(subjects);
    // Proposes the subject equal to the grade list's title, or leaves the field empty, so an
    // unmatched title ends in "Fach fehlt!" unless the user picks one.
    m_subject->setEditText(skSubjectFor(m_settings, state.gradeList.title));
    fields->addWidget(m_subject, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Zeitpunkt")), 2, 0);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cbozeit"));
    m_kind->setEditable(true);
    m_kind->setInsertPolicy(QComboBox::NoInsert);
    m_kind->addItems({m_settings.halfYearName, m_settings.finalName});
    // Preset to the half-year name for quarter grades and to the final name otherwise.
    m_kind->setEditText(skGradeKind(m_settings, sheet.gradeMode));
    fields->addWidget(m_kind, 2, 1);
    right->addLayout(fields);
    right->addStretch();

    auto button = [](QBoxLayout *row, const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        // No button becomes the default when it gets focus.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    auto *upper = new QHBoxLayout;
    QPushButton *settings = button(upper, QStringLiteral("vorgaben"), QStringLiteral("&Vorgaben bearbeiten"));
    QPushButton *tip = button(upper, QStringLiteral("tipp"), QStringLiteral("Tipp"));
    right->addLayout(upper);
    auto *lower = new QHBoxLayout;
    lower->addStretch();
    QPushButton *ok = button(lower, QStringLiteral("ok"), QStringLiteral("&Weiter"));
    QPushButton *esc = button(lower, QStringLiteral("esc"), QStringLiteral("&Abbrechen"));
    right->addLayout(lower);
    layout->addLayout(right, 1);

    // activated is emitted only by user choices, so setting the index in code never reruns
    // chooseDrive.
    connect(m_drv, &QComboBox::activated, this, &SkExportDialog::chooseDrive);
    connect(m_fle, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        QString name = item->text();
        // "7A.dbf" and "7A.DBF" both give 7A; any other name is taken whole.
        if (name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            name.chop(4);
        m_txt->setText(name);
    });
    connect(settings, &QPushButton::clicked, this, &SkExportDialog::editSettings);
    connect(tip, &QPushButton::clicked, this, [this] {
        SkTipDialog dialog(m_state, this);
        dialog.exec();
    });
    connect(ok, &QPushButton::clicked, this, &SkExportDialog::exportGrades);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);

    // The drive last used, if it is there; no message when it is not.
    if (selectDriveOf(m_settings.drive)) {
        m_drive = m_drv->currentIndex();
        fillFiles();
    } else {
        // No drive is shown as chosen; m_drive stays -1, so medium() is empty and the file list
        // stays disabled.
        m_drv->setCurrentIndex(-1);
    }
}

QString SkExportDialog::medium() const
{
    return m_drive >= 0 ? m_drv->itemData(m_drive).toString() : QString();
}

bool SkExportDialog::selectDriveOf(const QString &path)
{
    // An empty or unusable stored path fails silently, as the constructor wants.
    if (path.isEmpty() || !Paths::isUsable(path))
        return false;
    const QString root = Drives::volumeOf(m_volumes, path);
    const int index = root.isEmpty() ? -1 : m_drv->findData(root);
    // Fails when no listed volume holds the path or that drive is not available now.
    if (index < 0 || !m_state.files.isDriveAvailable(root))
        return false;
    // Keeps the index change from emitting the box's signals.
    const QSignalBlocker blocker(m_drv);
    m_drv->setCurrentIndex(index);
    return true;
}

void SkExportDialog::chooseDrive(int index)
{
    const QString root = m_drv->itemData(index).toString();
    // On refusal, the box goes back to the previous m_drive (or to no selection) and the list is
    // emptied. m_drive is unchanged, so medium() still names the earlier drive.
    if (!m_state.files.isDriveAvailable(root)) {
        m_state.prompter.refuse(QStringLiteral("Laufwerk nicht verfügbar!"));
        const QSignalBlocker blocker(m_drv);
        m_drv->setCurrentIndex(m_drive);
        m_fle->clear();
        m_fle->setEnabled(false);
        return;
    }
    m_drive = index;
    fillFiles();
}

void SkExportDialog::fillFiles()
{
    m_fle->clear();
    const QString folder = skFolder(m_state.files, medium(), QStringLiteral("SKKlassen"));
    QString error;
    // A missing medium or a folder that cannot be opened only beeps. The list, already cleared
    // above, stays empty and disabled, and the error text is dropped.
    if (medium().isEmpty() || !m_state.files.openFolder(folder, error)) {
        m_state.prompter.beep();
        m_fle->setEnabled(false);
        return;
    }
    m_fle->addItems(m_state.files.list(folder, {QStringLiteral("*.dbf")}));
    m_fle->setEnabled(true);
}

// Only the three values that shape the class designation are taken over. The class field is not
// recomputed here, and m_settings.drive is left unchanged.
void SkExportDialog::editSettings()
{
    SkSettingsDialog dialog(m_state, m_settings, medium(), this);
    if (dialog.exec() == QDialog::Accepted) {
        // The lists take the new names when the dialog is opened again.
        m_settings.leadingZero = dialog.settings().leadingZero;
        m_settings.capitals = dialog.settings().capitals;
        m_settings.prefix = dialog.settings().prefix;
    }
}

void SkExportDialog::exportGrades()
{
    const std::array<std::pair<QWidget *, QString>, 3> checks = {{
        {m_txt, m_txt->text()}, {m_subject, m_subject->currentText()}, {m_kind, m_kind->currentText()}}};
    const std::array<QString, 3> messages = {QStringLiteral("Klasse fehlt!"), QStringLiteral("Fach fehlt!"),
                                             QStringLiteral("Zeugnisart fehlt!")};
    // Checked in field order; the first empty field gets its message and the focus. Text of blanks
    // only passes.
    for (int i = 0; i < 3; ++i) {
        if (checks[i].second.isEmpty()) {
            m_state.prompter.message(messages[i], Prompter::Icon::Warning);
            checks[i].first->setFocus();
            return;
        }
    }
    SkExportRequest request{medium(), m_txt->text(), m_subject->currentText(), m_kind->currentText()};
    m_state.dialogResult = 0;
    NameTestDialog test(m_state, request.medium, request.classDesignation, this);
    // readCancelled means the user cancelled the file error prompt while the name test read the
    // class file. Either way this dialog stays open without exporting.
    if (test.readCancelled() || test.exec() != QDialog::Accepted)
        return;
    bool append = false;
    if (m_state.files.exists(skExportFilePath(m_state.files, request.medium))) {
        // The default answer is No, which replaces the file; only an explicit Yes appends.
        append = m_state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo, QStringLiteral("Zeugnisexport"),
                                      QStringLiteral("Es besteht schon eine Exportdatei auf dem Datenträger.\n"
                                                     "Sollen die neuen Daten an diese Datei angehängt werden?"),
                                      Prompter::Answer::No)
            == Prompter::Answer::Yes;
    }
    // On failure exportSkGrades has already shown its message and kept the old file, so this
    // dialog stays open for another try.
    if (!exportSkGrades(m_state, m_sheet, test.nameTest(), request, append).done)
        return;
    // The dialog is closed before the confirmation is shown.
    accept();
    m_state.prompter.message(QStringLiteral("Zeungisnoten wurden exportiert!"), Prompter::Icon::Information);
}
