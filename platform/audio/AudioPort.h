#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>

#include <optional>

// One output of the audio route: what kind of output it is, and its name for logs.
struct AudioPort {
    enum class Type {
        Headphones,     // a wired headphone output: the jack the IR accessory plugs into
        BuiltInSpeaker,
        LineOut,
        Other,
    };

    // How a sound server reports whether a port has something plugged in.
    enum class Availability { Unknown, No, Yes };

    Type type = Type::Other;
    QString name;

    // The output a sound server's active sink port stands for; nothing when the sink has no
    // ports to tell by. Here rather than in the multimedia module, whose classes only the module
    // holds, so that the platform's tests read it directly; inline, so that the module, which
    // takes the platform's symbols from the program, needs none the program might not link.
    [[nodiscard]] static std::optional<AudioPort> fromSinkPort(const QString& activePortName, Availability availability,
                                                               int portCount);

    friend bool operator==(const AudioPort&, const AudioPort&) = default;
};

using AudioPortList = QList<AudioPort>;

inline std::optional<AudioPort> AudioPort::fromSinkPort(const QString& activePortName, Availability availability, int portCount)
{
    if (portCount <= 0 || activePortName.isEmpty())
        return std::nullopt;
    const QString name = activePortName.toLower();
    if (name.contains(QLatin1String("headphone")) || name.contains(QLatin1String("headset"))) {
        // The server keeps a headphone port active for a moment after the plug is pulled.
        if (availability == Availability::No)
            return AudioPort{Type::BuiltInSpeaker, activePortName};
        return AudioPort{Type::Headphones, activePortName};
    }
    if (name.contains(QLatin1String("speaker")))
        return AudioPort{Type::BuiltInSpeaker, activePortName};
    if (name.contains(QLatin1String("lineout")) || name.contains(QLatin1String("line-out")))
        return AudioPort{Type::LineOut, activePortName};
    return AudioPort{Type::Other, activePortName};
}

