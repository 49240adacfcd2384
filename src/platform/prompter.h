#pragma once

#include <QString>

// Message boxes, the beep and the processing of pending events, as the rules need them.
// The program shows real message boxes; the tests answer from a script.
class Prompter
{
public:
    enum class Icon { None, Error, Warning, Question, Information };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    virtual ~Prompter() = default;

    // Shows a message box and returns the button chosen; Esc or the close box count as the
    // box's cancel answer (Cancel, No for Yes/No, Abort for Abort/Retry/Ignore, Ok for Ok).
    virtual Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
                       Answer preselected) = 0;
    virtual void beep() = 0;
    virtual void processEvents() = 0;

    // A message with one OK button under the program's title.
    void message(const QString &text, Icon icon, const QString &title = programTitle());
    // Beep first, then the error message: the common form of a refusal.
    void refuse(const QString &text, const QString &title = programTitle());

    static QString programTitle();
};
