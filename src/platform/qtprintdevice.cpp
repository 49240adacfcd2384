/*
 * Puts PrintDevice on Qt printing. The installed printers are listed by name with a PDF-file entry
 * after them, and a QPrinter is rebuilt whenever the choice or the collection target changes. A
 * document opens a QPainter either on a new timestamped PDF in the program folder, on the chosen
 * system printer, or, during a collecting run, on one shared PDF. That shared painter stays active
 * across documents and is ended only by finishCollection. Failures found when beginning are kept
 * in m_failure and reported through the Prompter when the document ends; within a run only the
 * first is reported. Drawing converts millimetres to device pixels with the printer's resolution.
 */
#include "qtprintdevice.h"

#include <algorithm>

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

#include "platform/paths.h"
#include "platform/prompter.h"

namespace {

// The subfolder of the program folder that receives the PDF files.
const QString kPdfFolder = QStringLiteral("Ausdrucke");
// The pen width in millimetres, turned into pixels each time something is drawn.
constexpr double kLineWidthMm = 0.2;

QPageLayout::Orientation qtOrientation(PrintDevice::Orientation orientation)
{
    return orientation == PrintDevice::Orientation::Portrait ? QPageLayout::Portrait
                                                             : QPageLayout::Landscape;
}

// A document name as part of a file name: letters and digits, every other run of characters
// one underscore.
QString fileNamePart(const QString &name)
{
    // For example, "Klasse 7a / Mathe" gives "Klasse_7a_Mathe": leading separators add nothing
    // while part is empty, and a run of separators yields one underscore.
    QString part;
    for (QChar c : name) {
        if (c.isLetterOrNumber())
            part += c;
        else if (!part.isEmpty() && !part.endsWith(QLatin1Char('_')))
            part += QLatin1Char('_');
    }
    // A trailing underscore is dropped; a name with no letters or digits at all falls back to the
    // default part.
    while (part.endsWith(QLatin1Char('_')))
        part.chop(1);
    return part.isEmpty() ? QStringLiteral("Ausdruck") : part;
}

} // namespace

QtPrintDevice::QtPrintDevice(Prompter &prompter, const QString &programFolder)
    : m_prompter(prompter), m_programFolder(programFolder),
      m_installed(QPrinterInfo::availablePrinterNames())
{
    const QString standard = QPrinterInfo::defaultPrinterName();
    const int index = m_installed.indexOf(standard);
    // If the default printer is not in the list, entry 0 is used; with no printers the list is
    // empty and entry 0 is the PDF entry.
    m_current = index >= 0 ? index : 0; // without printers entry 0 is "PDF-Datei"
    makePrinter();
}

QtPrintDevice::~QtPrintDevice()
{
    // A painter left active by an open document or collection is ended before the device goes
    // away.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

QString QtPrintDevice::pdfPrinterName()
{
    return QStringLiteral("PDF-Datei");
}

QStringList QtPrintDevice::printerNames() const
{
    // The PDF entry is always last, at index m_installed.size().
    return m_installed + QStringList{pdfPrinterName()};
}

QString QtPrintDevice::deviceName() const
{
    return printerNames().value(m_current);
}

bool QtPrintDevice::selectPrinter(int index)
{
    // index == m_installed.size() selects the PDF entry; changing the printer is refused while a
    // document holds it.
    if (index < 0 || index > m_installed.size() || documentOpen())
        return false;
    m_current = index;
    makePrinter();
    return true;
}

QStringList QtPrintDevice::fontNames() const
{
    QStringList names = QFontDatabase::families();
    // Lists that ask for Courier line up their columns by characters; where no family carries
    // the name, "Courier New" stands for the fixed-pitch font (see `resolvedFamily`).
    const bool hasCourier = std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
        return name.contains(QLatin1String("courier"), Qt::CaseInsensitive);
    });
    // The substitute name is added only when no family name contains "courier" in any case.
    if (!hasCourier)
        names << QStringLiteral("Courier New");
    return names;
}

