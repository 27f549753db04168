/*
 * Builds the endpoint URL from the configured base, then appends the query, with every family,
 * operation, name and value run through escapedQueryValue(). That function escapes byte by byte,
 * keeping only what staysAsItIs() allows.
 */
#include "engine/CXRequestURL.h"

#include "platform/core/Configuration.h"

namespace {

// Every byte of a multi-byte UTF-8 character is 0x80 or above, so it falls to the default branch
// and is escaped.
bool staysAsItIs(unsigned char byte)
{
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
        return true;
    switch (byte) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
    case ';': case '/': case ':': case '@': case '$': case ',':
        return true;
    default:
        return false;
    }
}

} // namespace

QString CXRequestURL::endpointURL()
{
    QString base = Configuration::instance().serverBaseUrl().toString(QUrl::StripTrailingSlash);
    // A base URL written with a final "/" keeps it (the root path is not stripped): drop it, or
    // the endpoint would start with "//".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1String(kEndpointPath);
}

QString CXRequestURL::operationURL(const QString& family, const QString& operation, const Parameters& parameters)
{
    // The family and operation are escaped like any value.
    QString url = endpointURL() + QStringLiteral("?m=") + escapedQueryValue(family) + QStringLiteral("&c=")
        + escapedQueryValue(operation);
    for (const auto& [name, value] : parameters)
        url += QLatin1Char('&') + escapedQueryValue(name) + QLatin1Char('=') + escapedQueryValue(value);
    return url;
}

QString CXRequestURL::escapedQueryValue(const QString& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = value.toUtf8();
    QString out;
    // Reserves the worst case of three characters per byte.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (staysAsItIs(byte)) {
            out += QLatin1Char(char(byte));
        } else {
            out += QLatin1Char('%');
            // The high nibble, then the low nibble: "&" (0x26) becomes "%26" and "中" (E4 B8 AD)
            // becomes "%E4%B8%AD".
            out += QLatin1Char(kHex[byte >> 4]);
            out += QLatin1Char(kHex[byte & 0x0F]);
        }
    }
    return out;
}
