#include "faultyfileio.h"

namespace {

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
            QString ignored;
            m_real->write(bytes.left(bytes.size() / 2), ignored);
            return false;
        }
        return m_real->write(bytes, error);
    }

    bool commit(QString &error) override
    {
        if (m_io.fails(FaultyFileIo::Step::Commit, m_path, error))
            return false;
        return m_real->commit(error);
    }

private:
    FaultyFileIo &m_io;
    QString m_path;
    std::unique_ptr<FileIo::Replacement> m_real;
};

} // namespace

void FaultyFileIo::failAt(Step step, const QString &pathPart, int times)
{
    m_faults.append({step, pathPart, times});
}

void FaultyFileIo::addVolume(const QString &root, const QString &name, bool available)
{
    m_extraVolumes.append({root, name});
    if (!available)
        m_unavailableRoots << root;
}

bool FaultyFileIo::fails(Step step, const QString &path, QString &error)
{
    for (Fault &fault : m_faults) {
        if (fault.step != step || !path.contains(fault.pathPart) || fault.times == 0)
            continue;
        if (fault.times > 0)
            --fault.times;
        ++failures;
        error = QStringLiteral("Eingebauter Fehler: ") + path;
        return true;
    }
    return false;
}

bool FaultyFileIo::readAll(const QString &path, QByteArray &bytes, QString &error)
{
    return !fails(Step::Read, path, error) && QtFileIo::readAll(path, bytes, error);
}

std::unique_ptr<FileIo::Replacement> FaultyFileIo::beginReplace(const QString &path, QString &error)
{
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

QList<Volume> FaultyFileIo::volumes()
{
    return QtFileIo::volumes() + m_extraVolumes;
}

bool FaultyFileIo::isDriveAvailable(const QString &path)
{
    for (const QString &root : std::as_const(m_unavailableRoots)) {
        if (path.startsWith(root))
            return false;
    }
    return QtFileIo::isDriveAvailable(path);
}
