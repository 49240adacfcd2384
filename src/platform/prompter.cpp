/*
 * Builds a one-button message box and the beep-then-error refusal on the subclass's ask() and
 * beep().
 */
#include "prompter.h"

void Prompter::message(const QString &text, Icon icon, const QString &title)
{
    ask(icon, Buttons::Ok, title, text, Answer::Ok);
}

void Prompter::refuse(const QString &text, const QString &title)
{
    beep();
    message(text, Icon::Error, title);
}

QString Prompter::programTitle()
{
    return QStringLiteral("Varnolith");
}
