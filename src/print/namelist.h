#pragma once

#include <QString>

#include <array>

struct WorkingState;

// The layout of the name list printed onto a form with lines at a measured distance, stored in
// "var.quc" in the program folder: lines 1 to 5 the texts as typed (a decimal comma allowed),
// line 6 " 1 " or " 0 " for running numbers.
struct NameListLayout
{
    // Top of the first line, spacing, names per page, start of the line from the left edge,
    // length of the line; millimetres except the count.
    std::array<QString, 5> texts = {QStringLiteral("15"), QStringLiteral("6,3"), QStringLiteral("33"),
                                    QStringLiteral("10"), QStringLiteral("80")};
    bool numbered = false;

    double top() const { return value(texts[0]); }
    double spacing() const { return value(texts[1]); }
    double namesPerPage() const { return value(texts[2]); }
    double left() const { return value(texts[3]); }
    double width() const { return value(texts[4]); }

    // A typed number; its first comma is the decimal point ("6,3" and "6.3" are 6.3).
    static double value(const QString &text);
};

QString nameListLayoutPath(const WorkingState &state);
// The layout stored in "var.quc"; what the file lacks (it is missing, short or damaged) keeps
// its default, and running numbers are on only when all six lines are there.
NameListLayout loadNameListLayout(WorkingState &state);
// Replaces "var.quc" under the file error prompt; false when it was not written.
bool saveNameListLayout(WorkingState &state, const NameListLayout &layout);

// The first problem of a layout before printing ("Anzahl der Namen pro Seite muss mindestens 1
// sein!", ...); empty when it can be printed. `field` receives the index of the text at fault.
QString nameListLayoutProblem(const NameListLayout &layout, int *field = nullptr);

// Prints the names of the roster onto the forms: one document per form of `namesPerPage()`
// lines (or fewer, when the next line would run below the printable area); between two forms
// "Nächste Seite!" lets the next one be put in. Positions measured from the paper's edges are
// turned into printer positions by the printer adjustment.
void printNameList(WorkingState &state, const NameListLayout &layout);
