#pragma once

#include <QString>

#include <array>

// A student's ten fields, one line each in the class file, in this order.
struct StudentRecord
{
    static constexpr int fieldCount = 10;

    QString nameField;     // sex letter, surname, ", ", first name (mMaier, Hans)
    QString studentNumber; // " 17"; read by its numeric value, 0 or empty means none
    QString birthDate;     // empty or a valid date, 12.03.1995
    QString nationality;
    QString religion;
    QString elective1;
    QString elective2;
    QString repeater;      // "0" not repeating, anything else a repeater
    QString telephone;
    QString marker;        // run-time marker, "0" after loading

    // Field 1..10 in file order.
    QString &field(int number);
    const QString &field(int number) const;
    void clear();
};

// The one loaded class: students 1..count in roster order (index 0 is unused), the edit buffer
// and the selected student.
struct ClassRoster
{
    static constexpr int maxStudents = 40;

    QString classHeader;
    int count = 0;
    std::array<StudentRecord, maxStudents + 1> students;
    StudentRecord pendingRecord;
    int currentStudent = 0; // 1..count, 0 when none is selected
};
