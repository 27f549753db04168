#pragma once

#include "platform/store/ManagedObject.h"

#include <QDateTime>

#include <memory>

// A channel the user recently opened (schedule or details) under one operator; one row per
// channel and operator, its timestamp moved on each opening.
class ChannelRecent final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    [[nodiscard]] qint64 cid() const { return integerValue(QStringLiteral("cid")); }
    [[nodiscard]] qint64 providerId() const { return integerValue(QStringLiteral("providerId")); }
    [[nodiscard]] QDateTime timestamp() const { return dateValue(QStringLiteral("timestamp")); }
    [[nodiscard]] qint64 areaid() const { return integerValue(QStringLiteral("areaid")); }
};

using ChannelRecentPtr = std::shared_ptr<ChannelRecent>;
