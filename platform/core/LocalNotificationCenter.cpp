#include "platform/core/LocalNotificationCenter.h"

#include "platform/core/AppInfo.h"
#include "platform/core/BrokenFile.h"
#include "platform/core/CoreLog.h"
#include "platform/core/LenientNumber.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUuid>

#include <algorithm>

namespace {

// The wall clock is looked at least this often while reminders wait: a clock set forward (a
// correction, a machine waking from sleep) is noticed this soon, and one set back makes the
// reminders wait for their own time on it.
constexpr double kWallClockCheck = 10.0;
// A reminder found due more than this long after its time came due while the clock jumped or
// the machine slept: it is missed, not "starting soon".
constexpr qint64 kLateAfterMSecs = 60 * 1000;

QJsonObject toJson(const ScheduledNotification& notification)
{
    return QJsonObject{{QStringLiteral("id"), notification.identifier},
                       {QStringLiteral("fireDate"), notification.fireDate.toMSecsSinceEpoch()},
                       {QStringLiteral("alertBody"), notification.alertBody},
                       {QStringLiteral("userInfo"), QJsonObject::fromVariantMap(notification.userInfo)}};
}

ScheduledNotification fromJson(const QJsonObject& object)
{
    ScheduledNotification notification;
    notification.identifier = object.value(QLatin1String("id")).toString();
    notification.fireDate = QDateTime::fromMSecsSinceEpoch(LenientNumber::clampedInt64(object.value(QLatin1String("fireDate")).toDouble()));
    notification.alertBody = object.value(QLatin1String("alertBody")).toString();
    notification.userInfo = object.value(QLatin1String("userInfo")).toObject().toVariantMap();
    return notification;
}

QJsonArray toJson(const QList<ScheduledNotification>& list)
{
    QJsonArray array;
    for (const auto& notification : list)
        array.append(toJson(notification));
    return array;
}

} // namespace

LocalNotificationCenter& LocalNotificationCenter::instance()
{
    return *seam().get();
}

corvex::Seam<LocalNotificationCenter>& LocalNotificationCenter::seam()
{
    static corvex::Seam<LocalNotificationCenter> seam([] { return std::make_shared<LocalNotificationCenter>(); });
    return seam;
}

LocalNotificationCenter::LocalNotificationCenter()
{
    load();
}

LocalNotificationCenter::~LocalNotificationCenter()
{
    if (m_watch != 0)
        Scheduler::instance().cancel(m_watch);
}

QString LocalNotificationCenter::filePath() const
{
    return QDir(AppInfo::instance().documentsPath()).filePath(QString::fromLatin1(kFileName));
}

void LocalNotificationCenter::load()
{
    std::lock_guard lock(m_mutex);
    const QString path = filePath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setAside("cannot be read");
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // The writer writes one whole object: anything else (cut short, emptied) is a damaged file,
    // and the reminders it holds must not be written over by the next change.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        setAside("is damaged");
        return;
    }
    const QJsonObject root = document.object();
    m_badge = root.value(QLatin1String("badge")).toInt();
    for (const QJsonValue& value : root.value(QLatin1String("delivered")).toArray())
        m_delivered.append(fromJson(value.toObject()));
    for (const QJsonValue& value : root.value(QLatin1String("missed")).toArray())
        m_missed.append(fromJson(value.toObject()));
    const QDateTime now = Scheduler::instance().currentDateTime();
    bool moved = false;
    for (const QJsonValue& value : root.value(QLatin1String("scheduled")).toArray()) {
        const ScheduledNotification notification = fromJson(value.toObject());
        if (notification.identifier.isEmpty() || !notification.fireDate.isValid())
            continue;
        // Came due while the app was closed, when nothing could show it.
        if (notification.fireDate <= now) {
            m_delivered.append(notification);
            m_missed.append(notification);
            moved = true;
            continue;
        }
        m_scheduled.append(notification);
    }
    if (moved)
        save();
    rearm();
}

void LocalNotificationCenter::setAside(const char* why)
{
    if (const QString target = BrokenFile::moveAside(filePath()); !target.isEmpty()) {
        m_movedAsidePath = target;
        qCWarning(lcPlatformCore, "The reminders file %s; it was moved aside and the reminders start afresh.", why);
        return;
    }
    // Kept where it is; nothing of this run is written over it.
    m_movedAsidePath = filePath();
    m_writeRefused = true;
    qCWarning(lcPlatformCore, "The reminders file %s and cannot be moved aside; the reminders of this run are not saved.", why);
}

