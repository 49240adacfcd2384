/*
 * Keeps the device-independent page state of PrintDevice. Unit, origin, font and current position
 * are held in millimetres and converted at the public boundary. The first output opens a document
 * lazily through ensureDocument, each state change is described to note(), and only then does the
 * subclass's drawing hook run. A depth counter brackets runs of documents, and when the outermost
 * run ends it closes any document still open. resetPageState returns every document-level field to
 * its defaults after endDocument or discardDocument, but leaves m_runDepth alone so a run spans
 * many documents.
 */
#include "printdevice.h"

#include <QImage>

namespace {

// A point is 1/72 inch, so one point is 25.4/72 ≈ 0.3528 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
// Allowance for the rounding of positions summed up in millimetres.
constexpr double kSlackMm = 0.001;

QString mm(double value)
{
    // Two decimals keep note() texts stable: 12.345678 mm is written "12.35".
    return QString::number(value, 'f', 2);
}

// The printer of a state that has none: everything is dropped.
class NoPrintDevice : public PrintDevice
{
public:
    QStringList printerNames() const override { return {}; }
    QString deviceName() const override { return {}; }
    bool selectPrinter(int) override { return false; }
    QStringList fontNames() const override { return {}; }

protected:
    bool beginDocument(Orientation) override { return true; }
    void beginPage(Orientation) override {}
    bool finishDocument(bool) override { return true; }
    void abandonDocument(bool) override {}
    QSizeF printableSize(Orientation orientation) const override
    {
        // A4 in millimetres, so layout code still sees a plausible page.
        return orientation == Orientation::Portrait ? QSizeF(210, 297) : QSizeF(297, 210);
    }
    double measureText(const Font &font, const QString &text) const override
    {
        // A rough estimate of half an em per character: 4 characters at 10 pt give 4 × 10 × 0.3528
        // × 0.5 ≈ 7.06 mm.
        return text.size() * font.points * kMmPerPoint * 0.5;
    }
    // 10 pt gives 10 × 0.3528 × 1.15 ≈ 4.06 mm per line.
    double lineHeight(const Font &font) const override { return font.points * kMmPerPoint * 1.15; }
    void drawText(QPointF, const QString &, const Font &, bool) override {}
    void drawLine(QPointF, QPointF) override {}
    void drawRectangle(QRectF) override {}
    void drawPicture(const QImage &, QRectF) override {}
};

} // namespace

PrintDevice &PrintDevice::none()
{
    // A function-local static, built once on first use and shared by every caller, so its page
    // state carries over between uses.
    static NoPrintDevice device;
    return device;
}

bool PrintDevice::acceptsUnit(Unit) const
{
    return true;
}

void PrintDevice::note(const QString &)
{
}

void PrintDevice::runBegins(const QString &)
{
}

void PrintDevice::runEnds()
{
}

void PrintDevice::beginRun(const QString &name)
{
    // Post-increment: only the step from 0 to 1 notes and calls runBegins; nested begins only
    // count.
    if (m_runDepth++ == 0) {
        note(QStringLiteral("run ") + name);
        runBegins(name);
    }
}

void PrintDevice::endRun()
{
    // An endRun without a matching beginRun is ignored, so the depth never goes negative.
    if (m_runDepth == 0)
        return;
    if (--m_runDepth == 0) {
        // The open document is ended before runEnds, so a subclass closing a collected file has
        // every page of the run.
        if (m_state != DocumentState::Idle)
            endDocument();
        note(QStringLiteral("run end"));
        runEnds();
    }
}

double PrintDevice::unitMm() const
{
    // In points one unit is 0.3528 mm; in millimetres it is 1.
    return m_unit == Unit::Millimetres ? 1.0 : kMmPerPoint;
}

QPointF PrintDevice::pagePoint(double x, double y) const
{
    // The origin shifts only x; y always counts from the top of the printable area.
    return QPointF(m_originMm + toMm(x), toMm(y));
}

