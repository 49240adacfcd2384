#pragma once

#include <QList>
#include <QString>

// The words of a PDF file as `pdftotext -bbox` reads them, with their boxes in millimetres from
// the top left corner of their page.
struct PdfWord
{
    int page; // 1 for the first
    QString text;
    double left;
    double top;
    double right;
    double bottom;
};

struct PdfPage
{
    double width;  // millimetres
    double height;
};

// Empty when the file cannot be read; `pages` receives the page sizes when given.
QList<PdfWord> readPdfWords(const QString &path, QList<PdfPage> *pages = nullptr);
// The first word equal to `text` (on `page` when given); null when none.
const PdfWord *findWord(const QList<PdfWord> &words, const QString &text, int page = 0);
