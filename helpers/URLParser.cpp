/*
 * Splits a URL text's query into raw "name=value" items when constructed; valueForVariable then
 * scans those items for a name prefix.
 */
#include "helpers/URLParser.h"

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('&') || c == QLatin1Char('?');
}

} // namespace

URLParser::URLParser(const QString& urlString)
    : m_url(urlString)
{
    const qsizetype length = urlString.size();
    qsizetype pos = 0;
    // Skips whole runs of "&" and "?", so "a?&&x=1" yields the single item "x=1".
    auto skipSeparators = [&] {
        while (pos < length && isSeparator(urlString.at(pos)))
            ++pos;
    };

    // Everything up to the first "?" after any leading separators is the address itself.
    skipSeparators();
    const qsizetype question = urlString.indexOf(QLatin1Char('?'), pos);
    if (question < 0)
        return;
    // pos rests on the "?" itself, and the loop's first skip moves past it: "page?a=1&b=2" gives
    // the items "a=1" and "b=2".
    pos = question;

    while (pos < length) {
        skipSeparators();
        if (pos >= length)
            break;
        // Items end only at "&", so a later "?" stays inside its item: "p?a=1?b=2" gives
        // "a=1?b=2".
        qsizetype end = urlString.indexOf(QLatin1Char('&'), pos);
        if (end < 0)
            end = length;
        m_variables.append(urlString.mid(pos, end - pos));
        pos = end;
    }
}

QString URLParser::valueForVariable(const QString& name) const
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString& item : m_variables) {
        // The value must be non-empty: "a=" is passed over, so a later "a=2" can still match.
        if (item.size() > prefix.size() && item.startsWith(prefix, Qt::CaseSensitive))
            return item.mid(prefix.size());
    }
    return {};
}
