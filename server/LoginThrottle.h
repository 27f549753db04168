#pragma once

#include <QHash>
#include <QString>

// Slows guessing of passwords. Every try is counted when it is let through, before its key is
// derived, so that tries sent at once are judged one after another like tries sent in turn.
// Failures are counted per account name and client (its address) together, and per client;
// once either has failed more often than it is allowed, its next tries wait for a while that
// doubles with each further failure. A name's count is its own for each client, so that others
// cannot lock a known name out by guessing from elsewhere. A name's failures from everywhere are
// counted too: past kFreeFailuresPerNameEverywhere, a client that has failed before waits for
// the name as for its own count, and clients that have not (the owner on a device of its own, or
// a guesser on a fresh address) share one try at a time, a second apart after each failure, so
// that guessing from ever new addresses is slowed too while the owner can still get through.
// The tries let through from all clients together are bounded, kTriesPerSecond: clients that
// have failed before and clients that have not draw on budgets of their own, so that a spray of
// wrong names cannot use up the owner's. A spray from ever new addresses can still use up the
// budget of clients that have not failed: past it, a try on a name nobody has guessed (no failure
// within the hour, none under way) is still judged when the name has an account, so that its
// owner's first right password gets through; one on a name without an account is refused as a
// wrong password is, in the time a key takes, without deriving one.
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
    static constexpr int kFreeFailuresPerNameEverywhere = 10;
    // Past those, the pause after a failure before the next try of a client that never failed.
    static constexpr double kCleanTryPause = 1.0;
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

    enum class Admission {
        Refused, // told to wait
        Judged,  // on to its key derivation
        // Past the budget, a name nobody guessed: judged when it has an account; otherwise
        // refused as a wrong password, without a key derivation.
        JudgedWhenKnown,
    };

    // Whether a try for this name from this client may go on to its key derivation now. A try
    // let through counts as under way until failed() or succeeded() is called for it: while the
    // tries under way could use up the free failures, no further one is let through.
    [[nodiscard]] Admission admit(const QString& name, const QString& client, double now);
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
    struct Budget {
        double tries = kTryBurst;
        double at = 0;
    };
    static bool takeTry(Budget& budget, double now);
    [[nodiscard]] bool hasFailed(const QString& client, double now) const;
    [[nodiscard]] bool allowsClean(const QString& name, double now) const;
    [[nodiscard]] bool nobodyGuessed(const QString& name, double now) const;

    QHash<QString, Failures> m_names; // by name and client together
    QHash<QString, Failures> m_clients;
    QHash<QString, Failures> m_everywhere; // by name alone
    Budget m_cleanTries;
    Budget m_failedTries;
};
