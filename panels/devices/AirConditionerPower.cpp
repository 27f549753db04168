/*
 * Derives the power key's key name from a stored state map alone. It gives "off" when the stored
 * power is 1; otherwise it gives the stored mode's key, falling back to cooling for an unknown
 * mode and to 26 for a temperature outside 16–30.
 */
#include "panels/devices/AirConditionerPower.h"

QString AirConditionerPower::keyForState(const QVariantMap& stored)
{
    if (stored.value(QString::fromLatin1(kPowerKey)).toString().toLongLong() == 1)
        return QString::fromLatin1(kOffKey);
    QString model = stored.value(QString::fromLatin1(kModelKey)).toString();
    if (!kModelKeys.contains(model))
        model = QString::fromLatin1(kCoolModel);
    if (model != QLatin1String(kCoolModel) && model != QLatin1String(kHeatModel))
        return model;
    qint64 temperature = stored.value(model).toMap().value(QString::fromLatin1(kTempKey)).toLongLong();
    if (temperature < kMinTemperature || temperature > kMaxTemperature)
        temperature = kDefaultTemperature;
    return model + QString::number(temperature);
}
