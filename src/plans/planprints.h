#pragma once

#include <QList>
#include <QString>

class FileIo;
class PrintDevice;
class Prompter;
struct PlanListing;
struct SyllabusPlan;

// The print-outs of the syllabus window. Each is one document, ended before it returns; all
// start with the common page set-up and print in "Arial".

// The plan with its name and its 30 blocks: number, title and first remark line, then the
// description and the second remark line.
void printPlan(PrintDevice &printer, const SyllabusPlan &plan);
// Every plan of `plans` in its order, each as its own document. The plan `current` (when given)
// prints as it is in memory; every other plan is read from its file in `folder` into storage of
// its own, so `current` is never touched. A plan that cannot be read is left out.
void printAllPlans(PrintDevice &printer, Prompter &prompter, FileIo &files, const QString &folder,
                   const QList<PlanListing> &plans, const SyllabusPlan *current);
// The blank weekly grid ("Titelblatt"): Monday to Friday, periods 1 to 6 and the afternoon.
void printTimetableSheet(PrintDevice &printer);
// The blank schedule ("Zeitplan"): 30 numbered rows with columns for the date and the tests.
void printScheduleSheet(PrintDevice &printer);
