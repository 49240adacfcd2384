/*
 * Holds the free functions behind the final-grade exports and print-outs. They write and compare a
 * 5PlusWin grade file of three lines per student, and load and save the SK-Zeugnis settings file.
 * They read an SK class file (a dBASE table) and pair its names with the grade book in NameTest,
 * then write or extend the ZEUG_EXP.DBF export under SK-Export\SKNV-Noten. They also print the
 * final-grade list and the SK tip sheet. The export path runs exportSkGrades → skExportValues per
 * test row → buildSkExportFile → writeSkExportFile. Folders on the medium are matched without
 * regard to case throughout.
 */
#include "reportexport.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCollator>
#include <QDate>
#include <QLocale>

#include "classes/classfile.h"
#include "platform/fileio.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "print/printformat.h"
#include "print/printframe.h"
#include "state/classroster.h"
#include "state/gradelist.h"
#include "state/settings.h"
#include "state/workingstate.h"

namespace {

// The class level is whatever numeric value Numbers::numericValue reads from the designation.
// Level 10 changes the 5PlusWin file name and the default half year.
int classLevel(const QString &designation)
{
    return static_cast<int>(Numbers::numericValue(designation));
}

// The entry of `folder` named `name` without regard to case, or `name` itself when none is.
QString entryIgnoringCase(const QStringList &entries, const QString &name)
{
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

QString subfolderIgnoringCase(FileIo &files, const QString &folder, const QString &name)
{
    return Paths::join(folder, entryIgnoringCase(files.subfolders(folder), name));
}

quint32 byteAt(const QByteArray &bytes, qsizetype offset)
{
    return static_cast<unsigned char>(bytes[offset]);
}

// Reads a little-endian 16-bit value, so the bytes 0x62 0x00 give 98.
quint32 word16(const QByteArray &bytes, qsizetype offset)
{
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8);
}

// The text at positions `from`..`to` of a record, trimmed, in the data code page.
QString recordText(const QByteArray &record, int from, int to)
{
    // Both ends are inclusive: positions 52..71 slice 20 bytes.
    return TextCodec::decode(QByteArrayView(record).sliced(from, to - from + 1)).trimmed();
}

// True when `file` holds a header with exactly the export file's fields.
bool hasExportFields(const QByteArray &file)
{
    // A header is 32 bytes followed by one 32-byte descriptor per field and a 13 terminator. For
    // the 8 export fields the terminator sits at 32 + 32*8 = 288.
    const QList<DbfField> fields = skExportFields();
    const qsizetype end = 32 + 32 * fields.size();
    if (file.size() < end + 1 || byteAt(file, end) != 13)
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const qsizetype at = 32 + 32 * i;
        QByteArray name = file.mid(at, 11);
        const qsizetype zero = name.indexOf('\0');
        if (zero >= 0)
            name.truncate(zero);
        // Each descriptor holds an 11-byte zero-padded name, the type at offset 11 and the length
        // at offset 16.
        if (QString::fromLatin1(name) != fields[i].name || file[at + 11] != fields[i].type
            || int(byteAt(file, at + 16)) != fields[i].length)
            return false;
    }
    // The field lengths sum to 97, plus the one-byte deletion flag, giving the record length 98 at
    // offset 10. The header length at offset 8 must reach past the terminator, to at least 289.
    return word16(file, 10) == 98 && word16(file, 8) >= end + 1;
}

