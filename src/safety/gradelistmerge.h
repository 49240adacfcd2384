#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

struct ClassRoster;
struct GradeList;
class Prompter;
struct WorkingState;

// The merge of one grade list that both this computer and a reconciliation source hold: the two
// copies are brought to one state, which is written to both places.

// The question frame "Welchen Eintrag übernehmen?": answer 1 takes this computer's entry, 2 the
// source's, 3 keeps both (offered only where `offerBoth` says so).
class EntryChooser
{
public:
    enum Answer { here = 1, source = 2, both = 3 };

    virtual ~EntryChooser() = default;
    virtual int askWhichEntry(const QString &headline, const QString &hereText,
                              const QString &sourceText, bool offerBoth) = 0;
};

// Keeps a file before it is replaced. `side` is -1 for this computer, 0..2 for the source.
// False when the file could not be kept; it must then not be replaced.
class ReplacementKeeper
{
public:
    virtual ~ReplacementKeeper() = default;
    virtual bool keepBeforeReplace(const QString &path, int side) = 0;
};

// One result cell in which the two copies differed.
struct MergedCell
{
    QString studentNumber;
    int group = 0;
    int test = 0;
    qint16 here = 0;
    qint16 source = 0;
    qint16 merged = 0;
};

// What a merge did and met.
struct MergeReport
{
    enum class Result { same, merged, refused, skipped, abandoned, stopped };

    Result result = Result::same;
    // The refusal's message, the reason of a skip or of a stop.
    QString text;
    // The questions asked, in order, with the answers given (1, 2 or 3).
    QStringList headlines;
    QList<int> answers;
    QList<MergedCell> cells;
    // Student numbers of stored rows that no student of this computer has: they are not merged
    // and are gone from both files after the merge (none when the pair was not merged).
    QStringList unknownStudents;
    // Which files were replaced (or, merged in memory only, would be).
    bool hereReplaced = false;
    bool sourceReplaced = false;
    // The two copies differed somewhere.
    bool changed = false;
};

enum class MergeOutcome { next, stop, abandon };

// The students of the roster that a file holds a row for (1..40).
using RowPresence = std::array<bool, 41>;

// The rules of the merge on two grade lists in memory, both read against `roster`: `here` becomes
// the merged list. A student with a row in only one of the files takes his row from that one. A
// title that differs is put to the user through `prompter` (with `askTitles` false it counts as
// answered Yes). False when the pair is not merged: refused (different group modes, dynamic point
// lists on different tests, the refusal's text in the report) or abandoned (the titles were not
// to be aligned; the message was shown).
bool mergeGradeLists(GradeList &here, const GradeList &source, const ClassRoster &roster,
                     const RowPresence &hereRows, const RowPresence &sourceRows,
                     const QString &file, Prompter &prompter, bool askTitles,
                     EntryChooser &chooser, MergeReport &report);

// How `mergeGradeListPair` works beyond its rules.
struct MergeContext
{
    // The source's name of the file, when it differs in letter case; empty for `file`.
    QString sourceFile;
    // Keeps every file before it is replaced; without it nothing is written.
    ReplacementKeeper *keeper = nullptr;
    // The number of the source (0..2), for the keeper.
    int source = 0;
    // Shows a short message in the dialog (with its pause); beeps first are done here.
    std::function<void(const QString &)> shortMessage;
    // False: merged in memory only, the title question counted as Yes, nothing written.
    bool write = true;
};

// Merges the grade list `file` of the program folder with its copy on `transferPath`, against the
// roster of its class (which must be loaded). Byte-equal copies are left alone. A file that cannot
// be read is never written over: the pair is skipped. Each file whose content changes is kept
// first and then replaced atomically; both files then hold the same bytes. Outcome stop when a
// file could not be kept or saved (`dialogResult` 27), abandon when the titles were not to be
// aligned (27), else next. The working state holds the merged list afterwards, `file` open.
MergeOutcome mergeGradeListPair(WorkingState &state, const QString &file, EntryChooser &chooser,
                                MergeReport &report, const MergeContext &context = {});

// The bytes `saveGradeList` would write for the grade list of `state` now.
QByteArray gradeListBytes(const WorkingState &state);
