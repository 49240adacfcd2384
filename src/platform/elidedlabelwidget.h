#pragma once

#include <QLabel>

// A one-line label that asks for little width and, when its text does not fit, shows it cut
// short with "…" and offers the whole text as tooltip. text() stays the whole text. Used for
// student names, which may be long enough to push a window's buttons off the screen.
class ElidedLabelWidget : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabelWidget(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textArea() const;
};
