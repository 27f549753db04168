#include "platform/audio/DefaultAudio.h"

#include "platform/audio/FileAudioOutput.h"
#include "platform/audio/LazyAudioOutput.h"
#include "platform/audio/PulseAudioRoute.h"
#include "platform/audio/QtAudioOutput.h"
#include "platform/audio/SettingAudioRoute.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"

#include <QAudioDevice>
#include <QMediaDevices>

DefaultAudio::DefaultAudio(const QString& fallbackFolder)
    : m_output(std::make_shared<LazyAudioOutput>([fallbackFolder] { return makeOutput(fallbackFolder); }))
    , m_route(makeRoute())
{
}

std::shared_ptr<AudioOutput> DefaultAudio::makeOutput(const QString& fallbackFolder)
{
    if (Scheduler::isMainThread()) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isNull())
            return std::make_shared<QtAudioOutput>(device);
    }
    const bool kept = Configuration::instance()
                          .string(QString::fromLatin1(Configuration::kIrAudioFiles))
                          .compare(QLatin1String("kept"), Qt::CaseInsensitive)
                      == 0;
    return std::make_shared<FileAudioOutput>(fallbackFolder, kept ? FileAudioOutput::Retention::Kept
                                                                  : FileAudioOutput::Retention::WhilePlaying);
}

std::shared_ptr<AudioRoute> DefaultAudio::makeRoute()
{
#ifdef CORVEX_HAS_PULSE
    return std::make_shared<PulseAudioRoute>();
#else
    return std::make_shared<SettingAudioRoute>();
#endif
}
