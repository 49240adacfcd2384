#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
struct WorkingState;

// "Pfad auswählen" (ypfadwahl): the standard path and the sibling's three further transfer
// paths, chosen by their number. Result: the new `transferPath` with `dialogResult` 0, or
// `dialogResult` 27 when cancelled.
class PathChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PathChoiceDialog(WorkingState &state, QWidget *parent = nullptr);

    // Shows the choice modally; "Durchsuchen...." closes it and shows the folder dialog in its
    // place, whose result is the result of the choice.
    static void choose(WorkingState &state, QWidget *parent = nullptr);

    bool browseChosen() const { return m_browse; }

public slots:
    void reject() override;

private:
    void takePath(int number);

    WorkingState &m_state;
    bool m_browse = false;
    std::array<QPushButton *, 4> m_oknr = {};
    std::array<QLineEdit *, 3> m_txt = {};
    std::array<QLabel *, 4> m_lp = {};
};
