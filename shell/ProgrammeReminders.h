#pragma once

#include "platform/core/Scheduler.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class ViewController;

// Programme reminders as the running app shows them: one that comes due while it runs, in an
// alert, and those that came due while it was closed, each saying when its programme started,
// once nothing else waits for the user's answer.
class ProgrammeReminders final {
public:
    // updateOfferMayCome: whether the store's update offer may still come up (the reminders
    // missed wait for it as for a shown one).
    explicit ProgrammeReminders(std::function<bool()> updateOfferMayCome);
    ~ProgrammeReminders();
    ProgrammeReminders(const ProgrammeReminders&) = delete;
    ProgrammeReminders& operator=(const ProgrammeReminders&) = delete;

    // A reminder that came due now: its text in an alert over over, and it is removed from the
    // scheduled ones.
    static void showDue(const QString& identifier, const QVariantMap& userInfo, ViewController* over);
    // Shows the reminders missed while the app was closed, not over the update offer (nor while
    // one may still come) or the accessory chooser: until the screen is free they wait.
    void presentMissed();

private:
    // The update offer or the accessory chooser is up, or an update offer may still come.
    [[nodiscard]] bool isAskingUser() const;

    std::function<bool()> m_updateOfferMayCome;
    Scheduler::TaskId m_missedTask = 0;
};
