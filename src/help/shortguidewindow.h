#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct WorkingState;

// "Kurzanleitung" (yhilfe): the 23 pages of the short guide, paged with "&Vorige Seite" and
// "&Nächste Seite". The page shown is kept in `dialogResult` while the window is open; it is 0
// again once the window has closed.
class ShortGuideWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ShortGuideWindow(WorkingState &state, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void showPage();
    void next();
    void previous();

    WorkingState &m_state;
    QLabel *m_lbl = nullptr;
    QPushButton *m_zur = nullptr;
    QPushButton *m_vor = nullptr;
};
