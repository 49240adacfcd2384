/*
 * Reads and writes the settings file item by item through TextFileReader and TextFileWriter.
 * ItemReader stops at the first failed item, so each loader can be one straight list of reads.
 * loadSettings reads the required items, then the label layout, then optional items that a shorter
 * file may lack; saveSettings writes the same items in the same order. A file error abandoned by
 * the user sets `dialogResult` to cancelled. loadSiblingConfig reads a file with a different
 * order, skipping the items it does not use.
 */
#include "settingsfile.h"

#include <algorithm>

#include <QDate>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "state/workingstate.h"

namespace {

const QString kSettingsFile = QStringLiteral("initn2.quc");
const QString kSiblingConfigFile = QStringLiteral("konfig.quc");

// A `dialogResult` of 1 makes file errors end the operation at once, without a prompt.
FileErrorMode errorMode(const WorkingState &state)
{
    return state.dialogResult == 1 ? FileErrorMode::GiveUp : FileErrorMode::Prompt;
}

// Reads the stored items in order; the first failed item ends the reading and every later
// read is skipped, so each loader is one straight sequence of items.
class ItemReader
{
public:
    explicit ItemReader(TextFileReader &reader) : m_reader(reader) {}

    bool ok() const { return m_ok; }
    // Lets the optional reads stop quietly at the end of a shorter file instead of failing.
    bool more() const { return m_ok && !m_reader.atEnd(); }

    void field(QString &target) { read([&] { return m_reader.readField(target); }); }
    // The school year names every year-bound file, so it must be letters and digits only.
    void schoolYear(QString &target)
    {
        read([&] {
            return m_reader.readCheckedField(target, &Settings::isValidSchoolYear,
                                             QStringLiteral("Ungültiges Schuljahr"));
        });
    }
    void line(QString &target) { read([&] { return m_reader.readLine(target); }); }
    void integer(qint16 &target) { read([&] { return m_reader.readInteger(target); }); }
    void number(double &target) { read([&] { return m_reader.readNumber(target); }); }
    // The file stores the flag as -1 or 0, and any nonzero value reads as true. After a failed
    // read, `target` keeps its old value.
    void flag(bool &target)
    {
        qint16 value = target ? -1 : 0;
        integer(value);
        if (m_ok)
            target = value != 0;
    }
    void skipField()
    {
        QString ignored;
        field(ignored);
    }
    void skipLine()
    {
        QString ignored;
        line(ignored);
    }

private:
    template<typename Read>
    void read(Read readItem)
    {
        // Once one item has failed, later reads are not even tried, so their targets keep their
        // previous values.
        if (m_ok)
            m_ok = readItem();
    }

    TextFileReader &m_reader;
    bool m_ok = true;
};

void readRequiredItems(ItemReader &items, Settings &settings, QString &transferPath)
{
    items.schoolYear(settings.schoolYear);
    items.field(settings.standardTransferPath);
    // The current transfer path follows the stored standard path only when that field was read.
    if (items.ok())
        transferPath = settings.standardTransferPath;
    for (QString &line : settings.schoolData)
        items.line(line);
    items.line(settings.passwordLine);
    items.integer(settings.studentSortOrder);
    items.integer(settings.lowestGradeLevel);
    items.integer(settings.highestGradeLevel);
    items.integer(settings.ethicsFromLevel);
    items.integer(settings.electiveOneFromLevel);
    items.integer(settings.electiveTwoFromLevel);
    for (QString &code : settings.electiveOneCodes)
        items.line(code);
    for (QString &code : settings.electiveTwoCodes)
        items.line(code);
}

void readLabelLayout(ItemReader &items, Settings &settings)
{
    // A load given up earlier leaves the label sheet as it was.
    if (!items.ok())
        return;
    for (double &entry : settings.labelLayout) {
        // Entries that the file does not provide stay at zero instead of keeping an earlier value.
        entry = 0;
        if (items.more())
            items.number(entry);
    }
    // A zero first entry means no sheet was stored. The layout then becomes 2 labels side by side
    // in 4 rows, 78 mm and 31.5 mm apart, with both corrections at 0.
    if (items.ok() && settings.labelLayout[0] == 0) {
        settings.labelLayout[0] = 2;
        settings.labelLayout[1] = 4;
        settings.labelLayout[2] = 78;
        settings.labelLayout[3] = 31.5;
    }
}

void readOptionalItems(ItemReader &items, Settings &settings)
{
    for (QString &code : settings.nationalityCodes) {
        if (items.more())
            items.field(code);
    }
    if (items.more())
        items.flag(settings.showDynInput);
    // Only religion codes 3 to 9 are stored; codes 0 to 2, 10 and 11 keep their start values.
    for (int i = 3; i <= 9; ++i) {
        if (items.more())
            items.field(settings.religionCodes[i]);
    }
    if (items.more())
        items.number(settings.printTopMm);
    if (items.more())
        items.number(settings.printLeftOffsetMm);
    for (ReconcileSource &source : settings.reconcileSources) {
        if (items.more())
            items.field(source.name);
        if (items.more())
            items.field(source.path);
        if (items.more())
            items.integer(source.active);
    }
    if (items.more())
        items.field(settings.finalGradeLineSpacing);
}

} // namespace

