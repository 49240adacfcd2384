/*
 * Runs the pdftotext tool with -bbox on a PDF and turns the page and word tags of its output into
 * PdfWord and PdfPage values in millimetres. readPdfWords walks the output once and always takes
 * whichever tag comes next, so each word carries the count of page tags seen before it. findWord
 * then searches that result.
 */
#include "pdfwords.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// Converts points to millimetres: an A4 width of 595.28 points gives 210 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

QString unescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // This runs last so that "&amp;lt;" ends as the text "&lt;" rather than "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

QList<PdfWord> readPdfWords(const QString &path, QList<PdfPage> *pages)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // A tool that cannot start, runs longer than a minute or exits with an error yields an empty
    // list and appends nothing to pages.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression pageTag(QStringLiteral(R"x(<page width="([\d.]+)" height="([\d.]+)">)x"));
    static const QRegularExpression wordTag(QStringLiteral(
        R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x"));
    QList<PdfWord> words;
    int page = 0;
    qsizetype at = 0;
    while (true) {
        const QRegularExpressionMatch nextPage = pageTag.match(html, at);
        const QRegularExpressionMatch nextWord = wordTag.match(html, at);
        if (!nextPage.hasMatch() && !nextWord.hasMatch())
            break;
        // The page tag wins when it comes first, so words after it get the new number; a word
        // before any page tag would keep page 0.
        if (nextPage.hasMatch() && (!nextWord.hasMatch() || nextPage.capturedStart() < nextWord.capturedStart())) {
            ++page;
            if (pages)
                pages->append({nextPage.captured(1).toDouble() * kMmPerPoint,
                               nextPage.captured(2).toDouble() * kMmPerPoint});
            at = nextPage.capturedEnd();
            continue;
        }
        words.append({page, unescaped(nextWord.captured(5)), nextWord.captured(1).toDouble() * kMmPerPoint,
                      nextWord.captured(2).toDouble() * kMmPerPoint, nextWord.captured(3).toDouble() * kMmPerPoint,
                      nextWord.captured(4).toDouble() * kMmPerPoint});
        at = nextWord.capturedEnd();
    }
    return words;
}

const PdfWord *findWord(const QList<PdfWord> &words, const QString &text, int page)
{
    // A page of 0 accepts any page; the returned pointer points into `words` and is valid only
    // while that list lives.
    for (const PdfWord &word : words) {
        if (word.text == text && (page == 0 || word.page == page))
            return &word;
    }
    return nullptr;
}
