#pragma once

#include <QList>
#include <QString>

// One output of the audio route: what kind of output it is, and its name for logs.
struct AudioPort {
    enum class Type {
        Headphones,     // a wired headphone output: the jack the IR accessory plugs into
        BuiltInSpeaker,
        LineOut,
        Other,
    };

    Type type = Type::Other;
    QString name;

    friend bool operator==(const AudioPort&, const AudioPort&) = default;
};

using AudioPortList = QList<AudioPort>;
