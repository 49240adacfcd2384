#include "classimport.h"

#include <algorithm>

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "classes/classfile.h"
#include "classes/classmanagement.h"
#include "classes/dbffile.h"
#include "grades/gradelistmanagement.h"
#include "platform/fileio.h"
#include "platform/letterfallback.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "safety/keptfiles.h"
#include "state/filecatalog.h"
#include "state/guards.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

const QString kClassHeaderOfNewClass = QStringLiteral("NN");

// Blanks at both ends removed, and nothing else.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// Characters below 32 as blanks, so that no value can break a line of a class file.
QString withBlanksForControls(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return text;
}

// True when an import text file is UTF-8, as an editor of today saves it: it begins with the
// byte order mark, or it holds characters beyond ASCII and is valid UTF-8 throughout, which a
// file in a DOS or Windows code page with German letters never is (their letters are single
// bytes above 127 that UTF-8 only allows inside a sequence).
bool isUtf8Text(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(bytes);
    return !decoder.hasError() && !decoded.isEmpty();
}

// The values of an IMP file, line by line. 5PlusWin writes its German letters in the DOS code
// page; a UTF-8 file is read as UTF-8, and every character the class file cannot keep becomes its
// nearest letters, so that "Yılmaz" is stored as "Yilmaz" and never as "Y?lmaz".
QStringList impFileLines(const QByteArray &bytes)
{
    QStringList lines;
    if (!isUtf8Text(bytes)) {
        for (const QString &line : TextCodec::splitLines(bytes))
            lines << TextCodec::convertDosToAnsi(line);
        return lines;
    }
    // Lines end as TextCodec::splitLines ends them; UTF-8 never has CR or LF inside a letter.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        else if (end > start && text[end - 1] == '\r')
            --end;
        lines << LetterFallback::storable(QString::fromUtf8(text.mid(start, end - start)));
        start = next;
    }
    return lines;
}

// The stored sex letter of a sex value: only its first character counts (in lower case);
// "m" (and "0" where allowed) is a boy, anything else a girl, "f" while girls sort first.
QString sexLetter(const WorkingState &state, const QString &value, bool zeroIsMale)
{
    const QString first = value.left(1).toLower();
    if (first == QLatin1String("m") || (zeroIsMale && first == QLatin1String("0")))
        return QStringLiteral("m");
    return state.settings.studentSortOrder == 1 ? QStringLiteral("f") : QStringLiteral("w");
}

QString nameFieldOf(const QString &sex, const QString &surname, const QString &firstName)
{
    return sex + surname + QStringLiteral(", ") + firstName;
}

bool classFileExists(WorkingState &state, const QString &designation)
{
    return state.files.exists(classFilePath(state, designation, state.settings.schoolYear));
}

void startEmptyClass(WorkingState &state, const QString &header)
{
    ClassRoster &roster = state.roster;
    roster.pendingRecord.clear();
    roster.count = 0;
    roster.currentStudent = 0;
    roster.classHeader = header;
    for (StudentRecord &record : roster.students)
        record.clear();
}

// The previous class loaded again when its file is still there, then the class list rebuilt.
void finishImport(WorkingState &state, const QString &previous)
{
    state.activeClass = previous;
    if (!previous.isEmpty() && isValidDesignation(previous) && classFileExists(state, previous))
        loadClass(state);
    else
        unloadClass(state);
    refreshClassList(state);
}

// A grade list open in the main window would no longer match a roster the import changes.
void closeOpenGradeList(WorkingState &state)
{
    closeGradeList(state);
    state.views->resetGradeColumns();
}

// The record fields of a dBASE import, found by name once.
class DbfImport
{
public:
    DbfImport(WorkingState &state, const DbfAssignment &assignment, const DbfTable &table)
        : m_state(state)
    {
        for (int k = 0; k < DbfAssignment::targetCount; ++k) {
            m_columns[k] = -1;
            if (assignment.fields[k].isEmpty())
                continue;
            for (qsizetype f = 0; f < table.fields.size(); ++f) {
                if (table.fields[f].name == assignment.fields[k]) {
                    m_columns[k] = static_cast<int>(f);
                    break;
                }
            }
        }
        m_teacherAssigned = !assignment.fields[DbfAssignment::Teacher].isEmpty();
    }

