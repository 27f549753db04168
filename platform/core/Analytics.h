#pragma once

#include "platform/core/LineRing.h"
#include "platform/core/Seam.h"

#include <QString>
#include <QStringList>

#include <mutex>

// Usage analytics: counted events and ended (timed) events, each written as one line
// "time<TAB>kind<TAB>event<TAB>label" to a log in the app's data folder. Nothing leaves the
// machine, and the app key is kept only to tell that the client was started; it is never
// written anywhere.
class Analytics final {
public:
    static constexpr auto kLogFileName = "analytics.log";
    // Lines (and event names) kept in memory besides the log: the latest ones only. Every
    // screen a user opens writes some, and the client lives as long as the app, so their
    // memory is taken once, at its bound, when the client is made (lines are 20-60 bytes).
    static constexpr int kKeptInMemory = 500;
    static constexpr int kKeptLineBytes = 32 * 1024;
    static constexpr int kKeptEventBytes = 16 * 1024;

    [[nodiscard]] static Analytics& instance();
    [[nodiscard]] static corvex::Seam<Analytics>& seam();

    // Starts the client with its key and report policy. Events are kept from the first one on,
    // also before the start (screens made before the launch's set-up still count).
    void start(const QString& appKey, int reportPolicy, const QString& channel = QString());
    void setAppVersion(const QString& version);
    void event(const QString& eventId, const QString& label = QString());
    void endEvent(const QString& eventId, const QString& label = QString());

    [[nodiscard]] bool started() const;
    [[nodiscard]] int reportPolicy() const;
    [[nodiscard]] QString appVersion() const;
    // The latest lines written by this client (without their time), at most kKeptInMemory
    // and kKeptLineBytes, oldest first; the log holds them all.
    [[nodiscard]] QStringList recorded() const;
    // The names of the latest counted events, at most kKeptInMemory and kKeptEventBytes, in order.
    [[nodiscard]] QStringList events() const;
    [[nodiscard]] QString logPath() const;

private:
    void write(const char* kind, const QString& eventId, const QString& label);

    mutable std::mutex m_mutex;
    bool m_started = false;
    int m_reportPolicy = 0;
    QString m_appVersion;
    LineRing m_recorded{kKeptInMemory, kKeptLineBytes};
    LineRing m_events{kKeptInMemory, kKeptEventBytes};
};
