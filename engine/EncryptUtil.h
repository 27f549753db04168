#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Digests and ciphers shared by the engine and the content client: the decipherment of the
// server's encoded answers, the unscrambler of stored IR key codes, and an MD5 hex digest.
// Stateless; every operation may run on any thread.
class EncryptUtil final {
public:
    EncryptUtil() = delete;

    // AES-128-CBC decipherment of an encoded answer body with the configured response key and
    // vector. No padding is checked or removed (the caller trims it as control characters).
    // Input the cipher refuses (a length that is not a multiple of 16) gives empty data.
    [[nodiscard]] static QByteArray decrypt(const QByteArray& data);

    // The same with a caller-given key and optional vector (UTF-8 texts; only the first 16
    // bytes count, shorter ones are zero-filled; no vector means 16 zero bytes).
    [[nodiscard]] static QByteArray decrypt(const QByteArray& data, const QString& key,
                                            const std::optional<QString>& iv);

    // Turns a scrambled stored key code back into a plain IR code string: a digit stands for a
    // field separator, Z for a minus sign, and a letter of the alphabet for a number drawn from
    // its position and the byte's place in the text. Any other byte is skipped.
    [[nodiscard]] static QString stringDecrypt(const QString& text, const QString& secretKey);

    // MD5 of the string's UTF-8 bytes (up to the first zero byte) as 32 lower-case hex digits.
    [[nodiscard]] static QString MD5Encode(const QString& text);

    // Five characters of the MD5 hex digest, at positions 1, 3, 7, 15 and 31.
    [[nodiscard]] static QString encrypt(const QString& text);
};
