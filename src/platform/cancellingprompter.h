#pragma once

#include "platform/prompter.h"

// A prompter for runs without a user: every question is answered with its cancelling answer
// (Cancel, No, Abort, or OK for a plain message). With `report` set, each message is written to
// standard error.
class CancellingPrompter : public Prompter
{
public:
    explicit CancellingPrompter(bool report = false) : m_report(report) {}

    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
               Answer preselected) override;
    void beep() override {}
    void processEvents() override {}

    int messages() const { return m_messages; }

private:
    bool m_report;
    int m_messages = 0;
};
