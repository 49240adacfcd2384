/*
 * Forks a child that writes one byte to a pipe once it runs and then works at SlowFileIo's pace.
 * The parent waits for that byte, sleeps a random span below max(50, windowUs) µs and sends
 * SIGKILL. The exit status then tells whether the signal ended the child.
 */
#include "killedrun.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

#include "slowfileio.h"

void runKilledAtRandomMoment(const std::function<void()> &work, qint64 windowUs, bool &killed)
{
    killed = false;
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const char start = 's';
        if (::write(ready[1], &start, 1) != 1)
            ::_exit(3);
        SlowFileIo::slow = true;
        work();
        ::_exit(0);
    }
    char start = 0;
    const bool started = ::read(ready[0], &start, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    if (started)
        pauseMicroseconds(QRandomGenerator::global()->bounded(std::max<qint64>(50, windowUs)));
    ::kill(child, SIGKILL);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    killed = WIFSIGNALED(status);
}
