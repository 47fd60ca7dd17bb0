#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

// The older form of stored user passwords: the password's bytes, zero-padded
// to one 16-byte block, encrypted with AES-128 under the password key; stored
// as the 16 bytes in spaced hexadecimal (48 characters, see
// byteArrayToHexSpaced). Passwords are now stored as salted hashes
// (PasswordHash); this form is only recognised, so that a database of an
// older program logs in once and has its records rewritten.
//
// The key is the setting "/security/password_key" of "config.ini" in the
// working folder (32 hexadecimal digits); without it, the key every existing
// database was written with.

constexpr std::size_t kPasswordBlockSize = 16;
constexpr std::size_t kMaxPasswordLength = 16;

extern const char kPasswordKeySetting[];
extern const char kDefaultPasswordKeyHex[];

// The 16 key bytes in use: the setting when it holds 32 hexadecimal digits,
// else the default (a malformed setting is logged, never its value).
QByteArray passwordKey();

// Encrypts a password of at most 16 bytes. A null or longer password is
// refused: false, and out is cleared so that no earlier bytes can be stored.
[[nodiscard]] bool encryptPassword(const char *password, uint8_t out[kPasswordBlockSize]);

// Decrypts 16 bytes into the first 16 bytes of out; the password is out up to
// its first zero byte, so callers pass a zeroed buffer of at least 17 bytes.
[[nodiscard]] bool decryptPassword(const uint8_t in[kPasswordBlockSize], uint8_t *out);

// The stored text of a password, or false (with a short reason) when the
// password is longer than 16 bytes in UTF-8.
[[nodiscard]] bool encryptPasswordToStored(const QString &password, QString *stored, QString *error = nullptr);
// The password of a stored text; false unless the text holds exactly 16 bytes.
[[nodiscard]] bool decryptPasswordFromStored(const QString &stored, QString *password);
