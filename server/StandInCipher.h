#pragma once

#include <QByteArray>

// How the maker's server enciphers an answer: AES-128-CBC with the configured key and vector
// (PKCS#7 padding, which the client trims as control characters), then gzip.
class StandInCipher final {
public:
    [[nodiscard]] static QByteArray encipher(const QByteArray& plain);
    [[nodiscard]] static QByteArray aesEncrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv);
};
