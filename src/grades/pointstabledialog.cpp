/*
 * Lets the user pick the kind of table (points, errors, x%-list) and the kind of result, and type
 * the maximum. Ok runs pointsTable: a refusal is shown at the field it names, while a table is
 * begun on the printer and listed in `lst`. After a table, Ok gives way to "&Drucken", which ends
 * the print document. Any change to a choice or the maximum brings Ok back through offerTable.
 * Abbrechen, Escape and the close box discard the begun document.
 */
#include "pointstabledialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "grades/pointstable.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "print/pointstableprint.h"

namespace {

// Row height and largest height of the list, in pixels (255 and 5000 twips).
constexpr int rowHeight = 17;
constexpr int largestListHeight = 333;

} // namespace

PointsTableDialog::PointsTableDialog(Prompter &prompter, PrintDevice &printer, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_printer(printer)
{
    setObjectName(QStringLiteral("ypudrk"));
    setWindowTitle(QStringLiteral("Punkte- und Fehlertabelle"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const std::array<QString, 6> captions = {QStringLiteral("Viertelnoten"), QStringLiteral("Zehntelnoten"),
                                             QStringLiteral("&Fehler"),      QStringLiteral("&Punkte"),
                                             QStringLiteral("x%-Liste"),     QStringLiteral("Prozent")};
    // The index of each radio button in `m_op` is its caption's index: 0, 1 and 5 choose the
    // result, and 2, 3 and 4 choose the kind.
    for (int i = 0; i < 6; ++i) {
        m_op[i] = new QRadioButton(captions[i]);
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        m_op[i]->installEventFilter(this);
    }
    auto *kinds = new QButtonGroup(this);
    auto *results = new QButtonGroup(this);
    auto *kindBox = new QGroupBox;
    auto *kindLayout = new QVBoxLayout(kindBox);
    // The kinds are added as Punkte, Fehler, x%-Liste, so points stands first; the clicked index
    // goes to chooseKind.
    for (int i : {3, 2, 4}) {
        kinds->addButton(m_op[i]);
        kindLayout->addWidget(m_op[i]);
        connect(m_op[i], &QRadioButton::clicked, this, [this, i]() { chooseKind(i); });
    }
    auto *resultBox = new QGroupBox;
    auto *resultLayout = new QVBoxLayout(resultBox);
    // A result choice changes only the table to be made, so it just brings Ok back.
    for (int i : {0, 1, 5}) {
        results->addButton(m_op[i]);
        resultLayout->addWidget(m_op[i]);
        connect(m_op[i], &QRadioButton::clicked, this, &PointsTableDialog::offerTable);
    }
    // Two button groups let one kind and one result be checked at the same time: points with
    // quarters at the start.
    m_op[3]->setChecked(true);
    m_op[0]->setChecked(true);

    m_lbl = new QLabel(QStringLiteral("Maximale Punktezahl"));
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_txt = new QLineEdit;
    m_txt->setObjectName(QStringLiteral("txt"));
    m_txt->setMaximumWidth(70);
    m_txt->installEventFilter(this);
    m_lbl->setBuddy(m_txt);
    // textEdited comes only from the user, so the setText below does not call this again. The
    // cursor is put back because setText moves it to the end.
    connect(m_txt, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.contains(QLatin1Char('.'))) {
            const int cursor = m_txt->cursorPosition();
            m_txt->setText(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
            m_txt->setCursorPosition(cursor);
        }
        offerTable();
    });
    // The percent for the x%-list starts at "50".
    m_pztxt = new QLineEdit(QStringLiteral("50"));
    m_pztxt->setObjectName(QStringLiteral("pztxt"));
    m_pztxt->setMaximumWidth(50);
    m_pzlbl = new QLabel(QStringLiteral("Prozent für Note 4,4"));
    m_pzlbl->setObjectName(QStringLiteral("pzlbl"));

    m_lst = new QListWidget;
    m_lst->setObjectName(QStringLiteral("lst"));
    // A fixed-width font keeps the columns of each line under one another; the list is wide enough
    // for 66 such characters plus room for the frame.
    m_lst->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Three rows tall until a table sets its height.
    m_lst->setFixedHeight(rowHeight * 3);
    m_lst->setMinimumWidth(m_lst->fontMetrics().horizontalAdvance(QString(66, QLatin1Char('0'))) + 30);

    m_ok = new QPushButton(QStringLiteral("&Ok"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_drk = new QPushButton(QStringLiteral("&Drucken"));
    m_drk->setObjectName(QStringLiteral("drk"));
    m_drk->setAutoDefault(false);
    // "&Drucken" appears only once a table has been begun.
    m_drk->hide();
    m_esc = new QPushButton(QStringLiteral("&Abbrechen"));
    m_esc->setObjectName(QStringLiteral("esc"));
    m_esc->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &PointsTableDialog::makeTable);
    connect(m_drk, &QPushButton::clicked, this, &PointsTableDialog::print);
    connect(m_esc, &QPushButton::clicked, this, &PointsTableDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(kindBox);
    auto *maximum = new QGridLayout;
    maximum->addWidget(m_lbl, 0, 0);
    maximum->addWidget(m_txt, 0, 1);
    maximum->addWidget(m_pzlbl, 1, 0);
    maximum->addWidget(m_pztxt, 1, 1);
    maximum->setRowStretch(2, 1);
    top->addLayout(maximum);
    top->addWidget(resultBox);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_drk);
    buttons->addWidget(m_esc);
    buttons->addStretch();
    top->addLayout(buttons);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(m_lst);
    // Sets the label and the visible options for the points kind checked above.
    chooseKind(3);
}

bool PointsTableDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_txt)
            QTimer::singleShot(0, m_txt, &QLineEdit::selectAll);
        else if (qobject_cast<QRadioButton *>(watched))
            offerTable();
    }
    return QDialog::eventFilter(watched, event);
}

