/*
 * Gives typed reads of a stored reserved programme. Each accessor fetches its attribute by the
 * name the entity description declares. The row carries copies of its channel's name, icon and
 * control id beside the programme's own fields, and the class offers no setters.
 */
#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

#include <memory>

// A reserved programme; the guide schedules its reminder. Times and lengths are kept as the
// programme record gave them.
class OrderedLivPgm final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    [[nodiscard]] qint64 cid() const { return integerValue(QStringLiteral("cid")); }
    [[nodiscard]] QString channel_name() const { return stringValue(QStringLiteral("channel_name")); }
    [[nodiscard]] QString channel_icon() const { return stringValue(QStringLiteral("channel_icon")); }
    // Text, unlike Channel's integer controlId, as the entity declares it.
    [[nodiscard]] QString channel_controlId() const { return stringValue(QStringLiteral("channel_controlId")); }
    [[nodiscard]] qint64 pid() const { return integerValue(QStringLiteral("pid")); }
    [[nodiscard]] qint64 epgId() const { return integerValue(QStringLiteral("epgId")); }
    [[nodiscard]] QString pgm_name() const { return stringValue(QStringLiteral("pgm_name")); }
    // Returned as the stored text, not as a QDateTime.
    [[nodiscard]] QString broadcast_time() const { return stringValue(QStringLiteral("broadcast_time")); }
    [[nodiscard]] qint64 curr_duration() const { return integerValue(QStringLiteral("curr_duration")); }
    [[nodiscard]] QString pgm_imgSrc() const { return stringValue(QStringLiteral("pgm_imgSrc")); }
};

using OrderedLivPgmPtr = std::shared_ptr<OrderedLivPgm>;
