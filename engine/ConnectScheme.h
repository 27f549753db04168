#pragma once

#include "platform/store/ManagedObject.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

// One kind of IR accessory for the headphone jack (drive 1 direct-drive audio, 2 FSK audio),
// as the code library lists them. Rows are merged by the library's id and listed by their
// position in the last list that named them.
class ConnectScheme final : public ManagedObject {
public:
    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    // Attributes, in declaration order.
    [[nodiscard]] QString desc() const { return stringValue(QStringLiteral("desc")); }
    [[nodiscard]] qint64 drive() const { return integerValue(QStringLiteral("drive")); }
    [[nodiscard]] QString helpDesc() const { return stringValue(QStringLiteral("helpDesc")); }
    [[nodiscard]] QString helpDescImg() const { return stringValue(QStringLiteral("helpDescImg")); }
    [[nodiscard]] QString name() const { return stringValue(QStringLiteral("name")); }
    void setName(const QString& value) { setString(QStringLiteral("name"), value); }
    [[nodiscard]] QString picURL() const { return stringValue(QStringLiteral("picURL")); }
    [[nodiscard]] qint64 schemeID() const { return integerValue(QStringLiteral("schemeID")); }
    void setSchemeID(const QVariant& value) { setValue(QStringLiteral("schemeID"), value); }
    [[nodiscard]] QString itemURL() const { return stringValue(QStringLiteral("itemURL")); }
    [[nodiscard]] qint64 study() const { return integerValue(QStringLiteral("study")); }
    [[nodiscard]] qint64 order() const { return integerValue(QStringLiteral("order")); }
    void setOrder(const QVariant& value) { setValue(QStringLiteral("order"), value); }
    [[nodiscard]] qint64 version() const { return integerValue(QStringLiteral("version")); }
    void setVersion(const QVariant& value) { setValue(QStringLiteral("version"), value); }
    [[nodiscard]] QString shopURL() const { return stringValue(QStringLiteral("shopURL")); }

    // Persistence (CXDB), on the engine's context, main thread only.

    // First launch: stores the resource "default_connect_list.json" and starts caching the
    // pictures it names; false when the file is missing, not a dictionary or cannot be saved.
    static bool loadDefaultSchemes();
    // The kinds with drive 1 or 2, by list position.
    [[nodiscard]] static QList<std::shared_ptr<ConnectScheme>> fetchSchemeList();
    // Upserts every element of the list's "result" by "id" and saves; rows missing from the
    // list stay as they were.
    static bool saveWithBigDictionary(const QJsonValue& list);
    [[nodiscard]] static std::shared_ptr<ConnectScheme> modelWithSchemeID(const QVariant& schemeId);
    // The row for the element (inserted when new), filled, not saved; null for an element
    // without a readable "id".
    static std::shared_ptr<ConnectScheme> modelWithDict(const QJsonValue& element, int order);
    // The picture addresses in a text, in order, repeats kept.
    [[nodiscard]] static QStringList allImageUrlsIn(const QString& text);
    // Starts a low-priority download into the image cache unless the picture is cached already.
    static void cacheImageWithUrl(const QUrl& url);
};
