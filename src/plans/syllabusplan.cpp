/*
 * Reads, writes and edits syllabus plans kept as ".qup" text files. planLines splits the bytes
 * only at CR, so a break inside a description or remark can stay within its line. That break is
 * stored as "¡" followed by LF, and storedText and readText convert to and from that form.
 * parsePlanFile and planFileBytes map the 91 lines to the name and the 30 blocks, while loadPlan
 * and savePlan wrap them in the file error prompt. The remaining functions shift blocks within the
 * fixed array, filter characters and check a new plan's name.
 */
#include "syllabusplan.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "platform/fileio.h"
#include "platform/prompter.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"

namespace {

// Stored in the plan file in place of the carriage return of a line break inside a
// description or a remark; the line feed after it stays.
constexpr char16_t kBreakMark = 0x00A1;

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Every line break (CR LF, a lone CR or LF) of `text` as CR LF.
QString normalisedBreaks(QString text)
{
    // The order matters: CR LF collapses to LF first, so that replacing lone CRs cannot turn one
    // CR LF into two breaks. For example, "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// A description or remark as a file line: every line break becomes "¡" and a line feed.
QString storedText(const QString &text)
{
    // "a\nb" becomes "a\r\nb" and then "a¡\nb". With no CR left, planLines reads it back as one
    // line, and readText restores "a\r\nb". A "¡" typed by the user was already turned into a
    // blank by cleanPlanText, so every "¡" in the file marks a break.
    QString stored = normalisedBreaks(cleanPlanText(text));
    stored.replace(QLatin1Char('\r'), QChar(kBreakMark));
    return stored;
}

// A description or remark line of the file as text: every "¡" becomes a carriage return.
QString readText(QString line)
{
    line.replace(QChar(kBreakMark), QLatin1Char('\r'));
    return line;
}

// The file lines: a line ends only at CR or CR LF, a lone line feed belongs to the text. A last
// line without its end counts when it holds anything.
QList<QByteArray> planLines(const QByteArray &bytes, int maxLines)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // With maxLines 3, the input "A\r\nB\rC\nD" gives "A", "B" and "C\nD". A final CR adds no
    // empty line, because start has already reached the end.
    while (start < bytes.size() && lines.size() < maxLines) {
        const qsizetype end = bytes.indexOf('\r', start);
        if (end < 0) {
            lines << bytes.mid(start);
            break;
        }
        lines << bytes.mid(start, end - start);
        start = end + 1;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    return lines;
}

bool isFileNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

} // namespace

bool isPlanTitleCharacter(QChar c)
{
    return !isBreak(c) && c != QChar(kBreakMark) && TextCodec::isEncodable(c);
}

bool isPlanTextCharacter(QChar c)
{
    return isBreak(c) || (c != QChar(kBreakMark) && TextCodec::isEncodable(c));
}

QString cleanPlanTitle(const QString &text)
{
    QString clean = text;
    // CR LF turns into one blank before the loop, so a pasted Windows break gives one blank rather
    // than two.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    QString result;
    result.reserve(clean.size());
    for (QChar c : std::as_const(clean)) {
        if (isBreak(c) || c == QChar(kBreakMark))
            result += QLatin1Char(' ');
        else if (TextCodec::isEncodable(c))
            result += c;
    }
    return result;
}

QString cleanPlanText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == QChar(kBreakMark))
            result += QLatin1Char(' ');
        else if (isPlanTextCharacter(c))
            result += c;
    }
    return result;
}

QList<PlanListing> listPlans(FileIo &files, const QString &folder)
{
    // Reading the beginning of a file is enough for the name; a longer first line is read whole.
    constexpr qsizetype headBytes = 256;
    QList<PlanListing> plans;
    const QDir dir(folder);
    for (const QString &name : files.list(folder, {QStringLiteral("*.qup")})) {
        if (name.compare(QLatin1String("init.qup"), Qt::CaseInsensitive) == 0)
            continue;
        const QString path = dir.filePath(name);
        QByteArray bytes;
        QString error;
        if (!files.readHead(path, headBytes, bytes, error))
            continue;
        // A full 256-byte head without any CR may end inside the first line, so the whole file is
        // read to find that line's end. A shorter head already is the whole file.
        if (bytes.size() >= headBytes && !bytes.contains('\r') && !files.readAll(path, bytes, error))
            continue;
        const QList<QByteArray> first = planLines(bytes, 1);
        plans.append({name, first.isEmpty() ? QString() : cleanPlanTitle(TextCodec::decode(first[0]))});
    }
    return plans;
}

int parsePlanFile(const QByteArray &bytes, SyllabusPlan &plan)
{
    const QList<QByteArray> lines = planLines(bytes, SyllabusPlan::fileLines);
    // Everything is cleared first, so blocks beyond the end of a short file come out empty instead
    // of keeping old text. fileName is left unchanged.
    plan.name.clear();
    for (SyllabusEntry &e : plan.entries)
        e.clear();
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = TextCodec::decode(lines[i]);
        if (i == 0) {
            plan.name = cleanPlanTitle(text);
            continue;
        }
        SyllabusEntry &e = plan.entry((i - 1) / 3 + 1);
        switch ((i - 1) % 3) {
        case 0:
            e.title = cleanPlanTitle(text);
            break;
        case 1:
            e.description = readText(text);
            break;
        default:
            e.remark = readText(text);
            break;
        }
    }
    return int(lines.size());
}

