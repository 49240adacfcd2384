#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

// The limits of the Argon2id key derivation; stored in the archive's header, so a reader uses
// the limits the archive was written with.
struct KeyDerivationLimits
{
    std::uint32_t opsLimit = 0; // passes over the memory
    std::uint64_t memLimit = 0; // bytes of memory
};

// One file inside an archive: its name in the program folder and its bytes.
struct ArchiveFile
{
    QString name;
    QByteArray bytes;
};
using ArchiveFiles = QList<ArchiveFile>;

// The encrypted backup archive ("Varnolith-Sicherung.vnb"; the layout is described in
// docs/sicherungsformat.md): a header with the key derivation's limits and salt, then the file
// list and the files' bytes, encrypted and authenticated in chunks. Everything happens in
// memory; the caller writes or reads the archive's bytes through the file layer.
class EncryptedArchive
{
public:
    // Why an archive could not be opened.
    enum class Error {
        None,
        NotAnArchive,             // the file does not begin as an archive does
        OtherVersion,             // an archive of a format version this program does not know
        WrongPasswordOrDamaged,   // the password is wrong, or a byte was changed, cut or moved
    };

    // The limits for a school laptop: about a second and 256 MB here.
    static constexpr KeyDerivationLimits schoolLaptopLimits = {3, 256ull * 1024 * 1024};
    // The smallest limits the reader accepts, and the largest.
    static constexpr KeyDerivationLimits smallestLimits = {1, 8192};
    static constexpr KeyDerivationLimits largestLimits = {16, 2048ull * 1024 * 1024};

    // The length of the header in bytes.
    static constexpr int headerSize = 64;
    // Bytes of a file's content per chunk, at most.
    static constexpr int chunkSize = 64 * 1024;

    // The archive of `files`, encrypted with a key derived from `password` (UTF-8) by `limits`
    // and a fresh random salt, so two archives of the same files differ. Empty when the key
    // could not be derived (not enough memory). Wipes the key it made; the password is the
    // caller's to wipe.
    static QByteArray seal(const ArchiveFiles &files, const QByteArray &password,
                           const KeyDerivationLimits &limits);

    // Decrypts and checks the whole `archive` into `files`; on any error `files` is left empty.
    static Error open(const QByteArray &archive, const QByteArray &password, ArchiveFiles &files);

    // The message for `error`, ending with "Es wurde nichts verändert.".
    static QString errorText(Error error);

    // True when `name` may be the name of a file in the program folder: not empty, no folder
    // part, no control character.
    static bool isPlainFileName(const QString &name);
};
