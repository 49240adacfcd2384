#pragma once

#include <QString>

class QColor;
class QDialog;
class QPushButton;
class QWidget;

// Makes `button` the default button of `dialog`: Return in any control of the dialog that is not
// a push button presses it, whatever push button had the focus before.
//
// A dialog learns its default button only from a button that belongs to it when setDefault()
// runs (or when the button itself is given the dialog's hierarchy as parent). A button that
// reaches the dialog later through a container (a group box, a page) leaves the dialog without a
// default, and the first push button that takes the focus becomes the default for good. A button
// that does not belong to the dialog yet is therefore made its default again when the dialog is
// first shown; the button keeps its place in the tab order.
void makeDefaultButton(QDialog *dialog, QPushButton *button);

// The small pieces the entry dialogs build their controls with.
namespace Dialogs {

// The object name of element `index` of a control array: "txt(3)".
QString indexed(const char *name, int index);
// A push button named `name` that never becomes the default by taking the focus.
QPushButton *button(const QString &name, const QString &caption);
// Text and background colours of a box or label.
void setColours(QWidget *widget, const QColor &text, const QColor &background);

} // namespace Dialogs
