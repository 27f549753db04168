#include "server/LoginThrottle.h"

#include <algorithm>
#include <cmath>

double LoginThrottle::waitLeft(const QString& name, const QString& client, double now) const
{
    return std::max(waitOf(m_names, name, now), waitOf(m_clients, client, now));
}

void LoginThrottle::failed(const QString& name, const QString& client, double now)
{
    count(m_names, name, kFreeFailuresPerName, now);
    count(m_clients, client, kFreeFailuresPerClient, now);
}

void LoginThrottle::succeeded(const QString& name)
{
    m_names.remove(name);
}

void LoginThrottle::count(QHash<QString, Failures>& table, const QString& key, int free, double now)
{
    Failures& failures = table[key];
    if (now - failures.last > kForgetAfter)
        failures = Failures{};
    ++failures.count;
    failures.last = now;
    if (failures.count >= free) {
        // 1 s after the last free failure, then 2, 4, ... up to the longest wait.
        const double wait = std::min(kLongestWait, kFirstWait * std::pow(2.0, std::min(failures.count - free, 30)));
        failures.waitUntil = now + wait;
    }
    if (table.size() > kMaxTracked)
        trim(table, now);
}

double LoginThrottle::waitOf(const QHash<QString, Failures>& table, const QString& key, double now)
{
    const auto it = table.constFind(key);
    if (it == table.constEnd() || now - it->last > kForgetAfter)
        return 0;
    return std::max(0.0, it->waitUntil - now);
}

void LoginThrottle::trim(QHash<QString, Failures>& table, double now)
{
    for (auto it = table.begin(); it != table.end();) {
        if (now - it->last > kForgetAfter && it->waitUntil <= now)
            it = table.erase(it);
        else
            ++it;
    }
    // Still too many: drop the stalest tenth, so trimming is not paid on every failure.
    if (table.size() <= kMaxTracked)
        return;
    QList<double> lasts;
    lasts.reserve(table.size());
    for (const Failures& failures : std::as_const(table))
        lasts.append(failures.last);
    const qsizetype drop = table.size() - kMaxTracked + kMaxTracked / 10;
    std::nth_element(lasts.begin(), lasts.begin() + drop - 1, lasts.end());
    const double cutoff = lasts.at(drop - 1);
    for (auto it = table.begin(); it != table.end();) {
        if (it->last <= cutoff)
            it = table.erase(it);
        else
            ++it;
    }
}
