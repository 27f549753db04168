/*
 * Bounds account making per client with a doubling wait, and across all clients with two token
 * buckets. admit() first drops a stale entry, refuses a client still waiting, and then draws a
 * token. It draws from m_knownClients when the client has an entry and from m_newClients
 * otherwise, and only then counts the account. vouch() gives a client an entry with no accounts,
 * so its later tries draw on the known budget. trim() keeps the table bounded when either method
 * grows it.
 */
#include "server/RegistrationThrottle.h"

#include <algorithm>
#include <cmath>

bool RegistrationThrottle::admit(const QString& client, double now)
{
    auto it = m_clients.find(client);
    // A stale entry is dropped only once its wait has also run out, so a long wait outlasts
    // kForgetAfter; the client is then judged as new.
    if (it != m_clients.end() && now - it->last > kForgetAfter && now >= it->waitUntil) {
        m_clients.erase(it);
        it = m_clients.end();
    }
    if (it != m_clients.end() && now < it->waitUntil)
        return false;
    // A client known here is judged apart from the fresh addresses a flood comes from.
    if (!take(it != m_clients.end() ? m_knownClients : m_newClients, now))
        return false;
    // The client is counted only after a token was taken, so a refusal for lack of tokens does not
    // lengthen its wait.
    if (it == m_clients.end()) {
        it = m_clients.insert(client, Made{});
        if (m_clients.size() > kMaxTracked)
            trim(now);
        it = m_clients.find(client);
    }
    ++it->count;
    it->last = now;
    // The count includes this account: the 10th sets a 1 s wait, the 11th 2 s, the 12th 4 s, up to
    // 900 s.
    if (it->count >= kFreePerClient)
        it->waitUntil = now + std::min(kLongestWait, kFirstWait * std::pow(2.0, std::min(it->count - kFreePerClient, 30)));
    return true;
}

void RegistrationThrottle::vouch(const QString& client, double now)
{
    Made& made = m_clients[client];
    // max keeps an entry's last time from moving backwards.
    made.last = std::max(made.last, now);
    if (m_clients.size() > kMaxTracked)
        trim(now);
}

bool RegistrationThrottle::take(Budget& budget, double now)
{
    if (now > budget.at) {
        // Refill by elapsed time, capped at kBurst: 0 tokens and 3 s later gives min(10, 0 + 3 *
        // 2) = 6.
        budget.tokens = std::min<double>(kBurst, budget.tokens + (now - budget.at) * kPerSecond);
        budget.at = now;
    }
    if (budget.tokens < 1)
        return false;
    budget.tokens -= 1;
    return true;
}

void RegistrationThrottle::trim(double now)
{
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (now - it->last > kForgetAfter && it->waitUntil <= now)
            it = m_clients.erase(it);
        else
            ++it;
    }
    // Still too many: the stalest tenth goes, so that trimming is not paid on every account.
    while (m_clients.size() > kMaxTracked - kMaxTracked / 10) {
        auto stalest = std::min_element(m_clients.begin(), m_clients.end(), [](const Made& a, const Made& b) { return a.last < b.last; });
        m_clients.erase(stalest);
    }
}
