#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

#include "classes/dbffile.h"
#include "final/finalgrades.h"

class FileIo;
class PrintDevice;
class Prompter;
struct ClassRoster;
struct WorkingState;

// The report-card grades of the final-grade dialog on their way out: the grade file of
// 5PlusWin with its name comparison, the export file "ZEUG_EXP.DBF" of SK-Zeugnis with its
// settings and name test, and the print-outs beside them.

// ---- file name parts -------------------------------------------------------------------------

// True when `text` can be part of a file name: not empty, none of \ / : * ? " < > | and no
// control character.
bool isFileNamePart(const QString &text);
// 'Der Dateiname darf keines der Zeichen \ / : * ? " < > | enthalten.'
QString fileNamePartText();

// ---- 5PlusWin --------------------------------------------------------------------------------

// The subject abbreviation proposed for a grade-list title ("Mathematik" gives "M"); any other
// title gives its first three characters as written.
QString subjectAbbreviation(const QString &title);
// School year and the following one, two digits each: "07" gives "0708", "99" gives "9900".
QString schoolYearDesignation(const QString &schoolYear);
// "2" for whole grades, else "1"; always "1" for a class of level 10.
QString defaultHalfYear(const QString &classDesignation, FinalGradeMode mode);
// Class part, "-", school-year designation, half-year, ".", subject: 7a-07082.M; a class of level
// 10 is written "x" and the designation's last character (10b gives xb-...).
QString fivePlusWinFileName(const QString &classDesignation, const QString &yearDesignation,
                            const QString &halfYear, const QString &subject);
// Writes the grade file `path` (surname, first name, grade per student in roster order) in the
// data code page with CR LF, replacing it atomically under the file error prompt. False when
// the user gave it up; the old file is then intact.
bool writeFivePlusWinGrades(WorkingState &state, const FinalGradeSheet &sheet,
                            const QString &path);
// The two heading lines of the name comparison.
QStringList fivePlusWinHeading();
// Compares the file `path` that 5PlusWin wrote, three lines a student, with the roster: one
// line for each group whose trimmed surname or first name differs from student k's (groups past
// the roster with an empty right side). False when the file cannot be read.
bool compareFivePlusWinNames(FileIo &files, const QString &path, const ClassRoster &roster,
                             QStringList &mismatches);

// ---- SK-Zeugnis settings ---------------------------------------------------------------------

// The settings file "skz_daten.quc" (stored, one value a line in this order).
struct SkSettings
{
    bool leadingZero = true;                            // stored "y"/"n"
    bool capitals = true;                               // stored "y"/"n"
    QString prefix = QStringLiteral("RS");              // stored
    QString drive = QStringLiteral("c:\\");             // stored; the medium last used
    QString halfYearName = QStringLiteral("Infonoten"); // stored
    QString finalName = QStringLiteral("Ganze Noten");  // stored
    QStringList subjects = defaultSubjects();           // stored, one a line to the end

    static QStringList defaultSubjects();
};

QString skSettingsPath(const WorkingState &state);
// Reads the settings; a missing file or missing lines keep the defaults, and an empty subject
// list gives the seventeen default subjects.
SkSettings loadSkSettings(FileIo &files, const QString &path);
// Replaces the settings file atomically under the file error prompt; false when given up.
bool saveSkSettings(WorkingState &state, const SkSettings &settings);
// The class designation as SK-Zeugnis spells it: capitals, a "0" before a one-digit level of a
// two-character designation, the prefix in front (9a gives RS09A).
QString skClassDesignation(const QString &activeClass, const SkSettings &settings);
// The kind of grade: the half-year name for quarter grades, otherwise the final name.
QString skGradeKind(const SkSettings &settings, FinalGradeMode mode);
// The subject name equal to `title`, or empty.
QString skSubjectFor(const SkSettings &settings, const QString &title);

// ---- SK class files and the name test --------------------------------------------------------

// A student's name, split as SK-Zeugnis keeps it.
struct SkName
{
    QString surname;
    QString firstName;
    // "Huber, Anna"
    QString text() const { return surname + QStringLiteral(", ") + firstName; }
};

enum class SkClassStatus {
    Ok,
    Missing,    // no file, an invalid designation, or no record of the class
    Unreadable, // a damaged header, records under 92 bytes or a count past the file
};

struct SkClassNames
{
    SkClassStatus status = SkClassStatus::Missing;
    QList<SkName> names; // at most 40
    bool truncated = false; // the file holds more than 40 names of the class
    bool cancelled = false; // the user cancelled the file error prompt of reading the file
};