QString monthAbbreviation(int month)
{
    static const char *const names[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // A month outside 1..12 is clamped, so 0 prints as Jan and 13 as Dez.
    return QLatin1String(names[std::clamp(month, 1, 12) - 1]);
}

// key is the sort key built by printKey. It is printed without its first character, and the grade
// is printed in two columns.
struct PrintLine
{
    QString key;
    QString average;
    QString grade;
};

const QCollator &germanCollator()
{
    // Built once on first use, then shared. The comparison is case-insensitive under German rules.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

QString printKey(const QString &nameField, int sortOrder)
{
    // The first character of the name field is the marker tested here: m or M counts as one group,
    // anything else as the other.
    const bool boy = nameField.left(1).compare(QLatin1String("m"), Qt::CaseInsensitive) == 0;
    QString letter;
    // Order 1 prefixes f/m, so f entries sort first. Order 2 prefixes m/w, so m entries sort
    // first. Any other order gives every entry a space, leaving the sort by name alone. Padding to
    // 50 keeps the keys a fixed width.
    switch (sortOrder) {
    case 1:
        letter = boy ? QStringLiteral("m") : QStringLiteral("f");
        break;
    case 2:
        letter = boy ? QStringLiteral("m") : QStringLiteral("w");
        break;
    default:
        letter = QStringLiteral(" ");
        break;
    }
    return (letter + nameField.mid(1)).leftJustified(50, QLatin1Char(' '));
}

// Page positions in millimetres. Lines start at 55 and a line whose y would pass 270 goes to a new
// page.
constexpr double kHeadingY = 48;
constexpr double kFirstLineY = 55;
constexpr double kPageEndY = 270;
constexpr double kRuleFrom = 22;
constexpr double kRuleTo = 162;

void startFinalGradePage(PrintDevice &printer, const QString &date, const QString &title,
                         int page)
{
    // Starts with an empty line, then prints the date, the title and, from page 2 on, the page
    // number. The column heading goes at y 48 and a rule is drawn from 22 to 162 mm under it.
    printer.setScaleUnit(PrintDevice::Unit::Millimetres);
    printer.print();
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(10);
    printer.setCurrentX(22);
    printer.print(date);
    printer.setCurrentX(22);
    printer.print(title);
    if (page > 1) {
        printer.setCurrentX(22);
        printer.print(QStringLiteral("Seite %1").arg(page));
    }
    printer.setCurrentY(kHeadingY);
    printer.setCurrentX(22);
    printer.printOpen(QStringLiteral("Name"));
    printer.setCurrentX(65);
    printer.printOpen(QStringLiteral("Schnitt"));
    printer.setCurrentX(80);
    printer.printOpen(QStringLiteral("Note"));
    printer.setCurrentX(150);
    printer.print(QStringLiteral("Note"));
    const double y = printer.currentY();
    printer.line(kRuleFrom, y, kRuleTo, y);
}

} // namespace

// ---- file name parts -------------------------------------------------------------------------

bool isFileNamePart(const QString &text)
{
    if (text.isEmpty())
        return false;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 32 || c.unicode() == 127 || forbidden.contains(c)
            || c.category() == QChar::Other_Control;
    });
}

QString fileNamePartText()
{
    return QStringLiteral("Der Dateiname darf keines der Zeichen \\ / : * ? \" < > | enthalten.");
}

// ---- 5PlusWin --------------------------------------------------------------------------------

QString subjectAbbreviation(const QString &title)
{
    static const std::pair<const char *, const char *> table[] = {
        {"englisch", "E"},       {"geschichte", "G"}, {"gemeinschaftskunde", "Gk"},
        {"ethik", "Eth"},        {"religion", "Rel"}, {"reli", "Rel"},
        {"mathematik", "M"},     {"mathe", "M"},      {"physik", "Ph"},
        {"deutsch", "D"},        {"französisch", "F"}, {"chemie", "Ch"},
        {"biologie", "Bio"},     {"bio", "Bio"},      {"erdkunde", "Ek"},
        {"kunst", "BK"},         {"sport", "Sp"},     {"lb", "Sp"},
        {"musik", "Mu"},         {"technik", "NuT"},  {"hauswirtschaft", "MUM"},
    };
    // The match is on the whole lowercased title. An unlisted title gives its first three
    // characters, so Informatik becomes Inf.
    const QString lower = title.toLower();
    for (const auto &[name, abbreviation] : table) {
        if (lower == QString::fromUtf8(name))
            return QString::fromUtf8(abbreviation);
    }
    return title.left(3);
}

QString schoolYearDesignation(const QString &schoolYear)
{
    // The designation is the school year followed by whatever Settings::followingYear returns for
    // it.
    return schoolYear + Settings::followingYear(schoolYear);
}

QString defaultHalfYear(const QString &classDesignation, FinalGradeMode mode)
{
    // Half year 2 is chosen only for the whole-year mode in a class whose level is not 10.
    if (classLevel(classDesignation) == 10 || mode != FinalGradeMode::whole)
        return QStringLiteral("1");
    return QStringLiteral("2");
}

