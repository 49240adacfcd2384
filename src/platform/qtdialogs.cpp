#include "qtdialogs.h"

#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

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

namespace Dialogs {

QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void setColours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
}

} // namespace Dialogs
