#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class FileIo;
class Prompter;

// One block of a syllabus plan. The description and the remark may hold line breaks (kept as
// CR LF); the title never does.
struct SyllabusEntry
{
    QString title;
    QString description;
    QString remark;

    bool hasText() const { return !title.isEmpty() || !description.isEmpty() || !remark.isEmpty(); }
    void clear() { *this = SyllabusEntry(); }
    bool operator==(const SyllabusEntry &) const = default;
};

// A syllabus plan: its name and its 30 blocks, stored in a ".qup" file of the program folder
// (91 lines: the name, then title, description and remark of each block).
struct SyllabusPlan
{
    static constexpr int entryCount = 30;
    static constexpr int fileLines = 1 + 3 * entryCount;

    QString fileName; // e.g. "mathe7.qup"
    QString name;     // "Bezeichnung", first line of the file
    std::array<SyllabusEntry, entryCount> entries;

    // Block k, 1..30.
    SyllabusEntry &entry(int k) { return entries[std::size_t(k - 1)]; }
    const SyllabusEntry &entry(int k) const { return entries[std::size_t(k - 1)]; }
};

// A plan of the plan list: its file and the name its first line holds.
struct PlanListing
{
    QString fileName;
    QString name;
};

enum class PlanLoad {
    Complete,   // all 91 lines were read
    Incomplete, // the file ends early; what it holds was read and the user was told
    Failed,     // the file could not be read (the user cancelled the file error prompt)
};

// The plans of `folder`: every "*.qup" file (in any case) by name, except "init.qup", with the
// first line of each; a file that cannot be read is left out.
QList<PlanListing> listPlans(FileIo &files, const QString &folder);

// Reads the plan file `path` into `plan` (its file name is taken from the path). Reading the
// file runs under the file error prompt; a file shorter than 91 lines loads as far as it goes
// and says "Der Stoffplan <Datei> ist unvollständig.". `linesRead` receives the number of file
// lines read.
PlanLoad loadPlan(Prompter &prompter, FileIo &files, const QString &path, SyllabusPlan &plan,
                  int *linesRead = nullptr);
// Writes `plan` under the name `name` to `path`, replacing the file atomically under the file
// error prompt; false when the user gave the save up (the old file stays as it was).
bool savePlan(Prompter &prompter, FileIo &files, const QString &path, const SyllabusPlan &plan,
              const QString &name);

// The bytes of the plan file as `savePlan` writes them.
QByteArray planFileBytes(const SyllabusPlan &plan, const QString &name);
// Parses the bytes of a plan file; returns the number of file lines found (at most 91).
int parsePlanFile(const QByteArray &bytes, SyllabusPlan &plan);

// Moving blocks. `k` is the current block, 1..30.
// Block k goes to the clipboard; the blocks after it move up and block 30 becomes empty.
void cutEntry(SyllabusPlan &plan, int k, SyllabusEntry &planClipboard);
// True when a block can be put in: block 30, which would be pushed out, holds no text.
bool canInsertEntry(const SyllabusPlan &plan);
// The clipboard goes to place k, the blocks from k on move down; the clipboard is emptied.
// False (nothing changes) when block 30 holds text.
bool pasteEntry(SyllabusPlan &plan, int k, SyllabusEntry &planClipboard);
// An empty block goes to place k in the same way.
bool insertEmptyEntry(SyllabusPlan &plan, int k);

// The entry list line of block k: "01 Bruchrechnung".
QString entryLine(const SyllabusPlan &plan, int k);

enum class PlanNameCheck { Ok, NameMissing, FileNameMissing, FileNameInvalid, FileNameTaken };

// Checks the name and the file name (without ".qup") of a new plan: both given, the file name
// of a–z and 0–9 only, at most 8 of them, not "init" or "stoff", and neither in `listedFiles`
// nor on disk in `folder` (compared without regard to case).
PlanNameCheck checkNewPlanName(const QString &name, const QString &fileName,
                               const QStringList &listedFiles, FileIo &files,
                               const QString &folder);
// The message for a refused check: "Bezeichnung fehlt." and so on.
QString planNameMessage(PlanNameCheck check);

// True for a character that a plan file can hold in a title or a plan name: one of the code
// page and no line break or "¡".
bool isPlanTitleCharacter(QChar c);
// The same for a description or a remark, which may hold line breaks.
bool isPlanTextCharacter(QChar c);
// `text` for a title or name box: line breaks and "¡" become blanks, characters the code page
// lacks are dropped.
QString cleanPlanTitle(const QString &text);
// `text` for a description or remark box: "¡" becomes a blank, characters the code page lacks
// are dropped, line breaks stay.
QString cleanPlanText(const QString &text);
