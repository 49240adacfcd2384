#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/printdevice.h"

class Prompter;
class QFont;
class QPainter;
class QPrinter;

// The system's printers through Qt, and after them "PDF-Datei", which writes each document as a
// PDF file into the folder "Ausdrucke" of the program folder. Without an installed printer
// "PDF-Datei" is the current printer. A document that cannot be begun or sent is reported with
// a message box and discarded; within a run bracket only the first failure is reported, so a
// failed run of many documents is one message.
class QtPrintDevice : public PrintDevice
{
public:
    QtPrintDevice(Prompter &prompter, const QString &programFolder);
    ~QtPrintDevice() override;

    static QString pdfPrinterName();

    QStringList printerNames() const override;
    QString deviceName() const override;
    // "PDF-Datei" prints in colour; an installed printer as its colour mode says.
    bool printsInColour() const override;
    bool selectPrinter(int index) override;
    QStringList fontNames() const override;

    // Opens every PDF file written in the desktop's PDF viewer (off unless turned on).
    void setOpenPdfViewer(bool open) { m_openViewer = open; }
    // The PDF file written last, empty when none.
    QString lastPdfFile() const { return m_lastPdf; }

    // Writes every following document into the one PDF file `path`, each starting on a new
    // page, until `finishCollection`, which closes the file and returns whether it was written
    // completely (nothing printed counts as a failure; a failed file is removed).
    void collectInto(const QString &path);
    bool finishCollection();

protected:
    bool beginDocument(Orientation orientation) override;
    void beginPage(Orientation orientation) override;
    bool finishDocument(bool begun) override;
    void abandonDocument(bool begun) override;
    QSizeF printableSize(Orientation orientation) const override;
    QSizeF paperSize(Orientation orientation) const override;
    double measureText(const Font &font, const QString &text) const override;
    double lineHeight(const Font &font) const override;
    void drawText(QPointF position, const QString &text, const Font &font, bool opaque) override;
    void drawLine(QPointF from, QPointF to) override;
    void drawRectangle(QRectF rectangle) override;
    void drawPicture(const QImage &image, QRectF target) override;
    void runBegins(const QString &name) override;
    void runEnds() override;

private:
    bool pdfSelected() const;
    void makePrinter();
    QString nextPdfPath(QString &failure) const;
    bool startPainter(Orientation orientation, QString &failure);
    QFont qtFont(const Font &font) const;
    QString resolvedFamily(const QString &name) const;
    double pixelsPerMm() const;
    QPointF pixels(QPointF mm) const;
    void report(const QString &failure);

    Prompter &m_prompter;
    QString m_programFolder;
    QStringList m_installed;
    int m_current = 0;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_pdfPath;      // file of the open PDF document
    QString m_failure;      // why the open document could not be begun
    QString m_lastPdf;
    bool m_openViewer = false;
    QString m_collectPath;  // one file for every document, while set
    bool m_collectFailed = false;
    bool m_runCollects = false; // the collection belongs to a run bracket
    bool m_runReported = false; // a failure of the present run has been reported
    mutable QHash<QString, QString> m_families;
};
