/*
 * Checks the student names of a 5PlusWin file against the roster. The list starts with a fixed
 * heading. Start runs compareFivePlusWinNames once. If the file is missing, it shows the red
 * missing-file note; otherwise it appends each mismatch below the heading and reports the outcome
 * in green or red.
 */
#include "fivepluswinnamedialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "final/reportexport.h"
#include "state/workingstate.h"

FivePlusWinNameDialog::FivePlusWinNameDialog(WorkingState &state, QString path, QWidget *parent)
    : QDialog(parent), m_state(state), m_path(std::move(path))
{
    setObjectName(QStringLiteral("yendname"));
    setWindowTitle(QStringLiteral("Namen-Test"));
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("Spielen Sie in 5PlusWin Ihr Fach aus und lassen Sie hier die "
                                           "Schreibweise und Reihenfolge der Namen testen."));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_lst = new QListWidget;
    m_lst->setObjectName(QStringLiteral("lst"));
    m_lst->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lst->addItems(fivePlusWinHeading());
    // The list is at least 80 characters wide in the fixed-width font used for its lines.
    m_lst->setMinimumWidth(m_lst->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('x'))));
    layout->addWidget(m_lst, 1);
    m_missing = new QLabel(QStringLiteral("Die Datei von 5PlusWin wurde am angegeben Ort nicht gefunden!"));
    m_missing->setObjectName(QStringLiteral("lblfehlt"));
    m_missing->setStyleSheet(QStringLiteral("color: red"));
    m_missing->hide();
    layout->addWidget(m_missing);
    m_result = new QLabel;
    m_result->setObjectName(QStringLiteral("lblergebnis"));
    layout->addWidget(m_result);
    auto *buttons = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("Start"));
    m_start->setObjectName(QStringLiteral("start"));
    auto *done = new QPushButton(QStringLiteral("Fertig"));
    done->setObjectName(QStringLiteral("fertig"));
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &FivePlusWinNameDialog::start);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

void FivePlusWinNameDialog::start()
{
    QStringList mismatches;
    // Start is disabled before comparing, so the comparison runs at most once per dialog, even
    // when the file is missing.
    m_start->setEnabled(false);
    // A false return shows only the missing-file note: the result label stays empty and nothing is
    // added to the list.
    if (!compareFivePlusWinNames(m_state.files, m_path, m_state.roster, mismatches)) {
        m_missing->show();
        return;
    }
    m_lst->addItems(mismatches);
    // An empty mismatch list means every name passed; the heading then stands alone in the list.
    if (mismatches.isEmpty()) {
        m_result->setText(QStringLiteral("Es wurden keine Fehler gefunden."));
        m_result->setStyleSheet(QStringLiteral("color: green"));
    } else {
        m_result->setText(QStringLiteral("Obige Fehler wurden gefunden"));
        m_result->setStyleSheet(QStringLiteral("color: red"));
    }
}