bool PrintDevice::setScaleUnit(Unit unit)
{
    if (!acceptsUnit(unit))
        return false;
    m_unit = unit;
    // The origin goes back to the edge, while m_xMm is left as is, so currentX() now measures from
    // the edge.
    m_originMm = 0;
    note(QStringLiteral("unit ") + (unit == Unit::Millimetres ? QStringLiteral("mm") : QStringLiteral("pt")));
    return true;
}

void PrintDevice::setOriginX(double offset)
{
    m_originMm = toMm(offset);
    note(QStringLiteral("origin ") + mm(m_originMm));
}

void PrintDevice::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
    note(orientation == Orientation::Portrait ? QStringLiteral("portrait") : QStringLiteral("landscape"));
}

void PrintDevice::setFontName(const QString &name)
{
    m_font.name = name;
    note(QStringLiteral("font ") + name);
}

void PrintDevice::setFontSize(double points)
{
    // Zero or negative sizes are ignored, but the kept size is still noted.
    if (points > 0)
        m_font.points = points;
    note(QStringLiteral("size ") + QString::number(m_font.points));
}

void PrintDevice::setFontTransparent(bool transparent)
{
    m_transparent = transparent;
    note(transparent ? QStringLiteral("transparent") : QStringLiteral("opaque"));
}

double PrintDevice::currentX() const
{
    // m_xMm counts from the printable edge: with the origin at 20 mm and m_xMm at 50 mm,
    // currentX() is 30 mm, or about 85.04 in points.
    return fromMm(m_xMm - m_originMm);
}

double PrintDevice::currentY() const
{
    return fromMm(m_yMm);
}

void PrintDevice::setCurrentX(double x)
{
    m_xMm = m_originMm + toMm(x);
}

void PrintDevice::setCurrentY(double y)
{
    m_yMm = toMm(y);
}

double PrintDevice::textWidth(const QString &text) const
{
    return fromMm(measureText(m_font, text));
}

double PrintDevice::textHeight() const
{
    return fromMm(lineHeight(m_font));
}

double PrintDevice::printableWidth() const
{
    return fromMm(printableSize(m_orientation).width());
}

double PrintDevice::printableHeight() const
{
    return fromMm(printableSize(m_orientation).height());
}

bool PrintDevice::ensureDocument()
{
    if (m_state == DocumentState::Idle) {
        note(QStringLiteral("begin ") + m_documentName);
        // m_page is set to 1 even when beginning fails; the Failed state stops later output from
        // retrying until endDocument or discardDocument returns the state to Idle.
        m_state = beginDocument(m_orientation) ? DocumentState::Open : DocumentState::Failed;
        m_page = 1;
    }
    return m_state == DocumentState::Open;
}

void PrintDevice::output(const QString &text, bool endLine)
{
    if (!ensureDocument())
        return;
    const double height = lineHeight(m_font);
    // The test m_yMm > 0 lets the first line of a page print even when it is taller than the page,
    // which prevents endless page breaks. With a printable height of 277 mm, a 4.06 mm line at y =
    // 273 ends at 277.06, which is more than 277.001, so the line goes on a new page.
    if (m_yMm > 0 && m_yMm + height > printableSize(m_orientation).height() + kSlackMm) {
        // newPage resets x to the origin, so x is saved and restored: an open line continues at
        // the same x on the new page.
        const double x = m_xMm;
        newPage();
        m_xMm = x;
    }
    if (!text.isEmpty()) {
        const QPointF at(m_xMm, m_yMm);
        note(QStringLiteral("text ") + mm(at.x() - m_originMm) + QLatin1Char(' ') + mm(at.y()) + QLatin1Char(' ')
             + m_font.name + QLatin1Char(' ') + QString::number(m_font.points)
             + (m_transparent ? QString() : QStringLiteral(" opaque")) + QStringLiteral(" \"") + text
             + QLatin1Char('"') + (endLine ? QString() : QStringLiteral(" open")));
        // The back end receives opacity as the inverse of the transparent flag.
        drawText(at, text, m_font, !m_transparent);
    } else if (endLine) {
        note(QStringLiteral("newline ") + mm(m_yMm));
    }
    // Ending a line returns x to the origin and moves down one line height; an open line keeps y
    // and advances x by the text's measured width in millimetres.
    if (endLine) {
        m_xMm = m_originMm;
        m_yMm += height;
    } else {
        m_xMm += measureText(m_font, text);
    }
}

