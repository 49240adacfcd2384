/*
 * Shows one student's grade tendency in a window and draws it to scale. `TendencyPicture` holds
 * only what `setData` gives it and draws the axis, the single grades, the standing and the
 * tendency in a grid 120 units wide and 7 units high. `TendencyDialog` keeps the shown student in
 * `m_student`. It recomputes that student's `Tendency` from the shared grade list in
 * `showStudent`, which each step, the single-grade editor and the class print pass through. A
 * student number of 0 means none is shown; every action except closing and the explanations then
 * does nothing.
 */
#include "tendencydialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "grades/singlegradesdialog.h"
#include "print/printformat.h"
#include "print/printframe.h"
#include "state/workingstate.h"

TendencyPicture::TendencyPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bild"));
    setMinimumSize(480, 300);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void TendencyPicture::setData(int overall, const Tendency &tendency, bool shown)
{
    m_overall = overall;
    m_tendency = tendency;
    m_shown = shown;
    update();
}

void TendencyPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background is filled on every paint, so nothing of an earlier student stays on screen.
    painter.fillRect(rect(), Qt::white);
    // One unit in x is a 120th of the width, and one unit in y is a 7th of the height. `at` shifts
    // x by 10, so x = -10 is the left edge and x = 110 is the right edge.
    const double sx = width() / 120.0;
    const double sy = height() / 7.0;
    auto at = [&](double x, double y) { return QPointF((x + 10) * sx, y * sy); };
    auto pen = [&](const QColor &colour) { painter.setPen(QPen(colour, 2)); };
    auto text = [&](double x, double y, const QString &s) {
        const QPointF p = at(x, y);
        painter.drawText(QRectF(p, QSizeF(width(), sy)), Qt::AlignLeft | Qt::AlignTop, s);
    };

    pen(Qt::black);
    painter.drawLine(at(0, 1), at(0, 6));
    for (int n = 1; n <= 6; ++n)
        text(-5, n - 0.25, QString::number(n));
    // Text is drawn with the current pen, so each caption takes the colour set just before it.
    if (!m_shown)
        return;
    text(0, 6.5, QStringLiteral("Einzelnoten"));
    pen(Qt::red);
    text(35, 6.5, QStringLiteral("Schnitt: ") + averageText(m_overall));
    pen(QColor(0, 160, 0));
    text(70, 6.5, QStringLiteral("Tendenz: ") + averageText(m_tendency.hundredths));
    if (m_overall > 0) {
        const double overall = m_overall / 100.0;
        const double tendency = m_tendency.hundredths / 100.0;
        pen(Qt::red);
        painter.drawLine(at(0, overall), at(100, overall));
        pen(QColor(0, 160, 0));
        // The green line passes through the standing at x = 50 and ends at the tendency on the
        // right. Example: standing 3.0 and tendency 2.6 run from 3.4 at x = 0 to 2.6 at x = 100.
        painter.drawLine(at(0, 2 * overall - tendency), at(100, tendency));
    }
    const qsizetype m = m_tendency.grades.size();
    if (m == 0)
        return;
    // Radii are scaled to the mean weight, so a grade of average weight gets a radius of one x
    // unit. A mean of 0 is replaced by 100, and any weight then draws at the floor of 0.1 unit.
    double mean = 0;
    for (const TendencyGrade &grade : m_tendency.grades)
        mean += grade.weight;
    mean /= double(m);
    if (mean == 0)
        mean = 100;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (qsizetype i = 0; i < m; ++i) {
        const TendencyGrade &grade = m_tendency.grades[i];
        const double radius = std::max(grade.weight / mean, 0.1) * sx;
        // The grades are spread evenly over 0..100, each in the middle of its share. With 4 grades
        // they sit at 12.5, 37.5, 62.5 and 87.5.
        painter.drawEllipse(at(100.0 / double(m) * (double(i) + 0.5), grade.value / 100.0), radius, radius);
    }
}

