#include "platform/audio/AudioOutput.h"

#include <mutex>

#include <QDir>
#include <QMediaDevices>

#include "platform/core/AppInfo.h"
#include "platform/audio/FileAudioOutput.h"
#include "platform/audio/QtAudioOutput.h"
#include "platform/core/Scheduler.h"

namespace {

std::mutex& currentMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<AudioOutput>& currentOutput()
{
    static std::shared_ptr<AudioOutput> output;
    return output;
}

} // namespace

std::shared_ptr<AudioOutput> AudioOutput::current()
{
    std::lock_guard lock(currentMutex());
    auto& output = currentOutput();
    if (!output)
        output = std::make_shared<FileAudioOutput>(QDir(AppInfo::instance().tempPath()).filePath(QStringLiteral("ir-audio")));
    return output;
}

void AudioOutput::setCurrent(std::shared_ptr<AudioOutput> output)
{
    std::lock_guard lock(currentMutex());
    currentOutput() = std::move(output);
}

std::shared_ptr<AudioOutput> AudioOutput::makeDefault(const QString& fallbackFolder)
{
    if (Scheduler::isMainThread()) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isNull())
            return std::make_shared<QtAudioOutput>(device);
    }
    return std::make_shared<FileAudioOutput>(fallbackFolder);
}