QString settingsFilePath(const WorkingState &state)
{
    return Paths::join(state.dataFolder(), kSettingsFile);
}

void loadSettings(WorkingState &state)
{
    // Whether a read error prompts or gives up is decided from `dialogResult` when the reader is
    // built.
    TextFileReader reader(state.prompter, state.files, settingsFilePath(state), errorMode(state));
    if (reader.open()) {
        ItemReader items(reader);
        readRequiredItems(items, state.settings, state.transferPath);
        readLabelLayout(items, state.settings);
        readOptionalItems(items, state.settings);
    }
    // A cancelled reader keeps the values read before the failure but marks the whole load as
    // cancelled.
    if (reader.cancelled())
        state.dialogResult = WorkingState::cancelled;
}

void saveSettings(WorkingState &state)
{
    const Settings &s = state.settings;
    TextFileWriter out(state.prompter, state.files, settingsFilePath(state), errorMode(state));
    // The order here must match the loaders: 20 required items, 6 label entries, 10 nationality
    // codes, the flag, 7 religion codes, 2 margins, 3 times 3 reconcile items and the line
    // spacing, 56 items in all.
    out.field(s.schoolYear);
    out.field(s.standardTransferPath);
    for (const QString &line : s.schoolData)
        out.line(line);
    out.line(s.passwordLine);
    for (qint16 value : {s.studentSortOrder, s.lowestGradeLevel, s.highestGradeLevel,
                         s.ethicsFromLevel, s.electiveOneFromLevel, s.electiveTwoFromLevel})
        out.integer(value);
    for (const QString &code : s.electiveOneCodes)
        out.line(code);
    for (const QString &code : s.electiveTwoCodes)
        out.line(code);
    for (double entry : s.labelLayout)
        out.number(entry);
    // The codes go out with their blanks and are meant to come back without them.
    for (const QString &code : s.nationalityCodes)
        out.trimmedField(code);
    // Written as -1 or 0 so that ItemReader::flag reads it back.
    out.integer(s.showDynInput ? -1 : 0);
    for (int i = 3; i <= 9; ++i)
        out.trimmedField(s.religionCodes[i]);
    out.number(s.printTopMm);
    out.number(s.printLeftOffsetMm);
    for (const ReconcileSource &source : s.reconcileSources) {
        out.field(source.name);
        out.field(source.path);
        out.integer(source.active);
    }
    out.field(s.finalGradeLineSpacing);
    // A failed commit is treated like a cancel, so callers only check `dialogResult`.
    if (!out.commit())
        state.dialogResult = WorkingState::cancelled;
}

void loadSiblingConfig(WorkingState &state)
{
    Settings &s = state.settings;
    // Built without an error mode, so a `dialogResult` of 1 does not suppress the prompt here.
    TextFileReader reader(state.prompter, state.files, state.programFile(kSiblingConfigFile));
    if (reader.open()) {
        ItemReader items(reader);
        items.schoolYear(s.schoolYear);
        items.field(s.standardTransferPath);
        if (items.ok())
            state.transferPath = s.standardTransferPath;
        for (QString &line : s.schoolData)
            items.line(line);
        // The loop bounds are the sibling file's item numbers: items 7 to 9 are skipped lines, and
        // items 10 to 15 are the six levels.
        for (int i = 7; i <= 9; ++i)
            items.skipLine();
        for (qint16 *level : {&s.studentSortOrder, &s.lowestGradeLevel, &s.highestGradeLevel,
                              &s.ethicsFromLevel, &s.electiveOneFromLevel, &s.electiveTwoFromLevel})
            items.integer(*level);
        // Item 16 is skipped, and items 17 and 18 are the print margins, which this file stores
        // before the elective codes.
        items.skipField();
        items.number(s.printTopMm);
        items.number(s.printLeftOffsetMm);
        for (QString &code : s.electiveOneCodes)
            items.line(code);
        for (QString &code : s.electiveTwoCodes)
            items.line(code);
        for (QString &code : s.nationalityCodes)
            items.field(code);
        for (int i = 3; i <= 9; ++i)
            items.field(s.religionCodes[i]);
        // Items 43 to 96 must be present. From item 97 on, each read happens only while the file
        // has more, so a file ending there still loads.
        for (int item = 43; item <= 91; ++item)
            items.skipField();
        for (int item = 92; item <= 96; ++item)
            items.skipLine();
        if (items.more())
            items.skipLine();
        if (items.more())
            items.skipField();
        for (int item = 99; item <= 107; ++item) {
            if (items.more())
                items.skipLine();
        }
        // The six path choices, items 108 to 113, are read last, each only if present.
        for (QString &choice : state.pathChoices) {
            if (items.more())
                items.line(choice);
        }
    }
    if (reader.cancelled())
        state.dialogResult = WorkingState::cancelled;
}