    // Step 3 for one record; false when a file error prompt was cancelled.
    bool importRecord(qint64 n, const QStringList &values, ImportReport &report)
    {
        m_values = &values;
        ImportLine line;
        line.n = n;
        line.result = placeRecord(line);
        if (m_cancelled)
            return false;
        report.lines << line;
        if (line.result == ImportResult::BadClass)
            ++report.withoutValidClass;
        return true;
    }

private:
    QString value(int target) const
    {
        const int column = m_columns[target];
        return column < 0 || column >= m_values->size()
            ? QString()
            : trimBlanks(withBlanksForControls(m_values->at(column)));
    }

    ImportResult placeRecord(ImportLine &line)
    {
        QString designation = value(DbfAssignment::Class);
        if (designation.isEmpty())
            return ImportResult::NoClass;
        if (designation.left(2).compare(QLatin1String("rs"), Qt::CaseInsensitive) == 0)
            designation = trimBlanks(designation.mid(2));
        line.className = designation;
        // A value that can name no class file ("../5a", "5a\x", "c:5a", control characters, more
        // than seven characters) is counted for the closing message whatever its level.
        if (!isValidDesignation(designation))
            return ImportResult::BadClass;
        const int level = classLevel(designation);
        const Settings &settings = m_state.settings;
        if (level == 0 || level < settings.lowestGradeLevel || level > settings.highestGradeLevel)
            return ImportResult::Level;
        if (!openClass(designation))
            return ImportResult::Added; // never reported: m_cancelled ends the import
        ClassRoster &roster = m_state.roster;
        if (roster.count >= ClassRoster::maxStudents)
            return ImportResult::Full;

        const QString teacher = value(DbfAssignment::Teacher);
        if (m_teacherAssigned && !teacher.isEmpty() && teacher != roster.classHeader) {
            roster.classHeader = teacher;
            m_loaded.clear(); // the roster now differs from its file until the next save
        }

        StudentRecord &pending = roster.pendingRecord;
        pending.clear();
        pending.birthDate = value(DbfAssignment::BirthDate);
        pending.telephone = value(DbfAssignment::Telephone);
        pending.nationality = value(DbfAssignment::Nationality);
        pending.repeater = value(DbfAssignment::Repeater);
        pending.religion = value(DbfAssignment::Religion);
        pending.elective1 = value(DbfAssignment::Elective1);
        pending.elective2 = value(DbfAssignment::Elective2);
        pending.marker = QStringLiteral("0");
        const QString sex = sexLetter(m_state, value(DbfAssignment::Sex).toLower().trimmed(), true);
        pending.nameField = nameFieldOf(sex, value(DbfAssignment::Surname),
                                        value(DbfAssignment::FirstName));
        line.nameField = pending.nameField;
        for (int i = 1; i <= roster.count; ++i) {
            if (roster.students[i].nameField == pending.nameField
                && roster.students[i].birthDate == pending.birthDate)
                return ImportResult::Duplicate;
        }

        ++m_state.lastStudentNumber;
        pending.studentNumber = QLatin1Char(' ') + QString::number(m_state.lastStudentNumber);
        line.number = QString::number(m_state.lastStudentNumber);
        if (!insertStudent(m_state))
            return ImportResult::Full;
        if (saveClass(m_state))
            m_loaded = designation;
        else
            m_cancelled = true;
        return ImportResult::Added;
    }

