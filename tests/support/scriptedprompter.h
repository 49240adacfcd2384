#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/prompter.h"

// A prompter that answers from a script and records every message. A message that nobody
// scripted fails the test that runs it.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        Icon icon;
        Buttons buttons;
        QString title;
        QString text;
    };

    // The next message is answered with `answer`; when `textPart` is given, the message must
    // contain it.
    void expect(Answer answer, const QString &textPart = {});

    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
               Answer preselected) override;
    void beep() override { ++beeps; }
    void processEvents() override {}

    // True when every scripted answer has been used.
    bool done() const { return m_script.isEmpty(); }
    QStringList texts() const;

    QList<Shown> shown;
    int beeps = 0;
    int unexpected = 0;

private:
    struct Step
    {
        Answer answer;
        QString textPart;
    };
    QList<Step> m_script;
};
