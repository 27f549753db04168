#pragma once

#include "platform/store/ManagedObject.h"

#include <QDateTime>
#include <QString>

#include <memory>

// An interaction (a web page) the shake screen can open. isDynamic marks the ones in the
// server's current list; clickCount counts how often it was shown (unset reads 0).
class Interact final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    [[nodiscard]] QString proj_id() const { return stringValue(QStringLiteral("proj_id")); }
    void setProj_id(const QString& value) { setString(QStringLiteral("proj_id"), value); }
    [[nodiscard]] QString title() const { return stringValue(QStringLiteral("title")); }
    void setTitle(const QString& value) { setString(QStringLiteral("title"), value); }
    [[nodiscard]] QString url() const { return stringValue(QStringLiteral("url")); }
    void setUrl(const QString& value) { setString(QStringLiteral("url"), value); }
    [[nodiscard]] QDateTime updateTime() const { return dateValue(QStringLiteral("updateTime")); }
    void setUpdateTime(const QDateTime& value) { setValue(QStringLiteral("updateTime"), value); }
    [[nodiscard]] qint64 clickCount() const { return integerValue(QStringLiteral("clickCount")); }
    void setClickCount(qint64 value) { setValue(QStringLiteral("clickCount"), value); }
    [[nodiscard]] bool isDynamic() const { return boolValue(QStringLiteral("isDynamic")); }
    void setIsDynamic(bool value) { setValue(QStringLiteral("isDynamic"), value); }
};

using InteractPtr = std::shared_ptr<Interact>;
