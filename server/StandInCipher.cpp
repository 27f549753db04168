/*
 * Enciphers an answer with AES-128-CBC through OpenSSL and then gzips it, reading the key and
 * vector from the configuration each time. aesEncrypt() returns an empty array when the key or
 * vector is not exactly 16 bytes or any OpenSSL step fails.
 */
#include "server/StandInCipher.h"

#include "platform/core/Configuration.h"
#include "platform/net/Gzip.h"

#include <openssl/evp.h>

#include <memory>

QByteArray StandInCipher::encipher(const QByteArray& plain)
{
    const auto& config = Configuration::instance();
    const QByteArray key = config.string(QString::fromLatin1(Configuration::kResponseKey)).toLatin1();
    const QByteArray iv = config.string(QString::fromLatin1(Configuration::kResponseIv)).toLatin1();
    return Gzip::compress(aesEncrypt(plain, key, iv));
}

QByteArray StandInCipher::aesEncrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv)
{
    // Both must be exactly 16 bytes, the AES-128 key size and the block size.
    if (key.size() != 16 || iv.size() != 16)
        return {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return {};
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1)
        return {};
    // OpenSSL's default PKCS#7 padding adds between 1 and 16 bytes. A 20-byte plain text gives 32
    // bytes, and a 16-byte one gives 32 as well, so 16 spare bytes are always enough.
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int written = 0;
    int finalBytes = 0;
    if (EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) != 1)
        return {};
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &finalBytes) != 1)
        return {};
    // Trimmed to the bytes actually produced by the update and final steps together.
    out.resize(written + finalBytes);
    return out;
}