    // Makes `designation` the loaded class, creating its file first when there is none. The
    // class still in memory from the record before is taken as it is: it matches its file.
    bool openClass(const QString &designation)
    {
        if (!m_loaded.isEmpty() && m_loaded.compare(designation, Qt::CaseInsensitive) == 0) {
            m_state.activeClass = designation;
            return true;
        }
        m_loaded.clear();
        m_state.activeClass = designation;
        if (!classFileExists(m_state, designation)) {
            // A new class is named in lower case, as wherever a class is created.
            m_state.activeClass = designation.toLower();
            startEmptyClass(m_state, kClassHeaderOfNewClass);
            if (!saveClass(m_state)) {
                m_cancelled = true;
                return false;
            }
        }
        if (!loadClass(m_state)) {
            m_cancelled = true;
            return false;
        }
        m_loaded = designation;
        return true;
    }

    WorkingState &m_state;
    std::array<int, DbfAssignment::targetCount> m_columns{};
    bool m_teacherAssigned = false;
    const QStringList *m_values = nullptr;
    QString m_loaded; // the class in the roster, when the roster matches its file
    bool m_cancelled = false;
};

// Opens the dBASE file for the import under the file error prompt; a file that is no dBASE file
// is refused with its message.
bool openDbfFile(WorkingState &state, DbfReader &reader, const QString &path)
{
    for (;;) {
        QString error;
        switch (reader.open(error)) {
        case DbfStatus::Ok:
            return true;
        case DbfStatus::NotDbf:
            state.prompter.message(notDbfText(QFileInfo(path).fileName()), Prompter::Icon::Error);
            return false;
        case DbfStatus::ReadError:
            if (!showFileErrorPrompt(state.prompter, error))
                return false;
            break;
        }
    }
}

bool readDbfRecordPrompting(WorkingState &state, DbfReader &reader, qint64 n, QStringList &values)
{
    for (;;) {
        QString error;
        if (reader.readRecord(n, values, error))
            return true;
        if (!showFileErrorPrompt(state.prompter, error))
            return false;
    }
}

// Kind 0: the class files copied under their names, replacing files of the same name. Each copy
// runs under the file error prompt; false when the user cancelled it, which ends the import.
bool copySiblingClasses(WorkingState &state, const QString &folder, const QStringList &entries,
                        ImportReport &report)
{
    const QString year = state.settings.schoolYear;
    // The copies bring their own numbers, which may be higher than those handed out so far.
    state.lastStudentNumber = -1;
    qint64 place = 0;
    for (const QString &designation : entries) {
        ++place;
        if (!requireValidDesignation(state, designation)) {
            ImportLine line;
            line.n = place;
            line.result = ImportResult::BadClass;
            line.className = designation;
            report.lines << line;
            continue;
        }
        const QStringList found = state.files.list(folder, {classFileName(designation, year)});
        if (found.isEmpty())
            continue;
        for (;;) {
            QString error;
            if (state.files.copy(Paths::join(folder, found.first()),
                                 classFilePath(state, designation, year), error))
                break;
            if (!showFileErrorPrompt(state.prompter, error))
                return false;
        }
        ImportLine line;
        line.n = place;
        line.result = ImportResult::Copied;
        line.className = designation;
        report.lines << line;
    }
    return true;
}

