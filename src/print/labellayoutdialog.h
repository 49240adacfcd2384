#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
struct WorkingState;

// "Etiketten definieren" (yetidef): the label layout of the settings, all lengths in
// millimetres; "&Speichern" checks the counts and distances, stores them and saves the settings.
class LabelLayoutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LabelLayoutDialog(WorkingState &state, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();
    double value(int box) const;
    bool refuse(int box, const QString &text);

    WorkingState &m_state;
    std::array<QLineEdit *, 6> m_txt = {};
};