bool QtPrintDevice::printsInColour() const
{
    // PDF output always counts as colour.
    if (pdfSelected())
        return true;
    return m_printer && m_printer->colorMode() == QPrinter::Color;
}

bool QtPrintDevice::pdfSelected() const
{
    // A collection forces PDF output even while a real printer is the current entry.
    return !m_collectPath.isEmpty() || m_current >= m_installed.size();
}

void QtPrintDevice::makePrinter()
{
    if (pdfSelected()) {
        // A4 with no margins, so the printable area equals the paper.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        // A real printer keeps its own page size and margins.
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(m_installed[m_current]),
                                               QPrinter::HighResolution);
    }
    // Coordinates are relative to the printable area, matching PrintDevice's millimetres from the
    // printable top left.
    m_printer->setFullPage(false);
    m_printer->setCreator(QStringLiteral("Varnolith"));
}

void QtPrintDevice::collectInto(const QString &path)
{
    m_collectPath = path;
    m_collectFailed = false;
    makePrinter();
}

bool QtPrintDevice::finishCollection()
{
    // The file counts as written only when the painter was active, ended successfully, no document
    // of the run failed, and the file is not empty; otherwise it is removed.
    bool written = m_painter && m_painter->isActive();
    if (written)
        written = m_painter->end();
    written = written && !m_collectFailed && QFileInfo(m_collectPath).size() > 0;
    if (!written)
        QFile::remove(m_collectPath);
    else
        m_lastPdf = m_collectPath;
    m_painter.reset();
    m_collectPath.clear();
    // With the collection path cleared, the printer is rebuilt for the entry the user selected.
    makePrinter();
    return written;
}

void QtPrintDevice::runBegins(const QString &name)
{
    // A run on a real printer stays a series of print jobs; a collection already set up (by the
    // companion tool) takes the run as it is.
    m_runCollects = false;
    // Both flags start cleared; collecting is set up only when the PDF entry is chosen and no
    // collection exists yet.
    m_runReported = false;
    if (!m_collectPath.isEmpty() || m_current < m_installed.size())
        return;
    // nextPdfPath builds its name from documentName(), so the run's name is swapped in briefly to
    // name the file.
    const QString saved = documentName();
    setDocumentName(name);
    QString failure;
    const QString path = nextPdfPath(failure);
    setDocumentName(saved);
    // The failure text is dropped here; each document of the run then fails to begin and reports
    // on its own.
    if (path.isEmpty())
        return; // the documents fail on their own; the first of them reports it
    collectInto(path);
    m_runCollects = true;
}

void QtPrintDevice::runEnds()
{
    m_runReported = false;
    if (!m_runCollects)
        return;
    m_runCollects = false;
    // A document that could not be begun has been reported already; a discarded one was the
    // user's wish. Either way no file is left.
    if (finishCollection() && m_openViewer)
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_lastPdf));
}

QString QtPrintDevice::nextPdfPath(QString &failure) const
{
    const QString folder = Paths::join(m_programFolder, kPdfFolder);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        failure = QStringLiteral("Der Ordner ") + QDir::toNativeSeparators(folder)
                  + QStringLiteral(" kann nicht angelegt werden.");
        return {};
    }
    const QString base = fileNamePart(documentName()) + QLatin1Char('_')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString path = Paths::join(folder, base + QStringLiteral(".pdf"));
    // An existing file gets a counter instead of being overwritten: base.pdf, then base_2.pdf,
    // base_3.pdf and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = Paths::join(folder, base + QStringLiteral("_%1.pdf").arg(n));
    return path;
}

bool QtPrintDevice::startPainter(Orientation orientation, QString &failure)
{
    // Orientation and document name must be set before begin(), which starts the job with them.
    m_printer->setPageOrientation(qtOrientation(orientation));
    m_printer->setDocName(documentName());
    if (pdfSelected())
        m_printer->setOutputFileName(m_pdfPath);
    else if (QPrinterInfo::printerInfo(m_installed[m_current]).isNull())
        failure = QStringLiteral("Der Drucker ist nicht mehr installiert.");
    // The painter is created even after a failure, so finishDocument and abandonDocument always
    // have one to reset.
    m_painter = std::make_unique<QPainter>();
    if (failure.isEmpty() && !m_painter->begin(m_printer.get())) {
        failure = pdfSelected() ? QStringLiteral("Die Datei ") + QDir::toNativeSeparators(m_pdfPath)
                                      + QStringLiteral(" kann nicht geschrieben werden.")
                                : QStringLiteral("Der Drucker ist nicht bereit.");
    }
    return failure.isEmpty();
}

