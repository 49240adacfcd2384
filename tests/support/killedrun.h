#pragma once

#include <QtGlobal>

#include <functional>

// Runs `work` in a child process, at the pace of SlowFileIo, and kills it at a random moment up to
// `windowUs` (at least 50 µs) after it began; `killed` tells whether the kill came before the
// child ended by itself. Fails the test (QCOMPARE/QVERIFY inside) when the child cannot be run or
// waited for; callers check QTest::currentTestFailed().
void runKilledAtRandomMoment(const std::function<void()> &work, qint64 windowUs, bool &killed);