TendencyDialog::TendencyDialog(WorkingState &state, int student, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ytendenz"));
    setWindowTitle(QStringLiteral("Notentendenz"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *lklasse = new QLabel(state.gradeList.title + QStringLiteral(" Klasse ") + gradeListClass(state), this);
    lklasse->setObjectName(QStringLiteral("lklasse"));
    m_lsch = new QLabel(this);
    m_lsch->setObjectName(QStringLiteral("lsch"));
    QFont big = m_lsch->font();
    big.setBold(true);
    m_lsch->setFont(big);
    m_bild = new TendencyPicture(this);

    auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // None of the buttons becomes the dialog's default button when it takes focus.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *naechster = button(QStringLiteral("naechster"), QStringLiteral("Nächster"));
    QPushButton *voriger = button(QStringLiteral("voriger"), QStringLiteral("Voriger"));
    QPushButton *einzelnoten = button(QStringLiteral("einzelnoten"), QStringLiteral("Einzelnoten"));
    QPushButton *hinweis = button(QStringLiteral("hinweis"), QStringLiteral("Hinweis"));
    QPushButton *liste = button(QStringLiteral("liste"), QStringLiteral("Liste drucken"));
    QPushButton *fertig = button(QStringLiteral("fertig"), QStringLiteral("&Fertig"));

    m_frhinweis = new QFrame(this);
    m_frhinweis->setObjectName(QStringLiteral("frhinweis"));
    m_frhinweis->setFrameShape(QFrame::Box);
    auto *lbl = new QLabel(
        QStringLiteral("Einzelnoten werden ihrer Gewichtung nach mit größeren bzw. kleineren Kreisen dargestellt.")
            + QStringLiteral(" Die Reihenfolge der Anzeige - und der Gewichtung - entspricht der Reihenfolge des")
            + QStringLiteral(" Anlegens der Note.") + QLatin1Char('\n')
            + QStringLiteral(" Wird eine Note als Durchschnitt mehrerer Einzelnoten erfasst, ")
            + QStringLiteral("so muss der angezeigte Durchschnitt nicht mit dem standardmässig errechneten")
            + QStringLiteral(" übereinstimmen: Es wird hier der *zeitlich gewichtete* Durchschnitt gezeigt."),
        m_frhinweis);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setWordWrap(true);
    auto *lbl2 = new QLabel(
        QStringLiteral("(Das Prinzip bei der Errechnung der Notentendenz besteht darin, dass")
            + QStringLiteral(" bei der Berechnung jede Note zusätzlich zu ihrer Gewichtung noch mit der Reihenfolge")
            + QStringLiteral(" gewichtet wird: Die erste Note zählt einfach, die zweite doppelt, die dritte dreifach usw.")
            + QStringLiteral(" bezogen auf die eigentliche Gewichtung.)"),
        m_frhinweis);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setWordWrap(true);
    auto *fertig2 = new QPushButton(QStringLiteral("Fertig"), m_frhinweis);
    fertig2->setObjectName(QStringLiteral("fertig2"));
    fertig2->setAutoDefault(false);
    auto *frameLayout = new QVBoxLayout(m_frhinweis);
    frameLayout->addWidget(lbl);
    frameLayout->addWidget(lbl2);
    frameLayout->addStretch();
    frameLayout->addWidget(fertig2, 0, Qt::AlignRight);
    m_frhinweis->setAutoFillBackground(true);
    // The explanations take the drawing's place while they show: nothing of it shows through.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_bild);
    m_stack->addWidget(m_frhinweis);
    m_stack->setCurrentWidget(m_bild);

    connect(naechster, &QPushButton::clicked, this, [this] { step(1); });
    connect(voriger, &QPushButton::clicked, this, [this] { step(-1); });
    connect(einzelnoten, &QPushButton::clicked, this, &TendencyDialog::openSingleGrades);
    connect(hinweis, &QPushButton::clicked, this, [this] { m_stack->setCurrentWidget(m_frhinweis); });
    connect(fertig2, &QPushButton::clicked, this, [this] { m_stack->setCurrentWidget(m_bild); });
    connect(liste, &QPushButton::clicked, this, &TendencyDialog::printList);
    connect(fertig, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {voriger, naechster, einzelnoten, hinweis, liste})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(fertig);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lklasse);
    main->addWidget(m_lsch);
    main->addWidget(m_stack, 1);
    main->addLayout(buttons);

    const int count = std::clamp(state.roster.count, 0, int(GradeList::maxRows));
    // The requested student is held to the roster: with 25 students, 40 shows student 25. An empty
    // roster shows no one, with only the axis drawn.
    showStudent(count == 0 ? 0 : std::clamp(student, 1, count));
}

void TendencyDialog::showStudent(int student)
{
    m_student = student;
    // With no student, the label and tendency are cleared and the drawing is told to show the axis
    // only.
    if (student < 1) {
        m_lsch->clear();
        m_tendency = Tendency{};
        m_bild->setData(0, m_tendency, false);
        return;
    }
    const StudentName name = splitNameField(m_state.roster.students[student].nameField, true);
    m_lsch->setText(name.firstName + QLatin1Char(' ') + name.surname);
    m_tendency = computeTendency(m_state.gradeList, student);
    // The standing is the student's overall average from test 0 of group 0.
    m_bild->setData(m_state.gradeList.cell(student, 0, 0).value, m_tendency, true);
}

void TendencyDialog::step(int by)
{
    const int count = std::clamp(m_state.roster.count, 0, int(GradeList::maxRows));
    if (m_student < 1 || count == 0)
        return;
    // Stepping wraps around: with 25 students, "Nächster" on 25 goes to 1 and "Voriger" on 1 goes
    // to 25.
    int next = m_student + by;
    if (next > count)
        next = 1;
    if (next < 1)
        next = count;
    showStudent(next);
}

void TendencyDialog::openSingleGrades()
{
    if (m_student < 1)
        return;
    ::openSingleGrades(m_state, m_student, this);
    // The editor may have changed grades. Averages are computed again before the student is shown
    // anew, so the standing and tendency show the changes.
    computeAllStudentAverages(m_state);
    showStudent(m_student);
}

void TendencyDialog::printList()
{
    if (m_student < 1)
        return;
    const int shown = m_student;
    // `repaint` draws at once. The print loop doesn't return to the event loop, so a scheduled
    // update would only show after printing ends.
    printTendencyList(m_state, [this](int k) {
        showStudent(k);
        m_bild->repaint();
    });
    // The list has walked through every student, so the student shown before printing is brought
    // back.
    showStudent(shown);
}

void showTendency(WorkingState &state, QWidget *parent)
{
    if (!gradeListReadyForPrint(state))
        return;
    const int current = state.roster.currentStudent;
    // Any current value below 1 is replaced by 1. The dialog itself still clamps the number to the
    // roster.
    TendencyDialog dialog(state, current >= 1 ? current : 1, parent);
    dialog.exec();
}
