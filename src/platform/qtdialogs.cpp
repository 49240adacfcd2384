#include "qtdialogs.h"

#include <QDialog>
#include <QPushButton>

void makeDefaultButton(QDialog *dialog, QPushButton *button)
{
    if (!button->parentWidget())
        button->setParent(dialog);
    Q_ASSERT(dialog->isAncestorOf(button));
    // setDefault(true) tells the dialog only when the button was not marked default before.
    button->setDefault(false);
    button->setDefault(true);
}
