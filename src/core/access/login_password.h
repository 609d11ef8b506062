#pragma once

#include <QString>

namespace yz {

class Settings;

// The one login password of the program, kept in the settings file (section "password", key
// "is"). A change stores an Argon2id hash record (libsodium's crypto_pwhash_str: marker, salt
// and cost inside the one line); a value without the marker is a password kept in clear text
// by an older settings file, accepted as it stands until the next change replaces it. A
// missing or empty value is the empty password. Passwords compare as their GBK bytes, exactly.
namespace LoginPassword {

// The marker that opens a hash record.
inline constexpr char RecordMarker[] = "$argon2id$";

// True when `typed` is the password. A damaged hash record accepts nothing: the owner gets
// back in by deleting the key from the settings file (the bank has its own key).
bool verify(const Settings &settings, const QString &typed);

// Why `password` cannot be kept, or empty when it can: every character must have a GBK form,
// since the password is what its GBK bytes are.
QString refusal(const QString &password);

// Stores a fresh hash record of `password`. False (and nothing stored) when the password is
// refused, the record cannot be made or the file cannot be written.
bool set(const Settings &settings, const QString &password);

// The record of `password` alone, for tests and tools; empty when it cannot be made.
QByteArray makeRecord(const QString &password);

} // namespace LoginPassword

} // namespace yz
