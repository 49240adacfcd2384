#include "newschoolyear.h"

#include <algorithm>
#include <map>

#include <QDir>
#include <QFileInfo>

#include "classes/classfile.h"
#include "classes/studentpicture.h"
#include "grades/gradelistfile.h"
#include "grades/gradelistmanagement.h"
#include "platform/fileio.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "safety/keptfiles.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

const QString kTitle = QStringLiteral("Neues Schuljahr");
const QString kSettingsFile = QStringLiteral("initn2.quc");
const QString kNothingChanged = QStringLiteral("Es wurde nichts geändert.");
const QString kNotEntered =
    QStringLiteral("Das neue Schuljahr konnte nicht eingetragen werden. Es wurde nichts gelöscht.");

// Answers every question with its cancelling answer and keeps the last text: the reading of a
// file for the plan gives up at its first failure and reports why.
class QuietPrompter : public Prompter
{
public:
    Answer ask(Icon, Buttons buttons, const QString &, const QString &text, Answer) override
    {
        lastText = text;
        switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        default: return Answer::Cancel;
        }
    }
    void beep() override {}
    void processEvents() override {}

    QString lastText;
};

// A working state of its own over `folder` and `year`, for reading one file there without
// touching the program's loaded class or grade list.
struct ScratchState
{
    ScratchState(FileIo &files, const QString &folder, const QString &year)
        : state(prompter, files)
    {
        state.programFolder = folder;
        state.settings.schoolYear = year;
    }

    QuietPrompter prompter;
    WorkingState state;
};

// The class level: the value of the designation's leading digits ("05a" 5, "sport7" 0). The
// rest of the designation stands after those digits.
int classLevel(const QString &designation, qsizetype *digits = nullptr)
{
    qsizetype n = 0;
    long long level = 0;
    while (n < designation.size() && designation[n] >= QLatin1Char('0')
           && designation[n] <= QLatin1Char('9')) {
        level = std::min<long long>(level * 10 + (designation[n].unicode() - '0'), 1000000000);
        ++n;
    }
    if (digits)
        *digits = n;
    return static_cast<int>(level);
}