QString fivePlusWinFileName(const QString &classDesignation, const QString &yearDesignation,
                            const QString &halfYear, const QString &subject)
{
    // A level-10 class is written as x plus its last character. Any other class keeps its
    // designation, so 7a with year Y, half 2 and subject M gives 7a-Y2.M.
    const QString classPart = classLevel(classDesignation) == 10
        ? QStringLiteral("x") + classDesignation.right(1)
        : classDesignation;
    return classPart + QLatin1Char('-') + yearDesignation + halfYear + QLatin1Char('.') + subject;
}

bool writeFivePlusWinGrades(WorkingState &state, const FinalGradeSheet &sheet,
                            const QString &path)
{
    // Writes surname, first name and final grade for students 1 up to the roster count, capped at
    // maxStudents. Whether the file is written depends on commit.
    TextFileWriter out(state.prompter, state.files, path);
    const ClassRoster &roster = state.roster;
    for (int s = 1; s <= std::min(roster.count, int(ClassRoster::maxStudents)); ++s) {
        const StudentName name = splitNameField(roster.students[s].nameField, true);
        out.line(name.surname);
        out.line(name.firstName);
        out.line(sheet.finalGradeText(s));
    }
    return out.commit();
}

QStringList fivePlusWinHeading()
{
    // The left column is padded to 50 like the mismatch lines below it, so the two name columns
    // line up.
    return {QStringLiteral("Datei 5PlusWin").leftJustified(50, QLatin1Char(' '))
                + QStringLiteral("Interne Daten"),
            QStringLiteral(" ")};
}

bool compareFivePlusWinNames(FileIo &files, const QString &path, const ClassRoster &roster,
                             QStringList &mismatches)
{
    mismatches.clear();
    QByteArray bytes;
    QString error;
    if (!files.readAll(path, bytes, error))
        return false;
    const QStringList lines = TextCodec::splitLines(bytes);
    // at steps through the file three lines at a time, the grade line being skipped, while k
    // counts students from 1. A missing first-name line reads as empty through value.
    for (qsizetype at = 0, k = 1; at < lines.size(); at += 3, ++k) {
        const QString surname = lines.value(at).trimmed();
        const QString firstName = lines.value(at + 1).trimmed();
        const QString left = (surname + QLatin1Char(' ') + firstName).leftJustified(50, QLatin1Char(' '));
        // File entries past the roster are listed with the left column only, since no grade-book
        // name exists to show beside them.
        if (k > std::min(roster.count, int(ClassRoster::maxStudents))) {
            mismatches << left;
            continue;
        }
        const StudentName name = splitNameField(roster.students[k].nameField, true);
        if (surname != name.surname || firstName != name.firstName)
            mismatches << left + name.surname + QLatin1Char(' ') + name.firstName;
    }
    return true;
}

// ---- SK-Zeugnis settings ---------------------------------------------------------------------

QStringList SkSettings::defaultSubjects()
{
    return {QStringLiteral("Mathematik"), QStringLiteral("Deutsch"), QStringLiteral("Geschichte"),
            QStringLiteral("Gemeinschaftskunde"), QStringLiteral("EWG"), QStringLiteral("Englisch"),
            QStringLiteral("Physik"), QStringLiteral("Chemie"), QStringLiteral("Biologie"),
            QStringLiteral("Musik"), QStringLiteral("Ethik"), QStringLiteral("Bildende Kunst"),
            QStringLiteral("NuT / Technik"), QStringLiteral("Hausw./Text.Werken/MUM"),
            QStringLiteral("NWA"), QStringLiteral("Religion"), QStringLiteral("Franz./Engl.")};
}

QString skSettingsPath(const WorkingState &state)
{
    return Paths::join(state.programFolder, QStringLiteral("skz_daten.quc"));
}

