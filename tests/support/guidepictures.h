#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The windows that the pictures of the teacher's guide (docs/anleitung.md, docs/bilder) show, in
// the state a teacher sees them in: the program started over a copy of the fixture program
// folder tests/data/print-overall, the grade list "m7b.n07" with its grades open, a student
// chosen. The screenshot program saves each window as a picture; test_docs_guide builds the same
// windows and compares their controls with the list written next to the pictures.
namespace GuidePictures {

// Gets each window while it is shown, with the name of its picture (without ".png").
using Take = std::function<void(QWidget *window, const QString &name)>;

// Starts the program over the fixture and hands every window of the guide to `take`, in a fixed
// order; modal dialogs are closed again without any of their questions. False when the start
// failed.
bool show(const Take &take);

// The controls of a window as its picture shows them, one line each: the name of the picture,
// the control's object name, its caption and "enabled" or "disabled", separated by tabs. A menu
// gives its entries, a window its menu bar's menus and its visible buttons.
QStringList controls(QWidget *window, const QString &name);

// docs/bilder and the list of the pictures' controls in it.
QString pictureFolder();
QString controlsFile(const QString &folder);

} // namespace GuidePictures