// `option` is an index into `m_op`. The percent result is offered only for points, and the x%-list
// hides the quarters and tenths choices.
void PointsTableDialog::chooseKind(int option)
{
    const bool errors = option == 2;
    const bool percentList = option == 4;
    m_lbl->setText(errors ? QStringLiteral("Fehlerzahl für Note 6") : QStringLiteral("Maximale Punktezahl"));
    m_op[0]->setVisible(!percentList);
    m_op[1]->setVisible(!percentList);
    m_op[5]->setVisible(option == 3);
    m_pztxt->setVisible(percentList);
    m_pzlbl->setVisible(percentList);
    // A hidden choice must not stay checked: the x%-list, or errors with percent checked, fall
    // back to quarters.
    if (percentList || (errors && m_op[5]->isChecked()))
        m_op[0]->setChecked(true);
    offerTable();
}

void PointsTableDialog::offerTable()
{
    // The listed table stays as it was; only the buttons change.
    m_drk->hide();
    m_ok->show();
    makeDefaultButton(this, m_ok);
}

void PointsTableDialog::makeTable()
{
    PointsTableRequest request;
    // The radio buttons are read in the same index pairs as above; anything else counts as points
    // with quarters.
    request.kind = m_op[2]->isChecked() ? PointsTableKind::errors
        : m_op[4]->isChecked()          ? PointsTableKind::percentList
                                        : PointsTableKind::points;
    request.maximumText = m_txt->text();
    request.result = m_op[5]->isChecked() ? PointsTableResult::percent
        : m_op[1]->isChecked()            ? PointsTableResult::tenths
                                          : PointsTableResult::quarters;
    request.percentText = m_pztxt->text();
    const PointsTable table = pointsTable(request);
    if (table.refused()) {
        // The refusal names its field by object name; anything other than "pztxt" means the
        // maximum box.
        QLineEdit *field = table.field == QLatin1String("pztxt") ? m_pztxt : m_txt;
        if (table.beep)
            m_prompter.beep();
        m_prompter.message(table.refusal, Prompter::Icon::Warning);
        if (table.clearField)
            field->clear();
        field->setFocus();
        return;
    }
    // The document is begun before the table is listed, and it stays open until "&Drucken" ends it
    // or the dialog discards it.
    startPointsTablePrint(m_printer, table.lines);
    m_lst->clear();
    m_lst->addItems(table.lines);
    // Example: 13 lines give 13 × 17 + 6 = 227 pixels. The cap of 333 leaves longer tables
    // scrolling.
    m_lst->setFixedHeight(std::min<int>(rowHeight * int(table.lines.size()) + 6, largestListHeight));
    adjustSize();
    m_ok->hide();
    m_drk->show();
    // "&Drucken" becomes the default button and takes the focus, so Enter prints the table just
    // made.
    makeDefaultButton(this, m_drk);
    m_drk->setFocus();
}

void PointsTableDialog::print()
{
    m_printer.endDocument();
    // Bringing Ok back lets a further table be made after printing.
    offerTable();
}

void PointsTableDialog::reject()
{
    // Abbrechen and Escape come here; the close box goes through closeEvent below, so a begun
    // document is discarded on both ways out.
    m_printer.discardDocument();
    QDialog::reject();
}

void PointsTableDialog::closeEvent(QCloseEvent *event)
{
    m_printer.discardDocument();
    QDialog::closeEvent(event);
}
