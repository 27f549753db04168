#include "shell/StoreProblemNotice.h"

#include "kit/HudView.h"
#include "engine/CXDBManager.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/store/PersistentStoreCoordinator.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

// A preferences file that could not be read was kept under another name.
constexpr auto kPreferencesMovedAside = "设置文件已损坏，已另存备份：登录和设置已恢复为默认。";
constexpr auto kPreferencesNotSaved = "设置文件无法读取：本次的设置更改不会保存。";
constexpr auto kPreferencesDiskFull = "存储空间已满：设置未能保存，请清理空间后再试。";
constexpr auto kPreferencesNotWritten = "设置无法保存：无法写入文件夹 %1，本次的设置更改不会保存。";
// The programme reminders' file, as the preferences'.
constexpr auto kRemindersMovedAside = "节目提醒文件已损坏，已另存备份：已按保存的预约重新安排提醒。";
constexpr auto kRemindersNotSaved = "节目提醒文件无法读取：本次的预约提醒不会保存。";
constexpr auto kRemindersNotWritten = "节目提醒无法保存：无法写入 %1，刚才的预约更改未能完成。";
constexpr auto kRemindersDiskFull = "存储空间已满：节目提醒未能保存，刚才的预约更改未能完成，请清理空间后再试。";

} // namespace

StoreProblemNotice::StoreProblemNotice(QObject* parent)
    : QObject(parent)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // A store that could only be opened for reading, a broken one set aside or one that could not
    // be opened is told once, whichever stack found it.
    center.addObserver(this, QString::fromLatin1(CXDBManager::kStoreProblemNotification),
                       [this](const Notification& notification) { tell(notification.object.toString()); });
    // A store rebuilt at its opening by a stack that opened it before the engine's (whose
    // observer tells it otherwise) is told in the same words, once.
    center.addObserver(this, QLatin1String(PersistentStoreCoordinator::kStoreRebuiltNotification),
                       [this](const Notification&) { tell(QString::fromUtf8(CXDBManager::kStoreRebuiltMessage)); });
    // A preferences write the full disk refused is told the same way, once.
    center.addObserver(this, QString::fromLatin1(UserDefaults::kDiskFullNotification),
                       [this](const Notification&) { tell(QString::fromUtf8(kPreferencesDiskFull)); });
    // And one that failed for another reason (a folder that may not be written), naming the folder.
    center.addObserver(this, QString::fromLatin1(UserDefaults::kWriteFailedNotification),
                       [this](const Notification& notification) {
                           tell(QString::fromUtf8(kPreferencesNotWritten)
                                    .arg(QDir::toNativeSeparators(
                                        QFileInfo(notification.object.toString()).absolutePath())));
                       });
    // A reminders write that failed: the reservation it was for was not made, and the user hears
    // why once, with the file.
    center.addObserver(this, QString::fromLatin1(LocalNotificationCenter::kWriteFailedNotification),
                       [this](const Notification& notification) {
                           tell(QString::fromUtf8(kRemindersNotWritten)
                                    .arg(QDir::toNativeSeparators(notification.object.toString())));
                       });
    // And one the full disk refused, in the words of the other full-disk notices.
    center.addObserver(this, QString::fromLatin1(LocalNotificationCenter::kDiskFullNotification),
                       [this](const Notification&) { tell(QString::fromUtf8(kRemindersDiskFull)); });
    // A reminders file that could not be read is told once; the reminders of the stored
    // reservations are scheduled again at the launch.
    const LocalNotificationCenter& reminders = LocalNotificationCenter::instance();
    if (!reminders.movedAsidePath().isEmpty())
        tell(QString::fromUtf8(reminders.movedAsidePath() == reminders.filePath() ? kRemindersNotSaved
                                                                                  : kRemindersMovedAside));
    // A preferences file that could not be read is told the same way, once.
    const UserDefaults& preferences = UserDefaults::standardUserDefaults();
    if (!preferences.movedAsidePath().isEmpty())
        tell(QString::fromUtf8(preferences.movedAsidePath() == preferences.filePath() ? kPreferencesNotSaved
                                                                                      : kPreferencesMovedAside));
}

void StoreProblemNotice::tell(const QString& problem)
{
    if (problem.isEmpty() || m_waiting.contains(problem) || m_told.contains(problem))
        return;
    m_waiting.append(problem);
    showWaiting();
}

void StoreProblemNotice::windowShown(Window* window)
{
    m_window = window;
    showWaiting();
}

void StoreProblemNotice::showWaiting()
{
    if (m_waiting.isEmpty() || !m_window || !m_window->isVisible())
        return;
    for (const QString& problem : std::as_const(m_waiting))
        HudView::showWaring(problem);
    m_told.append(m_waiting);
    m_waiting.clear();
}
