#pragma once

#include <optional>

#include <QStringList>

#include "engine/RDDriverProtocol.h"

// One hand-over to the connection manager: a single code, or a batch with the configured gap or
// its own gap in milliseconds.
struct RDCommand {
    enum class Kind { Single, Batch };
    QStringList codes;
    Kind kind = Kind::Single;
    std::optional<double> gap;
};

// Where the connection manager hands every command when one is installed, instead of checking
// the accessory and driving the audio: the seam through which tests see what the screens send.
// It answers isConnected() for the manager too. The completion is the caller's own (empty when
// the caller gave none).
class RDCommandSink {
public:
    virtual ~RDCommandSink() = default;
    [[nodiscard]] virtual bool isConnected() const = 0;
    virtual void handle(const RDCommand& command, RDSendCompletion completion) = 0;
};