// "5a" 6a, "9c" 10c, "05a" 6a, "99a" 100a.
QString nextDesignation(const QString &designation)
{
    qsizetype digits = 0;
    const int level = classLevel(designation, &digits);
    return QString::number(level + 1) + designation.mid(digits);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The designation of a class file of `year` ("9a07.quk" 9a), empty for another name.
QString classOfFile(const QString &name, const QString &year)
{
    const QString suffix = year + QStringLiteral(".quk");
    if (name.size() <= suffix.size() || !name.endsWith(suffix, Qt::CaseInsensitive))
        return {};
    return name.left(name.size() - suffix.size());
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Reads the class `designation` of `year` in `folder`; false, with the reason, when it cannot
// be read completely.
bool readClass(FileIo &files, const QString &folder, const QString &designation,
               const QString &year, ClassRoster &roster, QString &error)
{
    ScratchState scratch(files, folder, year);
    scratch.state.activeClass = designation;
    const bool read = loadClass(scratch.state);
    roster = scratch.state.roster;
    error = scratch.prompter.lastText;
    return read;
}

bool readsAsGradeList(FileIo &files, const QString &folder, const QString &name,
                      const QString &year)
{
    ScratchState scratch(files, folder, year);
    scratch.state.gradeListFile = name;
    return loadGradeList(scratch.state);
}

// True for a class file or grade list of `year` that this grade book wrote: a valid designation
// in the name and a plain file that reads as its kind.
bool isOwnFile(FileIo &files, const QString &folder, const QString &name, const QString &year)
{
    const QString path = Paths::join(folder, name);
    const QString designation = classOfFile(name, year);
    if (!designation.isEmpty()) {
        ClassRoster roster;
        QString error;
        return isValidDesignation(designation) && files.exists(path)
            && readClass(files, folder, designation, year, roster, error);
    }
    const QString suffix = QStringLiteral(".n") + year;
    if (name.size() < suffix.size() + 2 || !name.endsWith(suffix, Qt::CaseInsensitive))
        return false;
    const QString stem = name.left(name.size() - suffix.size());
    return isAsciiLetter(stem[0]) && isValidDesignation(stem.mid(1)) && files.exists(path)
        && readsAsGradeList(files, folder, name, year);
}

// The class files and grade lists of `year` in `folder`, parted into own files and others.
void sortYearFiles(NewYearPlan &plan, FileIo &files, const QString &folder, int where)
{
    const QString year = plan.oldYear;
    const QStringList names = files.list(
        folder, {QStringLiteral("*") + year + QStringLiteral(".quk"), QStringLiteral("*.n") + year});
    for (const QString &name : names) {
        const NewYearFile file{where, name};
        if (isOwnFile(files, folder, name, year))
            plan.ownFiles << file;
        else
            plan.notOwnFiles << file;
    }
}

// "q" and seven digits and ".jpg", letter case ignored: the number; -1 for another name.
int pictureNumber(const QString &name)
{
    if (name.size() != 12 || !name.startsWith(QLatin1Char('q'), Qt::CaseInsensitive)
        || !name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive))
        return -1;
    const QStringView digits = QStringView(name).mid(1, 7);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return -1;
    return digits.toInt();
}

QString refusalText(const QString &text)
{
    return text + QLatin1Char('\n') + kNothingChanged;
}

QString canonical(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : path;
}

// The classes of the old year in class-list order, carried or skipped, with their new numbers.
// False, with the refusal in the plan, when the change cannot be made.
bool planClasses(WorkingState &state, NewYearPlan &plan)
{
    FileIo &files = state.files;
    const QString folder = state.programFolder;

    QStringList designations;
    for (const QString &name : files.list(folder, {QStringLiteral("*") + plan.oldYear
                                                   + QStringLiteral(".quk")})) {
        const QString designation = classOfFile(name, plan.oldYear);
        if (designation.isEmpty()
            || std::any_of(designations.cbegin(), designations.cend(),
                           [&](const QString &d) { return sameName(d, designation); }))
            continue;
        designations << designation;
    }
    std::stable_sort(designations.begin(), designations.end(),
                     [](const QString &a, const QString &b) {
                         return a.compare(b, Qt::CaseInsensitive) < 0;
                     });

    std::map<QString, QString> carriedBy; // new designation in lower case -> old designation
    for (const QString &designation : std::as_const(designations)) {
        NewYearClass cls;
        cls.oldDesignation = designation;
        const int level = classLevel(designation);
        if (level == 0) {
            cls.kind = NewYearClass::Kind::Group;
        } else if (level == state.settings.highestGradeLevel) {
            cls.kind = NewYearClass::Kind::Leaving;
        } else {
            cls.newDesignation = nextDesignation(designation);
            if (!isValidDesignation(cls.newDesignation)) {
                plan.refusal = refusalText(
                    QStringLiteral("Die Klasse %1 würde zur Klasse %2; diese Bezeichnung ist "
                                   "ungültig (erlaubt sind 1 bis 7 Buchstaben und Ziffern).")
                        .arg(designation, cls.newDesignation));
                return false;
            }
            const QString key = cls.newDesignation.toLower();
            if (carriedBy.count(key)) {
                plan.refusal = refusalText(QStringLiteral("Die Klassen %1 und %2 würden beide zur "
                                                          "Klasse %3.")
                                               .arg(carriedBy[key], designation,
                                                    cls.newDesignation));
                return false;
            }
            carriedBy[key] = designation;
            QString error;
            if (!readClass(files, folder, designation, plan.oldYear, cls.roster, error)) {
                plan.refusal = refusalText(
                    QStringLiteral("Die Klassendatei %1 kann nicht gelesen werden.\n%2")
                        .arg(classFileName(designation, plan.oldYear), error));
                return false;
            }
        }
        plan.classes << cls;
    }

    // Class files of the new year that are there already: those of a carried class are
    // replaced, the others stay, and the numbering goes on after their highest number.
    int highest = 0;
    for (const QString &name : files.list(folder, {QStringLiteral("*") + plan.newYear
                                                   + QStringLiteral(".quk")})) {
        const QString designation = classOfFile(name, plan.newYear);
        if (!isValidDesignation(designation))
            continue;
        if (carriedBy.count(designation.toLower())) {
            for (NewYearClass &cls : plan.classes) {
                if (sameName(cls.newDesignation, designation))
                    cls.replacesFile = true;
            }
            continue;
        }
        // The new numbers go on after the highest number of these classes, so one that
        // cannot be read whole would let them run into numbers already given.
        ClassRoster roster;
        QString error;
        if (!readClass(files, folder, designation, plan.newYear, roster, error)) {
            plan.refusal = refusalText(
                QStringLiteral("Die Klassendatei %1 kann nicht gelesen werden.\n%2").arg(name, error));
            return false;
        }
        for (int s = 1; s <= roster.count; ++s) {
            const double number = Numbers::numericValue(roster.students[s].studentNumber);
            if (number > highest)
                highest = static_cast<int>(std::min(number, 1e9));
        }
    }

    int counter = highest + 1;
    for (NewYearClass &cls : plan.classes) {
        if (cls.kind != NewYearClass::Kind::Carried)
            continue;
        for (int s = 1; s <= cls.roster.count; ++s) {
            StudentRecord &record = cls.roster.students[s];
            cls.oldNumbers << record.studentNumber.trimmed();
            record.repeater = QStringLiteral("0");
            record.studentNumber = QString::number(counter++);
        }
        cls.roster.currentStudent = 0;
    }
    return true;
}

// Every picture of the program folder under the new number of its student, or leaving.
void planPictures(WorkingState &state, NewYearPlan &plan)
{
    std::map<int, QString> newNames; // old number -> new picture name, first student wins
    for (const NewYearClass &cls : std::as_const(plan.classes)) {
        for (int s = 1; s <= cls.roster.count && s <= cls.oldNumbers.size(); ++s) {
            const QString oldName = pictureFileName(cls.oldNumbers[s - 1]);
            if (oldName.isEmpty())
                continue;
            newNames.emplace(pictureNumber(oldName),
                             pictureFileName(cls.roster.students[s].studentNumber));
        }
    }
    for (const QString &name :
         state.files.list(state.programFolder, {QStringLiteral("q*.jpg")})) {
        const int number = pictureNumber(name);
        if (number < 0)
            continue;
        NewYearPicture picture{name, {}};
        const auto found = newNames.find(number);
        if (number > 0 && found != newNames.end()) {
            picture.newName = found->second;
            newNames.erase(found); // a second spelling of the same picture leaves
        }
        plan.pictures << picture;
    }
}

void planSources(WorkingState &state, NewYearPlan &plan)
{
    const QString programFolder = canonical(state.programFolder);
    for (int i = 0; i < int(state.settings.reconcileSources.size()); ++i) {
        const QString path = state.settings.reconcileSources[i].path;
        if (path.isEmpty())
            continue;
        QString error;
        if (!state.files.openFolder(path, error)) {
            plan.skippedSources << SkippedSource{i + 1, path, SkippedSource::Reason::Unreadable};
            continue;
        }
        if (canonical(path) == programFolder) {
            plan.skippedSources << SkippedSource{i + 1, path,
                                                 SkippedSource::Reason::ProgramFolder};
            continue;
        }
        sortYearFiles(plan, state.files, path, i + 1);
    }
}

void planSafetyCopy(WorkingState &state, NewYearPlan &plan)
{
    auto isOwn = [&plan](int where, const QString &name) {
        return std::any_of(plan.ownFiles.cbegin(), plan.ownFiles.cend(),
                           [&](const NewYearFile &f) { return f.where == where && f.name == name; });
    };
    auto isReplaced = [&plan](const QString &name) {
        const QString designation = classOfFile(name, plan.newYear);
        return !designation.isEmpty()
            && std::any_of(plan.classes.cbegin(), plan.classes.cend(), [&](const NewYearClass &c) {
                   return c.replacesFile && sameName(c.newDesignation, designation);
               });
    };
    auto isPicture = [&plan](const QString &name) {
        return std::any_of(plan.pictures.cbegin(), plan.pictures.cend(),
                           [&](const NewYearPicture &p) { return p.oldName == name; });
    };
    for (const QString &name : state.files.list(state.programFolder, {QStringLiteral("*")})) {
        if (isOwn(0, name) || sameName(name, kSettingsFile) || isReplaced(name) || isPicture(name))
            plan.safetyCopy << NewYearFile{0, name};
    }
    for (const NewYearFile &file : std::as_const(plan.ownFiles)) {
        if (file.where > 0)
            plan.safetyCopy << file;
    }
}

QString sourcePath(const WorkingState &state, int where)
{
    return state.settings.reconcileSources[where - 1].path;
}

QString pathOf(const WorkingState &state, const NewYearFile &file)
{
    return Paths::join(file.where == 0 ? state.programFolder : sourcePath(state, file.where),
                       file.name);
}

// Copies every file of the plan into the safety folder and checks each copy byte for byte: the
// program folder's files into the folder itself, a reconciliation source's into its subfolder.
bool makeSafetyCopy(WorkingState &state, const NewYearPlan &plan, QString &error)
{
    const QString name = QFileInfo(plan.safetyFolder).fileName();
    if (!state.files.makeFolder(plan.safetyFolder, error))
        return false;
    std::map<int, FileKeeper> keepers;
    for (const NewYearFile &file : plan.safetyCopy) {
        const QString folder =
            file.where == 0 ? name : name + QLatin1Char('/') + sourceSafetyFolderName(file.where);
        FileKeeper &keeper = keepers.try_emplace(file.where, state, folder).first->second;
        const QString path = pathOf(state, file);
        QByteArray original;
        QByteArray kept;
        if (!keeper.keep(file.name, path, error) || !state.files.readAll(path, original, error)
            || !state.files.readAll(Paths::join(keeper.folder(), file.name), kept, error))
            return false;
        if (original != kept) {
            error = QStringLiteral("Die Kopie von %1 weicht vom Original ab.").arg(file.name);
            return false;
        }
    }
    return true;
}

// The classes of the new year, written beside the old ones; the old year stays as it is.
bool writeNewClasses(WorkingState &state, const NewYearPlan &plan)
{
    for (const NewYearClass &cls : plan.classes) {
        if (cls.kind != NewYearClass::Kind::Carried)
            continue;
        state.activeClass = cls.newDesignation;
        state.roster = cls.roster;
        state.dialogResult = 0;
        if (!saveClassForYear(state, plan.newYear))
            return false;
    }
    return true;
}

// The carried pictures under their new names in the safety folder, ready to be moved in.
bool stagePictures(WorkingState &state, const NewYearPlan &plan, QString &error)
{
    const QString staged = Paths::join(plan.safetyFolder, stagedPicturesFolderName());
    bool made = false;
    for (const NewYearPicture &picture : plan.pictures) {
        if (picture.newName.isEmpty())
            continue;
        if (!made && !state.files.makeFolder(staged, error))
            return false;
        made = true;
        if (!state.files.copy(state.programFile(picture.oldName),
                              Paths::join(staged, picture.newName), error))
            return false;
    }
    return true;
}

// Every picture of the old numbers leaves the program folder; the staged ones move in. A picture
// that cannot be moved stays staged, where the user finds it: the names of those come back.
QStringList movePictures(WorkingState &state, const NewYearPlan &plan)
{
    const QString staged = Paths::join(plan.safetyFolder, stagedPicturesFolderName());
    for (const NewYearPicture &picture : plan.pictures)
        state.files.remove(state.programFile(picture.oldName));
    QStringList notMoved;
    for (const NewYearPicture &picture : plan.pictures) {
        QString error;
        const QString from = Paths::join(staged, picture.newName);
        // A move reported as failed after the rename (the folder could not be synced) has
        // put the picture in place all the same.
        if (!picture.newName.isEmpty()
            && !state.files.move(from, state.programFile(picture.newName), error)
            && state.files.exists(from))
            notMoved << picture.newName;
    }
    return notMoved;
}

// A save reported as failed may still have put the new file in place (the folder could not be
// synced after the rename): then the old settings go back from the safety copy, or are written
// anew without a prompt, so that the next start does not find the new year with the pictures of
// the old numbers.
void restoreOldYearOnDisk(WorkingState &state, const NewYearPlan &plan)
{
    QByteArray head;
    QString error;
    const QString path = settingsFilePath(state);
    if (!state.files.readHead(path, 64, head, error))
        return;
    const qsizetype end = head.indexOf('\r');
    if (QString::fromLatin1(head.left(end < 0 ? head.indexOf('\n') : end)).trimmed() != plan.newYear)
        return;
    const QString kept = Paths::join(plan.safetyFolder, QFileInfo(path).fileName());
    QByteArray old;
    QByteArray now;
    if (state.files.readAll(kept, old, error)
        && (state.files.copy(kept, path, error)
            || (state.files.readAll(path, now, error) && now == old)))
        return;
    state.dialogResult = 1;
    saveSettings(state);
    state.dialogResult = 0;
}

// True unless the settings file on the disk is known to hold the old year.
bool settingsMayNameNewYear(WorkingState &state, const NewYearPlan &plan)
{
    QByteArray head;
    QString error;
    if (!state.files.readHead(settingsFilePath(state), 64, head, error))
        return true;
    const qsizetype end = head.indexOf('\r');
    return QString::fromLatin1(head.left(end < 0 ? head.indexOf('\n') : end)).trimmed()
        == plan.newYear;
}

// After a change that was not entered: the class files of the new year go back to what they
// were, one the change replaced from the safety copy, one it made deleted, so that nothing
// outside the safety folder is changed. The names of those that could not be put back come
// back.
QStringList undoNewClasses(WorkingState &state, const NewYearPlan &plan)
{
    QStringList left;
    for (const NewYearClass &cls : plan.classes) {
        if (cls.kind != NewYearClass::Kind::Carried)
            continue;
        const QString path = classFilePath(state, cls.newDesignation, plan.newYear);
        const QString name = QFileInfo(path).fileName();
        if (cls.replacesFile) {
            const QString kept = Paths::join(plan.safetyFolder, name);
            QString error;
            QByteArray before;
            QByteArray now;
            if (!state.files.readAll(kept, before, error)
                || (!(state.files.readAll(path, now, error) && now == before)
                    && !state.files.copy(kept, path, error)
                    && !(state.files.readAll(path, now, error) && now == before)))
                left << name;
        } else if (state.files.exists(path)) {
            state.files.remove(path);
            if (state.files.exists(path))
                left << name;
        }
    }
    return left;
}

// The message of a change that was not entered, naming the class files of the new year that
// stay written.
QString notEnteredText(const NewYearPlan &plan, const QStringList &left)
{
    if (left.isEmpty())
        return kNotEntered;
    return kNotEntered + QLatin1Char('\n')
        + QStringLiteral("Diese Klassendateien des neuen Schuljahrs sind schon geschrieben: %1. "
                         "Die vorigen liegen im Ordner %2.")
              .arg(left.join(QStringLiteral(", ")), QDir::toNativeSeparators(plan.safetyFolder));
}

void reloadPreviousClass(WorkingState &state, const QString &previous)
{
    state.activeClass = previous;
    if (previous.isEmpty())
        unloadClass(state);
    else
        loadClass(state);
    state.dialogResult = 0;
}

} // namespace

