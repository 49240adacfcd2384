/*
 * Records what a print job would draw as Item values instead of printing, and answers queries over
 * them for tests. beginDocument and beginPage set the document and page numbers that item() stamps
 * on every drawn item. measureText and lineHeight depend only on font name, size and text length.
 * texts, lines, findText, printedLines and pagesOf then filter the recorded list.
 */
#include "recordingprintdevice.h"


#include <algorithm>
#include <cmath>

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

template<typename Keep>
QList<RecordingPrintDevice::Item> itemsWhere(const QList<RecordingPrintDevice::Item> &items, Keep keep)
{
    QList<RecordingPrintDevice::Item> result;
    for (const RecordingPrintDevice::Item &item : items) {
        if (keep(item))
            result << item;
    }
    return result;
}

} // namespace

bool RecordingPrintDevice::selectPrinter(int index)
{
    // An index out of range leaves the current printer as it was.
    if (index < 0 || index >= printers.size())
        return false;
    current = index;
    return true;
}

QList<RecordingPrintDevice::Item> RecordingPrintDevice::texts(int document, int page) const
{
    return itemsWhere(items, [&](const Item &i) {
        // A document or page of 0 means any.
        return i.kind == Kind::Text && (document == 0 || i.document == document) && (page == 0 || i.page == page);
    });
}

QList<RecordingPrintDevice::Item> RecordingPrintDevice::lines(int document, int page) const
{
    return itemsWhere(items, [&](const Item &i) {
        return i.kind == Kind::Line && (document == 0 || i.document == document) && (page == 0 || i.page == page);
    });
}

const RecordingPrintDevice::Item *RecordingPrintDevice::findText(const QString &text, bool prefix) const
{
    for (const Item &i : items) {
        if (i.kind == Kind::Text && (prefix ? i.text.startsWith(text) : i.text == text))
            return &i;
    }
    return nullptr;
}

QStringList RecordingPrintDevice::printedLines(int document) const
{
    QStringList result;
    const Item *previous = nullptr;
    for (const Item &i : items) {
        if (i.kind != Kind::Text || (document != 0 && i.document != document))
            continue;
        // Text items on the same document, page and height (within 0.001 mm) join into one line
        // without a separator: "Name" and "Note" at the same y give "NameNote". Only the last text
        // item kept is compared.
        if (previous && previous->document == i.document && previous->page == i.page
            && std::abs(previous->y - i.y) < 0.001)
            result.last() += i.text;
        else
            result << i.text;
        previous = &i;
    }
    return result;
}

int RecordingPrintDevice::pagesOf(int document) const
{
    int pages = 0;
    for (const Item &i : items) {
        // Pages after the last one with a drawn item do not count; the result is 0 when the
        // document has no items.
        if (i.document == document)
            pages = std::max(pages, i.page);
    }
    return pages;
}

bool RecordingPrintDevice::beginDocument(Orientation orientation)
{
    // documentsBegun doubles as the number stamped on items, so the first document is 1; a failed
    // begin is still counted.
    ++documentsBegun;
    documentNames << documentName();
    m_page = 1;
    m_pageOrientation = orientation;
    return !failBegin;
}

void RecordingPrintDevice::beginPage(Orientation orientation)
{
    ++m_page;
    m_pageOrientation = orientation;
}

bool RecordingPrintDevice::finishDocument(bool begun)
{
    if (!begun || failEnd) {
        ++documentsDiscarded;
        return false;
    }
    ++documentsEnded;
    return true;
}

void RecordingPrintDevice::abandonDocument(bool)
{
    ++documentsDiscarded;
}

QSizeF RecordingPrintDevice::printableSize(Orientation orientation) const
{
    return orientation == Orientation::Portrait ? portraitSize : portraitSize.transposed();
}

double RecordingPrintDevice::measureText(const Font &font, const QString &text) const
{
    const double em = font.points * kMmPerPoint;
    const bool fixed = font.name.contains(QLatin1String("courier"), Qt::CaseInsensitive);
    // At 10 points an em is 3.53 mm, so "Note" measures 4 × 3.53 × 0.5 = 7.06 mm, or 8.47 mm in a
    // courier font.
    return text.size() * em * (fixed ? 0.6 : 0.5);
}

double RecordingPrintDevice::lineHeight(const Font &font) const
{
    return font.points * kMmPerPoint * 1.15;
}

RecordingPrintDevice::Item RecordingPrintDevice::item(Kind kind, QPointF at) const
{
    // x is shifted by originMm() and y is kept as given.
    return Item{kind, documentsBegun, m_page, m_pageOrientation, at.x() - originMm(), at.y()};
}

void RecordingPrintDevice::drawText(QPointF position, const QString &text, const Font &font, bool opaque)
{
    Item i = item(Kind::Text, position);
    i.text = text;
    i.font = font.name;
    i.size = font.points;
    i.opaque = opaque;
    items << i;
}

void RecordingPrintDevice::drawLine(QPointF from, QPointF to)
{
    Item i = item(Kind::Line, from);
    i.x2 = to.x() - originMm();
    i.y2 = to.y();
    items << i;
}

void RecordingPrintDevice::drawRectangle(QRectF rectangle)
{
    Item i = item(Kind::Rectangle, rectangle.topLeft());
    i.x2 = rectangle.right() - originMm();
    i.y2 = rectangle.bottom();
    items << i;
}

void RecordingPrintDevice::drawPicture(const QImage &, QRectF target)
{
    Item i = item(Kind::Picture, target.topLeft());
    // Unlike lines and rectangles, a picture stores its width and height in x2 and y2, not its far
    // corner.
    i.x2 = target.width();
    i.y2 = target.height();
    items << i;
}
