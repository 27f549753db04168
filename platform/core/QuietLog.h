#pragma once

#include <QString>
#include <QtGlobal>

// Keeps a normal run's terminal to what a user can act on. Libraries the app uses print their
// own start-up and probing: the media backend's codec and hardware probes (again for every
// segment of a video stream), the web engine's parameter dump, and a few warnings the app says
// better itself (without a sound server it names where its IR sound goes instead). While one of
// these lives, Qt's own debug lines and the web engine's dump are off (a user's QT_LOGGING_RULES
// still turns them on) and the known lines are dropped; everything else reaches the handler that
// was installed before, and the app's own categories ("corvex.*") are untouched.
class QuietLog final {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    // Whether a message is one of the known library lines that are dropped.
    [[nodiscard]] static bool isKnownNoise(const QString& message);

private:
    QtMessageHandler m_previous = nullptr;
};
