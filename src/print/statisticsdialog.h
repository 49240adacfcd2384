#pragma once

#include <QDialog>

#include <array>

#include "print/teststatistics.h"

class QChartView;
class QLabel;
class QPushButton;
struct WorkingState;

// "Statistik" (ystatist): four bar charts of test `currentTest` of `currentGroup`, its grades and
// the overall grades, by count and by the share of boys and girls. "<" and ">" step through the
// tests of the group; "&Drucken" prints the window's charts.
class StatisticsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StatisticsDialog(WorkingState &state, QWidget *parent = nullptr);

    // The data the charts show now.
    const std::array<ChartData, 4> &charts() const { return m_charts; }

private:
    void refreshStatistics();
    void step(int by);
    void print();

    WorkingState &m_state;
    std::array<QLabel *, 4> m_lbl = {};
    std::array<QChartView *, 4> m_gra = {};
    QPushButton *m_zurueck = nullptr;
    QPushButton *m_vor = nullptr;
    std::array<ChartData, 4> m_charts;
};

// Opens "Statistik" for `currentTest` of `currentGroup`.
void showTestStatistics(WorkingState &state, QWidget *parent);
