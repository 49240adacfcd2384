#pragma once

#include <QDialog>

#include <array>

#include "safety/reconciliation.h"

class QCheckBox;
class QEventLoop;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
struct WorkingState;

// "Notenabgleich" (yabgl): the three reconciliation sources, the operation, and while a run
// lasts its progress in `info` and the question frame "Welchen Eintrag übernehmen?", which covers
// the dialog while it waits for an answer. Esc and the close box do nothing during a run.
class ReconcileDialog : public QDialog, public EntryChooser, private ReconcileView
{
    Q_OBJECT

public:
    explicit ReconcileDialog(WorkingState &state, QWidget *parent = nullptr);
    ~ReconcileDialog() override;

    // The pause of the short messages; the dialog's own by default.
    void setPause(Pause *pause) { m_pause = pause; }

    ReconcileOperation operation() const;

    int askWhichEntry(const QString &headline, const QString &hereText, const QString &sourceText,
                      bool offerBoth) override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void start();
    void editSource(int source);
    void showSourceNames();
    void showInfo(const QString &text) override;
    void answer(int value);

    WorkingState &m_state;
    MonotonicPause m_ownPause;
    Pause *m_pause = nullptr;
    bool m_running = false;
    int m_answer = 0;
    QEventLoop *m_waiting = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::array<QCheckBox *, 3> m_chk = {};
    std::array<QPushButton *, 3> m_daten = {};
    std::array<QRadioButton *, 4> m_op = {};
    QLabel *m_info = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
    QGroupBox *m_frage = nullptr;
    std::array<QLabel *, 3> m_lbf = {};
    std::array<QPushButton *, 3> m_fok = {};
};

// "Daten&abgleich": shows the dialog.
void startReconciliation(WorkingState &state, QWidget *parent = nullptr);
