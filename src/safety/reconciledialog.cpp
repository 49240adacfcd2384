/*
 * Builds the reconciliation dialog as two pages of a stacked widget: the main page with sources,
 * operations, progress text and buttons, and the question page. start() writes the checked sources
 * into the settings, disables the main page and runs reconcileSources synchronously, with the
 * dialog as both chooser and progress view. During that run askWhichEntry shows the question page
 * and waits in a nested event loop until a button calls answer(). m_running makes Esc, the close
 * box, Start and the source buttons do nothing while a run lasts, and the dialog accepts itself
 * when the run ends.
 */
#include "reconciledialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "safety/reconcilesourcedialog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace {

// Converts twips to pixels at 15 twips per pixel, dropping the remainder: px(900) is 60 and
// px(4245) is 283.
constexpr int px(int twips)
{
    return twips / 15;
}

// A white, sunken, word-wrapping panel for one entry on the question page, at least px(900), that
// is 60 pixels, high.
QLabel *box(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(white);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setMargin(3);
    label->setMinimumHeight(px(900));
    return label;
}

} // namespace

ReconcileDialog::ReconcileDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_ownPause(state), m_pause(&m_ownPause)
{
    setObjectName(QStringLiteral("yabgl"));
    setWindowTitle(QStringLiteral("Notenabgleich"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    resize(px(4245), px(4920));

    auto *main = new QWidget;
    auto *fr1 = new QGroupBox(QStringLiteral("Abgleich mit....."));
    fr1->setObjectName(QStringLiteral("fr1"));
    auto *sources = new QGridLayout(fr1);
    for (int i = 0; i < 3; ++i) {
        m_chk[i] = new QCheckBox;
        m_chk[i]->setObjectName(QStringLiteral("chk(%1)").arg(i));
        m_daten[i] = new QPushButton(QStringLiteral("Daten....."));
        m_daten[i]->setObjectName(QStringLiteral("daten(%1)").arg(i));
        sources->addWidget(m_chk[i], i, 0);
        sources->addWidget(m_daten[i], i, 1);
        // A source without a name cannot stay chosen: checking its box unchecks it again at once.
        connect(m_chk[i], &QCheckBox::toggled, this, [this, i](bool checked) {
            if (checked && m_chk[i]->text().trimmed().isEmpty())
                m_chk[i]->setChecked(false);
        });
        connect(m_daten[i], &QPushButton::clicked, this, [this, i] { editSource(i); });
    }
    sources->setColumnStretch(0, 1);

    // operation() turns the index of the checked button into ReconcileOperation(i), so these
    // captions must follow the order of the enum's values.
    const std::array<QString, 4> operations = {
        QStringLiteral("Notendaten abgleichen"), QStringLiteral("Notendaten kopieren"),
        QStringLiteral("Schülerdaten kopieren"), QStringLiteral("Komplette Daten kopieren")};
    auto *choices = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_op[i] = new QRadioButton(operations[i]);
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        choices->addWidget(m_op[i]);
    }
    m_op[0]->setChecked(true);

    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setWordWrap(true);
    m_info->setMinimumHeight(px(615));
    auto *lx = new QLabel(QStringLiteral(
        "Beim Abgleich werden die Schülernamen dieses Computers zugrunde gelegt."));
    lx->setObjectName(QStringLiteral("lx"));
    lx->setWordWrap(true);

    m_ok = new QPushButton(QStringLiteral("Start"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("Abbrechen"));
    m_esc->setObjectName(QStringLiteral("esc"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);

    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fr1);
    layout->addLayout(choices);
    layout->addWidget(m_info);
    layout->addWidget(lx);
    layout->addStretch();
    layout->addLayout(buttons);

    auto *frage = new QGroupBox(QStringLiteral("Welchen Eintrag übernehmen?"));
    frage->setObjectName(QStringLiteral("Frage"));
    m_frage = frage;
    for (int i = 0; i < 3; ++i) {
        // lbf(0) is the bold headline of the question; lbf(1) and lbf(2) are the panels for this
        // computer's entry and the source's.
        m_lbf[i] = i == 0 ? new QLabel : box(QStringLiteral("lbf(%1)").arg(i));
        if (i == 0) {
            m_lbf[0]->setObjectName(QStringLiteral("lbf(0)"));
            m_lbf[0]->setAlignment(Qt::AlignCenter);
            m_lbf[0]->setWordWrap(true);
            QFont bold = m_lbf[0]->font();
            bold.setBold(true);
            m_lbf[0]->setFont(bold);
        }
    }
    const std::array<QString, 3> fokCaptions = {QStringLiteral("Obigen Eintrag übernehmen"),
                                                QStringLiteral("Obigen Eintrag übernehmen"),
                                                QStringLiteral("Beide behalten")};
    for (int i = 0; i < 3; ++i) {
        m_fok[i] = new QPushButton(fokCaptions[i]);
        m_fok[i]->setObjectName(QStringLiteral("fok(%1)").arg(i));
        m_fok[i]->setAutoDefault(false);
        // The buttons answer 1, 2 and 3 in this order: the one under this computer's panel, the
        // one under the source's panel, and "Beide behalten".
        connect(m_fok[i], &QPushButton::clicked, this, [this, i] { answer(i + 1); });
    }
    auto *question = new QVBoxLayout(frage);
    question->addWidget(m_lbf[0]);
    question->addWidget(new QLabel(QStringLiteral("Dieser PC:")));
    question->addWidget(m_lbf[1], 1);
    question->addWidget(m_fok[0]);
    question->addWidget(new QLabel(QStringLiteral("Abgleichpfad:")));
    question->addWidget(m_lbf[2], 1);
    question->addWidget(m_fok[1]);
    question->addWidget(m_fok[2]);

    m_pages = new QStackedWidget;
    m_pages->addWidget(main);
    m_pages->addWidget(frage);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_pages);
    frage->hide();

    connect(m_ok, &QPushButton::clicked, this, &ReconcileDialog::start);
    connect(m_esc, &QPushButton::clicked, this, &ReconcileDialog::reject);

    showSourceNames();
    // The checks are set only after the names, so the toggled handler unchecks any active source
    // that has no name.
    for (int i = 0; i < 3; ++i)
        m_chk[i]->setChecked(m_state.settings.reconcileSources[i].active != 0);
}

ReconcileDialog::~ReconcileDialog() = default;

ReconcileOperation ReconcileDialog::operation() const
{
    for (int i = 0; i < 4; ++i) {
        if (m_op[i]->isChecked())
            return ReconcileOperation(i);
    }
    // Reached only when no operation button is checked.
    return ReconcileOperation::mergeGrades;
}

void ReconcileDialog::showSourceNames()
{
    for (int i = 0; i < 3; ++i) {
        m_chk[i]->setText(m_state.settings.reconcileSources[i].name);
        if (m_chk[i]->text().trimmed().isEmpty())
            m_chk[i]->setChecked(false);
    }
}

void ReconcileDialog::editSource(int source)
{
    if (m_running)
        return;
    ReconcileSourceDialog dialog(m_state, source, this);
    dialog.exec();
    // The source dialog may have renamed the source, and a name left empty unchecks its box.
    showSourceNames();
}

void ReconcileDialog::start()
{
    if (m_running)
        return;
    // The checked boxes become the sources' active flags, which are written with the settings
    // before the run.
    std::array<bool, 3> chosen{};
    for (int i = 0; i < 3; ++i) {
        chosen[i] = m_chk[i]->isChecked();
        m_state.settings.reconcileSources[i].active = chosen[i] ? 1 : 0;
    }
    m_state.dialogResult = 0;
    saveSettings(m_state);
    m_running = true;
    // Every control of the main page except the info label is disabled and stays so, since the
    // dialog closes with accept() after the run.
    for (QWidget *control : m_pages->widget(0)->findChildren<QWidget *>()) {
        if (control != m_info)
            control->setEnabled(false);
    }
    // The run is synchronous: the dialog answers questions as EntryChooser and shows progress as
    // ReconcileView, and the pause is the dialog's own unless setPause gave another.
    reconcileSources(m_state, chosen, operation(), *this, *this, *m_pause);
    m_running = false;
    m_state.dialogResult = 0;
    accept();
}

void ReconcileDialog::showInfo(const QString &text)
{
    m_info->setText(text);
    // repaint() paints at once, because during a run the event loop gets control only in pauses
    // and questions.
    m_info->repaint();
}

// The run is held here in a nested event loop while the question page covers the dialog. The loop
// is started again until answer() has set a non-zero value, so a loop that ends for another reason
// does not end the question. The answer is also left in dialogResult.
int ReconcileDialog::askWhichEntry(const QString &headline, const QString &hereText,
                                   const QString &sourceText, bool offerBoth)
{
    m_lbf[0]->setText(headline);
    m_lbf[1]->setText(hereText);
    m_lbf[2]->setText(sourceText);
    m_fok[2]->setVisible(offerBoth);
    m_pages->setCurrentIndex(1);
    m_frage->show();
    m_fok[0]->setFocus();
    m_state.prompter.beep();
    m_state.dialogResult = 0;
    m_answer = 0;
    QEventLoop waiting;
    m_waiting = &waiting;
    while (m_answer == 0)
        waiting.exec();
    m_waiting = nullptr;
    m_pages->setCurrentIndex(0);
    m_state.dialogResult = qint16(m_answer);
    return m_answer;
}

void ReconcileDialog::answer(int value)
{
    // Clicks when no question is waiting are ignored.
    if (!m_waiting)
        return;
    m_answer = value;
    m_waiting->quit();
}

void ReconcileDialog::reject()
{
    // Esc and the cancel button do nothing while a run lasts.
    if (m_running)
        return;
    m_state.dialogResult = 0;
    QDialog::reject();
}

void ReconcileDialog::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void startReconciliation(WorkingState &state, QWidget *parent)
{
    ReconcileDialog dialog(state, parent);
    dialog.exec();
}