QList<NewYearFile> NewYearPlan::deletions(bool deleteOldData) const
{
    QList<NewYearFile> files;
    for (const NewYearFile &file : ownFiles) {
        if (deleteOldData || file.where > 0)
            files << file;
    }
    return files;
}

QString newYearSafetyFolderName(WorkingState &state, const QDateTime &now)
{
    const QString base =
        QStringLiteral("Vor dem neuen Schuljahr ") + now.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    return FileKeeper::freeFolderName(state.files, state.programFolder, base);
}

QString sourceSafetyFolderName(int number)
{
    return QStringLiteral("Abgleichpfad %1").arg(number);
}

QString stagedPicturesFolderName()
{
    return QStringLiteral("Bilder im neuen Schuljahr");
}

NewYearPlan planNewSchoolYear(WorkingState &state, const QDateTime &now)
{
    NewYearPlan plan;
    plan.oldYear = state.settings.schoolYear;
    plan.newYear = Settings::followingYear(plan.oldYear);
    plan.safetyFolder = Paths::join(state.programFolder, newYearSafetyFolderName(state, now));
    if (!planClasses(state, plan))
        return plan;
    planPictures(state, plan);
    sortYearFiles(plan, state.files, state.programFolder, 0);
    planSources(state, plan);
    planSafetyCopy(state, plan);
    return plan;
}