bool QtPrintDevice::beginDocument(Orientation orientation)
{
    m_failure.clear();
    if (!m_collectPath.isEmpty()) {
        // Later documents of a collection add a page to the painter already running instead of
        // opening a new file.
        if (m_painter && m_painter->isActive()) {
            beginPage(orientation);
            return true;
        }
        m_pdfPath = m_collectPath;
        if (!startPainter(orientation, m_failure)) {
            // Marks the whole collection failed, so finishCollection removes the file.
            m_collectFailed = true;
            return false;
        }
        return true;
    }
    m_pdfPath.clear();
    if (pdfSelected()) {
        // On failure nextPdfPath returns an empty path and fills m_failure.
        m_pdfPath = nextPdfPath(m_failure);
        if (m_pdfPath.isEmpty())
            return false;
    }
    return startPainter(orientation, m_failure);
}

void QtPrintDevice::beginPage(Orientation orientation)
{
    m_printer->setPageOrientation(qtOrientation(orientation));
    m_printer->newPage();
}

bool QtPrintDevice::finishDocument(bool begun)
{
    if (!m_collectPath.isEmpty()) {
        // In a collection the painter keeps running and nothing is ended here; only a failed begin
        // is reported.
        if (!begun)
            report(m_failure);
        return begun;
    }
    QString failure = m_failure;
    if (begun) {
        // For PDF a failed end or an empty file is the failure; for a printer it is a failed end
        // or the printer's error state.
        const bool ended = m_painter->end();
        if (pdfSelected() && (!ended || QFileInfo(m_pdfPath).size() == 0))
            failure = QStringLiteral("Die Datei ") + QDir::toNativeSeparators(m_pdfPath)
                      + QStringLiteral(" konnte nicht vollständig geschrieben werden.");
        else if (!ended || m_printer->printerState() == QPrinter::Error)
            failure = QStringLiteral("Der Drucker hat den Auftrag nicht angenommen.");
    }
    m_painter.reset();
    if (!failure.isEmpty()) {
        // A partly written PDF is removed, so no broken file is left.
        if (!m_pdfPath.isEmpty())
            QFile::remove(m_pdfPath);
        report(failure);
        return false;
    }
    if (pdfSelected()) {
        m_lastPdf = m_pdfPath;
        // m_openViewer controls whether the finished PDF is opened with the system's handler.
        if (m_openViewer)
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_pdfPath));
    }
    return true;
}

void QtPrintDevice::abandonDocument(bool begun)
{
    if (!m_collectPath.isEmpty()) {
        // Abandoning one document discards the whole collected file at finishCollection, while the
        // painter stays active for the rest of the run.
        m_collectFailed = true;
        return;
    }
    if (begun) {
        // abort() cancels the job before the painter is ended.
        m_printer->abort();
        if (m_painter->isActive())
            m_painter->end();
    }
    m_painter.reset();
    if (!m_pdfPath.isEmpty())
        QFile::remove(m_pdfPath);
}

void QtPrintDevice::report(const QString &failure)
{
    if (inRun()) {
        // Within a run only the first failure is shown; runBegins and runEnds clear m_runReported.
        if (m_runReported)
            return;
        m_runReported = true;
    }
    m_prompter.message(QStringLiteral("Der Ausdruck auf ") + deviceName()
                           + QStringLiteral(" ist nicht gelungen.\n") + failure
                           + QStringLiteral("\nDer Ausdruck wurde verworfen."),
                       Prompter::Icon::Error, QStringLiteral("Drucken"));
}

