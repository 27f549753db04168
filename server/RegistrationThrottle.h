#pragma once

#include <QHash>
#include <QString>

// Bounds how fast accounts are made (a registration, or a first binding of a linked account),
// judged before the slow key derivation so that a flood costs the server nothing: each client
// (its address) may make kFreePerClient accounts, then waits a while that doubles with each
// further one, and all clients together make at most kPerSecond a second on average (at most
// kBurst at once). A count is forgotten once its last account is old. Times are seconds on the
// server's clock. Not thread-safe: the caller holds its lock.
class RegistrationThrottle final {
public:
    static constexpr int kFreePerClient = 10;
    static constexpr double kFirstWait = 1.0;
    static constexpr double kLongestWait = 15 * 60.0;
    static constexpr double kForgetAfter = 60 * 60.0;
    static constexpr double kPerSecond = 2;
    static constexpr int kBurst = 10;
    static constexpr qsizetype kMaxTracked = 10000;

    // Whether this client may make an account now; when it may, the account is counted.
    [[nodiscard]] bool admit(const QString& client, double now);

private:
    struct Made {
        int count = 0;
        double last = 0;
        double waitUntil = 0;
    };
    void trim(double now);

    QHash<QString, Made> m_clients;
    double m_tokens = kBurst;
    double m_tokensAt = 0;
};
