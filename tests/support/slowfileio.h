#pragma once

#include <time.h>

#include <memory>

#include "platform/fileio.h"

inline void pauseMicroseconds(qint64 us)
{
    if (us <= 0)
        return;
    timespec pause{static_cast<time_t>(us / 1000000), static_cast<long>((us % 1000000) * 1000)};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

// The real file layer at the pace of a slow transfer folder (a memory stick): each read and each
// step of a replacement, each move and each deletion waits a little first. A run then lasts long against the time a loaded
// machine takes to deliver the kill, and the kills fall between all its steps.
class SlowFileIo : public QtFileIo
{
public:
    static constexpr qint64 stepUs = 100;
    static inline bool slow = false; // only the child that is killed goes slowly

    bool readAll(const QString &path, QByteArray &bytes, QString &error) override
    {
        pauseMicroseconds(slow ? stepUs : 0);
        return QtFileIo::readAll(path, bytes, error);
    }
    std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) override
    {
        pauseMicroseconds(slow ? stepUs : 0);
        auto real = QtFileIo::beginReplace(path, error);
        if (!real)
            return nullptr;
        return std::make_unique<Slow>(std::move(real));
    }
    void remove(const QString &path) override
    {
        pauseMicroseconds(slow ? stepUs : 0);
        QtFileIo::remove(path);
    }
    bool move(const QString &from, const QString &to, QString &error) override
    {
        pauseMicroseconds(slow ? stepUs : 0);
        return QtFileIo::move(from, to, error);
    }
    bool makeFolder(const QString &path, QString &error) override
    {
        pauseMicroseconds(slow ? stepUs : 0);
        return QtFileIo::makeFolder(path, error);
    }

private:
    class Slow : public Replacement
    {
    public:
        explicit Slow(std::unique_ptr<Replacement> real) : m_real(std::move(real)) {}
        bool write(const QByteArray &bytes, QString &error) override
        {
            pauseMicroseconds(slow ? stepUs : 0);
            return m_real->write(bytes, error);
        }
        bool flush(QString &error) override { return m_real->flush(error); }
        bool commit(QString &error) override
        {
            pauseMicroseconds(slow ? stepUs : 0);
            return m_real->commit(error);
        }

    private:
        std::unique_ptr<Replacement> m_real;
    };
};

