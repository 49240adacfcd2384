#include "qtdialogs.h"

#include <QDialog>
#include <QEvent>
#include <QPushButton>

namespace {

// Tells the dialog its default button when the dialog is first shown; by then every container
// of the button belongs to the dialog.
class DefaultOnShow : public QObject
{
public:
    DefaultOnShow(QDialog *dialog, QPushButton *button) : QObject(button), m_button(button)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (m_button->isDefault()) {
                m_button->setDefault(false);
                m_button->setDefault(true);
            }
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPushButton *m_button;
};

} // namespace

void makeDefaultButton(QDialog *dialog, QPushButton *button)
{
    // setDefault(true) tells the dialog only when the button was not marked default before.
    button->setDefault(false);
    button->setDefault(true);
    if (!dialog->isAncestorOf(button))
        new DefaultOnShow(dialog, button);
}
