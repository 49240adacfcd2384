#pragma once

#include <QImage>
#include <QSizeF>

#include "print/teststatistics.h"

class QChart;

// The bar charts of the statistics through Qt Charts: the grades "1" … "6" along the bottom, one
// bar per data set and grade. In black and white the first set is black and the second hatched.

// A new chart with `data` (owned by the caller or the view it is given to).
QChart *buildBarChart(const ChartData &data, bool colour);
// Puts `data` into `chart` in place of what it showed.
void fillBarChart(QChart *chart, const ChartData &data, bool colour);
// The chart drawn into an image for a print-out of `mm` millimetres.
QImage renderBarChart(const ChartData &data, QSizeF mm, bool colour);
