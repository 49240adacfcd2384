/*
 * Answers questions without a user: it counts each message and picks the answer that gives the
 * action up for the buttons offered.
 */
#include "cancellingprompter.h"

#include <cstdio>

Prompter::Answer CancellingPrompter::ask(Icon, Buttons buttons, const QString &title,
                                         const QString &text, Answer)
{
    ++m_messages;
    if (m_report)
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    // Any other set of buttons is answered with Cancel.
    default: return Answer::Cancel;
    }
}
