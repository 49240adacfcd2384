#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Hinweise zu den Stoffplänen" (stoffhlp): three pages on the syllabus window.
class SyllabusHelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SyllabusHelpWindow(QWidget *parent = nullptr);

    int page() const { return m_page; }

private:
    void showPage(int page);

    int m_page = 1;
    QLabel *m_lbl = nullptr;
    QPushButton *m_zur = nullptr;
    QPushButton *m_vor = nullptr;
};
