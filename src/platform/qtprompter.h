#pragma once

#include "platform/prompter.h"

class QWidget;

// Real message boxes over the active window.
class QtPrompter : public Prompter
{
public:
    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
               Answer preselected) override;
    void beep() override;
    void processEvents() override;
};