SkSettings loadSkSettings(FileIo &files, const QString &path)
{
    SkSettings settings;
    QByteArray bytes;
    QString error;
    // A missing or unreadable file quietly gives the defaults.
    if (!files.exists(path) || !files.readAll(path, bytes, error))
        return settings;
    const QStringList lines = TextCodec::splitItemLines(bytes);
    // Only y, after trimming, turns a flag on. A line past the end keeps the default value.
    auto flag = [&lines](int i, bool &target) {
        if (i < lines.size())
            target = lines[i].trimmed() == QLatin1String("y");
    };
    auto text = [&lines](int i, QString &target) {
        if (i < lines.size())
            target = lines[i];
    };
    flag(0, settings.leadingZero);
    flag(1, settings.capitals);
    text(2, settings.prefix);
    text(3, settings.drive);
    text(4, settings.halfYearName);
    text(5, settings.finalName);
    QStringList subjects;
    for (qsizetype i = 6; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            subjects << lines[i];
    }
    if (!subjects.isEmpty())
        settings.subjects = subjects;
    return settings;
}

bool saveSkSettings(WorkingState &state, const SkSettings &settings)
{
    // Writes the same line order loadSkSettings reads: two y/n flags, four texts, then one subject
    // per line.
    TextFileWriter out(state.prompter, state.files, skSettingsPath(state));
    out.line(settings.leadingZero ? QStringLiteral("y") : QStringLiteral("n"));
    out.line(settings.capitals ? QStringLiteral("y") : QStringLiteral("n"));
    out.line(settings.prefix);
    out.line(settings.drive);
    out.line(settings.halfYearName);
    out.line(settings.finalName);
    for (const QString &subject : settings.subjects)
        out.line(subject);
    return out.commit();
}

QString skClassDesignation(const QString &activeClass, const SkSettings &settings)
{
    // With capitals and a leading zero, 7a becomes 7A and then 07A, since it is two characters
    // long and its value is below 10. A prefix RS then gives RS07A.
    QString designation = activeClass;
    if (settings.capitals)
        designation = designation.toUpper();
    if (settings.leadingZero && designation.size() == 2 && Numbers::numericValue(designation) < 10)
        designation.prepend(QLatin1Char('0'));
    return settings.prefix + designation;
}

QString skGradeKind(const SkSettings &settings, FinalGradeMode mode)
{
    // The quarter mode uses the half-year name; every other mode uses the final name.
    return mode == FinalGradeMode::quarter ? settings.halfYearName : settings.finalName;
}

QString skSubjectFor(const SkSettings &settings, const QString &title)
{
    // The title must equal a configured subject exactly, case included; otherwise the result is
    // empty.
    return settings.subjects.contains(title) ? title : QString();
}

// ---- SK class files and the name test --------------------------------------------------------

QString skFolder(FileIo &files, const QString &medium, const QString &sub)
{
    // Both folder levels are matched without regard to case, falling back to the given spelling
    // when no entry matches.
    const QString exportFolder = subfolderIgnoringCase(files, medium, QStringLiteral("SK-Export"));
    return subfolderIgnoringCase(files, exportFolder, sub);
}

QString skClassFilePath(FileIo &files, const QString &medium, const QString &designation)
{
    // An empty path means no file: the designation is unusable as a file name, or no .dbf in
    // SKKlassen matches it without regard to case.
    if (!isFileNamePart(designation))
        return {};
    const QString folder = skFolder(files, medium, QStringLiteral("SKKlassen"));
    const QString wanted = designation + QStringLiteral(".dbf");
    for (const QString &name : files.list(folder, {QStringLiteral("*.dbf")})) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return Paths::join(folder, name);
    }
    return {};
}