// Kind 1, one file: five lines per student. False when a file error prompt was cancelled.
bool importImpFile(WorkingState &state, const QString &folder, const QString &fileName,
                   ImportReport &report)
{
    const QString designation = impClassDesignation(fileName);
    ImportLine fileLine;
    fileLine.className = designation;
    if (!requireValidDesignation(state, designation)) {
        fileLine.result = ImportResult::BadClass;
        report.lines << fileLine;
        return true;
    }
    state.activeClass = designation;
    if (classFileExists(state, designation)
        && state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo,
                              QStringLiteral("IMP-Import"),
                              QStringLiteral("Die Klasse ") + designation
                                  + QStringLiteral(" existiert schon.\nKlasse überschreiben?\n"
                                                   "Falls zu dieser Klasse schon Noten existieren, "
                                                   "dürfen Sie *nicht* importieren!"),
                              Prompter::Answer::No)
            != Prompter::Answer::Yes) {
        fileLine.result = ImportResult::Kept;
        report.lines << fileLine;
        return true;
    }

    QByteArray bytes;
    if (!readWholeFile(state.prompter, state.files, Paths::join(folder, fileName), bytes))
        return false;
    const QStringList lines = impFileLines(bytes);
    startEmptyClass(state, QString());
    // The students are reported only once the class file holds them.
    QList<ImportLine> imported;
    for (qsizetype s = 0; s + 5 <= lines.size(); s += 5) {
        auto item = [&](int i) {
            return withBlanksForControls(lines[s + i]);
        };
        StudentRecord &pending = state.roster.pendingRecord;
        pending.clear();
        const QString sex = sexLetter(state, item(2), false);
        pending.nameField = nameFieldOf(sex, item(0).trimmed(), item(1).trimmed());
        pending.religion = item(4).trimmed();
        pending.marker = QStringLiteral("0");
        ImportLine line;
        line.n = s / 5 + 1;
        line.className = designation;
        line.nameField = pending.nameField;
        pending.studentNumber = QLatin1Char(' ') + QString::number(state.lastStudentNumber + 1);
        if (insertStudent(state)) {
            ++state.lastStudentNumber;
            line.number = QString::number(state.lastStudentNumber);
            line.result = ImportResult::Added;
        } else {
            line.result = ImportResult::Full;
        }
        imported << line;
    }
    if (!saveClass(state))
        return false;
    report.lines << imported;
    return true;
}

// A file the grade book writes itself: a class file (designation, two-digit year, ".quk") or a
// grade list (letter, designation, ".n", two-digit year).
bool isOwnDataFile(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z0-9]{1,7}[0-9]{2}\\.quk|[A-Za-z][A-Za-z0-9]{1,7}\\.n[0-9]{2})$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

} // namespace

void DbfAssignment::clearAllButTeacher()
{
    for (int k = 0; k < Teacher; ++k)
        fields[k].clear();
}

QString dbfTargetLabel(int target)
{
    static const std::array<QString, DbfAssignment::targetCount> labels = {
        QStringLiteral("Geschlecht"), QStringLiteral("Vorname"), QStringLiteral("Nachname"),
        QStringLiteral("Geburtsdatum"), QStringLiteral("Telefon"), QStringLiteral("Staatsang."),
        QStringLiteral("Repetent"), QStringLiteral("Religionsteiln."),
        QStringLiteral("Wahlfach 1"), QStringLiteral("Wahlfach 2"), QStringLiteral("Klasse"),
        QStringLiteral("Klassenlehrer")};
    return target >= 0 && target < DbfAssignment::targetCount ? labels[target] : QString();
}

QString dbfTargetKeyword(int target)
{
    static const std::array<QString, DbfAssignment::targetCount> keywords = {
        QStringLiteral("sex"), QStringLiteral("firstname"), QStringLiteral("surname"),
        QStringLiteral("birthdate"), QStringLiteral("telephone"), QStringLiteral("nationality"),
        QStringLiteral("repeater"), QStringLiteral("religion"), QStringLiteral("elective1"),
        QStringLiteral("elective2"), QStringLiteral("class"), QStringLiteral("teacher")};
    return target >= 0 && target < DbfAssignment::targetCount ? keywords[target] : QString();
}

DbfPreset presetForFileName(const QString &fileName)
{
    const QString name = fileName.toUpper();
    if (name.startsWith(QLatin1String("SKTRANS")))
        return DbfPreset::Sktrans;
    if (name.startsWith(QLatin1String("RS")))
        return DbfPreset::Rs;
    return DbfPreset::None;
}

