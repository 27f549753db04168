#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

#include <memory>

// The channel ids of one operator's channel group ("1" 央视, "2" 卫视, "3" 本地, "4" 其他,
// "5" 高清): decimal ids joined by ",", in no meaningful order. cityId marks rows kept by city
// rather than by operator; nothing here writes such rows, but they are read where present.
class AreaChannel final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    [[nodiscard]] qint64 providerId() const { return integerValue(QStringLiteral("providerId")); }
    [[nodiscard]] QString tagIds() const { return stringValue(QStringLiteral("tagIds")); }
    [[nodiscard]] QString channelIds() const { return stringValue(QStringLiteral("channelIds")); }
    void setChannelIds(const QString& ids) { setString(QStringLiteral("channelIds"), ids); }
    [[nodiscard]] qint64 cityId() const { return integerValue(QStringLiteral("cityId")); }
};

using AreaChannelPtr = std::shared_ptr<AreaChannel>;
