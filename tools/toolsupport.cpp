/*
 * Shared helpers for the subcommands. The prompter records each message-box text on one line and
 * then defers to CancellingPrompter for the answer. Folders are opened in the same order the
 * program uses: start values, folder path, settings, catalog, class list. Grade lists are opened
 * class first. Output goes to standard output or standard error as UTF-8 lines.
 */
#include "toolsupport.h"

#include <cstdio>

#include <QDir>

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "platform/paths.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace ToolSupport {

namespace {

// Appends the line end, converts to UTF-8 and writes the raw bytes with fwrite, so no locale
// conversion of stdio takes part.
void writeLine(FILE *stream, const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

// Line breaks are replaced before both recording and passing the text on, so each message stays
// one line in the record and in any echo.
Prompter::Answer RecordingPrompter::ask(Icon icon, Buttons buttons, const QString &title,
                                        const QString &text, Answer preselected)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_texts << line;
    return CancellingPrompter::ask(icon, buttons, title, line, preselected);
}

// Swapping with an empty list leaves m_texts empty, so the next call returns only texts shown
// after this one.
QStringList RecordingPrompter::takeMessages()
{
    QStringList texts;
    texts.swap(m_texts);
    return texts;
}

// A settings dialog that ends as cancelled yields null; the catalog and the year's class list are
// built only after the settings are loaded.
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

// The first character is dropped and the rest is cut at its first point; a name without a point
// keeps everything after the first character.
QString classOfGradeList(const QString &fileName)
{
    const QString rest = fileName.mid(1);
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    return point < 0 ? rest : rest.left(point);
}

// Reads byte by byte up to a newline or end of input; a trailing carriage return from a CRLF line
// end is removed, so "abc\r\n" gives "abc".
QByteArray readPasswordLine()
{
    QByteArray line;
    line.reserve(1024); // a password grows in place, without copies left behind
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line.append(char(c));
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void printLine(const QString &line)
{
    writeLine(stdout, line);
}

void printError(const QString &line)
{
    writeLine(stderr, line);
}

// The class name is lowercased before findClass; because of &&, the grade list is loaded only when
// its class has loaded.
bool openGradeList(WorkingState &state, const QString &fileName)
{
    state.gradeListFile = fileName;
    state.activeClass = classOfGradeList(fileName).toLower();
    if (findClass(state) < 0) {
        printError(QStringLiteral("Zugehörige Klasse nicht gefunden!"));
        return false;
    }
    return loadClass(state) && loadGradeList(state);
}

} // namespace ToolSupport
