#pragma once

#include <QHash>
#include <QString>

// Slows guessing of passwords. Every try is counted when it is let through, before its key is
// derived, so that tries sent at once are judged one after another like tries sent in turn.
// Failures are counted per account name and client (its address) together, and per client;
// once either has failed more often than it is allowed, its next tries wait for a while that
// doubles with each further failure. A name's count is its own for each client, so that others
// cannot lock a known name out by guessing from elsewhere; guessing from many clients at once is
// bounded instead by the tries let through from all clients together, at most kTriesPerSecond.
// Names are counted alike whether the account exists or not, so a refusal tells nothing about
// which names are known. A success forgets its name's failures from that client, but not the
// client's, so an attacker cannot wipe its own count by logging in to an account of its own
// between guesses; a count is forgotten once its last failure is old. Times are seconds on the
// server's clock. Not thread-safe: the caller holds its lock.
class LoginThrottle final {
public:
    // Failures allowed before the first wait, and how long the waits grow.
    static constexpr int kFreeFailuresPerName = 5;
    static constexpr int kFreeFailuresPerClient = 20;
    static constexpr double kFirstWait = 1.0;
    static constexpr double kLongestWait = 15 * 60.0;
    // A count whose last failure is older than this starts again.
    static constexpr double kForgetAfter = 60 * 60.0;
    // At most this many names and clients are tracked; the stalest go first.
    static constexpr qsizetype kMaxTracked = 10000;
    // Tries let through to a key derivation, from all clients together: this many a second on
    // average, and at most kTryBurst at once.
    static constexpr double kTriesPerSecond = 10;
    static constexpr int kTryBurst = 30;

    // Whether a try for this name from this client may go on to its key derivation now. A try
    // let through counts as under way until failed() or succeeded() is called for it: while the
    // tries under way could use up the free failures, no further one is let through.
    [[nodiscard]] bool admit(const QString& name, const QString& client, double now);
    void failed(const QString& name, const QString& client, double now);
    void succeeded(const QString& name, const QString& client);

private:
    struct Failures {
        int count = 0;
        int underWay = 0;
        double last = 0;
        double waitUntil = 0;
    };
    static QString pairKey(const QString& name, const QString& client);
    static bool allows(const QHash<QString, Failures>& table, const QString& key, int free, double now);
    static void begin(QHash<QString, Failures>& table, const QString& key, double now);
    static void count(QHash<QString, Failures>& table, const QString& key, int free, double now);
    static void trim(QHash<QString, Failures>& table, double now);
    bool takeTry(double now);

    QHash<QString, Failures> m_names; // by name and client together
    QHash<QString, Failures> m_clients;
    double m_tries = kTryBurst;
    double m_triesAt = 0;
};
