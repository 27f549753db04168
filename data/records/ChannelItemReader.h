#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class Channel;

// Reads one item of the content server's channel list into a channel row: its programme and
// display fields, leniently (a missing picture list keeps the row's picture, a null icon or
// next programme gets the app's own text). Each time text of the server is parsed once per
// reader: a channel list repeats the same half-hour marks on most of its channels, so a merge
// reads the whole list with one reader.
class ChannelItemReader final {
public:
    static constexpr auto kServerDateFormat = "yyyy-MM-dd HH:mm:ss";

    // A time as the server writes it; invalid when it is not one.
    [[nodiscard]] static QDateTime serverDate(const QString& text);
    // The value of one key of a server item for an attribute: absent and null both give null.
    [[nodiscard]] static QVariant attribute(const QJsonObject& item, const char* name);

    // Copies the item's programme and display fields into the row; leaves cid, providerId,
    // orderId, controlId and status alone.
    void fill(Channel& channel, const QJsonObject& item);

private:
    [[nodiscard]] QDateTime dateAt(const QJsonValue& value);

    QHash<QString, QDateTime> m_parsed;
};