QSizeF QtPrintDevice::printableSize(Orientation orientation) const
{
    QPageLayout layout = m_printer->pageLayout();
    // The orientation is applied to a copy of the layout, so asking about the other orientation
    // leaves the printer unchanged.
    layout.setOrientation(qtOrientation(orientation));
    return layout.paintRect(QPageLayout::Millimeter).size();
}

QSizeF QtPrintDevice::paperSize(Orientation orientation) const
{
    QPageLayout layout = m_printer->pageLayout();
    layout.setOrientation(qtOrientation(orientation));
    // fullRect includes the margins that paintRect leaves out.
    return layout.fullRect(QPageLayout::Millimeter).size();
}

double QtPrintDevice::pixelsPerMm() const
{
    // Resolution in dots per inch divided by 25.4: 1200 dpi gives about 47.24 pixels per
    // millimetre.
    return m_printer->resolution() / 25.4;
}

QPointF QtPrintDevice::pixels(QPointF mm) const
{
    return mm * pixelsPerMm();
}

QString QtPrintDevice::resolvedFamily(const QString &name) const
{
    // Results are cached per requested name, so the fixed-pitch probe runs only once per name.
    auto known = m_families.constFind(name);
    if (known != m_families.constEnd())
        return *known;
    QString family = name;
    if (name.contains(QLatin1String("courier"), Qt::CaseInsensitive)) {
        QFont probe(name);
        probe.setStyleHint(QFont::TypeWriter);
        // A Courier name that does not resolve to a fixed-pitch font is replaced by the system's
        // fixed font, so columns still line up.
        if (!QFontInfo(probe).fixedPitch())
            family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }
    m_families.insert(name, family);
    return family;
}

QFont QtPrintDevice::qtFont(const Font &font) const
{
    QFont result(resolvedFamily(font.name));
    // The style hints steer Qt's fallback when the family is missing.
    if (font.name.contains(QLatin1String("courier"), Qt::CaseInsensitive))
        result.setStyleHint(QFont::TypeWriter);
    else if (font.name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        result.setStyleHint(QFont::SansSerif);
    result.setPointSizeF(font.points);
    return result;
}

double QtPrintDevice::measureText(const Font &font, const QString &text) const
{
    // Metrics are taken against the printer device, so widths come in printer pixels and are
    // divided back into millimetres.
    return QFontMetricsF(qtFont(font), m_printer.get()).horizontalAdvance(text) / pixelsPerMm();
}

double QtPrintDevice::lineHeight(const Font &font) const
{
    return QFontMetricsF(qtFont(font), m_printer.get()).lineSpacing() / pixelsPerMm();
}

void QtPrintDevice::drawText(QPointF position, const QString &text, const Font &font, bool opaque)
{
    const QFont qfont = qtFont(font);
    const QFontMetricsF metrics(qfont, m_printer.get());
    m_painter->setFont(qfont);
    m_painter->setPen(Qt::black);
    const QPointF topLeft = pixels(position);
    if (opaque)
        m_painter->fillRect(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())), Qt::white);
    // QPainter::drawText places the baseline, so the ascent is added to put the line's top at the
    // given position.
    m_painter->drawText(topLeft + QPointF(0, metrics.ascent()), text);
}

void QtPrintDevice::drawLine(QPointF from, QPointF to)
{
    m_painter->setPen(QPen(Qt::black, kLineWidthMm * pixelsPerMm()));
    m_painter->drawLine(pixels(from), pixels(to));
}

void QtPrintDevice::drawRectangle(QRectF rectangle)
{
    m_painter->setPen(QPen(Qt::black, kLineWidthMm * pixelsPerMm()));
    m_painter->setBrush(Qt::NoBrush);
    // Both corners are converted separately, so the size scales with the resolution as well.
    m_painter->drawRect(QRectF(pixels(rectangle.topLeft()), pixels(rectangle.bottomRight())));
}

void QtPrintDevice::drawPicture(const QImage &image, QRectF target)
{
    // The image is scaled to fill the target rectangle.
    m_painter->drawImage(QRectF(pixels(target.topLeft()), pixels(target.bottomRight())), image);
}