DbfAssignment presetAssignment(DbfPreset preset)
{
    DbfAssignment a;
    if (preset == DbfPreset::None)
        return a;
    using T = DbfAssignment;
    const bool backup = preset == DbfPreset::Bestand;
    a.fields[T::Sex] = backup ? QStringLiteral("SEX") : QStringLiteral("GESCHLECHT");
    a.fields[T::FirstName] = QStringLiteral("VORNAME_S");
    a.fields[T::Surname] = QStringLiteral("ZUNAME_S");
    a.fields[T::BirthDate] = backup ? QStringLiteral("GEB_DATUM") : QStringLiteral("GEBURTSTAG");
    if (!backup)
        a.fields[T::Nationality] = QStringLiteral("STAATSANGE");
    if (preset != DbfPreset::Rs)
        a.fields[T::Religion] = QStringLiteral("RELUNTER");
    a.fields[T::Class] = QStringLiteral("KLASSE");
    return a;
}

QString importResultName(ImportResult result)
{
    switch (result) {
    case ImportResult::Added: return QStringLiteral("added");
    case ImportResult::Duplicate: return QStringLiteral("duplicate");
    case ImportResult::Full: return QStringLiteral("full");
    case ImportResult::Level: return QStringLiteral("level");
    case ImportResult::NoClass: return QStringLiteral("noclass");
    case ImportResult::BadClass: return QStringLiteral("badclass");
    case ImportResult::Kept: return QStringLiteral("kept");
    case ImportResult::Copied: return QStringLiteral("copied");
    }
    return {};
}

ImportReport importDbfStudents(WorkingState &state, const QString &path,
                               const DbfAssignment &assignment, const BeforeRecord &beforeRecord)
{
    ImportReport report;
    using T = DbfAssignment;
    if (assignment.fields[T::Class].isEmpty()) {
        state.prompter.message(
            QStringLiteral("Ohne das Feld \"Klasse\" kann kein Import stattfinden."),
            Prompter::Icon::Warning);
        return report;
    }
    if (assignment.fields[T::Sex].isEmpty() || assignment.fields[T::FirstName].isEmpty()
        || assignment.fields[T::Surname].isEmpty()) {
        state.prompter.message(QStringLiteral("Die ersten drei Felder *müssen* zugeordnet sein!"),
                               Prompter::Icon::Warning);
        return report;
    }
    if (refuseDuringStudentTransaction(state))
        return report;
    DbfReader reader(state.files, path);
    if (!openDbfFile(state, reader, path))
        return report;
    // The new students are numbered after every number of the year; without a class whose file
    // could not be read they might get numbers it already holds.
    bool scanned = false;
    const int highest = highestStudentNumberOfYear(state, &scanned);
    if (!scanned)
        return report;

    report.started = true;
    closeOpenGradeList(state);
    const QString previous = state.activeClass;
    state.lastStudentNumber = std::max(state.lastStudentNumber, highest);
    DbfImport import(state, assignment, reader.table());
    const qint64 count = reader.table().readableRecords();
    QStringList values;
    bool ended = false;
    for (qint64 n = 1; n <= count; ++n) {
        state.prompter.processEvents();
        if (beforeRecord)
            beforeRecord(n);
        if (!readDbfRecordPrompting(state, reader, n, values) || !import.importRecord(n, values, report)) {
            ended = true;
            break;
        }
    }
    state.dialogResult = ended ? WorkingState::cancelled : 0;
    if (!ended) {
        QString text = QStringLiteral("Import beendet.");
        if (report.withoutValidClass > 0)
            text += QLatin1Char('\n')
                + QStringLiteral("%1 Datensätze ohne gültige Klassenbezeichnung wurden übergangen.")
                      .arg(report.withoutValidClass);
        state.prompter.message(text, Prompter::Icon::Information);
        report.done = true;
    }
    finishImport(state, previous);
    return report;
}

QStringList siblingClassesIn(WorkingState &state, const QString &folder)
{
    const QString suffix = state.settings.schoolYear + QStringLiteral(".quk");
    QStringList designations;
    for (const QString &name : state.files.list(folder, {QStringLiteral("*.quk")})) {
        if (name.size() <= suffix.size()
            || name.right(suffix.size()).left(2) != state.settings.schoolYear)
            continue;
        const QString designation = name.left(name.size() - suffix.size());
        if (isValidDesignation(designation))
            designations << designation;
    }
    return designations;
}

