#pragma once

#include <QStringList>

// The subcommands of the companion tool. Each takes its arguments (after the subcommand's
// name), prints its result on standard output and returns the exit code (ToolSupport).

// averages FOLDER FILE: every cell of the grade list FILE after the computation of all averages,
// one line "row<TAB>group<TAB>test<TAB>value<TAB>grade" each.
int runAverages(const QStringList &arguments);
// check FOLDER: one line per problem found in the class files and grade lists of the school
// year; exit 1 when there is any.
int runCheck(const QStringList &arguments);
// print FOLDER FILE LIST OUT.pdf: the print-out LIST (spread, averages, overall-landscape,
// overall-portrait, short-landscape, short-portrait, summary) of the grade list FILE as one PDF
// file, every confirmation answered with OK.
int runPrint(const QStringList &arguments);
