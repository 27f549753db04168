#include "shell/ProgrammeReminders.h"

#include "kit/AlertViewCompatibility.h"
#include "engine/RDConnectionManager.h"
#include "guide/reservations/ReservationRules.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/ui/AlertView.h"

#include <QDateTime>

#include <utility>

namespace {

constexpr auto kReminderTitle = "提醒";
constexpr auto kReminderDismiss = "我知道了";
constexpr auto kReminderTextKey = "alert_text";
// How often the missed reminders look again whether the screen is free for them.
constexpr double kMissedReminderRecheck = 0.5;

} // namespace

ProgrammeReminders::ProgrammeReminders(std::function<bool()> updateOfferMayCome)
    : m_updateOfferMayCome(std::move(updateOfferMayCome))
{
}

ProgrammeReminders::~ProgrammeReminders()
{
    if (m_missedTask != 0)
        Scheduler::instance().cancel(m_missedTask);
}

void ProgrammeReminders::showDue(const QString& identifier, const QVariantMap& userInfo, ViewController* over)
{
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        over, QString::fromUtf8(kReminderTitle), userInfo.value(QString::fromLatin1(kReminderTextKey)).toString(),
        QString::fromUtf8(kReminderDismiss), QString(), {});
    LocalNotificationCenter::instance().cancel(identifier);
}

bool ProgrammeReminders::isAskingUser() const
{
    return !AlertView::visibleAlerts().isEmpty() || RDConnectionManager::sharedManager().isChooserShown()
           || (m_updateOfferMayCome && m_updateOfferMayCome());
}

void ProgrammeReminders::presentMissed()
{
    if (m_missedTask != 0)
        return;
    // Looked at a moment later: the chooser and the offer the home brings come up after it.
    m_missedTask = Scheduler::instance().after(kMissedReminderRecheck, [this] {
        m_missedTask = 0;
        if (isAskingUser()) {
            presentMissed();
            return;
        }
        const QDateTime now = Scheduler::instance().currentDateTime();
        LocalNotificationCenter::instance().presentMissed([now](const ScheduledNotification& missed) {
            // Hours late, "starts in five minutes" would be wrong: it says when it started.
            ScheduledNotification shown = missed;
            const QString text = missed.userInfo.value(QString::fromLatin1(kReminderTextKey)).toString();
            shown.alertBody = ReservationRules::missedReminderText(text.isEmpty() ? missed.alertBody : text, missed.fireDate, now);
            shown.userInfo.insert(QString::fromLatin1(kReminderTextKey), shown.alertBody);
            return shown;
        });
    });
}
