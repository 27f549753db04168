#pragma once

#include "platform/store/ManagedObject.h"

#include <QDateTime>
#include <QString>

#include <memory>

// One TV channel as one operator's channel list holds it: its current and next programme from
// the content server and the user's marks. controlId, orderId and status are set when the row
// is made and afterwards changed only by the channel editor; merges refresh the rest.
//
// status bits: 1 liked, 2 hidden, 4 removed from the user's list. Below 2 a channel shows in the
// guide, below 4 it is in the user's list, exactly 1 it is liked and shown.
class Channel final : public ManagedObject {
public:
    enum StatusBit : qint64 { Liked = 1, Hidden = 2, Removed = 4 };

    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    [[nodiscard]] qint64 cid() const { return integerValue(QStringLiteral("cid")); }
    void setCid(qint64 value) { setValue(QStringLiteral("cid"), value); }
    [[nodiscard]] qint64 providerId() const { return integerValue(QStringLiteral("providerId")); }
    void setProviderId(qint64 value) { setValue(QStringLiteral("providerId"), value); }
    [[nodiscard]] QString name() const { return stringValue(QStringLiteral("name")); }
    [[nodiscard]] QString icon() const { return stringValue(QStringLiteral("icon")); }
    [[nodiscard]] bool isHD() const { return boolValue(QStringLiteral("isHD")); }
    [[nodiscard]] qint64 parentId() const { return integerValue(QStringLiteral("parentId")); }
    [[nodiscard]] qint64 pgmCid() const { return integerValue(QStringLiteral("pgmCid")); }
    [[nodiscard]] qint64 columnSortid() const { return integerValue(QStringLiteral("columnSortid")); }
    [[nodiscard]] QString tagId() const { return stringValue(QStringLiteral("tagId")); }
    [[nodiscard]] qint64 orderId() const { return integerValue(QStringLiteral("orderId")); }
    void setOrderId(qint64 value) { setValue(QStringLiteral("orderId"), value); }
    [[nodiscard]] qint64 controlId() const { return integerValue(QStringLiteral("controlId")); }
    void setControlId(qint64 value) { setValue(QStringLiteral("controlId"), value); }
    [[nodiscard]] qint64 status() const { return integerValue(QStringLiteral("status")); }
    void setStatus(qint64 value) { setValue(QStringLiteral("status"), value); }
    [[nodiscard]] qint64 epgId() const { return integerValue(QStringLiteral("epgId")); }
    [[nodiscard]] qint64 pid() const { return integerValue(QStringLiteral("pid")); }
    [[nodiscard]] QString curPGMName() const { return stringValue(QStringLiteral("curPGMName")); }
    [[nodiscard]] QDateTime curPGMTime() const { return dateValue(QStringLiteral("curPGMTime")); }
    [[nodiscard]] qint64 curPGMLength() const { return integerValue(QStringLiteral("curPGMLength")); }
    [[nodiscard]] QString nextPGMName() const { return stringValue(QStringLiteral("nextPGMName")); }
    [[nodiscard]] QDateTime nextPGMTime() const { return dateValue(QStringLiteral("nextPGMTime")); }
    [[nodiscard]] qint64 nextEpgId() const { return integerValue(QStringLiteral("nextEpgId")); }
    [[nodiscard]] QString playUrl() const { return stringValue(QStringLiteral("playUrl")); }
    [[nodiscard]] QString pgmPic() const { return stringValue(QStringLiteral("pgmPic")); }
    [[nodiscard]] qint64 pgmPicType() const { return integerValue(QStringLiteral("pgmPicType")); }
};

using ChannelPtr = std::shared_ptr<Channel>;
