/*
 * Deciphers AES-128-CBC answer bodies through a cipher library loaded at run time, unscrambles
 * stored key codes, and computes MD5 digests. The one-argument decrypt reads key and vector from
 * the configuration and forwards to the three-argument one. That overload turns both texts into
 * 16-byte blocks and calls aesCbcDecrypt, which takes its function pointers from cipherLibrary.
 * The library is loaded on the first call and the result is kept for the life of the process. The
 * MD5 and unscrambling routines instead read their input through cStringBytes, which stops at the
 * first zero byte.
 */
#include "engine/EncryptUtil.h"

#include "engine/EngineLog.h"
#include "platform/core/Configuration.h"

#include <QCryptographicHash>
#include <QLibrary>
#include <QtDebug>

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <array>
#include <memory>

namespace {

// AES block size, which is also the AES-128 key and vector size; both the length check in
// aesCbcDecrypt and the cut in keyBytes depend on it.
constexpr int kAesBlockBytes = 16;

// The key or vector as the cipher sees it: the UTF-8 text cut to 16 bytes, zero-filled.
std::array<unsigned char, kAesBlockBytes> keyBytes(const QString& text)
{
    // Value-initialised to zeros, so a shorter text keeps zero bytes after its own: "abc" gives 3
    // bytes followed by 13 zeros.
    std::array<unsigned char, kAesBlockBytes> bytes{};
    const QByteArray utf8 = text.toUtf8();
    // Longer texts are cut: a 20-byte key keeps only its first 16 bytes, and a multi-byte UTF-8
    // character may be split at that point.
    for (qsizetype i = 0; i < utf8.size() && i < kAesBlockBytes; ++i)
        bytes[size_t(i)] = static_cast<unsigned char>(utf8[i]);
    return bytes;
}

// UTF-8 bytes of the text up to its first zero byte, as the C-string routines read them.
QByteArray cStringBytes(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    // A QString may hold U+0000, which encodes to a zero byte: "ab\0cd" gives "ab".
    const qsizetype zero = utf8.indexOf('\0');
    if (zero >= 0)
        utf8.truncate(zero);
    return utf8;
}

// The system's cipher library, loaded at the first decipherment rather than with the app: a
// start seldom deciphers anything before its first picture, and a linked libcrypto costs every
// start the mapping and relocating of a large library. All null when it cannot be loaded.
struct CipherLibrary {
    // Each member is typed from the library's own declaration, so the resolved pointer carries the
    // declared signature; a null member means the symbol was not found.
    decltype(&EVP_CIPHER_CTX_new) contextNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) contextFree = nullptr;
    decltype(&EVP_CIPHER_CTX_set_padding) setPadding = nullptr;
    decltype(&EVP_aes_128_cbc) aes128Cbc = nullptr;
    decltype(&EVP_DecryptInit_ex) decryptInit = nullptr;
    decltype(&EVP_DecryptUpdate) decryptUpdate = nullptr;
    decltype(&EVP_DecryptFinal_ex) decryptFinal = nullptr;

    [[nodiscard]] bool usable() const
    {
        // All seven functions are needed; if any is missing, every decipherment returns empty
        // data.
        return contextNew && contextFree && setPadding && aes128Cbc && decryptInit && decryptUpdate && decryptFinal;
    }
};

// Casts the generic pointer from QLibrary::resolve to the member's type; a missing symbol stores
// null.
template <typename Function>
void resolve(QLibrary& library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
}

const CipherLibrary& cipherLibrary()
{
    // This function-local static is built once, even with concurrent callers. A failed load is not
    // retried: the null table stays for the process lifetime.
    static const CipherLibrary loaded = [] {
        CipherLibrary functions;
        // Asks for the major version named in the headers the code was built against, so the
        // loaded functions match the declared signatures.
        QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
        // The resolved pointers outlive this QLibrary object, so the library must stay mapped even
        // if unload() is called on it.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            qCWarning(lcEngine).noquote() << "The cipher library could not be loaded; encoded answers cannot be read."
                                 << library.errorString();
            return functions;
        }
        resolve(library, "EVP_CIPHER_CTX_new", &functions.contextNew);
        resolve(library, "EVP_CIPHER_CTX_free", &functions.contextFree);
        resolve(library, "EVP_CIPHER_CTX_set_padding", &functions.setPadding);
        resolve(library, "EVP_aes_128_cbc", &functions.aes128Cbc);
        resolve(library, "EVP_DecryptInit_ex", &functions.decryptInit);
        resolve(library, "EVP_DecryptUpdate", &functions.decryptUpdate);
        resolve(library, "EVP_DecryptFinal_ex", &functions.decryptFinal);
        // A partly resolved table is still returned; usable() then reports it as unusable.
        if (!functions.usable())
            qCWarning(lcEngine).noquote() << "The cipher library lacks a function; encoded answers cannot be read.";
        return functions;
    }();
    return loaded;
}

