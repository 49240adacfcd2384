#pragma once

#include <QDialog>

#include <array>

#include "final/reportexport.h"

class QLabel;
class QLineEdit;
struct WorkingState;

// "Test der Schreibweise der Schülernamen" (ysknamentest): the SK names of the class (lbl(i))
// with the student paired to each (txt(i)), and below the students not paired yet (lbl2(i)),
// which the mouse drags onto a row. The boxes take no typing and no foreign drop: a row changes
// only by a drop of one of the boxes below.
class NameTestDialog : public QDialog
{
    Q_OBJECT

public:
    // The drag of box `box` carries its number in this format.
    static QString mimeType();

    NameTestDialog(WorkingState &state, const QString &medium, const QString &designation,
                   QWidget *parent = nullptr);

    const NameTest &nameTest() const { return m_test; }
    // True when the user cancelled the file error prompt of reading the SK class file: the test
    // is then given up before it is shown.
    bool readCancelled() const { return m_readCancelled; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTest();
    // The box number a drag event carries, -1 when it carries none of this dialog.
    int droppedBox(const QEvent *event) const;

    WorkingState &m_state;
    NameTest m_test;
    std::array<QLabel *, NameTest::rowCount> m_lbl = {};
    std::array<QLineEdit *, NameTest::rowCount> m_txt = {};
    std::array<QLabel *, NameTest::boxCount> m_box = {};
    QLabel *m_warning = nullptr;
    bool m_readCancelled = false;
};
