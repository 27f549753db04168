#pragma once

#include <QString>

// The engine's facts about the app and the device, for its request head.
class CorvexUtils final {
public:
    // "CFBundleShortVersionString", "CFBundleVersion" and "CFBundleDisplayName" (translated
    // through the string table when a translation exists).
    [[nodiscard]] static QString appVersion();
    [[nodiscard]] static QString appBuildVersion();
    [[nodiscard]] static QString appName();
    // The device's machine identifier ("iPhone7,2").
    [[nodiscard]] static QString hardwareString();
    // The marketing name of the machine ("iPhone 6"); for one not in the table the family
    // ("iPhone", "iPod", "iPad"); otherwise a null string.
    [[nodiscard]] static QString hardwareSimpleDescription();
    [[nodiscard]] static QString hardwareSimpleDescription(const QString& machine);

    // Writes "log: <text>" to the log.
    void log(const QString& text) const;
};
