#pragma once

#include <mutex>

#include <QString>
#include <QStringList>

#include "platform/core/Seam.h"

// Stand-in for the analytics service: counts named events of the user's actions. Nothing
// leaves the machine; the events are kept in order so a test can read what a screen counted.
class Analytics final {
public:
    [[nodiscard]] static Analytics& instance();
    [[nodiscard]] static corvex::Seam<Analytics>& seam();

    void event(const QString& name);
    [[nodiscard]] QStringList events() const;

private:
    mutable std::mutex m_mutex;
    QStringList m_events;
};
