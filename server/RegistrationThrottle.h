#pragma once

#include <QHash>
#include <QString>

// Bounds how fast accounts are made (a registration, or a first binding of a linked account),
// judged before the slow key derivation so that a flood costs the server nothing: each client
// (its address) may make kFreePerClient accounts, then waits a while that doubles with each
// further one. All clients together make at most kPerSecond a second on average (at most kBurst
// at once), and as for logins the clients draw on two budgets of their own: clients in good
// standing (that made an account or logged in with a right password within the hour) and the
// others. A flood from ever new addresses only spends the new clients' budget, and a client in
// good standing is judged by its own count. A name test (a registration of a name that is taken)
// is counted as an account made, so names cannot be tested faster than accounts made. A count is
// forgotten once its client's last account is old. Times are seconds on the server's clock. Not
// thread-safe: the caller holds its lock.
class RegistrationThrottle final {
public:
    static constexpr int kFreePerClient = 10;
    static constexpr double kFirstWait = 1.0;
    static constexpr double kLongestWait = 15 * 60.0;
    static constexpr double kForgetAfter = 60 * 60.0;
    static constexpr double kPerSecond = 2;
    static constexpr int kBurst = 10;
    static constexpr qsizetype kMaxTracked = 10000;

    // Whether this client may make an account (or test a name) now; when it may, it is counted.
    [[nodiscard]] bool admit(const QString& client, double now);
    // The client logged in with a right password: it is in good standing from now on.
    void vouch(const QString& client, double now);

private:
    struct Made {
        int count = 0;
        double last = 0;
        double waitUntil = 0;
    };
    struct Budget {
        double tokens = kBurst;
        double at = 0;
    };
    static bool take(Budget& budget, double now);
    void trim(double now);

    QHash<QString, Made> m_clients;
    Budget m_newClients;
    Budget m_knownClients;
};