SkClassNames readSkClassNames(FileIo &files, const QString &medium, const QString &designation,
                              Prompter *prompter)
{
    SkClassNames result;
    const QString path = skClassFilePath(files, medium, designation);
    if (path.isEmpty())
        return result;
    QByteArray file;
    // Retries until the read succeeds or the prompt is given up. cancelled is true only when a
    // prompter existed and the user gave it up; without a prompter the read fails silently.
    for (;;) {
        QString error;
        if (files.readAll(path, file, error))
            break;
        result.status = SkClassStatus::Unreadable;
        result.cancelled = prompter != nullptr;
        if (!prompter || !showFileErrorPrompt(*prompter, error))
            return result;
        result.cancelled = false;
    }
    // The status stays Unreadable until the header and size checks pass.
    result.status = SkClassStatus::Unreadable;
    if (file.size() < 32)
        return result;
    // The record count is the 32-bit value at bytes 4..7, the header length is at 8 and the record
    // length at 10.
    const qint64 count = word16(file, 4) | (qint64(word16(file, 6)) << 16);
    const qint64 headerLength = word16(file, 8);
    const qint64 recordLength = word16(file, 10);
    // A record must be at least 92 bytes to hold the name field ending at 91. All records must lie
    // within the file. qint64 keeps the product from overflowing.
    if (headerLength < 32 || recordLength < 92 || headerLength + recordLength * count > file.size())
        return result;
    const QString wanted = designation.toUpper();
    for (qint64 n = 0; n < count; ++n) {
        const QByteArray record = file.mid(headerLength + recordLength * n, recordLength);
        // Bytes 0..13 hold the class designation, compared in upper case. Other classes in the
        // same file are skipped.
        if (recordText(record, 0, 13).toUpper() != wanted)
            continue;
        // A 41st matching record sets truncated and stops reading. The constructor of the dialog
        // warns about it.
        if (result.names.size() == 40) {
            result.truncated = true;
            break;
        }
        result.names << SkName{recordText(record, 52, 71), recordText(record, 72, 91)};
    }
    // A readable file with no record of the class gives Missing, which NameTest treats as
    // unchecked.
    result.status = result.names.isEmpty() ? SkClassStatus::Missing : SkClassStatus::Ok;
    return result;
}

QString skUncheckedText()
{
    return QStringLiteral("Schülernamen nicht kontrolliert. Unbedingt in SK-Zeugnis das Ergebnis überprüfen!");
}

QString skTruncatedText()
{
    return QStringLiteral("Nur die ersten 40 Schüler der SK-Datei werden angezeigt.");
}

SkName NameTest::gradeBookName(const ClassRoster &roster, int s)
{
    const StudentName name = splitNameField(roster.students[s].nameField, false);
    return SkName{name.surname, name.firstName};
}

void NameTest::build(const ClassRoster &roster, const QList<SkName> &skNames, bool checked)
{
    // Rows come from the SK names, at most rowCount of them, only when the test is checked.
    // Otherwise they come from the grade book itself. The roster count is clamped to
    // 0..maxStudents.
    const int count = std::clamp(roster.count, 0, int(ClassRoster::maxStudents));
    m_checked = checked;
    m_rows.clear();
    m_boxes.fill(0);
    m_shownBoxes = 0;
    if (checked) {
        for (const SkName &name : skNames.first(std::min<qsizetype>(skNames.size(), rowCount)))
            m_rows << Row{name, 0};
    } else {
        for (int s = 1; s <= count; ++s)
            m_rows << Row{gradeBookName(roster, s), 0};
    }
    // Each row takes the first unpaired student whose text matches exactly. Two equal names
    // therefore pair with two different students, in roster order.
    std::array<bool, ClassRoster::maxStudents + 1> paired = {};
    for (Row &row : m_rows) {
        const QString wanted = row.skName.text();
        for (int s = 1; s <= count; ++s) {
            if (!paired[s] && gradeBookName(roster, s).text() == wanted) {
                row.student = s;
                paired[s] = true;
                break;
            }
        }
    }
    // Students left unpaired fill the boxes in roster order. m_shownBoxes never exceeds boxCount.
    for (int s = 1; s <= count; ++s) {
        if (paired[s])
            continue;
        m_boxes[std::min(m_shownBoxes, boxCount - 1)] = s;
        m_shownBoxes = std::min(m_shownBoxes + 1, int(boxCount));
    }
}

bool NameTest::drop(int box, int row)
{
    // A box emptied by an earlier swap holds 0 and cannot be dropped.
    if (box < 0 || box >= m_shownBoxes || row < 0 || row >= m_rows.size() || m_boxes[box] == 0)
        return false;
    // The student the row held goes back into the box, so no student drops out of the test.
    std::swap(m_rows[row].student, m_boxes[box]);
    return true;
}

QList<int> NameTest::unpairedStudents() const
{
    QList<int> students;
    // Boxes emptied by swaps are skipped, so the list holds only students still without a row.
    for (int b = 0; b < m_shownBoxes; ++b) {
        if (m_boxes[b] != 0)
            students << m_boxes[b];
    }
    return students;
}

// ---- SK-Zeugnis export file ------------------------------------------------------------------

