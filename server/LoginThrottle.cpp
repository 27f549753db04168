#include "server/LoginThrottle.h"

#include <algorithm>
#include <cmath>

LoginThrottle::Admission LoginThrottle::admit(const QString& name, const QString& client, double now)
{
    const QString pair = pairKey(name, client);
    if (!allows(m_names, pair, kFreeFailuresPerName, now) || !allows(m_clients, client, kFreeFailuresPerClient, now))
        return Admission::Refused;
    const bool failedBefore = hasFailed(client, now);
    if (failedBefore ? !allows(m_everywhere, name, kFreeFailuresPerNameEverywhere, now) : !allowsClean(name, now))
        return Admission::Refused;
    Admission admission = Admission::Judged;
    if (!takeTry(failedBefore ? m_failedTries : m_cleanTries, now)) {
        // Fresh addresses spraying made-up names spend the clean budget; the owner's first try
        // on a name nobody guessed is not theirs to spend. Each such name has this once: its
        // failure makes it guessed.
        if (failedBefore || !nobodyGuessed(name, now))
            return Admission::Refused;
        admission = Admission::JudgedWhenKnown;
    }
    begin(m_names, pair, now);
    begin(m_clients, client, now);
    begin(m_everywhere, name, now);
    return admission;
}

void LoginThrottle::failed(const QString& name, const QString& client, double now)
{
    count(m_names, pairKey(name, client), kFreeFailuresPerName, now);
    count(m_clients, client, kFreeFailuresPerClient, now);
    count(m_everywhere, name, kFreeFailuresPerNameEverywhere, now);
}

void LoginThrottle::succeeded(const QString& name, const QString& client)
{
    const auto ended = [](QHash<QString, Failures>& table, const QString& key) {
        const auto it = table.find(key);
        if (it != table.end() && it->underWay > 0)
            --it->underWay;
        return it;
    };
    const auto pair = ended(m_names, pairKey(name, client));
    if (pair != m_names.end()) {
        if (pair->underWay == 0)
            m_names.erase(pair);
        else
            *pair = Failures{0, pair->underWay, pair->last, 0};
    }
    ended(m_clients, client);
    // The name's failures from elsewhere stay counted: the owner's login does not clear a
    // guesser's way.
    ended(m_everywhere, name);
}

bool LoginThrottle::hasFailed(const QString& client, double now) const
{
    const auto it = m_clients.constFind(client);
    return it != m_clients.constEnd() && it->count > 0 && now - it->last <= kForgetAfter;
}

bool LoginThrottle::allowsClean(const QString& name, double now) const
{
    const auto it = m_everywhere.constFind(name);
    if (it == m_everywhere.constEnd() || (it->underWay == 0 && now - it->last > kForgetAfter))
        return true;
    if (it->count + it->underWay < kFreeFailuresPerNameEverywhere)
        return true;
    // One try at a time, a pause after the name's last failure.
    return it->underWay == 0 && (it->count < kFreeFailuresPerNameEverywhere || now >= it->last + kCleanTryPause);
}

bool LoginThrottle::nobodyGuessed(const QString& name, double now) const
{
    const auto it = m_everywhere.constFind(name);
    return it == m_everywhere.constEnd() || (it->underWay == 0 && (it->count == 0 || now - it->last > kForgetAfter));
}

QString LoginThrottle::pairKey(const QString& name, const QString& client)
{
    // An address has no blank, so the name after the first one is the name whole.
    return client + QLatin1Char(' ') + name;
}

bool LoginThrottle::allows(const QHash<QString, Failures>& table, const QString& key, int free, double now)
{
    const auto it = table.constFind(key);
    if (it == table.constEnd() || (it->underWay == 0 && now - it->last > kForgetAfter))
        return true;
    if (now < it->waitUntil)
        return false;
    // Past the free failures, one try at a time after each wait.
    return it->count + it->underWay < free || (it->count >= free && it->underWay == 0);
}

void LoginThrottle::begin(QHash<QString, Failures>& table, const QString& key, double now)
{
    Failures& failures = table[key];
    if (failures.underWay == 0 && now - failures.last > kForgetAfter)
        failures = Failures{};
    ++failures.underWay;
    failures.last = std::max(failures.last, now);
    if (table.size() > kMaxTracked)
        trim(table, now);
}

void LoginThrottle::count(QHash<QString, Failures>& table, const QString& key, int free, double now)
{
    Failures& failures = table[key];
    if (failures.underWay > 0)
        --failures.underWay;
    ++failures.count;
    failures.last = now;
    if (failures.count >= free) {
        // 1 s after the last free failure, then 2, 4, ... up to the longest wait.
        const double wait = std::min(kLongestWait, kFirstWait * std::pow(2.0, std::min(failures.count - free, 30)));
        failures.waitUntil = now + wait;
    }
}

bool LoginThrottle::takeTry(Budget& budget, double now)
{
    if (now > budget.at) {
        budget.tries = std::min<double>(kTryBurst, budget.tries + (now - budget.at) * kTriesPerSecond);
        budget.at = now;
    }
    if (budget.tries < 1)
        return false;
    budget.tries -= 1;
    return true;
}

void LoginThrottle::trim(QHash<QString, Failures>& table, double now)
{
    // A count with a try under way is kept, so that the try's end finds it.
    for (auto it = table.begin(); it != table.end();) {
        if (it->underWay == 0 && now - it->last > kForgetAfter && it->waitUntil <= now)
            it = table.erase(it);
        else
            ++it;
    }
    // Still too many: drop the stalest tenth, so trimming is not paid on every try.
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
        if (it->underWay == 0 && it->last <= cutoff)
            it = table.erase(it);
        else
            ++it;
    }
}
