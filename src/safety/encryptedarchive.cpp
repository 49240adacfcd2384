/*
 * Seals a list of named files into one password-protected byte array and opens it again, all in
 * memory, with libsodium. `seal` writes a 64-byte header (signature, version, algorithm byte and a
 * zero byte, the Argon2id limits, a random salt and the secretstream header). It derives the key
 * from the password and salt, then encrypts the serialized file list as length-prefixed chunks,
 * the first of which also authenticates the whole header. `open` checks the header field by field
 * and derives the key with the limits read from it. It decrypts every chunk and only then parses
 * the content, so a failure anywhere yields no files. Every stored number is little-endian.
 */
#include "encryptedarchive.h"

#include <algorithm>

#include <sodium.h>

#include <QScopeGuard>
#include <QSet>

namespace {

// The first eight bytes of every archive.
constexpr char kMagic[8] = {'V', 'N', 'B', 'S', 'I', 'C', 'H', '\x1a'};
// The format version this program writes and reads (stored).
constexpr quint16 kVersion = 1;
constexpr int kKeySize = crypto_secretstream_xchacha20poly1305_KEYBYTES;

// Where the fields of the header lie (stored).
constexpr int kVersionAt = 8;
constexpr int kAlgorithmAt = 10;
constexpr int kOpsLimitAt = 12;
constexpr int kMemLimitAt = 16;
constexpr int kSaltAt = 24;
// The stream header follows the salt; the assertion below ties these fixed offsets to headerSize,
// so changing any field's size fails at compile time.
constexpr int kStreamHeaderAt = kSaltAt + crypto_pwhash_SALTBYTES;
static_assert(kStreamHeaderAt + crypto_secretstream_xchacha20poly1305_HEADERBYTES
              == EncryptedArchive::headerSize);

// A chunk's length field, its ciphertext's length (stored).
constexpr int kLengthSize = 4;
// Bytes the stream adds to each chunk's plaintext; a stored chunk length is the plaintext length
// plus this.
constexpr int kChunkOverhead = crypto_secretstream_xchacha20poly1305_ABYTES;

// The key, wiped when it goes out of scope.
class Key
{
public:
    // Runs on every way out of seal and open, including the early returns after a failed
    // derivation.
    ~Key() { sodium_memzero(m_bytes, sizeof m_bytes); }
    unsigned char *data() { return m_bytes; }

