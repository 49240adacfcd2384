#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "safety/backupset.h"
#include "safety/encryptedarchive.h"

struct WorkingState;

// The name of the encrypted backup in the transfer path (stored).
QString encryptedBackupFileName();

// Whether "&Verschlüsselt" was last checked, kept in "sicherung.quc" of the program folder (one
// line, " 1" for on, stored): off when the file is missing or holds anything else. The settings
// file "initn2.quc" is read by other programs too, so its layout stays as it is.
bool loadEncryptedChoice(WorkingState &state);
// Stores the choice, replacing the file atomically; a failure leaves the previous choice and is
// not reported, as the choice is only a preset of the dialog.
void saveEncryptedChoice(WorkingState &state, bool encrypted);

// The fewest characters a backup password may have.
constexpr int minimumPasswordLength = 10;

// Why `password`, typed twice as `password` and `repeated`, cannot encrypt a backup: too short,
// or the two differ; empty when it can.
QString passwordRefusal(const QString &password, const QString &repeated);

// The work of "&Beginnen" with "&Verschlüsselt" when backing up: reads the files of the chosen
// groups of the program folder (the same files the plain backup copies) into memory, encrypts
// them with `password` and replaces the archive in the transfer path atomically; the plain files
// of an earlier backup there are left alone. Nothing is written in the clear. A failed step asks
// "Dateifehler" (Abort, Retry, Ignore); a file left out is named at the end; a drive too full
// for the archive is told and the earlier archive stays. Wipes `password`; closes the dialog.
// True when the archive was written.
bool backupEncrypted(WorkingState &state, const BackupChoice &choice, QByteArray &password,
                     BackupView &view,
                     const KeyDerivationLimits &limits = EncryptedArchive::schoolLaptopLimits);

// The work of "&Beginnen" with "&Verschlüsselt" when restoring: reads the archive from the
// transfer path and decrypts and checks all of it before any file is touched; a wrong password,
// a damaged or foreign archive is told and changes nothing. Then restores the chosen groups
// exactly as the plain restore does (`restoreBackupSetFrom`). Wipes `password`; closes the
// dialog. True when the archive was opened and every chosen file of it restored.
bool restoreEncrypted(WorkingState &state, const BackupChoice &choice, QByteArray &password,
                      BackupView &view, const QDateTime &now = QDateTime::currentDateTime());
