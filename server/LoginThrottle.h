#pragma once

#include <QHash>
#include <QString>

// Slows guessing of passwords: counts failed logins per account name and per client (its
// address), and once either has failed more often than it is allowed, refuses its next attempts
// for a while that doubles with each further failure. Names and clients are counted alike
// whether the account exists or not, so a refusal tells nothing about which names are known.
// A success forgets the name's failures but not the client's, so an attacker cannot wipe its
// own count by logging in to an account of its own between guesses; a count is forgotten once
// its last failure is old. Times are seconds on the server's clock. Not thread-safe: the
// caller holds its lock.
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

    // How long until an attempt for this name from this client is allowed (0: now).
    [[nodiscard]] double waitLeft(const QString& name, const QString& client, double now) const;
    void failed(const QString& name, const QString& client, double now);
    void succeeded(const QString& name);

private:
    struct Failures {
        int count = 0;
        double last = 0;
        double waitUntil = 0;
    };
    static void count(QHash<QString, Failures>& table, const QString& key, int free, double now);
    static double waitOf(const QHash<QString, Failures>& table, const QString& key, double now);
    static void trim(QHash<QString, Failures>& table, double now);

    QHash<QString, Failures> m_names;
    QHash<QString, Failures> m_clients;
};
