/*
 * Keeps one process-wide player that plays a named app resource. It holds the last AudioPlayer it
 * made and stops the one before, so only one sound plays at a time.
 */
#include "engine/SoundRemotePlayer.h"

#include "engine/EngineLog.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/AppInfo.h"

#include <QDebug>

SoundRemotePlayer& SoundRemotePlayer::sharedInstance()
{
    static SoundRemotePlayer player;
    return player;
}

bool SoundRemotePlayer::playAudioSoundWithLocalFile(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString path = AppInfo::instance().pathForResource(name);
    if (path.isEmpty())
        return false;
    QString error;
    auto player = AudioPlayer::playerWithContentsOfFile(path, &error);
    if (!player) {
        qCWarning(lcEngine) << "Sound" << name << "cannot be played:" << error;
        return true; // the resource exists; it only cannot be played here
    }
    player->setVolume(1.0f);
    if (player->prepareToPlay())
        player->play();
    // The previous sound is stopped only after the new player is set up, and the replacement then
    // releases it.
    if (m_avPlayer)
        m_avPlayer->stop();
    m_avPlayer = player;
    return true;
}