    // Derives the key from `password` by Argon2id. False when the memory could not be had.
    bool derive(const QByteArray &password, const unsigned char *salt,
                const KeyDerivationLimits &limits)
    {
        // A nonzero result, for example when memLimit bytes cannot be allocated, becomes false.
        return crypto_pwhash(m_bytes, sizeof m_bytes, password.constData(),
                             static_cast<unsigned long long>(password.size()), salt,
                             limits.opsLimit, static_cast<size_t>(limits.memLimit),
                             crypto_pwhash_ALG_ARGON2ID13)
            == 0;
    }

private:
    unsigned char m_bytes[kKeySize] = {};
};

bool sodiumReady()
{
    // sodium_init runs only on the first call; the static keeps its result. A failure makes seal
    // return empty and open report WrongPasswordOrDamaged.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char *bytesOf(const QByteArray &bytes, qsizetype at = 0)
{
    // No bounds check here; every caller checks the array's size before it reads at `at`.
    return reinterpret_cast<const unsigned char *>(bytes.constData()) + at;
}

unsigned char *bytesOf(QByteArray &bytes, qsizetype at = 0)
{
    return reinterpret_cast<unsigned char *>(bytes.data()) + at;
}

void appendNumber(QByteArray &bytes, quint64 value, int size)
{
    // Appends the low `size` bytes of `value`, least significant first: 0x0102 with size 2 appends
    // 0x02, then 0x01. Higher bits are dropped.
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

quint64 numberAt(const QByteArray &bytes, qsizetype at, int size)
{
    quint64 value = 0;
    // Walks from the highest byte down, shifting left each time, so the bytes 0x02 0x01 read back
    // as 0x0102. The caller guarantees at + size lies inside `bytes`.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The content before encryption: the number of files, then name and size of each, then the
// bytes of each in the same order.
QByteArray contentOf(const ArchiveFiles &files)
{
    // Layout: a 4-byte count, then for each file a 2-byte name length, the UTF-8 name and an
    // 8-byte size. Two files "a" with 3 bytes and "bc" with none give 4 + 11 + 12 + 3 = 30 bytes.
    QByteArray content;
    appendNumber(content, quint64(files.size()), 4);
    for (const ArchiveFile &file : files) {
        const QByteArray name = file.name.toUtf8();
        appendNumber(content, quint64(name.size()), 2);
        content.append(name);
        appendNumber(content, quint64(file.bytes.size()), 8);
    }
    // The bytes come only after the whole list, so the reader can check that the sizes add up
    // before it copies anything.
    for (const ArchiveFile &file : files)
        content.append(file.bytes);
    return content;
}

// Reads the content back into `files`; false when it is not exactly a list and its bytes.
bool readContent(const QByteArray &content, ArchiveFiles &files)
{
    qsizetype at = 0;
    // Reads a little-endian field of `size` bytes and advances `at`. It returns false when fewer
    // than `size` bytes remain.
    auto take = [&](int size, quint64 &value) {
        if (content.size() - at < size)
            return false;
        value = numberAt(content, at, size);
        at += size;
        return true;
    };
    quint64 count = 0;
    if (!take(4, count))
        return false;
    QList<std::pair<QString, quint64>> listed;
    QSet<QString> folded; // the names without regard to case, each once
    quint64 total = 0;
    for (quint64 i = 0; i < count; ++i) {
        quint64 nameSize = 0;
        quint64 size = 0;
        // The name's length is checked against the remaining bytes before `mid`, so a short name
        // is never accepted.
        if (!take(2, nameSize) || content.size() - at < qsizetype(nameSize))
            return false;
        const QByteArray nameBytes = content.mid(at, qsizetype(nameSize));
        at += qsizetype(nameSize);
        const QString name = QString::fromUtf8(nameBytes);
        // Re-encoding catches invalid UTF-8, since fromUtf8 replaces bad sequences and the bytes
        // then differ. isPlainFileName keeps each entry a single file name.
        if (name.toUtf8() != nameBytes || !EncryptedArchive::isPlainFileName(name))
            return false;
        // Two entries whose names fold to the same case-insensitive form make the whole content
        // invalid.
        if (folded.contains(name.toCaseFolded()))
            return false;
        folded.insert(name.toCaseFolded());
        // Both the size and the running total are bounded by the content's length. Their sum
        // therefore cannot overflow, and the later qsizetype casts stay in range.
        if (!take(8, size) || size > quint64(content.size()) || total + size > quint64(content.size()))
            return false;
        total += size;
        listed.append({name, size});
    }
    // What follows the list must be exactly the sum of the sizes, neither shorter nor longer. In
    // the 30-byte example, `at` is 27 here and total is 3.
    if (quint64(content.size() - at) != total)
        return false;
    // Nothing is appended to `files` until the whole list has passed every check.
    for (const auto &[name, size] : std::as_const(listed)) {
        files.append({name, content.mid(at, qsizetype(size))});
        at += qsizetype(size);
    }
    return true;
}

bool withinLimits(const KeyDerivationLimits &limits)
{
    // Limits outside this range are refused before any derivation. A damaged header therefore
    // cannot demand more than largestLimits of memory or passes.
    return limits.opsLimit >= EncryptedArchive::smallestLimits.opsLimit
        && limits.opsLimit <= EncryptedArchive::largestLimits.opsLimit
        && limits.memLimit >= EncryptedArchive::smallestLimits.memLimit
        && limits.memLimit <= EncryptedArchive::largestLimits.memLimit;
}

// Decrypts the chunks after the header into `content`. False when any chunk fails to
// authenticate, a length runs past the file, the final chunk is missing or bytes follow it.
bool decryptChunks(const QByteArray &archive, unsigned char *key, QByteArray &content)
{
    crypto_secretstream_xchacha20poly1305_state stream;
    // The stream's state holds a key of its own; it is wiped however the loop ends.
    const auto wipeStream = qScopeGuard([&stream] { sodium_memzero(&stream, sizeof stream); });
    // Reads the 24-byte stream header that ends the archive header.
    if (crypto_secretstream_xchacha20poly1305_init_pull(&stream, bytesOf(archive, kStreamHeaderAt),
                                                        key)
        != 0)
        return false;
    qsizetype at = EncryptedArchive::headerSize;
    bool first = true;
    for (;;) {
        // Running out of bytes before a final tag means the archive was cut.
        if (archive.size() - at < kLengthSize)
            return false;
        const quint64 length = numberAt(archive, at, kLengthSize);
        at += kLengthSize;
        // An empty chunk is exactly the overhead, and a full one is chunkSize plus the overhead.
        // This also bounds the allocation of `plain` below.
        if (length < quint64(kChunkOverhead)
            || length > quint64(EncryptedArchive::chunkSize + kChunkOverhead)
            || length > quint64(archive.size() - at))
            return false;
        QByteArray plain(qsizetype(length) - kChunkOverhead, Qt::Uninitialized);
        unsigned long long plainSize = 0;
        unsigned char tag = 0;
        // The first chunk is pulled with the whole 64-byte header as additional data, as seal
        // pushes it. A changed signature, version or reserved byte therefore fails authentication
        // too.
        if (crypto_secretstream_xchacha20poly1305_pull(
                &stream, bytesOf(plain), &plainSize, &tag, bytesOf(archive, at), length,
                first ? bytesOf(archive) : nullptr, first ? EncryptedArchive::headerSize : 0)
            != 0)
            return false;
        first = false;
        at += qsizetype(length);
        content.append(plain.constData(), qsizetype(plainSize));
        // The final tag must end the archive exactly, so appended bytes are refused. Any tag other
        // than final or message is refused as well.
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL)
            return at == archive.size();
        if (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)
            return false;
    }
}

} // namespace

QByteArray EncryptedArchive::seal(const ArchiveFiles &files, const QByteArray &password,
                                  const KeyDerivationLimits &limits)
{
    if (!sodiumReady())
        return {};
    // The header is built before the key, because its bytes become the first chunk's additional
    // data.
    QByteArray archive(kMagic, sizeof kMagic);
    appendNumber(archive, kVersion, 2);
    appendNumber(archive, crypto_pwhash_ALG_ARGON2ID13, 1);
    // A reserved byte, always zero; open refuses any other value.
    appendNumber(archive, 0, 1);
    appendNumber(archive, limits.opsLimit, 4);
    appendNumber(archive, limits.memLimit, 8);
    QByteArray salt(crypto_pwhash_SALTBYTES, Qt::Uninitialized);
    // A new random salt per archive gives a new key even for the same password.
    randombytes_buf(salt.data(), size_t(salt.size()));
    archive.append(salt);

    Key key;
    // On failure the key's destructor wipes whatever derive left.
    if (!key.derive(password, bytesOf(salt), limits))
        return {};
    crypto_secretstream_xchacha20poly1305_state stream;
    QByteArray streamHeader(crypto_secretstream_xchacha20poly1305_HEADERBYTES, Qt::Uninitialized);
    crypto_secretstream_xchacha20poly1305_init_push(&stream, bytesOf(streamHeader), key.data());
    archive.append(streamHeader);

    const QByteArray content = contentOf(files);
    qsizetype at = 0;
    // Cuts the content into chunks of at most chunkSize and tags the last one final. 65540 bytes
    // give a 65536-byte chunk and then a 4-byte final one. Exactly 65536 bytes give a single final
    // chunk. The content is never empty, since the count alone takes 4 bytes.
    do {
        const qsizetype size = std::min<qsizetype>(chunkSize, content.size() - at);
        const bool last = at + size == content.size();
        QByteArray cipher(size + kChunkOverhead, Qt::Uninitialized);
        // At the first push the archive holds exactly the headerSize bytes of the header, which
        // serve as additional data.
        crypto_secretstream_xchacha20poly1305_push(
            &stream, bytesOf(cipher), nullptr, bytesOf(content, at),
            static_cast<unsigned long long>(size), at == 0 ? bytesOf(archive) : nullptr,
            at == 0 ? headerSize : 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                 : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        // The stored length is the ciphertext's, that is, the plaintext plus kChunkOverhead.
        appendNumber(archive, quint64(cipher.size()), kLengthSize);
        archive.append(cipher);
        at += size;
    } while (at < content.size());
    sodium_memzero(&stream, sizeof stream);
    return archive;
}

EncryptedArchive::Error EncryptedArchive::open(const QByteArray &archive,
                                               const QByteArray &password, ArchiveFiles &files)
{
    files.clear();
    // The order of checks decides the error. A wrong signature gives NotAnArchive, and a readable
    // but unknown version gives OtherVersion. Anything else, including a file cut inside the
    // header, gives WrongPasswordOrDamaged.
    if (archive.size() < qsizetype(sizeof kMagic)
        || !archive.startsWith(QByteArray::fromRawData(kMagic, sizeof kMagic)))
        return Error::NotAnArchive;
    if (archive.size() < kVersionAt + 2)
        return Error::WrongPasswordOrDamaged;
    if (numberAt(archive, kVersionAt, 2) != kVersion)
        return Error::OtherVersion;
    if (archive.size() < headerSize || !sodiumReady())
        return Error::WrongPasswordOrDamaged;
    // The limits come from the header itself, so the reader uses the ones the archive was written
    // with.
    const KeyDerivationLimits limits = {std::uint32_t(numberAt(archive, kOpsLimitAt, 4)),
                                        numberAt(archive, kMemLimitAt, 8)};
    if (numberAt(archive, kAlgorithmAt, 1) != crypto_pwhash_ALG_ARGON2ID13
        || numberAt(archive, kAlgorithmAt + 1, 1) != 0 || !withinLimits(limits))
        return Error::WrongPasswordOrDamaged;

    Key key;
    QByteArray content;
    // A failed derivation, such as too little memory, is reported like a wrong password.
    const bool decrypted = key.derive(password, bytesOf(archive, kSaltAt), limits)
        && decryptChunks(archive, key.data(), content);
    if (!decrypted || !readContent(content, files)) {
        files.clear();
        return Error::WrongPasswordOrDamaged;
    }
    return Error::None;
}

QString EncryptedArchive::errorText(Error error)
{
    switch (error) {
    case Error::None:
        break;
    case Error::NotAnArchive:
        return QStringLiteral("Die Datei ist keine verschlüsselte Sicherung von Varnolith. Es "
                              "wurde nichts verändert.");
    case Error::OtherVersion:
        return QStringLiteral("Die Sicherung stammt von einer anderen Version von Varnolith und "
                              "kann hier nicht gelesen werden. Es wurde nichts verändert.");
    case Error::WrongPasswordOrDamaged:
        return QStringLiteral("Das Kennwort ist falsch oder die Sicherung ist beschädigt. Es "
                              "wurde nichts verändert.");
    }
    // Reached only for Error::None, which has no message.
    return {};
}

bool EncryptedArchive::isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
