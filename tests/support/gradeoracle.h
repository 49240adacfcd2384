#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What survives a run that was broken off: the grades of the grade lists in a set of folders,
// and whether a folder starts the way the program starts on it.

// Every grade (a result of 0 or more) of every readable grade list of school year `year` in
// `folder` and all its subfolders, as "file|student number|group|test name|value", the file
// name in lower case. A grade list is read against the class file of its class in its own
// folder, or else in the first of `classFolders` that has it; a list that cannot be read
// without a message, or whose class is nowhere, gives no grades.
QSet<QString> gradesBelow(const QString &folder, const QString &year,
                          const QStringList &classFolders = {});

// The texts of every message a start on `folder` shows: its settings read (with
// `withSettings`; else the school year is `year`), its listing made, and every class file and
// grade list of the school year loaded as the program loads them, grade lists against the
// class file in the folder or else in `classFolder`; the files named in `skip` (that are no
// files of this program) left out. Every message is answered as Esc would answer it; empty
// when the folder starts without one, and a test fails on any text returned.
QStringList startMessages(const QString &folder, const QString &year, bool withSettings,
                          const QString &classFolder = {}, const QStringList &skip = {});

// The grades of `before` that are in none of `after`, at most `limit` of them, sorted.
QStringList missingGrades(const QSet<QString> &before, const QList<QSet<QString>> &after,
                          int limit = 5);
