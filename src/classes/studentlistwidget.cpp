#include "studentlistwidget.h"

#include <QApplication>

namespace {

// The name begins with the first letter after the line's leading part of digits, signs and
// blanks, at the start of its word ("01 5a Huber" gives "5a Huber").
qsizetype nameStart(const QString &line)
{
    qsizetype first = 0;
    while (first < line.size() && !line.at(first).isLetter())
        ++first;
    while (first > 0 && !line.at(first - 1).isSpace())
        --first;
    return first;
}

bool beginsWith(const QString &name, const QString &typed)
{
    if (name.startsWith(typed, Qt::CaseInsensitive))
        return true;
    // A group's line names the student's class first.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return !name.isEmpty() && name.at(0).isDigit() && blank > 0
        && name.mid(blank + 1).startsWith(typed, Qt::CaseInsensitive);
}

} // namespace

StudentListWidget::StudentListWidget(QWidget *parent) : QListWidget(parent) {}

QString StudentListWidget::nameOf(const QString &line)
{
    return line.mid(nameStart(line));
}

void StudentListWidget::keyboardSearch(const QString &search)
{
    if (search.isEmpty()) {
        m_typed.clear();
        return;
    }
    if (!m_sinceLastKey.isValid()
        || m_sinceLastKey.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_sinceLastKey.start();
    m_typed += search;
    for (int row = 0; row < count(); ++row) {
        if (beginsWith(nameOf(item(row)->text()), m_typed)) {
            setCurrentRow(row);
            scrollToItem(item(row));
            return;
        }
    }
}
