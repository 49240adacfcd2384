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
// export FOLDER FILE OUTDIR [options]: proposes the final grades of the grade list FILE, writes
// the 5PlusWin grade file into OUTDIR and, with OUTDIR as the medium, the SK-Zeugnis export
// file after the name test; one line per file written.
int runExport(const QStringList &arguments);
// import FOLDER FILE [--assign TARGET=FIELD]... [--no-preset] [--overwrite]: imports the dBASE
// file, 5PlusWin file or sibling class file FILE into the program folder FOLDER, one line per
// record or student with its result.
int runImport(const QStringList &arguments);
// new-year FOLDER keep|delete: the change to the next school year as a dry run, with the given
// answer to the question whether the old data are deleted; one tab-separated line per step.
// Writes nothing; exit 1 with the refusal on standard error when the change cannot be made.
int runNewYear(const QStringList &arguments);
// print FOLDER FILE LIST OUT.pdf [WHICH]: the print-out LIST as one PDF file, every
// confirmation answered with OK. Of the grade list FILE: spread, averages, overall-landscape,
// overall-portrait, short-landscape, short-portrait, summary; student-grades (WHICH the roster
// position); test-sheets and labels (WHICH "G.T" for every student with a result, "G.T:R,R"
// for the students marked). Of the class file FILE (7b07.quk): student-data, class-grid,
// name-list (laid out by FOLDER/var.quc). Evaluations of the grade list FILE: protocol:G:T
// (the parent letters' question answered Cancel), statistics:G:T, statistics-bw:G:T (printed as
// on a black-and-white printer), letters, prognosis:G:W (W the weight as typed), missed,
// tendency. A refusal of the program exits 1 with its text on standard error and no file. Of a
// grade list with a dynamic point list: dyn-protocol. Of the syllabus plan FILE (".qup"): plan.
// With FILE "-": all-plans, timetable-sheet, schedule-sheet. Of the grade list FILE also
// final-grades: the proposed report-card grades as the final-grade print-out lays them out.
int runPrint(const QStringList &arguments);
// plan FOLDER FILE: with FILE "-" the plan list ("file<TAB>name"), with a ".qup" the plan
// ("00<TAB>name", then "NN<TAB>title<TAB>description<TAB>remark"), with "plan.quc" the timetable
// ("MO<TAB>1<TAB>text" ...); line breaks as \n, tabs as \t, backslashes as \\.
int runPlan(const QStringList &arguments);
// tendency FOLDER FILE: after every average is computed, one line per student
// "k<TAB>number<TAB>name<TAB>overall<TAB>tendency<TAB>mark<TAB>grades", overall and tendency in
// hundredths, mark "!" or empty, grades "key/weight/value" joined by blanks.
int runTendency(const QStringList &arguments);
// points-table KIND MAXIMUM RESULT: the lines of the points table (KIND punkte, fehler or
// xliste; RESULT viertel, zehntel or prozent, for xliste the percentage for grade 4,4).
int runPointsTable(const QStringList &arguments);
// max-search FOLDER FILE GROUP TEST AVERAGE: the search for the maximum of a points or errors
// test that gives the wished class average; every trial, then the proposal. Nothing is saved.
int runMaxSearch(const QStringList &arguments);
// merge FOLDER FILE OTHER OUT ANSWER: the grade list FILE of FOLDER merged with its copy OTHER,
// every question answered hier, dort or beide; the questions, differing cells, unknown students
// and the result on standard output, the merged list written to OUT.
int runMerge(const QStringList &arguments);
// reconcile-plan FOLDER TRANSFER OPERATION: the steps a reconciliation of FOLDER with the
// transfer folder TRANSFER would take, one line "ACTION<TAB>FILE<TAB>KEPT<TAB>REASON" each;
// nothing is written.
int runReconcilePlan(const QStringList &arguments);
// csv FOLDER FILE OUT.csv: the overall list of the grade list FILE as a spreadsheet file (UTF-8
// with BOM, ";" between fields, decimal comma), replacing OUT.csv atomically.
int runCsv(const QStringList &arguments);
// backup FOLDER TRANSFER GROUPS: the encrypted backup of the groups GROUPS (a comma list of
// grund, klassen, noten, stoff) of FOLDER into TRANSFER/Varnolith-Sicherung.vnb, as the window
// writes it; the password is the first line of standard input. Exit 1 with the reason on
// standard error when the password is refused or the archive was not written.
int runBackup(const QStringList &arguments);
// restore-check TRANSFER: decrypts and checks the encrypted backup in TRANSFER (the password the
// first line of standard input) and prints "FILE<TAB>SIZE" per file inside; writes nothing.
// Exit 1 with one line on standard error for a wrong password, a changed, cut or foreign file.
int runRestoreCheck(const QStringList &arguments);
