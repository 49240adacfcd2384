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
// dbf [--structure] FILE: the field names and every record of the dBASE file FILE as the
// import reads them, tab-separated; with --structure its header and field descriptors. Exit 1
// for a file that is no dBASE file or holds fewer records than its header counts.
int runDbf(const QStringList &arguments);
// import FOLDER FILE [--assign TARGET=FIELD]... [--no-preset] [--overwrite]: imports the dBASE
// file, 5PlusWin file or sibling class file FILE into the program folder FOLDER, one line per
// record or student with its result.
int runImport(const QStringList &arguments);
// print FOLDER FILE LIST OUT.pdf [WHICH]: the print-out LIST as one PDF file, every
// confirmation answered with OK. Of the grade list FILE: spread, averages, overall-landscape,
// overall-portrait, short-landscape, short-portrait, summary; student-grades (WHICH the roster
// position); test-sheets and labels (WHICH "G.T" for every student with a result, "G.T:R,R"
// for the students marked). Of the class file FILE (7b07.quk): student-data, class-grid,
// name-list (laid out by FOLDER/var.quc). Of a grade list with a dynamic point list:
// dyn-protocol.
int runPrint(const QStringList &arguments);
// points-table KIND MAXIMUM RESULT: the lines of the points table (KIND punkte, fehler or
// xliste; RESULT viertel, zehntel or prozent, for xliste the percentage for grade 4,4).
int runPointsTable(const QStringList &arguments);
// max-search FOLDER FILE GROUP TEST AVERAGE: the search for the maximum of a points or errors
// test that gives the wished class average; every trial, then the proposal. Nothing is saved.
int runMaxSearch(const QStringList &arguments);
// csv FOLDER FILE OUT.csv: the overall list of the grade list FILE as a spreadsheet file (UTF-8
// with BOM, ";" between fields, decimal comma), replacing OUT.csv atomically.
int runCsv(const QStringList &arguments);
