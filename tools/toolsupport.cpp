#include "toolsupport.h"

#include <cstdio>

#include <QDir>

#include "app/filecatalog.h"
#include "app/settings.h"
#include "app/workingstate.h"
#include "platform/paths.h"

namespace ToolSupport {

namespace {

Prompter::Answer cancelAnswer(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::Ok: return Prompter::Answer::Ok;
    case Prompter::Buttons::YesNo: return Prompter::Answer::No;
    case Prompter::Buttons::AbortRetryIgnore: return Prompter::Answer::Abort;
    default: return Prompter::Answer::Cancel;
    }
}

void writeLine(FILE *stream, const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

Prompter::Answer CancellingPrompter::ask(Icon, Buttons buttons, const QString &title,
                                         const QString &text, Answer)
{
    ++m_shown;
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_messages << line;
    if (m_echo)
        printError(title + QStringLiteral(": ") + line);
    return cancelAnswer(buttons);
}

QStringList CancellingPrompter::takeMessages()
{
    QStringList messages;
    messages.swap(m_messages);
    return messages;
}

std::unique_ptr<WorkingState> openProgramFolder(Prompter &prompter, const QString &folder)
{
    auto state = std::make_unique<WorkingState>(prompter);
    state->setStartValues();
    state->programFolder = Paths::withSeparator(QDir(folder).absolutePath());
    loadSettings(*state);
    if (state->dialogResult == WorkingState::cancelled)
        return nullptr;
    refreshCatalog(*state);
    listClassesOfYear(*state);
    return state;
}

QString classOfGradeList(const QString &fileName)
{
    const QString rest = fileName.mid(1);
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    return point < 0 ? rest : rest.left(point);
}

void printLine(const QString &line)
{
    writeLine(stdout, line);
}

void printError(const QString &line)
{
    writeLine(stderr, line);
}

} // namespace ToolSupport
