#pragma once

#include <QElapsedTimer>
#include <QListWidget>

// A list of students whose lines begin with a number or a grade ("01 Maier, Hans",
// "  2,3  Maier, Hans"): typing a name's first letters selects the first student whose name
// begins with them, as the list's own keyboard search would if the lines began with the name.
// In a group's line the class in front of the name may be typed or left out ("5a Huber").
class StudentListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit StudentListWidget(QWidget *parent = nullptr);

    void keyboardSearch(const QString &search) override;

    // The name of a line: the text after its leading numbers, signs and blanks.
    static QString nameOf(const QString &line);

private:
    QString m_typed;       // the letters typed so far within the keyboard input interval
    QElapsedTimer m_sinceLastKey;
};
