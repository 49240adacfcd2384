/*
 * Wraps the real file layer so that reads, creates, writes, flushes, commits, syncs, folder steps
 * and moves each pass through `fails` first, which logs the step and decides whether it fails now.
 * A failure comes from one of two sources: the numbered step set by `failStep`, optionally
 * repeating on later steps with the same name, or a path-part fault from `failAt` with a remaining
 * count. Replacements are wrapped so that each version that reaches the disk is recorded in
 * `committed`. Removals bypass `fails` and are neither logged nor counted as steps.
 */
#include "faultyfileio.h"

#include <QFileInfo>

namespace {

// Wraps the real replacement of one path and collects the bytes it accepted, so that a successful
// commit can record the whole new content.
class FaultyReplacement : public FileIo::Replacement
{
public:
    FaultyReplacement(FaultyFileIo &io, QString path, std::unique_ptr<FileIo::Replacement> real)
        : m_io(io), m_path(std::move(path)), m_real(std::move(real))
    {
    }

    bool write(const QByteArray &bytes, QString &error) override
    {
        if (m_io.fails(FaultyFileIo::Step::Write, m_path, error)) {
            // On an injected failure, half of the bytes still reach the real replacement (7 bytes
            // write 3), and its own error is dropped, so a partial temporary file is left behind.
            QString ignored;
            m_real->write(bytes.left(bytes.size() / 2), ignored);
            return false;
        }
        if (!m_real->write(bytes, error))
            return false;
        // Only bytes the real write accepted are collected, so a recorded version never holds a
        // part that failed.
        m_written += bytes;
        return true;
    }

    bool flush(QString &error) override
    {
        if (m_io.fails(FaultyFileIo::Step::Flush, m_path, error))
            return false;
        m_flushed = m_real->flush(error);
        return m_flushed;
    }

    bool commit(QString &error) override
    {
        // A commit flushes first unless an earlier flush succeeded, so the log shows a Flush step
        // before the Commit step, and a failed flush fails the commit.
        if (!m_flushed && !flush(error))
            return false;
        if (m_io.fails(FaultyFileIo::Step::Commit, m_path, error))
            return false;
        if (!m_real->commit(error))
            return false;
        // The version is recorded after the real commit and before the Sync check, so an injected
        // sync failure returns false with the new file in place and recorded.
        m_io.committed[m_path] << m_written;
        return !m_io.fails(FaultyFileIo::Step::Sync, m_path, error);
    }

private:
    FaultyFileIo &m_io;
    QString m_path;
    std::unique_ptr<FileIo::Replacement> m_real;
    bool m_flushed = false;
    QByteArray m_written;
};

} // namespace

void FaultyFileIo::failStep(int n, bool forGood)
{
    // The log is never cleared, so `n` is a position in the whole log, including steps logged
    // before this call.
    m_failStep = n;
    m_forGood = forGood;
}

void FaultyFileIo::failAt(Step step, const QString &pathPart, int times)
{
    // Faults accumulate; a count of -1 never reaches 0 because only positive counts are
    // decremented.
    m_faults.append({step, pathPart, times});
}

void FaultyFileIo::clearFaults()
{
    // `m_forGood` is left as it is; it has no effect while `m_failStep` is 0.
    m_failStep = 0;
    m_faults.clear();
}

QString FaultyFileIo::stepName(Step step)
{
    switch (step) {
    case Step::Read: return QStringLiteral("Read");
    case Step::Create: return QStringLiteral("Create");
    case Step::Write: return QStringLiteral("Write");
    case Step::Flush: return QStringLiteral("Flush");
    case Step::Commit: return QStringLiteral("Commit");
    case Step::Sync: return QStringLiteral("Sync");
    case Step::OpenFolder: return QStringLiteral("OpenFolder");
    case Step::MakeFolder: return QStringLiteral("MakeFolder");
    case Step::Remove: return QStringLiteral("Remove");
    case Step::Move: return QStringLiteral("Move");
    }
    return {};
}

