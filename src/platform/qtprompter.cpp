/*
 * Shows a Prompter question as a modal QMessageBox over the active window and translates between
 * the Prompter enums and Qt's standard buttons. ask builds the icon and button set from the
 * request, relabels each button present in German, makes the preselected answer the default, and
 * turns the value exec returns back into an Answer. When that value is no known button, the answer
 * is chosen from the button set instead.
 */
#include "qtprompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

// The return after the switch is reached only for a value outside the listed answers.
QMessageBox::StandardButton toButton(Prompter::Answer answer)
{
    switch (answer) {
    case Prompter::Answer::Ok: return QMessageBox::Ok;
    case Prompter::Answer::Cancel: return QMessageBox::Cancel;
    case Prompter::Answer::Yes: return QMessageBox::Yes;
    case Prompter::Answer::No: return QMessageBox::No;
    case Prompter::Answer::Retry: return QMessageBox::Retry;
    case Prompter::Answer::Abort: return QMessageBox::Abort;
    case Prompter::Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

Prompter::Answer fromButton(int button, Prompter::Buttons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return Prompter::Answer::Ok;
    case QMessageBox::Cancel: return Prompter::Answer::Cancel;
    case QMessageBox::Yes: return Prompter::Answer::Yes;
    case QMessageBox::No: return Prompter::Answer::No;
    case QMessageBox::Retry: return Prompter::Answer::Retry;
    case QMessageBox::Abort: return Prompter::Answer::Abort;
    case QMessageBox::Ignore: return Prompter::Answer::Ignore;
    default: break;
    }
    // exec gave a value that is none of the standard buttons, so the answer is the one that backs
    // out of the set: No for YesNo, Abort for AbortRetryIgnore, Ok for a lone Ok, and Cancel for
    // every other set.
    switch (buttons) {
    case Prompter::Buttons::Ok: return Prompter::Answer::Ok;
    case Prompter::Buttons::YesNo: return Prompter::Answer::No;
    case Prompter::Buttons::AbortRetryIgnore: return Prompter::Answer::Abort;
    default: return Prompter::Answer::Cancel;
    }
}

QMessageBox::StandardButtons buttonSet(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::Ok: return QMessageBox::Ok;
    case Prompter::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompter::Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Prompter::Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Error: return QMessageBox::Critical;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Prompter::Answer QtPrompter::ask(Icon icon, Buttons buttons, const QString &title,
                                 const QString &text, Answer preselected)
{
    QMessageBox box(boxIcon(icon), title, text, buttonSet(buttons), QApplication::activeWindow());
    // Setting the captions here gives German labels whatever translation Qt has loaded. The
    // ampersand marks the letter reached with the Alt key; OK and Cancel carry none, and Cancel
    // and Abort both read Abbrechen.
    const std::pair<QMessageBox::StandardButton, const char *> germanCaptions[] = {
        {QMessageBox::Ok, "OK"},           {QMessageBox::Cancel, "Abbrechen"},
        {QMessageBox::Yes, "&Ja"},         {QMessageBox::No, "&Nein"},
        {QMessageBox::Retry, "&Wiederholen"}, {QMessageBox::Abort, "&Abbrechen"},
        {QMessageBox::Ignore, "&Ignorieren"}};
    for (const auto &[button, caption] : germanCaptions) {
        // button returns null for a button outside the chosen set, so only buttons the box really
        // shows are relabelled.
        if (QAbstractButton *b = box.button(button))
            b->setText(QString::fromUtf8(caption));
    }
    // The default button is the one Enter presses.
    box.setDefaultButton(toButton(preselected));
    return fromButton(box.exec(), buttons);
}

void QtPrompter::beep()
{
    QApplication::beep();
}

void QtPrompter::processEvents()
{
    QApplication::processEvents();
}
