#pragma once

#include "platform/core/Scheduler.h"
#include "platform/core/Seam.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <mutex>

// One local notification: shown at its date with its text; the app reads its user info.
struct ScheduledNotification {
    QString identifier;
    QDateTime fireDate;
    QString alertBody;
    QVariantMap userInfo;
};

// The app's local notifications (programme reminders): scheduled at a date, cancelled, listed.
// They are kept in a file of the data folder, so reminders survive a restart. One that comes due
// while the app runs is delivered: shown by the presenter (the desktop's notification service,
// or a banner) and handed to the app's handler. Nothing shows one that comes due while the app is
// closed: at the next start it counts as delivered and as missed (kept so in the file) until
// presentMissed() has shown it.
// Reminders keep to the wall clock: when it is set back they wait for their time on it; when it
// is set forward past one (or the machine sleeps through it), that one is missed, kept so, and
// kMissedNotification is posted so that the running app shows it with the missed wording.
// The app's badge number is kept here too.
//
// A file that is there but cannot be read whole (cut short, emptied, no file at all) is never
// written over: it is moved aside, renamed with the date and time next to where it was, the
// notifications start empty, and movedAsidePath() says where it went so the app can tell the
// user. A write that fails posts kWriteFailedNotification (with the file's path), or
// kDiskFullNotification when the disk had no room for it; the file keeps what it held before.
class LocalNotificationCenter final {
public:
    static constexpr auto kFileName = "local-notifications.json";
    static constexpr auto kWriteFailedNotification = "LocalNotificationsWriteFailedNotification";
    // Reminders were found long past their time while the app runs: see missed().
    static constexpr auto kMissedNotification = "LocalNotificationsMissedNotification";
    static constexpr auto kDiskFullNotification = "LocalNotificationsDiskFullNotification";
    using Handler = std::function<void(const ScheduledNotification& notification)>;

    [[nodiscard]] static LocalNotificationCenter& instance();
    [[nodiscard]] static corvex::Seam<LocalNotificationCenter>& seam();

    // Reads the kept notifications of the data folder (made on first use).
    LocalNotificationCenter();
    ~LocalNotificationCenter();
    LocalNotificationCenter(const LocalNotificationCenter&) = delete;
    LocalNotificationCenter& operator=(const LocalNotificationCenter&) = delete;

    // An empty identifier gets a new one; the same identifier replaces the earlier one. The
    // identifier once the file holds it; empty, with nothing changed, when it could not be written.
    QString schedule(ScheduledNotification notification);
    // True once the file holds it (or nothing of that identifier was kept); false, with the
    // notification still kept and armed, when the file could not be written.
    bool cancel(const QString& identifier);
    [[nodiscard]] QList<ScheduledNotification> scheduled() const;
    [[nodiscard]] QList<ScheduledNotification> delivered() const;
    void clearDelivered();
    // The delivered notifications that came due while the app was closed and were not shown yet.
    [[nodiscard]] QList<ScheduledNotification> missed() const;
    // Shows each missed notification as one that comes due now (the presenter, then the handler),
    // in the order they came due, and only then takes it off the missed list. Without presenter
    // and handler nothing is shown and nothing taken off. `reword`, when given, makes what is
    // shown of each (a reminder says when its programme started rather than that it starts soon);
    // the kept notification stays as it was.
    using Reword = std::function<ScheduledNotification(const ScheduledNotification& missed)>;
    void presentMissed(const Reword& reword = {});

    [[nodiscard]] int badgeNumber() const;
    void setBadgeNumber(int number);

    // The app's entry for notifications that come due while it runs.
    void setHandler(Handler handler);
    // Shows a delivered notification to the user.
    void setPresenter(Handler presenter);

    [[nodiscard]] QString filePath() const;
    // Where a damaged or unreadable file was moved when the notifications were read; empty when
    // the file was read (or there was none). When it could not be moved either, the path is the
    // file's own, and nothing is written over it.
    [[nodiscard]] QString movedAsidePath() const { return m_movedAsidePath; }

private:
    void load();
    // Keeps a file that cannot be read out of the way of the next write.
    void setAside(const char* why);
    // True when the file holds what is kept now.
    bool save() const;
    // Waits for the earliest reminder's time on the wall clock, looking at it again now and then.
    void rearm();
    // Delivers what is due by the wall clock, and keeps as missed what is long past.
    void fireDue();
    void fire(const QString& identifier);

    mutable std::recursive_mutex m_mutex;
    QList<ScheduledNotification> m_scheduled;
    QList<ScheduledNotification> m_delivered;
    QList<ScheduledNotification> m_missed;
    Scheduler::TaskId m_watch = 0;
    int m_badge = 0;
    QString m_movedAsidePath;
    bool m_writeRefused = false; // the unreadable file could not be moved: never write over it
    Handler m_handler;
    Handler m_presenter;
};
