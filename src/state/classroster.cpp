/*
 * Maps a student's fields to the numbers 1..10 of the class file order and clears all of them.
 */
#include "classroster.h"

QString &StudentRecord::field(int number)
{
    switch (number) {
    case 1: return nameField;
    case 2: return studentNumber;
    case 3: return birthDate;
    case 4: return nationality;
    case 5: return religion;
    case 6: return elective1;
    case 7: return elective2;
    case 8: return repeater;
    case 9: return telephone;
    // Number 10, and any number outside 1..9, gives the marker.
    default: return marker;
    }
}

const QString &StudentRecord::field(int number) const
{
    // Reuses the writable mapping, so both overloads keep one order.
    return const_cast<StudentRecord *>(this)->field(number);
}

void StudentRecord::clear()
{
    for (int i = 1; i <= fieldCount; ++i)
        field(i).clear();
}