bool FaultyFileIo::fails(Step step, const QString &path, QString &error)
{
    // Only the file name is kept, so a for-good repeat matches the same kind of step on any path
    // that ends in the same name.
    const QString name = stepName(step) + QLatin1Char(' ') + QFileInfo(path).fileName();
    m_steps << name;
    bool due = false;
    if (m_failStep > 0) {
        const int n = int(m_steps.size());
        // With failStep(3, true), step 3 fails, and so does any later step whose name equals the
        // third logged name.
        due = n == m_failStep
            || (m_forGood && n > m_failStep && name == m_steps[m_failStep - 1]);
    }
    for (Fault &fault : m_faults) {
        // Once a failure is due, the remaining faults are skipped, so each step consumes at most
        // one count, and none at all when the numbered step already failed it.
        if (due || fault.step != step || !path.contains(fault.pathPart) || fault.times == 0)
            continue;
        if (fault.times > 0)
            --fault.times;
        due = true;
    }
    if (!due)
        return false;
    ++failures;
    error = QStringLiteral("Eingebauter Fehler (") + stepName(step) + QStringLiteral("): ") + path;
    return true;
}

bool FaultyFileIo::readAll(const QString &path, QByteArray &bytes, QString &error)
{
    // The fault is checked before the real read, so a failed read never touches the file.
    return !fails(Step::Read, path, error) && QtFileIo::readAll(path, bytes, error);
}

bool FaultyFileIo::readHead(const QString &path, qsizetype maxBytes, QByteArray &bytes,
                            QString &error)
{
    return !fails(Step::Read, path, error) && QtFileIo::readHead(path, maxBytes, bytes, error);
}

std::unique_ptr<FileIo::Replacement> FaultyFileIo::beginReplace(const QString &path, QString &error)
{
    // A failed Create returns before the real replacement starts, so no temporary file exists.
    if (fails(Step::Create, path, error))
        return nullptr;
    std::unique_ptr<Replacement> real = QtFileIo::beginReplace(path, error);
    if (!real)
        return nullptr;
    return std::make_unique<FaultyReplacement>(*this, path, std::move(real));
}

bool FaultyFileIo::openFolder(const QString &folder, QString &error)
{
    return !fails(Step::OpenFolder, folder, error) && QtFileIo::openFolder(folder, error);
}

bool FaultyFileIo::makeFolder(const QString &path, QString &error)
{
    return !fails(Step::MakeFolder, path, error) && QtFileIo::makeFolder(path, error);
}

void FaultyFileIo::remove(const QString &path)
{
    // The first matching Remove fault consumes one count and skips the real removal without
    // logging the step or reporting anything.
    for (Fault &fault : m_faults) {
        if (fault.step != Step::Remove || !path.contains(fault.pathPart) || fault.times == 0)
            continue;
        if (fault.times > 0)
            --fault.times;
        ++failures;
        return;
    }
    QtFileIo::remove(path);
}

bool FaultyFileIo::move(const QString &from, const QString &to, QString &error)
{
    // Faults are matched against the target path, not the source.
    return !fails(Step::Move, to, error) && QtFileIo::move(from, to, error);
}

void FaultyFileIo::addVolume(const QString &root, const QString &name, bool available)
{
    m_extraVolumes.append({root, name});
    if (!available)
        m_unavailableRoots << root;
}

QList<Volume> FaultyFileIo::volumes()
{
    return QtFileIo::volumes() + m_extraVolumes;
}

bool FaultyFileIo::isDriveAvailable(const QString &path)
{
    // A prefix match, so every path below an unavailable root reads as unavailable; all other
    // paths go to the real check.
    for (const QString &root : std::as_const(m_unavailableRoots)) {
        if (path.startsWith(root))
            return false;
    }
    return QtFileIo::isDriveAvailable(path);
}