void PrintDevice::print(const QString &text)
{
    output(text, true);
}

void PrintDevice::printOpen(const QString &text)
{
    output(text, false);
}

void PrintDevice::line(double x1, double y1, double x2, double y2)
{
    // Both ends are converted before the document check, and the current position moves to the end
    // point even when no document could be opened, so later relative lines stay consistent.
    const QPointF from = pagePoint(x1, y1);
    const QPointF to = pagePoint(x2, y2);
    if (ensureDocument()) {
        note(QStringLiteral("line ") + mm(from.x() - m_originMm) + QLatin1Char(' ') + mm(from.y()) + QLatin1Char(' ')
             + mm(to.x() - m_originMm) + QLatin1Char(' ') + mm(to.y()));
        drawLine(from, to);
    }
    m_xMm = to.x();
    m_yMm = to.y();
}

void PrintDevice::lineTo(double x, double y)
{
    line(currentX(), currentY(), x, y);
}

void PrintDevice::lineRight(double length)
{
    lineTo(currentX() + length, currentY());
}

void PrintDevice::lineDown(double length)
{
    lineTo(currentX(), currentY() + length);
}

void PrintDevice::rectangle(double x1, double y1, double x2, double y2)
{
    const QPointF from = pagePoint(x1, y1);
    const QPointF to = pagePoint(x2, y2);
    if (ensureDocument()) {
        note(QStringLiteral("rectangle ") + mm(from.x() - m_originMm) + QLatin1Char(' ') + mm(from.y())
             + QLatin1Char(' ') + mm(to.x() - m_originMm) + QLatin1Char(' ') + mm(to.y()));
        // normalized() keeps the width and height positive for corners given right to left or
        // bottom to top.
        drawRectangle(QRectF(from, to).normalized());
    }
    m_xMm = to.x();
    m_yMm = to.y();
}

void PrintDevice::picture(const QImage &image, double x, double y, double width, double height)
{
    if (!ensureDocument())
        return;
    // A picture leaves the current position unchanged, unlike lines and rectangles.
    const QRectF target(pagePoint(x, y), QSizeF(toMm(width), toMm(height)));
    note(QStringLiteral("picture ") + mm(target.x() - m_originMm) + QLatin1Char(' ') + mm(target.y())
         + QLatin1Char(' ') + mm(target.width()) + QLatin1Char(' ') + mm(target.height()));
    drawPicture(image, target);
}

void PrintDevice::newPage()
{
    if (!ensureDocument())
        return;
    // Counts on from the 1 that ensureDocument set when the document opened.
    ++m_page;
    note(QStringLiteral("page ") + QString::number(m_page));
    beginPage(m_orientation);
    m_xMm = m_originMm;
    m_yMm = 0;
}

bool PrintDevice::endDocument()
{
    bool done = true;
    if (m_state != DocumentState::Idle) {
        note(QStringLiteral("end"));
        // The back end is told whether beginDocument succeeded; with an Idle state nothing happens
        // and the result is true.
        done = finishDocument(m_state == DocumentState::Open);
    }
    // The state is reset whether or not finishing succeeded, so the next output starts a fresh
    // document.
    resetPageState();
    return done;
}

void PrintDevice::discardDocument()
{
    if (m_state != DocumentState::Idle) {
        note(QStringLiteral("discard"));
        abandonDocument(m_state == DocumentState::Open);
    }
    resetPageState();
}

void PrintDevice::resetPageState()
{
    // These are the same defaults the members start with; m_runDepth is not touched, so an open
    // run survives the document.
    m_state = DocumentState::Idle;
    m_documentName.clear();
    m_unit = Unit::Points;
    m_orientation = Orientation::Portrait;
    m_font = Font{QStringLiteral("Arial"), 10};
    m_transparent = true;
    m_originMm = 0;
    m_xMm = 0;
    m_yMm = 0;
    m_page = 0;
}
