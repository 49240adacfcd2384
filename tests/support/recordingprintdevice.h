#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/printdevice.h"

// A printer for tests: it draws nothing but records every operation, with positions in
// millimetres, and measures text with fixed metrics: a character is 0.6 em wide in a font whose
// name contains "Courier" and 0.5 em in any other, a line is 1.15 em high.
class RecordingPrintDevice : public PrintDevice
{
public:
    enum class Kind { Text, Line, Rectangle, Picture };

    // One drawn item. x and y are millimetres from the origin and the top of the printable area
    // (for a line its start, x2/y2 its end; for a picture its size).
    struct Item
    {
        Kind kind;
        int document; // 1 for the first document begun
        int page;
        Orientation orientation;
        double x;
        double y;
        double x2 = 0;
        double y2 = 0;
        QString text;
        QString font;
        double size = 0;
        bool opaque = false;
    };

    QStringList printerNames() const override { return printers; }
    QString deviceName() const override { return current >= 0 && current < printers.size() ? printers[current] : QString(); }
    bool printsInColour() const override { return colour; }
    bool selectPrinter(int index) override;
    QStringList fontNames() const override { return fonts; }

    // The texts drawn, in order; of one document and page when given.
    QList<Item> texts(int document = 0, int page = 0) const;
    QList<Item> lines(int document = 0, int page = 0) const;
    // The first text that equals `text` (or starts with it when `prefix` is set); null when none.
    const Item *findText(const QString &text, bool prefix = false) const;
    // The texts of one printed line (same document, page and y), joined in x order.
    QStringList printedLines(int document = 0) const;
    int pagesOf(int document) const;

    QStringList printers = {QStringLiteral("LaserJet"), QStringLiteral("Kopierer")};
    int current = 0;
    QStringList fonts = {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Times New Roman")};
    QSizeF portraitSize{210, 297};
    bool failBegin = false;
    // A printer without a millimetre scale refuses `setScaleUnit(Millimetres)`.
    bool acceptsMillimetres = true;
    bool failEnd = false;
    bool colour = true;

    QList<Item> items;
    QStringList log;                // every operation in words
    QStringList documentNames;      // per document begun
    int documentsBegun = 0;
    int documentsEnded = 0;
    int documentsDiscarded = 0;

protected:
    bool beginDocument(Orientation orientation) override;
    void beginPage(Orientation orientation) override;
    bool finishDocument(bool begun) override;
    void abandonDocument(bool begun) override;
    QSizeF printableSize(Orientation orientation) const override;
    double measureText(const Font &font, const QString &text) const override;
    double lineHeight(const Font &font) const override;
    void drawText(QPointF position, const QString &text, const Font &font, bool opaque) override;
    void drawLine(QPointF from, QPointF to) override;
    void drawRectangle(QRectF rectangle) override;
    void drawPicture(const QImage &image, QRectF target) override;
    bool acceptsUnit(Unit unit) const override { return unit != Unit::Millimetres || acceptsMillimetres; }
    void note(const QString &operation) override { log << operation; }

private:
    Item item(Kind kind, QPointF at) const;

    int m_page = 0;
    Orientation m_pageOrientation = Orientation::Portrait;
};