QList<DbfField> skExportFields()
{
    // The lengths sum to 97, and with the deletion flag a record is 98 bytes, which
    // hasExportFields and buildSkExportFile rely on.
    auto field = [](const char *name, char type, int length) {
        DbfField f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        f.length = length;
        return f;
    };
    return {field("KLASSE", 'C', 14),   field("ZUNAME_S", 'C', 20), field("VORNAME_S", 'C', 20),
            field("FACH", 'C', 25),     field("SCHNITT", 'N', 3),   field("INFO", 'C', 3),
            field("ZEUGNIS", 'N', 1),   field("ZEITPUNKT", 'C', 11)};
}

QStringList skExportValues(const SkExportRequest &request, const SkName &name,
                           const QString &finalGradeText)
{
    // Only text starting with a digit 1 to 6 counts as a grade. For 2-, INFO gets 2- and ZEUGNIS
    // gets 2. Any other text, including an empty row, leaves both empty. SCHNITT is always empty.
    const QChar first = finalGradeText.isEmpty() ? QChar() : finalGradeText.at(0);
    const bool grade = first >= QLatin1Char('1') && first <= QLatin1Char('6');
    return {request.classDesignation,
            TextCodec::convertAnsiToDos(name.surname),
            TextCodec::convertAnsiToDos(name.firstName),
            request.subject,
            QString(),
            grade ? finalGradeText.left(3) : QString(),
            grade ? QString(first) : QString(),
            request.gradeKind};
}

bool buildSkExportFile(const QByteArray *existing, const QList<QStringList> &records,
                       QByteArray &file)
{
    // Without an existing file a new table holding only these records is built. Appending requires
    // a header with exactly the export fields.
    const QList<DbfField> fields = skExportFields();
    if (!existing) {
        if (!createDbfFile(fields, file))
            return false;
        for (const QStringList &values : records)
            appendDbfRecord(file, dbfRecordData(fields, values));
        return true;
    }
    if (!hasExportFields(*existing))
        return false;
    // The existing records end at the header length plus 98 per record. The combined count must
    // stay within 0xFFFF.
    const qint64 count = word16(*existing, 4) | (qint64(word16(*existing, 6)) << 16);
    const qint64 end = qint64(word16(*existing, 8)) + 98 * count;
    if (count + records.size() > 0xFFFF || existing->size() < end)
        return false;
    // One buffer of the final size: the records are written where appends in place would put
    // them, and what lay beyond the last new record stays.
    const qint64 newEnd = end + 98 * records.size();
    file.clear();
    file.reserve(std::max<qint64>(existing->size(), newEnd));
    file.append(existing->constData(), end);
    for (const QStringList &values : records) {
        if (!appendDbfRecord(file, dbfRecordData(fields, values)))
            return false;
    }
    if (existing->size() > newEnd)
        file.append(existing->constData() + newEnd, existing->size() - newEnd);
    return true;
}

QString skExportFilePath(FileIo &files, const QString &medium)
{
    // Takes the name the listing returns for ZEUG_EXP.DBF, or the default name when nothing is
    // listed.
    const QString folder = skFolder(files, medium, QStringLiteral("SKNV-Noten"));
    for (const QString &name : files.list(folder, {QStringLiteral("ZEUG_EXP.DBF")}))
        return Paths::join(folder, name);
    return Paths::join(folder, QStringLiteral("ZEUG_EXP.DBF"));
}

namespace {

// Makes the folders of the export file on `medium` as far as they are missing and returns the
// path of the file. A folder that cannot be made is met when the file is created, under the
// file error prompt, whose Retry comes back here first.
QString makeSkExportFolders(FileIo &files, const QString &medium)
{
    QString error;
    const QString exportFolder = subfolderIgnoringCase(files, medium, QStringLiteral("SK-Export"));
    // A folder is made only when it cannot be opened.
    if (!files.openFolder(exportFolder, error))
        files.makeFolder(exportFolder, error);
    const QString folder = subfolderIgnoringCase(files, exportFolder, QStringLiteral("SKNV-Noten"));
    if (!files.openFolder(folder, error))
        files.makeFolder(folder, error);
    return skExportFilePath(files, medium);
}

// Writes the export file under the file error prompt: Retry makes the folders again and starts
// the replacement over; false when the user gave it up.
bool writeSkExportFile(WorkingState &state, const QString &medium, QString path,
                       const QByteArray &bytes)
{
    for (;;) {
        QString error;
        auto replacement = state.files.beginReplace(path, error);
        if (replacement && replacement->write(bytes, error) && replacement->flush(error)
            && replacement->commit(error))
            return true;
        // The failed replacement is released before the prompt, so a Retry starts with a fresh
        // one.
        replacement.reset();
        if (!showFileErrorPrompt(state.prompter, error))
            return false;
        // The path is looked up again after the folders are remade, since a folder may now exist
        // under another spelling.
        path = makeSkExportFolders(state.files, medium);
    }
}

} // namespace