// "<medium>/SK-Export/<sub>" with the existing folders found without regard to case.
QString skFolder(FileIo &files, const QString &medium, const QString &sub);
// The class file "<designation>.dbf" of the medium's "SK-Export/SKKlassen", found without
// regard to case; empty when there is none or the designation cannot name a file.
QString skClassFilePath(FileIo &files, const QString &medium, const QString &designation);
// The names of the records of class `designation` (compared in capitals) in the class file,
// read by fixed positions and not converted. With `prompter`, a file that is there but cannot be
// read meets the file error prompt (Retry reads it again); without, it is unreadable at once.
SkClassNames readSkClassNames(FileIo &files, const QString &medium, const QString &designation,
                              Prompter *prompter = nullptr);
// "Schülernamen nicht kontrolliert. Unbedingt in SK-Zeugnis das Ergebnis überprüfen!"
QString skUncheckedText();
// 'Nur die ersten 40 Schüler der SK-Datei werden angezeigt.'
QString skTruncatedText();

// The pairing of the SK names of a class with the students of the roster. A row or box holds a
// roster index (0 = none), so equal names pair in order and every student is paired once.
class NameTest
{
public:
    static constexpr int rowCount = 40;
    static constexpr int boxCount = 40;

    struct Row
    {
        SkName skName;
        int student = 0;
    };

    // Fills the rows from `skNames` (or, when `checked` is false, from the roster's own names,
    // each paired with itself), pairs equal names, and puts every unpaired student into the
    // boxes below in roster order.
    void build(const ClassRoster &roster, const QList<SkName> &skNames, bool checked);

    // A box dropped onto row `row`: its student replaces the row's, whose student returns into
    // the box; an empty box changes nothing. False when nothing changed.
    bool drop(int box, int row);

    const QList<Row> &rows() const { return m_rows; }
    // The student in box `box`, 0 when empty.
    int boxStudent(int box) const { return m_boxes[box]; }
    // Boxes 0..shownBoxes()-1 are visible.
    int shownBoxes() const { return m_shownBoxes; }
    bool checked() const { return m_checked; }
    // The students that are in no row.
    QList<int> unpairedStudents() const;

    // Surname, comma, blank, first name of roster student `s` (list flag off).
    static SkName gradeBookName(const ClassRoster &roster, int s);

private:
    QList<Row> m_rows;
    std::array<int, boxCount> m_boxes = {};
    int m_shownBoxes = 0;
    bool m_checked = false;
};

// ---- SK-Zeugnis export file ------------------------------------------------------------------

// The eight fields of "ZEUG_EXP.DBF": header 290, record 98 bytes.
QList<DbfField> skExportFields();

struct SkExportRequest
{
    QString medium;            // the drive or folder holding "SK-Export"
    QString classDesignation;  // KLASSE
    QString subject;           // FACH
    QString gradeKind;         // ZEITPUNKT
};

// The record values of one name-test row: INFO and ZEUGNIS only for a grade beginning with a
// digit 1..6, the names in the DOS code page.
QStringList skExportValues(const SkExportRequest &request, const SkName &name,
                           const QString &finalGradeText);
// The new content of the export file: `existing` with the records appended (exactly as appends
// in place would leave it), or a new file when `existing` is null. False when `existing` has
// other fields, is shorter than its count says or its count would pass 65535.
bool buildSkExportFile(const QByteArray *existing, const QList<QStringList> &records,
                       QByteArray &file);

// "<medium>/SK-Export/SKNV-Noten/ZEUG_EXP.DBF", the folders found without regard to case.
QString skExportFilePath(FileIo &files, const QString &medium);

struct SkExportResult
{
    bool done = false;
    int appended = 0;
    int inFile = 0;
};

// Writes the records of the name test's rows into the export file, creating both folders,
// appending to an existing file when `append` is set, else replacing it; the file is built in
// memory and committed atomically. A failure shows "Fehler beim Export!" (or that the file
// cannot be appended to) and keeps the old file.
SkExportResult exportSkGrades(WorkingState &state, const FinalGradeSheet &sheet,
                              const NameTest &test, const SkExportRequest &request, bool append);

// ---- print-outs ------------------------------------------------------------------------------

// The line spacing of the print-out: a comma read as decimal point, raised to 5 and limited to
// 13 millimetres.
double finalGradeSpacingMm(const QString &text);
// "05.Mrz.2007"
QString finalGradePrintDate(const QDate &date);

// The final grades on a millimetre page of their own, sorted by the key of `sortOrder` (0 mixed,
// 1 girls first, 2 boys first), `spacing` apart; past 270 mm "Nächste Seite!" and a new page
// under "Seite <n>".
void printFinalGrades(WorkingState &state, const FinalGradeSheet &sheet, const QString &spacing,
                      int sortOrder);

// The paragraphs of the printed guide to the SK-Zeugnis export, one printed line each.
QList<QStringList> skTipParagraphs();
// The one-page guide after the common page set-up.
void printSkTips(PrintDevice &printer);
