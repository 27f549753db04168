/*
 * Reports whatever the fallback setting says each time it is asked, and never emits routeChanged.
 */
#include "platform/audio/SettingAudioRoute.h"

SettingAudioRoute::SettingAudioRoute(QObject* parent)
    : AudioRoute(parent)
{
}

AudioPortList SettingAudioRoute::currentOutputs() const
{
    return outputsFromSetting();
}
