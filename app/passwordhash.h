#pragma once

#include <QByteArray>
#include <QString>

// Stored user passwords: PBKDF2-HMAC-SHA256 (OpenSSL) with a random salt of
// each record, written "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
// (119 characters). A record in the older cipher form (48 spaced hexadecimal
// digits, or 47 without the last blank) is still recognised so that the next
// good login can rewrite it. Comparisons take the same time whatever differs.
class PasswordHash
{
public:
    static constexpr int kIterations = 200000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kHashBytes = 32;
    // What the password fields take (the old cipher block held 16 bytes).
    static constexpr int kMaxPasswordBytes = 16;
    static const char kScheme[];

    enum class Match {
        No,
        Yes,
        // Right, but the record is in the older form or has fewer rounds
        // than kIterations: it should be written again with make(). (A
        // record with more rounds than kIterations never matches.)
        YesRenew,
    };

    // The stored form of a password of at most 16 bytes of UTF-8; false,
    // with a short reason, for a longer one or when no random salt can be had.
    [[nodiscard]] static bool make(const QString &password, QString *stored, QString *error = nullptr);
    static Match verify(const QString &password, const QByteArray &stored);
    // As long as a real check, for a name without account: the time of a
    // refusal does not tell which names exist.
    static void spendCheckTime(const QString &password);

    static bool isHashed(const QByteArray &stored);
    static bool isOlderCipherForm(const QByteArray &stored);

    // A random token of `bytes` bytes in lower-case hexadecimal, empty when
    // the random source fails.
    static QByteArray randomHex(int bytes);
    // HMAC-SHA256 of `message` under `key`, in lower-case hexadecimal.
    static QByteArray hmacHex(const QByteArray &key, const QByteArray &message);
    // Whether two texts are equal, in a time that depends only on their lengths.
    static bool equalTexts(const QByteArray &a, const QByteArray &b);
};
