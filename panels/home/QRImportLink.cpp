#include "panels/home/QRImportLink.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace {

constexpr int kFirstItem = 2; // components 0 and 1 are "/" and the marker

bool isHexDigit(QChar c)
{
    return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Percent-escapes (UTF-8) what a URL may not hold; an escape already in the text is kept.
QString urlSafe(const QString& text)
{
    static const QByteArray kept = QByteArrayLiteral(":/?#[]@!$&'()*+,;=~");
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 2 < text.size() && isHexDigit(text.at(i + 1)) && isHexDigit(text.at(i + 2))) {
            result += c;
            continue;
        }
        qsizetype end = i + 1;
        if (c.isHighSurrogate() && end < text.size())
            ++end;
        result += QString::fromLatin1(QUrl::toPercentEncoding(text.mid(i, end - i), kept));
        i = end - 1;
    }
    return result;
}

// The first characters of the text as the user sees them: a character made of several code
// units (an emoji, a letter with its accents) is kept whole or left out.
QString firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = characters.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

} // namespace

std::optional<QStringList> QRImportLink::pathComponents(const QString& text)
{
    const QUrl url(urlSafe(text), QUrl::StrictMode);
    if (!url.isValid() || text.isEmpty())
        return std::nullopt;
    // Split first, then decode: an escaped "/" belongs to its component.
    const QString path = url.path(QUrl::FullyEncoded);
    QStringList components;
    if (path.startsWith(QLatin1Char('/')))
        components << QStringLiteral("/");
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        components << QUrl::fromPercentEncoding(part.toUtf8());
    return components;
}

std::optional<QRImportLink> QRImportLink::parse(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const std::optional<QStringList> components = pathComponents(text);
    if (!components || components->size() < kFirstItem
        || components->at(1) != QLatin1String(kMarker))
        return std::nullopt;
    QRImportLink link;
    for (int i = 0; i < kMaxComponents && i + kFirstItem < components->size(); ++i) {
        const QString& item = components->at(i + kFirstItem);
        if (i % 2 == 0) {
            // Ids go into the request's query: only digits pass.
            if (!digits.match(item).hasMatch())
                return std::nullopt;
            link.m_codesets << item;
        } else {
            link.m_names << firstCharacters(item, kMaxNameLength);
        }
    }
    if (link.m_codesets.isEmpty())
        return std::nullopt;
    return link;
}
