#pragma once

#include "platform/store/ManagedObject.h"

#include <QDateTime>
#include <QString>

#include <memory>

// Whether one hot section of one hot category is shown. display follows the server only when
// the server names a new deadline for the section; otherwise it keeps the user's choice.
class Section final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    [[nodiscard]] qint64 sid() const { return integerValue(QStringLiteral("sid")); }
    [[nodiscard]] qint64 cid() const { return integerValue(QStringLiteral("cid")); }
    [[nodiscard]] QString name() const { return stringValue(QStringLiteral("name")); }
    [[nodiscard]] bool display() const { return boolValue(QStringLiteral("display")); }
    void setDisplay(bool value) { setValue(QStringLiteral("display"), value); }
    [[nodiscard]] QDateTime datetime() const { return dateValue(QStringLiteral("datetime")); }
};

using SectionPtr = std::shared_ptr<Section>;
