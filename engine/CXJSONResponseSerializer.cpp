/*
 * Turns a raw HTTP body into a JSON value in a fixed order: decipher when marked, validate through
 * the base class except for status 400, decode UTF-8, trim control characters, parse, then strip
 * null dictionary entries. Errors go back through the optional out-parameter; a decode failure or
 * a blank body returns undefined without setting it.
 */
#include "engine/CXJSONResponseSerializer.h"

#include "engine/EncryptUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

constexpr int kStatusReadAsAnswer = 400;

bool isControl(QChar ch)
{
    return ch.category() == QChar::Other_Control;
}

QString trimmedOfControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only Unicode control characters are trimmed, and only from the two ends; spaces and anything
    // in the middle stay, so a body of "\0{}\n" becomes "{}".
    while (begin < end && isControl(text[begin]))
        ++begin;
    while (end > begin && isControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

CXJSONResponseSerializer::CXJSONResponseSerializer()
{
    acceptableContentTypes = {QStringLiteral("application/json"), QStringLiteral("text/json"), QStringLiteral("application/text"),
                              QStringLiteral("text/javascript"), QStringLiteral("text/html")};
}

std::shared_ptr<CXJSONResponseSerializer> CXJSONResponseSerializer::serializer()
{
    return serializerWithReadingOptions(0);
}

std::shared_ptr<CXJSONResponseSerializer> CXJSONResponseSerializer::serializerWithReadingOptions(quint64 readingOptions)
{
    auto made = std::make_shared<CXJSONResponseSerializer>();
    made->setReadingOptions(readingOptions);
    return made;
}

QJsonValue CXJSONResponseSerializer::responseObject(const HTTPURLResponse& response, const QByteArray& data,
                                                    std::optional<HTTPError>* error) const
{
    const QJsonValue none(QJsonValue::Undefined);
    QByteArray body = data;
    // Deciphering comes before validation so the base class checks the plain body.
    if (response.isGzipCoded())
        body = EncryptUtil::decrypt(body);

    if (response.statusCode != kStatusReadAsAnswer) {
        if (auto problem = validateResponse(response, body)) {
            if (error)
                *error = problem;
            return none;
        }
    }

    // A stateless decoder flags any invalid byte sequence, and such a body is treated as no answer
    // rather than as a parse error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return none;
    const QString trimmed = trimmedOfControls(text);
    // A single space is also treated as blank, since control trimming does not remove spaces.
    if (trimmed.isEmpty() || trimmed == QLatin1String(" "))
        return none;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8(), &parseError);
    // Parse failures, unlike decode failures, report a Parse error that carries Qt's message and
    // the status code.
    if (parseError.error != QJsonParseError::NoError || document.isNull()) {
        if (error) {
            *error = HTTPError::make(HTTPError::Kind::Parse, QStringLiteral("服务器的回答无法解析：%1").arg(parseError.errorString()),
                                     response.statusCode);
        }
        return none;
    }
    return removingNullValues(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

QJsonValue CXJSONResponseSerializer::removingNullValues(const QJsonValue& value)
{
    if (value.isObject()) {
        QJsonObject stripped;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Null entries are dropped before recursing, so a nested object whose entries were all
            // null stays as an empty object.
            if (!it->isNull())
                stripped.insert(it.key(), removingNullValues(*it));
        }
        return stripped;
    }
    if (value.isArray()) {
        QJsonArray stripped;
        for (const auto& element : value.toArray())
            stripped.append(removingNullValues(element));
        return stripped;
    }
    return value;
}