QByteArray planFileBytes(const SyllabusPlan &plan, const QString &name)
{
    QByteArray bytes;
    // Every field is cleaned again on writing, so no title can hold a break and add a line. The
    // file therefore always has 91 lines.
    TextCodec::appendLine(bytes, cleanPlanTitle(name));
    for (const SyllabusEntry &e : plan.entries) {
        TextCodec::appendLine(bytes, cleanPlanTitle(e.title));
        TextCodec::appendLine(bytes, storedText(e.description));
        TextCodec::appendLine(bytes, storedText(e.remark));
    }
    return bytes;
}

PlanLoad loadPlan(Prompter &prompter, FileIo &files, const QString &path, SyllabusPlan &plan,
                  int *linesRead)
{
    QByteArray bytes;
    // When the read fails, `plan` is not touched.
    if (!readWholeFile(prompter, files, path, bytes)) {
        if (linesRead)
            *linesRead = 0;
        return PlanLoad::Failed;
    }
    plan.fileName = QFileInfo(path).fileName();
    const int lines = parsePlanFile(bytes, plan);
    if (linesRead)
        *linesRead = lines;
    if (lines < SyllabusPlan::fileLines) {
        prompter.message(QStringLiteral("Der Stoffplan ") + plan.fileName
                             + QStringLiteral(" ist unvollständig."),
                         Prompter::Icon::Warning);
        return PlanLoad::Incomplete;
    }
    return PlanLoad::Complete;
}

bool savePlan(Prompter &prompter, FileIo &files, const QString &path, const SyllabusPlan &plan,
              const QString &name)
{
    return replaceWholeFile(prompter, files, path, planFileBytes(plan, name));
}

void cutEntry(SyllabusPlan &plan, int k, SyllabusEntry &planClipboard)
{
    planClipboard = plan.entry(k);
    for (int i = k; i < SyllabusPlan::entryCount; ++i)
        plan.entry(i) = plan.entry(i + 1);
    plan.entry(SyllabusPlan::entryCount).clear();
}

bool canInsertEntry(const SyllabusPlan &plan)
{
    return !plan.entry(SyllabusPlan::entryCount).hasText();
}

bool insertEmptyEntry(SyllabusPlan &plan, int k)
{
    if (!canInsertEntry(plan))
        return false;
    // Copying runs from the end downward so that each block is copied before it is overwritten.
    // With k = 5, block 29 moves to 30, and so on down to block 5 moving to 6; then block 5 is
    // cleared.
    for (int i = SyllabusPlan::entryCount; i > k; --i)
        plan.entry(i) = plan.entry(i - 1);
    plan.entry(k).clear();
    return true;
}

bool pasteEntry(SyllabusPlan &plan, int k, SyllabusEntry &planClipboard)
{
    if (!insertEmptyEntry(plan, k))
        return false;
    // The clipboard is emptied only after the insert succeeds, so a refused paste keeps it.
    plan.entry(k) = planClipboard;
    planClipboard.clear();
    return true;
}

QString entryLine(const SyllabusPlan &plan, int k)
{
    // The number is padded to two digits: block 7 titled "Brüche" gives "07 Brüche".
    return QStringLiteral("%1 ").arg(k, 2, 10, QLatin1Char('0')) + plan.entry(k).title;
}

PlanNameCheck checkNewPlanName(const QString &name, const QString &fileName,
                               const QStringList &listedFiles, FileIo &files,
                               const QString &folder)
{
    // The checks run in this order and the first failure is returned.
    if (name.isEmpty())
        return PlanNameCheck::NameMissing;
    if (fileName.isEmpty())
        return PlanNameCheck::FileNameMissing;
    if (fileName.size() > 8 || !std::all_of(fileName.cbegin(), fileName.cend(), isFileNameCharacter))
        return PlanNameCheck::FileNameInvalid;
    const QString file = fileName + QStringLiteral(".qup");
    if (fileName == QLatin1String("init") || fileName == QLatin1String("stoff"))
        return PlanNameCheck::FileNameTaken;
    for (const QString &listed : listedFiles) {
        if (listed.compare(file, Qt::CaseInsensitive) == 0)
            return PlanNameCheck::FileNameTaken;
    }
    // The folder is also checked, which catches a ".qup" file that listPlans left out because it
    // could not be read.
    if (!files.list(folder, {file}).isEmpty())
        return PlanNameCheck::FileNameTaken;
    return PlanNameCheck::Ok;
}

QString planNameMessage(PlanNameCheck check)
{
    switch (check) {
    case PlanNameCheck::NameMissing:
        return QStringLiteral("Bezeichnung fehlt.");
    case PlanNameCheck::FileNameMissing:
        return QStringLiteral("Dateibezeichnung fehlt.");
    case PlanNameCheck::FileNameInvalid:
        return QStringLiteral("Die Dateibezeichnung darf nur aus Kleinbuchstaben (a-z) und Ziffern "
                              "bestehen, höchstens 8 Zeichen.");
    case PlanNameCheck::FileNameTaken:
        return QStringLiteral("Dateibezeichnung gibt es schon.");
    case PlanNameCheck::Ok:
        break;
    }
    return {};
}
