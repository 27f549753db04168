#include "server/RegistrationThrottle.h"

#include <algorithm>
#include <cmath>

bool RegistrationThrottle::admit(const QString& client, double now)
{
    auto it = m_clients.find(client);
    if (it != m_clients.end() && now - it->last > kForgetAfter && now >= it->waitUntil) {
        m_clients.erase(it);
        it = m_clients.end();
    }
    if (it != m_clients.end() && now < it->waitUntil)
        return false;
    if (now > m_tokensAt) {
        m_tokens = std::min<double>(kBurst, m_tokens + (now - m_tokensAt) * kPerSecond);
        m_tokensAt = now;
    }
    if (m_tokens < 1)
        return false;
    m_tokens -= 1;
    if (it == m_clients.end()) {
        it = m_clients.insert(client, Made{});
        if (m_clients.size() > kMaxTracked)
            trim(now);
        it = m_clients.find(client);
    }
    ++it->count;
    it->last = now;
    if (it->count >= kFreePerClient)
        it->waitUntil = now + std::min(kLongestWait, kFirstWait * std::pow(2.0, std::min(it->count - kFreePerClient, 30)));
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
