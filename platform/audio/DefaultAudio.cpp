/*
 * Builds the app's output and route behind lazy wrappers, so neither maker runs until first use or
 * choose(). Each maker first tries its entry in the multimedia module and falls back to a built-in
 * kind: WAV files for the output, the configuration setting for the route.
 */
#include "platform/audio/DefaultAudio.h"

#include "platform/audio/AudioModuleEntries.h"
#include "platform/audio/FileAudioOutput.h"
#include "platform/audio/LazyAudioOutput.h"
#include "platform/audio/LazyAudioRoute.h"
#include "platform/audio/SettingAudioRoute.h"
#include "platform/core/Configuration.h"
#include "platform/core/MultimediaModule.h"
#include "platform/core/Scheduler.h"

// The folder is captured by value, since the maker may run long after the constructor's argument
// is gone.
DefaultAudio::DefaultAudio(const QString& fallbackFolder)
    : m_output(std::make_shared<LazyAudioOutput>([fallbackFolder] { return makeOutput(fallbackFolder); }))
    , m_route(std::make_shared<LazyAudioRoute>([] { return makeRoute(); }))
{
}

void DefaultAudio::choose() const
{
    // The casts hold because the constructor stored exactly these lazy types; each choose() runs
    // its maker at most once.
    static_cast<const LazyAudioOutput&>(*m_output).choose();
    static_cast<const LazyAudioRoute&>(*m_route).choose();
}

std::shared_ptr<AudioOutput> DefaultAudio::makeOutput(const QString& fallbackFolder)
{
    // The device entry is tried only on the main thread; a first use from another thread gets the
    // file output even where a device exists.
    if (Scheduler::isMainThread()) {
        if (const auto make = MultimediaModule::shared()->entry(AudioModuleEntries::kMakeOutput)) {
            // A missing entry or a null device also falls through to files; from here the
            // shared_ptr owns the returned object.
            if (AudioOutput* device = make())
                return std::shared_ptr<AudioOutput>(device);
        }
    }
    // Only the value "kept", in any letter case, keeps the written files; any other value removes
    // each file when its play is over.
    const bool kept = Configuration::instance()
                          .string(QString::fromLatin1(Configuration::kIrAudioFiles))
                          .compare(QLatin1String("kept"), Qt::CaseInsensitive)
                      == 0;
    return std::make_shared<FileAudioOutput>(fallbackFolder, kept ? FileAudioOutput::Retention::Kept
                                                                  : FileAudioOutput::Retention::WhilePlaying);
}

std::shared_ptr<AudioRoute> DefaultAudio::makeRoute()
{
    // Unlike the output, the route entry is tried on any thread; a missing entry or a null route
    // leaves the setting-driven route.
    if (const auto make = MultimediaModule::shared()->entry(AudioModuleEntries::kMakeRoute)) {
        if (AudioRoute* route = make())
            return std::shared_ptr<AudioRoute>(route);
    }
    return std::make_shared<SettingAudioRoute>();
}