bool LocalNotificationCenter::save() const
{
    std::lock_guard lock(m_mutex);
    const QString path = filePath();
    WholeFile::Result result{WholeFile::Outcome::Failed, QStringLiteral("a file that could not be read is kept in its place")};
    if (!m_writeRefused) {
        const QJsonObject root{{QStringLiteral("badge"), m_badge},
                               {QStringLiteral("scheduled"), toJson(m_scheduled)},
                               {QStringLiteral("delivered"), toJson(m_delivered)},
                               {QStringLiteral("missed"), toJson(m_missed)}};
        // What the user reserved is the user's own: readable by nobody else.
        result = WholeFile::write(path, QJsonDocument(root).toJson(QJsonDocument::Compact));
    }
    const bool written = result.written();
    if (!written) {
        qCWarning(lcPlatformCore, "The reminders file %s could not be written (%s).", qPrintable(path), qPrintable(result.error));
        NotificationCenter::defaultCenter().postNotificationName(
            QLatin1String(result.diskFull() ? kDiskFullNotification : kWriteFailedNotification), path);
    }
    return written;
}

QString LocalNotificationCenter::schedule(ScheduledNotification notification)
{
    std::lock_guard lock(m_mutex);
    if (notification.identifier.isEmpty())
        notification.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString identifier = notification.identifier;
    const auto sameIdentifier = [&](const ScheduledNotification& n) { return n.identifier == identifier; };
    const QList<ScheduledNotification> scheduled = m_scheduled;
    const QList<ScheduledNotification> delivered = m_delivered;
    const QList<ScheduledNotification> missed = m_missed;
    m_scheduled.removeIf(sameIdentifier);
    m_delivered.removeIf(sameIdentifier);
    m_missed.removeIf(sameIdentifier);
    m_scheduled.append(notification);
    // Kept only once the file holds it: a reminder that would be gone after a restart is no
    // reminder to report. The one it replaced stays as it was.
    if (!save()) {
        m_scheduled = scheduled;
        m_delivered = delivered;
        m_missed = missed;
        return {};
    }
    rearm();
    return identifier;
}

void LocalNotificationCenter::rearm()
{
    std::lock_guard lock(m_mutex);
    if (m_watch != 0)
        Scheduler::instance().cancel(m_watch);
    m_watch = 0;
    if (m_scheduled.isEmpty())
        return;
    const auto earliest = std::min_element(m_scheduled.begin(), m_scheduled.end(), [](const auto& a, const auto& b) {
        return a.fireDate < b.fireDate;
    });
    // Elapsed time and the wall clock part when the clock is set or the machine sleeps: the wait
    // is cut into short ones, each of which reads the wall clock again.
    const double seconds = double(Scheduler::instance().currentDateTime().msecsTo(earliest->fireDate)) / 1000.0;
    m_watch = Scheduler::instance().after(std::clamp(seconds, 0.0, kWallClockCheck), [this] {
        {
            std::lock_guard lock(m_mutex);
            m_watch = 0;
        }
        fireDue();
    });
}

void LocalNotificationCenter::fireDue()
{
    const QDateTime now = Scheduler::instance().currentDateTime();
    QList<ScheduledNotification> due;
    bool missedAny = false;
    {
        std::lock_guard lock(m_mutex);
        for (const ScheduledNotification& notification : std::as_const(m_scheduled)) {
            if (notification.fireDate <= now)
                due.append(notification);
        }
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
        // Long past its time: the clock jumped over it or the machine slept through it. It is
        // missed, as one that came due while the app was closed, and shown so.
        for (const ScheduledNotification& notification : std::as_const(due)) {
            if (notification.fireDate.msecsTo(now) <= kLateAfterMSecs)
                continue;
            m_scheduled.removeIf([&](const ScheduledNotification& n) { return n.identifier == notification.identifier; });
            m_delivered.append(notification);
            m_missed.append(notification);
            missedAny = true;
        }
        // Shown whether or not the file takes it, as one that comes due is: the file that could
        // not be written is told of on its own.
        if (missedAny)
            save();
    }
    for (const ScheduledNotification& notification : std::as_const(due)) {
        if (notification.fireDate.msecsTo(now) <= kLateAfterMSecs)
            fire(notification.identifier);
    }
    if (missedAny)
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kMissedNotification), filePath());
    rearm();
}

