/*
 * Implements the engine's text helpers: hashing, number reading, JSON writing and query escaping,
 * each working on the text's UTF-8 bytes where bytes matter.
 */
#include "engine/CXStringUtils.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

QString cx_md5HexDigest32(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // "ab\0cd" hashes as "ab"; text without a zero byte hashes whole. toHex() gives lower-case
    // digits.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

double cx_numberValue(const QString& text)
{
    // The pattern gates the parse. It accepts surrounding blanks, a sign, "5.", ".5" and
    // exponents, and rejects "", "0x10", "inf", "nan" and "1,000", each giving NaN.
    static const QRegularExpression decimal(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!decimal.match(text).hasMatch())
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    // The C locale makes "." the decimal point whatever the user's locale.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // A text that passes the pattern but still fails to convert also gives NaN.
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

QString cx_jsonStringWithDictionary(const QJsonObject& dictionary)
{
    const QByteArray json = QJsonDocument(dictionary).toJson(QJsonDocument::Compact);
    return json.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(json);
}

QString cx_URLEncodedString_ch(const QString& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out(QLatin1String(""));
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        // Narrower than CXRequestURL's set: ";", "/", ",", "!" and the like are escaped here, so
        // "a/b" becomes "a%2Fb".
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            out += QLatin1Char(static_cast<char>(byte));
        } else if (byte == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[byte >> 4]);
            out += QLatin1Char(kHex[byte & 0x0F]);
        }
    }
    return out;
}
