#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Works the next modal dialog that opens: `work` runs on the active modal widget from a
// zero-delay timer, retried until a modal widget is there.
inline void whenModalOpens(std::function<void(QWidget *)> work, int attempts = 200)
{
    QTimer::singleShot(0, [work, attempts]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            work(modal);
        } else if (attempts > 0) {
            whenModalOpens(work, attempts - 1);
        }
    });
}
