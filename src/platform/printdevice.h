#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QImage;

// The current printer as the print-outs use it: a page with a scale unit, a shifted horizontal
// origin, a font and a current position, on which text is printed line by line or at explicit
// positions. A document begins with its first output and ends with `endDocument`, which sends
// it to the printer, or with `discardDocument`. Every document starts in the same state:
// portrait, points, no origin shift, "Arial" 10 on a transparent background, position 0, 0.
//
// Positions are in the current scale unit from the origin; the origin lies on the left edge of
// the printable area until `setOriginX` moves it, y = 0 is the top of the printable area. A text
// is placed with the top of its line at the current y.
//
// The subclasses draw; this class keeps the page state so that every printer places the same
// output in the same place.
class PrintDevice
{
public:
    enum class Unit { Millimetres, Points };
    enum class Orientation { Portrait, Landscape };

    virtual ~PrintDevice() = default;

    // The installed printers by device name, in the system's order.
    virtual QStringList printerNames() const = 0;
    // The current printer's device name.
    virtual QString deviceName() const = 0;
    // Whether the current printer prints in colour (charts adapt to black and white).
    virtual bool printsInColour() const { return true; }
    // Makes entry `index` of `printerNames()` the current printer; false when there is none.
    virtual bool selectPrinter(int index) = 0;
    // The font names of the current printer, in its order.
    virtual QStringList fontNames() const = 0;

    // Names the next document (print-out, class, subject), e.g. for a file written from it.
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const { return m_documentName; }

    // Changes the scale unit and puts the origin back on the left edge of the printable area;
    // false when the printer refuses the unit.
    bool setScaleUnit(Unit unit);
    Unit scaleUnit() const { return m_unit; }
    // `mm` millimetres in the current unit.
    double inUnit(double mm) const { return fromMm(mm); }
    // x = 0 lies `offset` (in the current unit) to the right of the printable area's left edge.
    void setOriginX(double offset);
    // Takes effect for the next page begun.
    void setOrientation(Orientation orientation);
    Orientation orientation() const { return m_orientation; }

    void setFontName(const QString &name);
    void setFontSize(double points);
    // A transparent text leaves what lies under it visible; an opaque one blanks its box first.
    void setFontTransparent(bool transparent);
    QString fontName() const { return m_font.name; }
    double fontSize() const { return m_font.points; }
    bool fontTransparent() const { return m_transparent; }

    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);
    // Printed width of `text` and height of a line in the current font and unit.
    double textWidth(const QString &text) const;
    double textHeight() const;
    // Size of the printable area of the present orientation in the current unit.
    double printableWidth() const;
    double printableHeight() const;
    // The whole sheet of paper, upright, in millimetres (the printable area and its margins).
    QSizeF paperSizeMm() const { return paperSize(Orientation::Portrait); }

    // Prints `text` at the current position and ends the line: the next output starts at x = 0
    // one line lower. A line that would run below the printable area goes on a new page.
    void print(const QString &text = QString());
    // Prints `text` at the current position and leaves the line open after it.
    void printOpen(const QString &text);
    // Lines leave the current position at their end point.
    void line(double x1, double y1, double x2, double y2);
    void lineTo(double x, double y);
    void lineRight(double length);
    void lineDown(double length);
    void rectangle(double x1, double y1, double x2, double y2);
    void picture(const QImage &image, double x, double y, double width, double height);
    void newPage();
    // Sends the document to the printer; false when it failed (the printer has said so to the
    // user and the document is gone). True when nothing was printed.
    bool endDocument();
    void discardDocument();

    bool documentOpen() const { return m_state != DocumentState::Idle; }

    // Brackets a run of several documents of one print-out (a sheet per student, a document per
    // label sheet) named `name`: a printer that writes files makes one file of the whole run,
    // opened once, instead of one per document. Runs may nest; only the outermost counts.
    void beginRun(const QString &name);
    void endRun();
    bool inRun() const { return m_runDepth > 0; }
    // Page of the open document, 1 for the first.
    int pageNumber() const { return m_page; }

    // A printer that has no output: nothing is printed and nothing is reported.
    static PrintDevice &none();

protected:
    struct Font
    {
        QString name;
        double points = 10;
    };

    // The drawing back end. Positions and sizes are millimetres from the top left corner of
    // the printable area; a text's position is the top left corner of its line.
    virtual bool beginDocument(Orientation orientation) = 0;
    virtual void beginPage(Orientation orientation) = 0;
    // Ends the output; `begun` is false when `beginDocument` failed. Reports a failure itself.
    virtual bool finishDocument(bool begun) = 0;
    virtual void abandonDocument(bool begun) = 0;
    virtual QSizeF printableSize(Orientation orientation) const = 0;
    // The paper in millimetres; a printer that knows no margins prints on all of it.
    virtual QSizeF paperSize(Orientation orientation) const { return printableSize(orientation); }
    virtual double measureText(const Font &font, const QString &text) const = 0;
    virtual double lineHeight(const Font &font) const = 0;
    virtual void drawText(QPointF position, const QString &text, const Font &font, bool opaque) = 0;
    virtual void drawLine(QPointF from, QPointF to) = 0;
    virtual void drawRectangle(QRectF rectangle) = 0;
    virtual void drawPicture(const QImage &image, QRectF target) = 0;
    virtual bool acceptsUnit(Unit unit) const;
    // The outermost run bracket begins and ends; nothing happens by default.
    virtual void runBegins(const QString &name);
    virtual void runEnds();
    // Where x = 0 lies, in millimetres from the printable area's left edge.
    double originMm() const { return m_originMm; }
    // Every operation of the page state, in words with millimetres, for a device that logs.
    virtual void note(const QString &operation);

private:
    enum class DocumentState { Idle, Open, Failed };

    double unitMm() const;
    double toMm(double value) const { return value * unitMm(); }
    double fromMm(double mm) const { return mm / unitMm(); }
    QPointF pagePoint(double x, double y) const;
    bool ensureDocument();
    void output(const QString &text, bool endLine);
    void resetPageState();

    QString m_documentName;
    DocumentState m_state = DocumentState::Idle;
    Unit m_unit = Unit::Points;
    Orientation m_orientation = Orientation::Portrait;
    Font m_font{QStringLiteral("Arial"), 10};
    bool m_transparent = true;
    double m_originMm = 0;
    double m_xMm = 0; // from the printable area's left edge
    double m_yMm = 0;
    int m_page = 0;
    int m_runDepth = 0;
};