void LocalNotificationCenter::fire(const QString& identifier)
{
    ScheduledNotification due;
    Handler handler;
    Handler presenter;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_scheduled.begin(), m_scheduled.end(),
                                     [&](const ScheduledNotification& n) { return n.identifier == identifier; });
        if (it == m_scheduled.end())
            return;
        due = *it;
        m_scheduled.erase(it);
        m_delivered.append(due);
        save();
        handler = m_handler;
        presenter = m_presenter;
    }
    if (presenter)
        presenter(due);
    if (handler)
        handler(due);
}

bool LocalNotificationCenter::cancel(const QString& identifier)
{
    std::lock_guard lock(m_mutex);
    const auto sameIdentifier = [&](const ScheduledNotification& n) { return n.identifier == identifier; };
    const QList<ScheduledNotification> scheduled = m_scheduled;
    const QList<ScheduledNotification> delivered = m_delivered;
    const QList<ScheduledNotification> missed = m_missed;
    const bool changed = m_scheduled.removeIf(sameIdentifier) + m_delivered.removeIf(sameIdentifier)
                             + m_missed.removeIf(sameIdentifier) > 0;
    // A cancel the file does not hold would come back at the next start: it is not made at all.
    if (changed && !save()) {
        m_scheduled = scheduled;
        m_delivered = delivered;
        m_missed = missed;
        return false;
    }
    if (changed)
        rearm();
    return true;
}

QList<ScheduledNotification> LocalNotificationCenter::scheduled() const
{
    std::lock_guard lock(m_mutex);
    return m_scheduled;
}

QList<ScheduledNotification> LocalNotificationCenter::delivered() const
{
    std::lock_guard lock(m_mutex);
    return m_delivered;
}

void LocalNotificationCenter::clearDelivered()
{
    std::lock_guard lock(m_mutex);
    if (m_delivered.isEmpty())
        return;
    m_delivered.clear();
    save();
}

QList<ScheduledNotification> LocalNotificationCenter::missed() const
{
    std::lock_guard lock(m_mutex);
    return m_missed;
}

void LocalNotificationCenter::presentMissed(const Reword& reword)
{
    QList<ScheduledNotification> missed;
    Handler presenter;
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        presenter = m_presenter;
        handler = m_handler;
        // With nothing to show them they stay missed, for a later call or the next start.
        if (m_missed.isEmpty() || (!presenter && !handler))
            return;
        missed = m_missed;
    }
    std::stable_sort(missed.begin(), missed.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        return a.fireDate < b.fireDate;
    });
    for (const ScheduledNotification& notification : std::as_const(missed)) {
        {
            std::lock_guard lock(m_mutex);
            // Shown meanwhile (or cancelled): not again.
            if (std::none_of(m_missed.begin(), m_missed.end(),
                             [&](const ScheduledNotification& n) { return n.identifier == notification.identifier; }))
                continue;
        }
        // Shown as one that comes due while the app runs; only then is it no longer missed.
        const ScheduledNotification shown = reword ? reword(notification) : notification;
        if (presenter)
            presenter(shown);
        if (handler)
            handler(shown);
        std::lock_guard lock(m_mutex);
        if (m_missed.removeIf([&](const ScheduledNotification& n) { return n.identifier == notification.identifier; }) > 0)
            save();
    }
}

int LocalNotificationCenter::badgeNumber() const
{
    std::lock_guard lock(m_mutex);
    return m_badge;
}

void LocalNotificationCenter::setBadgeNumber(int number)
{
    std::lock_guard lock(m_mutex);
    // Every start clears the badge: a file written (and flushed to the disk) for nothing each time.
    if (std::max(0, number) == m_badge)
        return;
    m_badge = std::max(0, number);
    save();
}

void LocalNotificationCenter::setHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void LocalNotificationCenter::setPresenter(Handler presenter)
{
    std::lock_guard lock(m_mutex);
    m_presenter = std::move(presenter);
}
