#pragma once

#include "engine/RDDriverProtocol.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/OutputVolume.h"
#include "platform/audio/Vibration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "tests/support/RecordingAudioOutput.h"
#include "tests/support/TestSupport.h"

#include <QString>

#include <memory>
#include <vector>

namespace corvex::test {

using corvex::Scoped;

// A send's answers, with the virtual time each arrived at.
struct SendAnswers {
    struct Answer {
        bool success = false;
        QString message;
        double at = 0.0;
    };
    std::vector<Answer> list;

    RDSendCompletion completion()
    {
        return [this](bool success, const QString& message) {
            list.push_back({success, message, Scheduler::instance().now()});
        };
    }
};

// The virtual clock with a recording audio output, full volume and no vibrations yet.
class AudioSendTest : public AppTest {
protected:
    // Moves the virtual clock to the given time, running everything due on the way.
    static void runUntil(double time) { advance(std::max(0.0, time - Scheduler::instance().now())); }

    [[nodiscard]] double endOf(int play) const
    {
        const auto& p = output->plays().at(size_t(play));
        return p.startedAt + double(p.image.size() - 44) / 88200.0;
    }

    Scoped<RecordingAudioOutput> output;
    Scoped<OutputVolume> volume;
    Scoped<Vibration> vibration;
    SendAnswers answers;
};

} // namespace corvex::test
