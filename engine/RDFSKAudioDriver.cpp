/*
 * FSK driver hooks: a code's decrypted form becomes FSK frames wrapped in a WAV header, and each
 * timed send sets the output volume first, then defers to the base driver.
 */
#include "engine/RDFSKAudioDriver.h"

#include "engine/WaveFileAdditional.h"
#include "engine/Zappomaticus.h"
#include "platform/audio/OutputVolume.h"

std::shared_ptr<RDFSKAudioDriver> RDFSKAudioDriver::create()
{
    return std::shared_ptr<RDFSKAudioDriver>(new RDFSKAudioDriver());
}

QByteArray RDFSKAudioDriver::imageForCode(const QString& cmd) const
{
    const QByteArray frames = dataWithFSK(decryptCMD(cmd));
    if (frames.isEmpty())
        return {}; // refused: a bare header would play as an empty, "successful" send
    return addWavHeader(frames);
}

void RDFSKAudioDriver::sendCMDWithInterval(double delay)
{
    OutputVolume::instance().setVolume(kOutputVolume);
    RDAudioDriver::sendCMDWithInterval(delay);
}
