// The reader of the encrypted backup archive. The first byte chooses the form of the input:
// - even: the rest is an archive, opened with the fuzz password when its header asks for no
//   more than a small key derivation (larger limits only cost time); an archive that opens
//   holds only plain file names, each once;
// - odd: the rest describes files (count, then name length, name, size and bytes of each) and
//   one damage (none, a changed byte, a cut, bytes appended, two chunks swapped, the header of
//   another archive): the files are sealed, damaged and opened again, and the archive opens to
//   the same files exactly when it is undamaged and every name is plain and single.
#include "fuzztarget.h"

#include <QSet>

#include "safety/encryptedarchive.h"

namespace {

const QByteArray kPassword = QByteArrayLiteral("fuzz-kennwort");

quint64 numberAt(const QByteArray &bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void openArchive(const QByteArray &archive)
{
    if (archive.size() >= EncryptedArchive::headerSize
        && (numberAt(archive, 12, 4) > 2 || numberAt(archive, 16, 8) > 64 * 1024))
        return;
    ArchiveFiles files;
    if (EncryptedArchive::open(archive, kPassword, files) != EncryptedArchive::Error::None) {
        FUZZ_CHECK(files.isEmpty());
        return;
    }
    QSet<QString> names;
    for (const ArchiveFile &file : std::as_const(files)) {
        FUZZ_CHECK(EncryptedArchive::isPlainFileName(file.name));
        FUZZ_CHECK(!names.contains(file.name.toCaseFolded()));
        names.insert(file.name.toCaseFolded());
    }
}

// Reads bytes of the input in order; zero past its end.
class Reader
{
public:
    explicit Reader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    int byte() { return m_at < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_at++]) : 0; }
    QByteArray take(int size)
    {
        const QByteArray part = m_bytes.mid(m_at, size);
        m_at += part.size();
        return part;
    }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

void sealAndOpen(const QByteArray &input)
{
    Reader in(input);
    ArchiveFiles files;
    const int count = in.byte() % 5;
    bool plain = true;
    QSet<QString> names;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(in.take(in.byte() % 16));
        const int size = in.byte() * 4;
        QByteArray bytes = in.take(size);
        plain = plain && EncryptedArchive::isPlainFileName(name) && !names.contains(name.toCaseFolded());
        names.insert(name.toCaseFolded());
        files.append({name, bytes});
    }
    const int damage = in.byte() % 6;
    const int where = in.byte() | in.byte() << 8;
    QByteArray archive = EncryptedArchive::seal(files, kPassword, EncryptedArchive::smallestLimits);
    FUZZ_CHECK(archive.size() > EncryptedArchive::headerSize);
    bool damaged = true;
    switch (damage) {
    case 0: damaged = false; break;
    case 1: {
        const qsizetype at = where % archive.size();
        archive[at] = char(archive[at] ^ (1 << (where % 8)));
        break;
    }
    case 2: archive.truncate(where % archive.size()); break;
    case 3: archive.append(in.take(1 + where % 32).leftJustified(1, '\0')); break;
    case 4: {
        // Two lengths and their chunks are swapped; with one chunk, the chunk is doubled.
        archive.append(archive.mid(EncryptedArchive::headerSize));
        break;
    }
    case 5: {
        const QByteArray other = EncryptedArchive::seal(files, kPassword, EncryptedArchive::smallestLimits);
        archive.replace(0, EncryptedArchive::headerSize, other.left(EncryptedArchive::headerSize));
        break;
    }
    }
    ArchiveFiles opened;
    const EncryptedArchive::Error error = EncryptedArchive::open(archive, kPassword, opened);
    if (damaged || !plain) {
        FUZZ_CHECK(error != EncryptedArchive::Error::None);
        FUZZ_CHECK(opened.isEmpty());
        return;
    }
    FUZZ_CHECK(error == EncryptedArchive::Error::None);
    FUZZ_CHECK(opened.size() == files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        FUZZ_CHECK(opened[i].name == files[i].name);
        FUZZ_CHECK(opened[i].bytes == files[i].bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzzBytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        openArchive(rest);
    else
        sealAndOpen(rest);
    return 0;
}
