/*
 * Reads a push payload's alert text, content id and type into the model, and derives a programme
 * id from the leading digits of the content id.
 */
#include "shell/PushModel.h"

#include "platform/core/LenientNumber.h"

#include <QJsonValue>

#include <limits>

namespace {

// "push_type" comes as a number or as decimal text; a number past the range of a type stays at
// its end.
unsigned typeOf(const QJsonValue& value)
{
    // Negative numbers read as 0, and numbers above the unsigned range read as its maximum.
    if (value.isDouble())
        return unsigned(qBound<qint64>(0, LenientNumber::clampedInt64(value.toDouble()),
                                       std::numeric_limits<unsigned>::max()));
    if (value.isString()) {
        bool ok = false;
        // Text " 9 " reads as 9, while "9a" or "-3" fails the conversion and reads as 0.
        const uint type = value.toString().trimmed().toUInt(&ok);
        return ok ? type : 0u;
    }
    return 0u;
}

} // namespace

void PushModel::setupWithRemoteDict(const QJsonObject& payload)
{
    m_hasAps = payload.value(QLatin1String("aps")).isObject();
    m_message = payload.value(QLatin1String("aps")).toObject().value(QLatin1String("alert")).toString();
    const QJsonValue content = payload.value(QLatin1String("content_id"));
    // A numeric content id becomes its decimal text, so 42 and "42" give the same model.
    m_contentId = content.isDouble() ? QString::number(LenientNumber::clampedInt64(content.toDouble())) : content.toString();
    m_type = typeOf(payload.value(QLatin1String("push_type")));
}

qint64 PushModel::programId() const
{
    qsizetype end = 0;
    const QString text = m_contentId.trimmed();
    // "123abc" gives 123 and "abc" gives 0. A digit run too long for qint64 makes toLongLong fail
    // and return 0.
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return end == 0 ? 0 : text.left(end).toLongLong();
}