SkExportResult exportSkGrades(WorkingState &state, const FinalGradeSheet &sheet,
                              const NameTest &test, const SkExportRequest &request, bool append)
{
    SkExportResult result;
    FileIo &files = state.files;
    // The folders are made before anything is read, so the path reflects the spelling found on the
    // medium.
    const QString path = makeSkExportFolders(files, request.medium);

    QList<QStringList> records;
    for (const NameTest::Row &row : test.rows())
        records << skExportValues(request, row.skName,
                                  row.student > 0 ? sheet.finalGradeText(row.student) : QString());

    QByteArray existing;
    // Appending falls back to a new file when none exists yet.
    const bool appending = append && files.exists(path);
    if (appending && !readWholeFile(state.prompter, state.files, path, existing)) {
        state.prompter.message(QStringLiteral("Fehler beim Export!"), Prompter::Icon::Error);
        return result;
    }
    QByteArray file;
    if (!buildSkExportFile(appending ? &existing : nullptr, records, file)) {
        state.prompter.message(QStringLiteral("Die vorhandene Exportdatei kann nicht ergänzt werden."),
                               Prompter::Icon::Error);
        return result;
    }
    if (!writeSkExportFile(state, request.medium, path, file)) {
        state.prompter.message(QStringLiteral("Fehler beim Export!"), Prompter::Icon::Error);
        return result;
    }
    result.done = true;
    result.appended = int(records.size());
    // inFile is read from header bytes 4..5 of the buffer just written.
    result.inFile = int(word16(file, 4));
    return result;
}

// ---- print-outs ------------------------------------------------------------------------------

double finalGradeSpacingMm(const QString &text)
{
    // A decimal comma is accepted, so 7,5 gives 7.5 mm. A non-finite value gives 5, and the result
    // is clamped to 5..13.
    QString value = text;
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma >= 0)
        value[comma] = QLatin1Char('.');
    const double mm = Numbers::numericValue(value);
    return std::clamp(std::isfinite(mm) ? mm : 5.0, 5.0, 13.0);
}