QByteArray aesCbcDecrypt(const QByteArray& data, const std::array<unsigned char, kAesBlockBytes>& key,
                         const std::array<unsigned char, kAesBlockBytes>& iv)
{
    // Checked before the library is touched, so a 33-byte body returns empty without ever loading
    // it.
    if (data.isEmpty() || data.size() % kAesBlockBytes != 0)
        return {};
    const CipherLibrary& evp = cipherLibrary();
    if (!evp.usable())
        return {};
    // The library's own free function is the deleter, so the context is released on every early
    // return below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(evp.contextNew(), evp.contextFree);
    if (!ctx || evp.decryptInit(ctx.get(), evp.aes128Cbc(), nullptr, key.data(), iv.data()) != 1)
        return {};
    // With padding off, the final step neither checks nor strips any padding, so the output is
    // exactly as long as the input.
    evp.setPadding(ctx.get(), 0);
    // One spare block beyond the input, the most the update and final steps may write together.
    QByteArray out(data.size() + kAesBlockBytes, Qt::Uninitialized);
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int finalBytes = 0;
    if (evp.decryptUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(data.constData()),
                          int(data.size()))
        != 1)
        return {};
    if (evp.decryptFinal(ctx.get(), outBytes + written, &finalBytes) != 1)
        return {};
    // Shrinks to the bytes actually written, dropping the spare block.
    out.resize(written + finalBytes);
    return out;
}

} // namespace

QByteArray EncryptUtil::decrypt(const QByteArray& data)
{
    // The configuration is read on every call, so a changed key or vector applies to the next
    // answer.
    const auto& config = Configuration::instance();
    return decrypt(data, config.string(QString::fromLatin1(Configuration::kResponseKey)),
                   config.string(QString::fromLatin1(Configuration::kResponseIv)));
}

QByteArray EncryptUtil::decrypt(const QByteArray& data, const QString& key, const std::optional<QString>& iv)
{
    // No vector gives a block of 16 zero bytes.
    return aesCbcDecrypt(data, keyBytes(key), iv ? keyBytes(*iv) : std::array<unsigned char, kAesBlockBytes>{});
}

// The text is worked through byte by byte over its UTF-8 form. For example, suppose 'c' sits at
// position 2 of secretKey. Then the text "c5c" gives "2" for byte 0, "," for the digit, and 2 - 2
// = "0" for byte 2, so the result is "2,0". Past byte 15 the offset wraps: i = 17 subtracts 1.
// Numbers can be negative, and adjacent numbers are joined without any separator.
QString EncryptUtil::stringDecrypt(const QString& text, const QString& secretKey)
{
    const QByteArray bytes = cStringBytes(text);
    QString plain;
    plain.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= '0' && byte <= '9') {
            plain += QLatin1Char(',');
        } else if (byte == 'Z') {
            plain += QLatin1Char('-');
        } else if (byte < 0x80) {
            // The search is case-sensitive, and the first occurrence wins if the key repeats a
            // character. Digits and 'Z' are handled above, so they never reach this lookup.
            const qsizetype position = secretKey.indexOf(QLatin1Char(char(byte)));
            if (position >= 0) // bytes outside the code's vocabulary carry no meaning
                plain += QString::number(position - i % 16);
        }
    }
    return plain;
}

// toHex gives lower-case digits, two per byte of the 16-byte digest.
QString EncryptUtil::MD5Encode(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(cStringBytes(text), QCryptographicHash::Md5).toHex());
}

QString EncryptUtil::encrypt(const QString& text)
{
    const QString digest = MD5Encode(text);
    // Indexing up to position 31 needs all 32 hex characters.
    if (digest.size() < 32)
        return {};
    QString picked;
    // For example, the digest "0123456789abcdef0123456789abcdef" gives "137ff".
    for (int position : {1, 3, 7, 15, 31})
        picked += digest.at(position);
    return picked;
}
