/*
 * Reads the help texts from the Qt resources under ":/help/". Each public function checks the page
 * or tip number against the ranges in the header and builds a file name with a two-digit number,
 * such as "guide07.txt". It returns the UTF-8 content without its trailing line breaks. A number
 * out of range or a file that cannot be opened gives an empty string.
 */
#include "helptexts.h"

#include <QFile>

// The resources live in a static library; naming their initializer keeps them linked in. It
// must stand outside any namespace.
static void initHelpResources()
{
    Q_INIT_RESOURCE(help);
}

namespace {

void initResources()
{
    // A function-local static is set up once, so the resource initializer runs on the first read
    // only.
    static const bool done = [] {
        initHelpResources();
        return true;
    }();
    (void)done;
}

QString resourceText(const QString &name)
{
    initResources();
    QFile file(QStringLiteral(":/help/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Every trailing '\n' is dropped, not just the last one.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString numbered(const char *prefix, int n)
{
    // The number is padded with zeros to two digits: numbered("tip", 3) gives "tip03.txt".
    return QString::fromLatin1(prefix) + QStringLiteral("%1.txt").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace HelpTexts {

QString guidePage(int page)
{
    if (page < 0 || page >= guidePages)
        return {};
    return resourceText(numbered("guide", page));
}

QString tipTitle(int tip)
{
    if (tip < 1 || tip > tipCount)
        return {};
    const QString text = resourceText(numbered("tip", tip));
    // The first line of a tip file is its title; a file without a line break is all title.
    return text.section(QLatin1Char('\n'), 0, 0);
}

QString tipText(int tip)
{
    if (tip < 1 || tip > tipCount)
        return {};
    const QString text = resourceText(numbered("tip", tip));
    // Everything after the first line, trimmed, is the tip text; a one-line file gives an empty
    // text.
    return text.section(QLatin1Char('\n'), 1).trimmed();
}

QString syllabusPage(int page)
{
    if (page < 1 || page > syllabusPages)
        return {};
    return resourceText(numbered("plan", page));
}

} // namespace HelpTexts
