/*
 * Looks up query items by key in the decoded, ordered query list, taking the first match when a
 * key repeats.
 */
#include "server/StandInRequest.h"

QString StandInRequest::queryValue(const QString& key) const
{
    for (const auto& [k, v] : query) {
        if (k == key)
            return v;
    }
    return {};
}

bool StandInRequest::hasQueryItem(const QString& key) const
{
    for (const auto& item : query) {
        if (item.first == key)
            return true;
    }
    return false;
}
