#pragma once

#include <QString>

#include <array>

struct WorkingState;

// What the basic-settings dialog collects from its boxes, as typed.
struct BasicSettingsInput
{
    QString schoolYear;
    std::array<QString, 3> schoolData;   // name, street, postcode and town
    std::array<QString, 5> levels;       // lowest, highest, ethics, elective 1, elective 2
    std::array<QString, 3> electiveOne;  // codes 1..3
    std::array<QString, 2> electiveTwo;  // codes 1..2
    qint16 sortOrder = 1;
};

// The boxes of the dialog filled from the settings.
BasicSettingsInput basicSettingsOf(const WorkingState &state);

// "&Einstellungen speichern" after the dialog has closed: takes the values over, re-sorts all
// classes when the sort order changed, saves the settings and rebuilds the views for the
// (possibly new) school year. No grade list is open afterwards.
void applyBasicSettings(WorkingState &state, const BasicSettingsInput &input);
