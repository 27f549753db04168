#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

// The application's facts about itself and the device, and values archived in the defaults.
class Utils final {
public:
    // Archives the value under the key in the user defaults and writes them at once. An
    // invalid value is archived too and reads back as invalid (a logged-out user).
    static void storeArchiverData(const QVariant& object, const QString& key);
    // The value archived under the key; invalid when nothing (or nothing readable) is there.
    [[nodiscard]] static QVariant fetchArchiverDataForKey(const QString& key);

    [[nodiscard]] static QString appVersion();
    [[nodiscard]] static QString appBuildVersion();
    [[nodiscard]] static QString appName();
    // The text without leading and trailing white space and line breaks.
    [[nodiscard]] static QString trimString(const QString& text);
    // A picture from the caches folder by file name; null when missing, unreadable, or when the
    // name is not a plain file name.
    [[nodiscard]] static QImage loadFileFromCacheWithFileName(const QString& fileName);
    [[nodiscard]] static QString hardwareString();
    // The marketing name of the device model, as sent in the "imei" cookie.
    [[nodiscard]] static QString hardwareSimpleDescription();
};
