#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the power key of an air conditioner sends, read from the state its panel keeps in the user
// defaults ("ARPowerKey", "ARModelKey" and per mode "ARTempKey"): the panel's own power key and
// the remote home's quick power key send the same.
class AirConditionerPower final {
public:
    // The state's entries.
    static constexpr auto kPowerKey = "ARPowerKey";
    static constexpr auto kModelKey = "ARModelKey";
    static constexpr auto kTempKey = "ARTempKey";
    static constexpr auto kOffKey = "off";
    // The modes in the order the mode key steps through them; cooling and heating take a
    // temperature.
    static inline const QStringList kModelKeys{"aa", "ar", "ad", "aw", "ah"};
    static constexpr auto kCoolModel = "ar";
    static constexpr auto kHeatModel = "ah";
    static constexpr qint64 kMinTemperature = 16;
    static constexpr qint64 kMaxTemperature = 30;
    static constexpr qint64 kDefaultTemperature = 26;
    // Told when a key has no code on the remote: nothing is sent and the state stays.
    static constexpr auto kNoCode = "遥控失败，暂无遥控数据";

    // "off" while the state says on, else the stored mode's key with its stored temperature
    // (16 to 30), cooling at 26 where no mode or no temperature is stored.
    [[nodiscard]] static QString keyForState(const QVariantMap& stored);
};
