/*
 * Builds the DBF import dialog from three columns and three hidden frames. The columns are a
 * DriveFolderWidget that reports a chosen file, an info column listing that file's fields, and a
 * column of assignment targets; the frames are laid over the whole dialog on demand. chooseFile
 * reads the structure through a short-lived DbfReader, copies it into m_table and presets
 * m_assignment from the file name. The eventFilter turns a click on a target's label or box into
 * an assignment of the field selected in the list. startImport runs importDbfStudents behind the
 * cover frame, with m_running shutting out Esc and a second start, and accepts only when the
 * report says the import started.
 */
#include "dbfimportdialog.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "platform/textfile.h"
#include "setup/drivefolderwidget.h"
#include "state/workingstate.h"

namespace {

using Dialogs::indexed;
using Dialogs::button;

// Converts twips to pixels by integer division by 15, dropping the remainder: 11400 gives 760 and
// 6800 gives 453.
constexpr int px(int twips)
{
    return twips / 15;
}

// The hint frame shows these in this order, each as a word-wrapped label; the strings are UTF-8
// and are converted with fromUtf8 when the frame is built.
const char *const kHintTexts[] = {
    "Aus einer DBF-Datei werden je nach enthaltenen Daten mehrere Klassen angelegt. Deshalb "
    "*muss* jeder Datensatz der DBF-Datei ein Datenfeld mit der Klasseninformation haben.",
    "Es werden in eine Klasse maximal 40 Schüler eingelesen. Überzählige werden ignoriert. Es "
    "wird  geprüft, ob der Schüler schon in der Klasse ist - mehrmaliger Import ergänzt "
    "Neuzugänge. Abgänge müssen von Hand gelöscht werden.",
    "Es ist vor allem am Schuljahrsbeginn sinnvoll, vor dem Import alle bestehenden Schüler- und "
    "Notendaten zu löschen. Falls Sie dies nachholen wollen, brechen Sie den Import ab und "
    "starten ihn neu. Dann machen Sie im ersten Fenster im entsprechenden Feld ein Häkchen.",
    "Damit die Datenfelder der DBF-Datei in die richtigen Felder importiert werden, müssen diese "
    "im rechten Teil dieses Fensters zugewiesen werden. Die Vorgabe passt auf eine Exportdatei "
    "SKTRANS.DBF wie sie vom Verwaltungsprogramm SCHULKARTEI angelegt wird. Falls Sie aus einer "
    "anderen Datei importieren, können Sie mit dem untenliegenden Button die Vorgaben löschen. "
    "Dann müssen Sie auch ganz links unten mit *:DBF die Auswahl aller DBF-Dateien einschalten.",
    "Eine neue Zuordnung legen Sie fest, indem Sie im mittleren Teil dieses Fensters ein "
    "Datenfeld der DBF-Datei markieren. Wenn Sie jetzt im rechten Teil dieses Fensters auf das "
    "gewünschte Datenfeld klicken, wird die Markierung übernommen.",
    "Wenn Sie sich über die Bedeutung der Feldbezeichnungen der DBF-Datei nicht im Klaren sind, "
    "können Sie unten im mittleren Teil dieses Fensters sich den ersten Datensatz anzeigen "
    "lassen.",
};


// "(014) KLASSE": the field's length as three digits and its name.
QString fieldEntry(const DbfField &field)
{
    // Width 3 with fill '0' pads the length on the left, so 5 becomes "005"; lengths of 1..255
    // never need more digits. The same text labels the list rows and the lines of the first-record
    // view.
    return QStringLiteral("(%1) %2").arg(field.length, 3, 10, QLatin1Char('0')).arg(field.name);
}


// The frame is a child of `parent` but in no layout, and stays hidden until showPanel sizes and
// raises it; the filled background keeps the widgets below from showing through.
QFrame *panel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    frame->hide();
    return frame;
}

} // namespace

