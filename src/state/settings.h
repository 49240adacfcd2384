#pragma once

#include <QString>

#include <array>

// One source of the data reconciliation; stored in the settings file.
struct ReconcileSource
{
    QString name;
    QString path;
    qint16 active = 0;
};

// The stored settings of the grade book (file "initn2.quc"), with their start values.
struct Settings
{
    QString schoolYear;                          // stored; two digits
    QString standardTransferPath = QStringLiteral("a:/"); // stored
    std::array<QString, 4> schoolData = {QStringLiteral("Testschule"), {}, {}, {}}; // stored
    QString passwordLine;                        // stored, carried through unchanged
    qint16 studentSortOrder = 1;                 // stored; 0 none, 1 girls first, 2 boys first
    qint16 lowestGradeLevel = 5;                 // stored
    qint16 highestGradeLevel = 10;               // stored
    qint16 ethicsFromLevel = 8;                  // stored
    qint16 electiveOneFromLevel = 7;             // stored
    qint16 electiveTwoFromLevel = 10;            // stored
    std::array<QString, 12> religionCodes = {
        QStringLiteral(" - "), QStringLiteral("ev "), QStringLiteral("rk "), QStringLiteral("ak "),
        QStringLiteral("fre"), QStringLiteral("ort"), QStringLiteral("nap"), QStringLiteral("mos"),
        QStringLiteral("mus"), QStringLiteral("vs "), QStringLiteral("Eth"), QStringLiteral(" - ")};
    std::array<QString, 4> electiveOneCodes = {QStringLiteral("   "), QStringLiteral("MUM"),
                                               QStringLiteral("NuT"), QStringLiteral(" F ")};
    std::array<QString, 3> electiveTwoCodes = {QStringLiteral("   "), QStringLiteral("BK "),
                                               QStringLiteral("Mus")};
    std::array<QString, 10> nationalityCodes = {
        QStringLiteral(" - "), QStringLiteral(" D "), QStringLiteral("Sp "), QStringLiteral("Ju "),
        QStringLiteral(" I "), QStringLiteral("Tü "), QStringLiteral("Gr "), QStringLiteral("Cs "),
        QStringLiteral("Fr "), QStringLiteral("son")};
    // Labels side by side, label rows, distance side by side (mm), distance one above the other
    // (mm), height correction (mm), width correction (mm); stored.
    std::array<double, 6> labelLayout = {0, 0, 0, 0, 0, 0};
    double printTopMm = 9;                       // stored
    double printLeftOffsetMm = 3;                // stored; shown plus 1
    bool showDynInput = false;                   // stored as -1 / 0
    std::array<ReconcileSource, 3> reconcileSources; // stored
    QString finalGradeLineSpacing = QStringLiteral("5.08"); // stored, "." as decimal point

    // The school year's successor as two digits: 05 gives 06, 99 gives 00.
    static QString followingYear(const QString &schoolYear);
    // True when `year` can be part of a file name: 1 to 7 letters and digits.
    static bool isValidSchoolYear(const QString &year);
    // Two-digit form of the current year.
    static QString currentSchoolYear();
};
