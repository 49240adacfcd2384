#pragma once

class QDialog;
class QPushButton;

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