QStringList impFilesIn(WorkingState &state, const QString &folder)
{
    return state.files.list(folder, {QStringLiteral("*.imp")});
}

QString impClassDesignation(const QString &fileName)
{
    QString designation = fileName;
    if (designation.endsWith(QLatin1String(".imp"), Qt::CaseInsensitive))
        designation.chop(4);
    designation = designation.toLower().trimmed();
    if (designation.startsWith(QLatin1Char('x')))
        designation.replace(0, 1, QStringLiteral("10"));
    return designation;
}

ImportReport importClassFiles(WorkingState &state, ClassFileKind kind, const QString &folder,
                              const QStringList &entries)
{
    ImportReport report;
    if (refuseDuringStudentTransaction(state))
        return report;
    // As in the dBASE import: the numbers of every class are known before any is handed out.
    int highest = 0;
    if (kind == ClassFileKind::Imp) {
        bool scanned = false;
        highest = highestStudentNumberOfYear(state, &scanned);
        if (!scanned)
            return report;
    }
    report.started = true;
    closeOpenGradeList(state);
    const QString previous = state.activeClass;
    state.roster.classHeader.clear();
    bool ended = false;
    if (kind == ClassFileKind::Sibling) {
        ended = !copySiblingClasses(state, folder, entries, report);
    } else {
        state.lastStudentNumber = std::max(state.lastStudentNumber, highest);
        for (const QString &fileName : entries) {
            if (!importImpFile(state, folder, fileName, report)) {
                ended = true;
                break;
            }
        }
    }
    state.dialogResult = ended ? WorkingState::cancelled : 0;
    report.done = !ended;
    finishImport(state, previous);
    return report;
}

std::array<bool, importFileKindCount> importKindsIn(WorkingState &state, const QString &folder)
{
    std::array<bool, importFileKindCount> kinds{};
    QString error;
    if (!state.files.openFolder(folder, error))
        return kinds;
    for (const QString &original : state.files.list(folder, {QStringLiteral("*")})) {
        const QString name = original.toLower();
        if (name.endsWith(QLatin1String(".quk")))
            kinds[int(ImportFileKind::Sibling)] = true;
        else if (name.endsWith(QLatin1String("imp")))
            kinds[int(ImportFileKind::Imp)] = true;
        else if (name == QLatin1String("sktrans.dbf"))
            kinds[int(ImportFileKind::SkTrans)] = true;
        else if (name == QLatin1String("bestand.dbf"))
            kinds[int(ImportFileKind::SkBackup)] = true;
        else if (name.endsWith(QLatin1String("dbf")))
            kinds[int(ImportFileKind::Dbf)] = true;
    }
    return kinds;
}

QString importKeptFolderName(const QDateTime &when)
{
    return QStringLiteral("Vor dem Import ") + when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
}

int deleteAllBeforeImport(WorkingState &state, const QDateTime &now, QStringList *stayedNames)
{
    closeOpenGradeList(state);
    unloadClass(state);
    FileKeeper keeper = FileKeeper::forRun(state, importKeptFolderName(now));
    int stayed = 0;
    const QStringList names = state.files.list(
        state.programFolder, {QStringLiteral("*.quk"), QStringLiteral("*.n??")});
    for (const QString &name : names) {
        if (!isOwnDataFile(name))
            continue;
        const QString path = Paths::join(state.programFolder, name);
        for (;;) {
            QString error;
            if (keeper.keep(name, path, error)) {
                state.files.remove(path);
                // Deleting reports no failure: a file still there has stayed.
                if (state.files.exists(path)) {
                    ++stayed;
                    if (stayedNames)
                        *stayedNames << name;
                }
                break;
            }
            if (!showFileErrorPrompt(state.prompter, error)) {
                ++stayed;
                if (stayedNames)
                    *stayedNames << name;
                break;
            }
        }
    }
    state.classList.clear();
    refreshCatalog(state);
    state.views->refreshClassList();
    state.views->listGradeListsOfYear();
    return stayed;
}
