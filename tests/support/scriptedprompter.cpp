/*
 * Answers each prompt with the next step that expect queued, first in first out, and fails the
 * running test on a message with no step left or without the expected text.
 */
#include "scriptedprompter.h"

#include <QTest>

void ScriptedPrompter::expect(Answer answer, const QString &textPart)
{
    m_script.append({answer, textPart});
}

Prompter::Answer ScriptedPrompter::ask(Icon icon, Buttons buttons, const QString &title,
                                       const QString &text, Answer preselected)
{
    // Recorded before the script is consulted, so even an unscripted message appears in shown.
    shown.append({icon, buttons, title, text});
    if (m_script.isEmpty()) {
        ++unexpected;
        QTest::qFail(qPrintable(QStringLiteral("unscripted message: ") + text), __FILE__, __LINE__);
        // qFail only marks the test failed; the caller still goes on, with the answer the message
        // preselected.
        return preselected;
    }
    const Step step = m_script.takeFirst();
    // An empty textPart accepts any message; on a mismatch the step is still used up and its
    // answer returned.
    if (!step.textPart.isEmpty() && !text.contains(step.textPart)) {
        ++unexpected;
        QTest::qFail(qPrintable(QStringLiteral("expected a message with \"") + step.textPart
                                + QStringLiteral("\", got: ") + text),
                     __FILE__, __LINE__);
    }
    return step.answer;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Shown &s : shown)
        result << s.text;
    return result;
}