DbfImportDialog::DbfImportDialog(WorkingState &state, EntryMode mode, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("dbfimport"));
    setWindowTitle(QStringLiteral("DBF-Import"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Starts at 760 × 453 pixels, from 11400 and 6800 twips through px.
    resize(px(11400), px(6800));

    auto *columns = new QHBoxLayout;
    columns->addWidget(buildFileGroup(), 1);
    columns->addWidget(buildInfoGroup(), 1);
    columns->addWidget(buildAssignmentGroup(), 1);

    m_ok = button(QStringLiteral("ok"), QStringLiteral("Import starten"));
    // Stays disabled until chooseFile reads a structure with status Ok.
    m_ok->setEnabled(false);
    auto *esc = button(QStringLiteral("esc"), QStringLiteral("ESC"));
    auto *help = button(QStringLiteral("hilfe"), QStringLiteral("?"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(esc);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // The frames are built after the main layout and take no part in it; they lie over it only
    // while shown.
    m_hints = buildHintPanel();
    m_record = buildRecordPanel();
    m_cover = panel(this, QStringLiteral("abdeck"));

    connect(m_ok, &QPushButton::clicked, this, &DbfImportDialog::startImport);
    connect(esc, &QPushButton::clicked, this, &DbfImportDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { showPanel(m_hints); });

    // Every widget the slots update is created above this point, so the folder is opened and a
    // file chosen only now.
    m_chooser->openFolder(m_state.transferPath);
    switch (mode) {
    case EntryMode::SkTrans:
        // The sktrans.dbf pattern is still set here, so the first listed name is chosen when the
        // folder holds any match.
        if (!m_chooser->fileNames().isEmpty())
            m_chooser->chooseFile(m_chooser->fileNames().first());
        break;
    case EntryMode::SkBackup:
        // Checking the second option fires its toggled signal, which switches the pattern to *.dbf
        // through setAllDbfFiles, so bestand.dbf can be found.
        m_op[1]->setChecked(true);
        if (m_chooser->chooseFile(QStringLiteral("bestand.dbf"))) {
            // The Bestand preset is set only when the file was found, and after the choice, so it
            // is what the targets show.
            m_assignment = presetAssignment(DbfPreset::Bestand);
            showAssignment();
        }
        break;
    case EntryMode::AnyDbf:
        m_op[1]->setChecked(true);
        // No file is chosen in this mode; all targets but the teacher's are cleared, and the user
        // picks a file and assigns fields.
        m_assignment.clearAllButTeacher();
        showAssignment();
        break;
    }
}

QWidget *DbfImportDialog::buildFileGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Datei suchen"));
    group->setObjectName(QStringLiteral("frdatei"));
    m_chooser = new DriveFolderWidget(m_state.files, m_state.prompter);
    m_chooser->setFolderOpensOnReturn(true);
    m_chooser->setPatterns({QStringLiteral("sktrans.dbf")});
    m_op[0] = new QRadioButton(QStringLiteral("SKTRANS.DBF"));
    m_op[1] = new QRadioButton(QStringLiteral("*.DBF"));
    // Both options have the group as parent, so as auto-exclusive radio buttons only one is
    // checked at a time; m_op[0] starts checked to match the sktrans.dbf pattern.
    m_op[0]->setChecked(true);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(m_chooser, 1);
    for (int i = 0; i < 2; ++i) {
        m_op[i]->setObjectName(indexed("op", i));
        layout->addWidget(m_op[i]);
    }
    // Only the second option is connected: its toggled signal carries true when it is checked and
    // false when the first one is, which covers both pattern changes.
    connect(m_op[1], &QRadioButton::toggled, this, &DbfImportDialog::setAllDbfFiles);
    connect(m_chooser, &DriveFolderWidget::fileChosen, this, &DbfImportDialog::chooseFile);
    return group;
}

QWidget *DbfImportDialog::buildInfoGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Datei-Info"));
    group->setObjectName(QStringLiteral("frinfo"));
    m_fileLabel = new QLabel;
    m_fileLabel->setObjectName(QStringLiteral("lbldatei"));
    m_countLabel = new QLabel;
    m_countLabel->setObjectName(QStringLiteral("lblanzahl"));
    m_noteLabel = new QLabel;
    m_noteLabel->setObjectName(QStringLiteral("lblhinweis"));
    m_noteLabel->setWordWrap(true);
    // Stays hidden until chooseFile gets a non-empty incomplete-records note.
    m_noteLabel->hide();
    m_lst = new QListWidget;
    m_lst->setObjectName(QStringLiteral("lst"));
    m_firstRecord = button(QStringLiteral("cmdinhalt"), QStringLiteral("Inhalt des ersten Datensatzes"));
    // Enabled together with m_ok, when a structure reads as Ok.
    m_firstRecord->setEnabled(false);
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Anzahl der Datensätze:")));
    count->addWidget(m_countLabel, 1);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(m_fileLabel);
    layout->addLayout(count);
    layout->addWidget(m_noteLabel);
    layout->addWidget(new QLabel(QStringLiteral("(Feldlänge) Feldnamen:")));
    layout->addWidget(m_lst, 1);
    layout->addWidget(m_firstRecord);
    connect(m_firstRecord, &QPushButton::clicked, this, &DbfImportDialog::showFirstRecord);
    return group;
}

QWidget *DbfImportDialog::buildAssignmentGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Feldzuweisungen"));
    group->setObjectName(QStringLiteral("frzuweis"));
    auto *grid = new QGridLayout(group);
    // Row k holds target k: its caption label and a read-only box. Both are filtered by this
    // dialog, so a mouse press on either assigns the selected field (see eventFilter).
    for (int k = 0; k < DbfAssignment::targetCount; ++k) {
        m_lbl[k] = new QLabel(dbfTargetLabel(k));
        m_lbl[k]->setObjectName(indexed("lbl", k));
        m_lbl[k]->setCursor(Qt::PointingHandCursor);
        m_lbl[k]->installEventFilter(this);
        m_txt[k] = new QLineEdit;
        m_txt[k]->setObjectName(indexed("txt", k));
        m_txt[k]->setReadOnly(true);
        m_txt[k]->installEventFilter(this);
        grid->addWidget(m_lbl[k], k, 0);
        grid->addWidget(m_txt[k], k, 1);
    }
    auto *clear = button(QStringLiteral("cmdloeschen"), QStringLiteral("Alle Felder löschen"));
    grid->addWidget(clear, DbfAssignment::targetCount, 0, 1, 2);
    // The clear button spans both columns below the last target; the stretch row after it keeps
    // the rows at the top.
    grid->setRowStretch(DbfAssignment::targetCount + 1, 1);
    connect(clear, &QPushButton::clicked, this, &DbfImportDialog::clearAssignments);
    return group;
}