bool startNewSchoolYear(WorkingState &state, const QDateTime &now)
{
    Prompter &prompter = state.prompter;
    prompter.beep();
    const auto go = prompter.ask(
        Prompter::Icon::Question, Prompter::Buttons::YesNoCancel, kTitle,
        QStringLiteral("Haben Sie vorsichtshalber die jetzigen Daten gesichert?\n"
                       "Haben Sie die Repetenten der Abschlußklassen schon\n"
                       "zurückversetzt?\n\nWollen Sie fortfahren?"),
        Prompter::Answer::No);
    if (go != Prompter::Answer::Yes)
        return false;

    const NewYearPlan plan = planNewSchoolYear(state, now);
    if (!plan.refusal.isEmpty()) {
        prompter.message(plan.refusal, Prompter::Icon::Error, kTitle);
        return false;
    }

    QString error;
    if (!makeSafetyCopy(state, plan, error)) {
        prompter.message(QStringLiteral("Die alten Daten konnten nicht in den Ordner %1 "
                                        "gesichert werden:\n%2\n")
                                 .arg(QDir::toNativeSeparators(plan.safetyFolder), error)
                             + kNothingChanged,
                         Prompter::Icon::Error, kTitle);
        return false;
    }

    const QString previousClass = state.activeClass;
    if (!writeNewClasses(state, plan) || !stagePictures(state, plan, error)) {
        const QStringList left = undoNewClasses(state, plan);
        reloadPreviousClass(state, previousClass);
        QString text = notEnteredText(plan, left);
        if (!error.isEmpty())
            text = error + QLatin1Char('\n') + text;
        prompter.message(text, Prompter::Icon::Error, kTitle);
        return false;
    }

    const bool deleteOldData =
        prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo, kTitle,
                     QStringLiteral("Sollen die alten Daten von der Festplatte gelöscht werden?"),
                     Prompter::Answer::No)
        == Prompter::Answer::Yes;
    prompter.message(
        QStringLiteral("Sie müssen von Hand die Repetenten aus den NEUEN Klassen zurückversetzen.\n"
                       "Die Klassenlehrer der neuen Klassen müssen Sie ggf. korrigieren.\n"
                       "Neue Klassen müssen eingegeben werden.\n"
                       "Oder Sie importieren die neuen Klassendaten vom Schulrechner.\n")
            + QStringLiteral("Die Daten des alten Schuljahrs liegen im Ordner %1.")
                  .arg(QDir::toNativeSeparators(plan.safetyFolder)),
        Prompter::Icon::Information, kTitle);

    state.settings.schoolYear = plan.newYear;
    state.dataOnTransferPath = false;
    state.dialogResult = 0;
    saveSettings(state);
    if (state.dialogResult == WorkingState::cancelled) {
        state.settings.schoolYear = plan.oldYear;
        restoreOldYearOnDisk(state, plan);
        // While the disk may still name the new year, its classes stay where a start finds them.
        QStringList left;
        if (!settingsMayNameNewYear(state, plan)) {
            left = undoNewClasses(state, plan);
        } else {
            for (const NewYearClass &cls : plan.classes) {
                if (cls.kind == NewYearClass::Kind::Carried)
                    left << QFileInfo(classFilePath(state, cls.newDesignation, plan.newYear)).fileName();
            }
        }
        reloadPreviousClass(state, previousClass);
        prompter.message(notEnteredText(plan, left), Prompter::Icon::Error, kTitle);
        return false;
    }

    // From here on the new year is current: the old files may go.
    const QStringList notMoved = movePictures(state, plan);
    for (const NewYearFile &file : plan.deletions(deleteOldData))
        state.files.remove(pathOf(state, file));
    if (!notMoved.isEmpty())
        prompter.message(
            QStringLiteral("Diese Bilder konnten nicht unter die neue Schülernummer gestellt werden:\n")
                + notMoved.join(QStringLiteral(", "))
                + QStringLiteral("\nSie liegen im Ordner %1.")
                      .arg(QDir::toNativeSeparators(
                          Paths::join(plan.safetyFolder, stagedPicturesFolderName()))),
            Prompter::Icon::Warning, kTitle);

    closeGradeList(state);
    unloadClass(state);
    state.lastStudentNumber = -1;
    state.dialogResult = 0;
    Views &views = *state.views;
    views.resetGradeColumns();
    views.showYearCaption();
    refreshCatalog(state);
    views.listGradeListsOfYear();
    refreshClassList(state);
    views.clearStudentFields();
    return true;
}
