/*
 * Builds a content-server request step by step. The factories name the operation and its first
 * parameters, and query, field and file then append in call order. Each append can raise the
 * method from GET to form POST to multipart POST, but never lowers it. Encoding happens only when
 * the query or form text is asked for, and it joins escaped name=value pairs with '&'.
 */
#include "data/ContentRequest.h"

#include "engine/CXRequestURL.h"

namespace {

QByteArray encodePairs(const QList<QPair<QString, QString>>& pairs)
{
    QByteArray text;
    for (const auto& [name, value] : pairs) {
        // The separator goes only between pairs, so a single pair gives "m=live" with no leading
        // or trailing '&'.
        if (!text.isEmpty())
            text += '&';
        // Name and value are escaped separately before '=' joins them, so an '=' or '&' inside
        // either one stays inside that pair.
        text += (CXRequestURL::escapedQueryValue(name) + QLatin1Char('=') + CXRequestURL::escapedQueryValue(value)).toLatin1();
    }
    return text;
}

} // namespace

ContentRequest::ContentRequest(QString operation, Method method)
    : m_operation(std::move(operation))
    , m_method(method)
{
}

ContentRequest ContentRequest::live(const QString& operation)
{
    ContentRequest request(operation, Method::Get);
    // Both parameters go through the text overload, so the operation name is written as given, or
    // as "(null)" when it is a null string.
    request.query(QStringLiteral("m"), QStringLiteral("live")).query(QStringLiteral("c"), operation);
    return request;
}

ContentRequest ContentRequest::vod(const QString& operation)
{
    ContentRequest request(operation, Method::Get);
    request.query(QStringLiteral("m"), QStringLiteral("vod")).query(QStringLiteral("c"), operation);
    return request;
}

ContentRequest ContentRequest::multipart(const QString& family, const QString& operation)
{
    ContentRequest request(operation, Method::MultipartPost);
    // Here "m" and "c" are body fields, not query items, so urlString gives the bare endpoint
    // unless query is called later.
    request.field(QStringLiteral("m"), family).field(QStringLiteral("c"), operation);
    return request;
}

ContentRequest& ContentRequest::query(const QString& name, const QString& value)
{
    // Only the text overload maps a null string to "(null)". An empty but non-null string is kept
    // and encodes as "name=".
    m_query.append({name, textValue(value)});
    return *this;
}

ContentRequest& ContentRequest::query(const QString& name, qint64 value)
{
    m_query.append({name, QString::number(value)});
    return *this;
}

ContentRequest& ContentRequest::query(const QString& name, quint64 value)
{
    m_query.append({name, QString::number(value)});
    return *this;
}

ContentRequest& ContentRequest::field(const QString& name, const QString& value)
{
    m_fields.append({name, value});
    // A field turns a GET into a form POST. On a multipart request the method stays multipart and
    // the field goes out as a text part.
    if (m_method == Method::Get)
        m_method = Method::FormPost;
    return *this;
}

ContentRequest& ContentRequest::file(FilePart part)
{
    m_files.append(std::move(part));
    // Any file forces multipart, even if fields were already added for a form POST.
    m_method = Method::MultipartPost;
    return *this;
}

QByteArray ContentRequest::encodedQuery() const
{
    return encodePairs(m_query);
}

QByteArray ContentRequest::encodedForm() const
{
    return encodePairs(m_fields);
}

QString ContentRequest::urlString() const
{
    QString url = CXRequestURL::endpointURL();
    // With no query items, no '?' is added.
    if (!m_query.isEmpty())
        url += QLatin1Char('?') + QString::fromLatin1(encodedQuery());
    return url;
}

QString ContentRequest::textValue(const QString& value)
{
    // The test is isNull, not isEmpty: QString() gives "(null)", while QString("") stays empty.
    return value.isNull() ? QStringLiteral("(null)") : value;
}
