/*
 * Merges a grade list of the program folder with a copy of it elsewhere and writes the result to a
 * third file, answering every conflict the same way. runMerge checks the answer word and the
 * output path, then opens the folder and the grade list. It points transferPath at the copy's
 * folder and lets mergeGradeListPair run with writing off. It prints the report's questions,
 * changed cells and unknown students, then points transferPath at the output file's folder and
 * saves there. Refused or skipped merges end with exitProblem before anything is saved.
 */
#include <QDir>
#include <QFileInfo>

#include "grades/gradelistfile.h"
#include "safety/gradelistmerge.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

using namespace ToolSupport;

namespace {

// Answers every question the same way; "beide" where both can be kept, else this computer's.
class FixedAnswer : public EntryChooser
{
public:
    explicit FixedAnswer(int answer) : m_answer(answer) {}

    int askWhichEntry(const QString &, const QString &, const QString &, bool offerBoth) override
    {
        // Where both entries cannot be kept, a fixed "beide" answer falls back to this computer's
        // entry.
        if (m_answer == EntryChooser::both && !offerBoth)
            return EntryChooser::here;
        return m_answer;
    }

private:
    int m_answer;
};

QString answerName(int answer)
{
    switch (answer) {
    case EntryChooser::source: return QStringLiteral("dort");
    case EntryChooser::both: return QStringLiteral("beide");
    default: return QStringLiteral("hier");
    }
}

QString absolute(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a path that does not exist yet, such as a new output file, so
    // the cleaned absolute path stands in then.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// True when `path` lies in `folder` or below it.
bool isInside(const QString &path, const QString &folder)
{
    const QString parent = absolute(QFileInfo(path).absolutePath());
    const QString root = absolute(folder);
    // The trailing '/' keeps a sibling folder that merely shares the prefix, such as prog2 next to
    // prog, from counting as inside.
    return parent == root || parent.startsWith(root + QLatin1Char('/'));
}

} // namespace

int runMerge(const QStringList &arguments)
{
    const QString folder = arguments[0];
    const QString file = QFileInfo(arguments[1]).fileName();
    const QString other = arguments[2];
    const QString out = arguments[3];
    const QStringList answers = {QStringLiteral("hier"), QStringLiteral("dort"), QStringLiteral("beide")};
    // indexOf gives -1 for an unknown word, so answer becomes 0 and is refused; hier, dort and
    // beide become 1, 2 and 3 and go to FixedAnswer as they are.
    const int answer = int(answers.indexOf(arguments[4])) + 1;
    if (answer < 1) {
        printError(QStringLiteral("Antwort muss hier, dort oder beide sein: ") + arguments[4]);
        return exitUsage;
    }
    // The output may neither lie in the program folder nor be the copy itself, so neither the
    // folder's data nor the copy is overwritten.
    if (isInside(out, folder) || absolute(out) == absolute(other)) {
        printError(QStringLiteral("Die Ausgabedatei darf weder im Programmordner liegen noch die "
                                  "Kopie überschreiben: ") + out);
        return exitUsage;
    }

    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, folder);
    if (!state || !openGradeList(*state, file))
        return exitProblem;
    const QFileInfo otherInfo(other);
    // transferPath holds the copy's folder with a trailing '/', and context.sourceFile names the
    // copy within it.
    state->transferPath = otherInfo.absolutePath() + QLatin1Char('/');

    FixedAnswer chooser(answer);
    MergeReport report;
    MergeContext context;
    context.sourceFile = otherInfo.fileName();
    // With write off, the merged list is saved further down only after the report has been printed
    // and the result checked.
    context.write = false;
    mergeGradeListPair(*state, file, chooser, report, context);

    // headlines and answers are read in step, one question per index.
    for (qsizetype i = 0; i < report.headlines.size(); ++i)
        printLine(QStringLiteral("question\t") + report.headlines[i] + QLatin1Char('\t')
                  + answerName(report.answers[i]));
    for (const MergedCell &cell : std::as_const(report.cells)) {
        printLine(QStringLiteral("cell\t%1\t%2\t%3\t%4\t%5\t%6")
                      .arg(cell.studentNumber)
                      .arg(cell.group)
                      .arg(cell.test)
                      .arg(cell.here)
                      .arg(cell.source)
                      .arg(cell.merged));
    }
    for (const QString &number : std::as_const(report.unknownStudents))
        printLine(QStringLiteral("unknown\t") + number);

    QString result;
    QString text = report.text;
    switch (report.result) {
    case MergeReport::Result::merged:
        result = QStringLiteral("merged");
        // A merge replaces the report text with "verschieden" plus the headlines joined by
        // semicolons, and same replaces it with "gleich"; refused and skipped keep the report's
        // own text.
        text = QStringLiteral("verschieden");
        if (!report.headlines.isEmpty())
            text += QStringLiteral(": ") + report.headlines.join(QStringLiteral("; "));
        break;
    case MergeReport::Result::same:
        result = QStringLiteral("same");
        text = QStringLiteral("gleich");
        break;
    case MergeReport::Result::refused:
        result = QStringLiteral("refused");
        break;
    default:
        result = QStringLiteral("skipped");
        break;
    }
    // Line breaks in the text become spaces, so the result stays on one output line.
    printLine(QStringLiteral("result\t") + result + QLatin1Char('\t') + text.replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (result == QLatin1String("refused") || result == QLatin1String("skipped"))
        return exitProblem;

    // A same result is saved too; the state is pointed at the output file's folder and name before
    // saveGradeList runs.
    const QFileInfo outInfo(out);
    state->transferPath = outInfo.absolutePath() + QLatin1Char('/');
    state->dataOnTransferPath = true;
    state->gradeListFile = outInfo.fileName();
    return saveGradeList(*state) ? exitOk : exitProblem;
}
