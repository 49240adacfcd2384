#pragma once

#include <QByteArray>
#include <QString>

#include <array>

class FileIo;
class Prompter;

// The weekly timetable: nine periods for each day from Monday to Friday, text i = day × 9 +
// period, stored in "plan.quc" of the program folder (45 lines, German letters in the DOS code
// page).
struct Timetable
{
    static constexpr int days = 5;
    static constexpr int periods = 9;
    static constexpr int count = days * periods;

    std::array<QString, count> texts;

    // "MO" … "FR" for day 0..4.
    static QString dayName(int day);
};

enum class TimetableLoad {
    Read,       // the file was read (a missing or short one leaves the rest empty)
    Missing,    // there is no file: all texts empty
    Unreadable, // the file is there but could not be read; the user was told
};

// The file of the timetable in `folder`.
QString timetablePath(const QString &folder);

// Reads "plan.quc" of `folder` into `timetable` (all texts emptied first). A missing or short
// file is silent; a file that is there but cannot be read meets the file error prompt, so the
// user knows before a save replaces it. `linesRead` receives the number of texts read.
TimetableLoad loadTimetable(Prompter &prompter, FileIo &files, const QString &folder,
                            Timetable &timetable, int *linesRead = nullptr);
// Replaces "plan.quc" of `folder` atomically under the file error prompt; false when the user
// gave the save up, and the previous file stays whole.
bool saveTimetable(Prompter &prompter, FileIo &files, const QString &folder,
                   const Timetable &timetable);

// The file content as `saveTimetable` writes it, and the reading of it.
QByteArray timetableFileBytes(const Timetable &timetable);
int parseTimetableFile(const QByteArray &bytes, Timetable &timetable);

// A period text as a timetable box holds it: line breaks become blanks.
QString cleanPeriodText(const QString &text);