QFrame *DbfImportDialog::buildHintPanel()
{
    QFrame *frame = panel(this, QStringLiteral("frhinweise"));
    auto *layout = new QVBoxLayout(frame);
    auto *title = new QLabel(QStringLiteral("Hinweise"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    for (const char *text : kHintTexts) {
        auto *label = new QLabel(QString::fromUtf8(text));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    auto *done = button(QStringLiteral("cmdfertig"), QStringLiteral("Fertig"));
    layout->addWidget(done, 0, Qt::AlignRight);
    // Fertig only hides the frame; nothing else changes.
    connect(done, &QPushButton::clicked, frame, &QWidget::hide);
    return frame;
}

QFrame *DbfImportDialog::buildRecordPanel()
{
    QFrame *frame = panel(this, QStringLiteral("frdatensatz"));
    auto *layout = new QVBoxLayout(frame);
    m_recordText = new QPlainTextEdit;
    m_recordText->setObjectName(QStringLiteral("txtdatensatz"));
    m_recordText->setReadOnly(true);
    layout->addWidget(m_recordText, 1);
    auto *done = button(QStringLiteral("cmdfertig2"), QStringLiteral("Fertig"));
    layout->addWidget(done, 0, Qt::AlignRight);
    connect(done, &QPushButton::clicked, frame, &QWidget::hide);
    return frame;
}

void DbfImportDialog::showPanel(QFrame *panel)
{
    // The frame takes the dialog's whole client rectangle and is raised above the columns and
    // buttons, so nothing under it can be clicked while it shows.
    panel->setGeometry(rect());
    panel->raise();
    panel->show();
}

void DbfImportDialog::setAllDbfFiles(bool all)
{
    // Only the chooser's pattern changes here; m_fileName and m_table are left as they are.
    m_chooser->setPatterns({all ? QStringLiteral("*.dbf") : QStringLiteral("sktrans.dbf")});
}

// Reads the chosen file's structure and presets the assignments from its name.
void DbfImportDialog::chooseFile(const QString &name)
{
    // The old structure, list, note and count are cleared first, so a failed read leaves nothing
    // of the previous file behind.
    m_fileName = name;
    m_table = DbfTable();
    m_lst->clear();
    m_noteLabel->hide();
    m_fileLabel->setText(name);
    m_countLabel->clear();
    DbfStatus status = DbfStatus::ReadError;
    // Each pass opens the file with a fresh reader. Only a ReadError leads to the error prompt,
    // and a true answer from it tries again; any other status ends the loop.
    for (;;) {
        QString error;
        DbfReader reader(m_state.files, Paths::join(m_chooser->folderPath(), name));
        status = reader.open(error);
        // The table is copied out before the reader is destroyed at the end of the pass. On NotDbf
        // it still holds the fields read before the failure, and the loop below lists them.
        m_table = reader.table();
        if (status != DbfStatus::ReadError || !showFileErrorPrompt(m_state.prompter, error))
            break;
    }
    for (const DbfField &field : std::as_const(m_table.fields))
        m_lst->addItem(fieldEntry(field));
    const bool usable = status == DbfStatus::Ok;
    if (status == DbfStatus::NotDbf)
        m_state.prompter.message(notDbfText(name), Prompter::Icon::Error);
    if (usable) {
        // The count is the header's; when fewer records are complete in the file, the note says
        // so.
        m_countLabel->setText(QString::number(m_table.recordCount));
        const QString note = incompleteRecordsText(m_table);
        m_noteLabel->setText(note);
        m_noteLabel->setVisible(!note.isEmpty());
    }
    // The preset follows the file name even when the file could not be read, and it replaces any
    // assignment made for the previous file.
    m_assignment = presetAssignment(presetForFileName(name));
    showAssignment();
    // The import and the first-record view both need a structure with status Ok.
    m_ok->setEnabled(usable);
    m_firstRecord->setEnabled(usable);
}

void DbfImportDialog::showAssignment()
{
    for (int k = 0; k < DbfAssignment::targetCount; ++k)
        m_txt[k]->setText(m_assignment.fields[k]);
}

void DbfImportDialog::assignTarget(int target)
{
    // currentRow is -1 with no current item, and the current item can exist without being
    // selected; both count as no choice. The list rows match m_table.fields one to one, since
    // chooseFile adds one row per field in order.
    const int row = m_lst->currentRow();
    if (row < 0 || row >= m_table.fields.size() || !m_lst->currentItem()->isSelected()) {
        m_state.prompter.message(QStringLiteral("Keine Auswahl getroffen!"), Prompter::Icon::Warning);
        return;
    }
    // The field's name is stored, not its row. For example, selecting "(014) KLASSE" and clicking
    // target 3 sets fields[3] to "KLASSE".
    m_assignment.fields[target] = m_table.fields[row].name;
    showAssignment();
}

void DbfImportDialog::clearAssignments()
{
    m_assignment.clearAllButTeacher();
    showAssignment();
}

void DbfImportDialog::showFirstRecord()
{
    QStringList lines;
    // With no readable record the frame opens empty. The file is opened again because the dialog
    // keeps no reader between calls.
    if (m_table.readableRecords() > 0) {
        DbfReader reader(m_state.files, Paths::join(m_chooser->folderPath(), m_fileName));
        QString error;
        QStringList values;
        if (reader.open(error) == DbfStatus::Ok && reader.readRecord(1, values, error)) {
            // Fields and values are paired up to the shorter list, and values are trimmed since
            // the reader keeps their padding blanks.
            for (qsizetype i = 0; i < values.size() && i < reader.table().fields.size(); ++i)
                lines << fieldEntry(reader.table().fields[i]) + QStringLiteral(": ")
                        + values[i].trimmed();
        } else {
            // Unlike chooseFile, this offers no retry: the prompt is shown once and its answer is
            // not used.
            showFileErrorPrompt(m_state.prompter, error);
        }
    }
    m_recordText->setPlainText(lines.join(QLatin1Char('\n')));
    showPanel(m_record);
}

void DbfImportDialog::startImport()
{
    // Nothing is imported without a chosen file, and a start while one runs is ignored.
    if (m_fileName.isEmpty() || m_running)
        return;
    m_running = true;
    // The cover frame lies over the whole dialog while importDbfStudents runs, so no button can be
    // clicked.
    showPanel(m_cover);
    const ImportReport report =
        importDbfStudents(m_state, Paths::join(m_chooser->folderPath(), m_fileName), m_assignment);
    m_cover->hide();
    m_running = false;
    // When the report says the import did not start, the dialog stays open for another try;
    // otherwise result 0 is recorded before it closes.
    if (report.started) {
        m_state.dialogResult = 0;
        accept();
    }
}

bool DbfImportDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A press on target k's label or box is consumed after assignTarget, so the box itself never
    // sees it; every other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < DbfAssignment::targetCount; ++k) {
            if (watched == m_lbl[k] || watched == m_txt[k]) {
                assignTarget(k);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DbfImportDialog::reject()
{
    // Esc cannot break off an import that is running: the classes would be left half done.
    if (m_running)
        return;
    // Records the cancellation for the caller; startImport records 0 on success.
    m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}