QString finalGradePrintDate(const QDate &date)
{
    // The day and year are zero-padded to 2 and 4 digits, with the German month abbreviation
    // between them.
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(monthAbbreviation(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

void printFinalGrades(WorkingState &state, const FinalGradeSheet &sheet, const QString &spacing,
                      int sortOrder)
{
    const ClassRoster &roster = state.roster;
    QList<PrintLine> lines;
    // The average is the first three characters of the text of grade-list cell (s, 0, 0).
    for (int s = 1; s <= std::min(roster.count, int(ClassRoster::maxStudents)); ++s) {
        lines << PrintLine{printKey(roster.students[s].nameField, sortOrder),
                           gradeText(state.gradeList.cell(s, 0, 0).value).left(3),
                           sheet.finalGradeText(s)};
    }
    const QCollator &collator = germanCollator();
    // stable_sort keeps roster order for students whose keys compare equal.
    std::stable_sort(lines.begin(), lines.end(), [&collator](const PrintLine &a, const PrintLine &b) {
        return collator.compare(a.key, b.key) < 0;
    });

    PrintDevice &printer = *state.printer;
    const double step = finalGradeSpacingMm(spacing);
    const QString date = finalGradePrintDate(QDate::currentDate());
    const QString title = state.activeClass + QLatin1Char(' ') + state.gradeList.title;
    const QString name = QStringLiteral("Endnoten ") + title;
    printer.beginRun(name);
    printer.setDocumentName(name);
    int page = 1;
    startFinalGradePage(printer, date, title, page);
    int k = 0;
    for (const PrintLine &line : std::as_const(lines)) {
        ++k;
        double y = kFirstLineY + step * (k - 1);
        if (y > kPageEndY + 1e-9) {
            // Each page is a document of its own, and the user is told to get the next sheet ready
            // before it prints.
            printer.endDocument();
            state.prompter.message(QStringLiteral("Nächste Seite!"), Prompter::Icon::Warning);
            printer.setDocumentName(name);
            startFinalGradePage(printer, date, title, ++page);
            k = 1;
            y = kFirstLineY;
        }
        printer.setCurrentY(y);
        printer.setCurrentX(22);
        // The first character, the sort letter, is dropped before the name is fitted to 40.
        printer.printOpen(fitText(printer, line.key.mid(1).trimmed(), 40));
        printer.setCurrentX(65);
        printer.printOpen(line.average);
        printer.setCurrentX(80);
        printer.printOpen(line.grade);
        printer.setCurrentX(150);
        printer.print(line.grade);
        const double ruleY = printer.currentY();
        printer.line(kRuleFrom, ruleY, kRuleTo, ruleY);
    }
    printer.endDocument();
    printer.endRun();
}

QList<QStringList> skTipParagraphs()
{
    return {
        {QStringLiteral("Zum Halbjahr und zum Endzeugnis müssen Ihre Noten in das Zeugnisprogramm SK-Zeugnis übertragen werden."),
         QStringLiteral("SK-Zeugnis übernimmt die Noten nur, wenn die Schülernamen, die Klassenbezeichnung und die"),
         QStringLiteral("Fachbezeichnung exakt so geschrieben sind wie in SK-Zeugnis selbst.")},
        {QStringLiteral("1. Lassen Sie sich im Zeugnisprogramm unter \"Datei\" Ihre Klassen auf einen USB-Stick exportieren."),
         QStringLiteral("Für jede Klasse entsteht im Ordner \"SK-Export\\SKKlassen\" eine Datei, z.B. \"RS07B.DBF\".")},
        {QStringLiteral("2. Geben Sie in diesem Programm die Zeugnisnoten Ihrer Klasse ein und wählen Sie"),
         QStringLiteral("\"Endnoten exportieren\" und dann \"SK-Zeugnis\".")},
        {QStringLiteral("3. Wählen Sie den USB-Stick als Speichermedium und klicken Sie die Datei Ihrer Klasse an."),
         QStringLiteral("Kontrollieren Sie das Fach und den Zeitpunkt. Im Namenstest ziehen Sie Schülernamen, die"),
         QStringLiteral("anders geschrieben sind, mit der Maus auf das richtige Feld.")},
        {QStringLiteral("4. Auf dem Stick steht nun im Ordner \"SK-Export\\SKNV-Noten\" die Datei \"ZEUG_EXP.DBF\"."),
         QStringLiteral("In SK-Zeugnis lesen Sie sie unter \"Daten\", \"Einlesen\", \"Fachnoten aus Notenverwaltung\" ein.")},
        {QStringLiteral("Das ist alles.")},
        {QStringLiteral("Wenn Sie die Noten lieber von Hand übertragen, drucken Sie die Endnoten mit \"Endnoten drucken\""),
         QStringLiteral("und dem Zeilenabstand \"Vorgabe für SK-Zeugnis\" aus: die Liste liegt dann Zeile für Zeile neben"),
         QStringLiteral("der Notenliste von SK-Zeugnis.")},
        {QStringLiteral("Diese Anleitung ist komplizierter als der Export selbst :-)")},
    };
}

void printSkTips(PrintDevice &printer)
{
    printer.setDocumentName(QStringLiteral("SK-Zeugnis Tipp"));
    initPrinterPage(printer);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(12);
    printer.setCurrentY(20);
    printer.print(QStringLiteral("Noten direkt in das Programm SK-Zeugnis übertragen"));
    printer.setFontSize(10);
    const QList<QStringList> paragraphs = skTipParagraphs();
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        // An empty line is printed before each paragraph, including the first, which separates it
        // from the heading.
        printer.print();
        for (const QString &line : paragraphs[p])
            printer.print(line);
    }
    printer.endDocument();
}
