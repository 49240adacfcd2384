/*
 * Draws a label's text cut to fit, ending in an ellipsis, with the whole text as its tooltip. It
 * asks its layout for no more width than a few letters plus the frame need.
 */
#include "elidedlabelwidget.h"

#include <algorithm>

#include <QPainter>
#include <QStyle>

namespace {

// The shortest a name label becomes: a few letters and the ellipsis.
const QString shortest = QStringLiteral("Mmmm…");

} // namespace

ElidedLabelWidget::ElidedLabelWidget(QWidget *parent) : QLabel(parent)
{
    setWordWrap(false);
}

QSize ElidedLabelWidget::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    // The frame is whatever Qt's hint adds beyond the text's own width; a negative difference
    // counts as zero.
    const int frame = whole.width() - fontMetrics().horizontalAdvance(text());
    const int least = fontMetrics().horizontalAdvance(shortest) + std::max(frame, 0);
    // A text shorter than "Mmmm…" keeps its own, smaller hint.
    return QSize(std::min(whole.width(), least), whole.height());
}

QRect ElidedLabelWidget::textArea() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

void ElidedLabelWidget::paintEvent(QPaintEvent *event)
{
    const QString whole = text();
    const QRect area = textArea();
    const QString shown = fontMetrics().elidedText(whole, Qt::ElideRight, area.width());
    const QString tip = shown == whole ? QString() : whole;
    // The tooltip is cleared again once the whole text fits, and it is only set when it changes.
    if (toolTip() != tip)
        setToolTip(tip);
    // A text that fits is painted by QLabel itself, unchanged.
    if (shown == whole) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}
