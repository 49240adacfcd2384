/*
 * A dialog with four bar charts for the test named by WorkingState::currentGroup and currentTest,
 * the caption of chart 0 naming the test and that of chart 2 giving the overall figures. The arrow
 * buttons move currentTest through the tests of the current group, and refreshStatistics refills
 * all four charts each time. print renders the charts last shown into images and hands them to
 * printTestStatistics.
 */
#include "statisticsdialog.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "grades/arithmetic.h"
#include "platform/printdevice.h"
#include "print/qtbarchart.h"
#include "print/workprotocol.h"
#include "state/workingstate.h"

StatisticsDialog::StatisticsDialog(WorkingState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ystatist"));
    setWindowTitle(QStringLiteral("Statistik"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *grid = new QGridLayout;
    // Labels sit above their charts in two columns: i 0 and 1 use grid rows 0 and 1, i 2 and 3 use
    // rows 2 and 3. The charts start empty until refreshStatistics fills them.
    for (int i = 0; i < 4; ++i) {
        m_lbl[i] = new QLabel(this);
        m_lbl[i]->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        m_gra[i] = new QChartView(buildBarChart(ChartData{}, true), this);
        m_gra[i]->setObjectName(QStringLiteral("gra(%1)").arg(i));
        m_gra[i]->setRenderHint(QPainter::Antialiasing);
        m_gra[i]->setMinimumSize(320, 180);
        const int row = (i / 2) * 2;
        grid->addWidget(m_lbl[i], row, i % 2);
        grid->addWidget(m_gra[i], row + 1, i % 2);
    }
    m_lbl[1]->setText(QStringLiteral("Prozentualer Anteil Jungen/Mädchen:"));
    m_lbl[3]->setText(QStringLiteral("Prozentualer Anteil Jungen/Mädchen:"));

    m_zurueck = new QPushButton(QStringLiteral("<"), this);
    m_zurueck->setObjectName(QStringLiteral("zurueck"));
    m_vor = new QPushButton(QStringLiteral(">"), this);
    m_vor->setObjectName(QStringLiteral("vor"));
    auto *drucken = new QPushButton(QStringLiteral("&Drucken"), this);
    drucken->setObjectName(QStringLiteral("drucken"));
    auto *esc = new QPushButton(QStringLiteral("&ESC"), this);
    esc->setObjectName(QStringLiteral("esc"));
    // None of the buttons becomes the default, so Enter triggers none of them.
    for (QPushButton *b : {m_zurueck, m_vor, drucken, esc})
        b->setAutoDefault(false);
    connect(m_zurueck, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_vor, &QPushButton::clicked, this, [this] { step(1); });
    connect(drucken, &QPushButton::clicked, this, &StatisticsDialog::print);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_zurueck);
    buttons->addWidget(m_vor);
    buttons->addStretch();
    buttons->addWidget(drucken);
    buttons->addWidget(esc);
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    refreshStatistics();
}

void StatisticsDialog::refreshStatistics()
{
    const int g = m_state.currentGroup;
    const int t = m_state.currentTest;
    const GradeList &list = m_state.gradeList;
    // A group outside 1..maxGroups or a test outside 1..testCount shows empty charts and no test
    // caption; the overall caption is set in every case.
    const bool valid = g >= 1 && g <= GradeList::maxGroups && t >= 1 && t <= list.groups[g].testCount;
    m_charts = valid ? statisticsCharts(computeTestStatistics(m_state, g, t)) : std::array<ChartData, 4>{};
    m_lbl[0]->setText(valid ? statisticsTestCaption(m_state, g, t) : QString());
    m_lbl[2]->setText(statisticsOverallCaption(m_state));
    for (int i = 0; i < 4; ++i)
        fillBarChart(m_gra[i]->chart(), m_charts[i], true);
    // The arrows are disabled at the first and last test of the group.
    m_zurueck->setEnabled(valid && t > 1);
    m_vor->setEnabled(valid && t < list.groups[g].testCount);
}

void StatisticsDialog::step(int by)
{
    const int g = m_state.currentGroup;
    // A step outside the group's tests is ignored. A valid step changes currentTest in the shared
    // state, and the change remains after the dialog closes.
    const int t = m_state.currentTest + by;
    if (g < 1 || g > GradeList::maxGroups || t < 1 || t > m_state.gradeList.groups[g].testCount)
        return;
    m_state.currentTest = qint16(t);
    refreshStatistics();
}

void StatisticsDialog::print()
{
    const bool colour = m_state.printer->printsInColour();
    std::array<QImage, 4> images;
    for (int i = 0; i < 4; ++i)
        images[i] = renderBarChart(m_charts[i], QSizeF(80, 40), colour);
    printTestStatistics(m_state, *m_state.printer, images);
}

void showTestStatistics(WorkingState &state, QWidget *parent)
{
    // Runs before the dialog is built, because the dialog's constructor already computes and shows
    // the statistics.
    computeClassAverages(state);
    StatisticsDialog dialog(state, parent);
    dialog.exec();
}
