/*
 * An audio route whose current outputs are those that outputsFromSetting reports.
 */
#include "platform/SettingAudioRoute.h"

SettingAudioRoute::SettingAudioRoute(QObject* parent)
    : AudioRoute(parent)
{
}

AudioPortList SettingAudioRoute::currentOutputs() const
{
    return outputsFromSetting();
}
