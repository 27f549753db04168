#include "platform/core/UserDefaults.h"

#include "platform/core/AppInfo.h"
#include "platform/core/BrokenFile.h"
#include "platform/core/CoreLog.h"
#include "platform/core/LenientNumber.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/WholeFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mutex>

namespace {

constexpr quint32 kFileMagic = 0x43564446; // "CVDF"
constexpr quint32 kFileVersion = 1;

// The preferences as the file holds them: a header naming the format, then the values.
QByteArray fileBytes(const QVariantMap& values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kFileMagic << kFileVersion << values;
    return bytes;
}

// Quitting writes what is pending in the shared instance in use.
void hookQuit()
{
    static std::once_flag hooked;
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    std::call_once(hooked, [app] {
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] {
            if (const auto shared = UserDefaults::seam().get())
                shared->synchronize();
        });
    });
}

} // namespace

corvex::Seam<UserDefaults>& UserDefaults::seam()
{
    static corvex::Seam<UserDefaults> seam([] {
        const auto& info = AppInfo::instance();
        return std::make_shared<UserDefaults>(info.preferencesPath() + QStringLiteral("/") + info.bundleIdentifier()
                                              + QStringLiteral(".defaults"));
    });
    return seam;
}

UserDefaults& UserDefaults::standardUserDefaults()
{
    hookQuit();
    return *seam().get();
}

UserDefaults::UserDefaults(QString filePath)
    : m_path(std::move(filePath))
{
    load();
}

UserDefaults::~UserDefaults()
{
    synchronize();
}

void UserDefaults::load()
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(m_path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setAside("cannot be read");
        return;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kFileMagic || version != kFileVersion) {
        file.close();
        setAside("is not a defaults file");
        return;
    }
    QVariantMap values;
    in >> values;
    // The writer writes the head and the map, nothing after: anything else is a damaged file.
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        file.close();
        setAside("is damaged");
        return;
    }
    m_values = values;
}

void UserDefaults::setAside(const char* why)
{
    if (const QString target = BrokenFile::moveAside(m_path); !target.isEmpty()) {
        m_movedAsidePath = target;
        qCWarning(lcPlatformCore, "The preferences file %s; it was moved aside and the settings start afresh.", why);
        return;
    }
    // Kept where it is; the settings of this run are not written over it.
    m_movedAsidePath = m_path;
    m_writeRefused = true;
    qCWarning(lcPlatformCore, "The preferences file %s and cannot be moved aside; the settings of this run are not saved.", why);
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("yes") || s == QLatin1String("true") || s.toLongLong() != 0;
    }
    return v.toBool();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return LenientNumber::int64Of(v);
}

float UserDefaults::floatForKey(const QString& key) const
{
    return float(doubleForKey(key));
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toString();
    default:
        return {};
    }
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QVariantList)
        return v.toList();
    if (v.typeId() == QMetaType::QStringList)
        return v.toList();
    return {};
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

bool UserDefaults::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QStringList UserDefaults::allKeys() const
{
    std::lock_guard lock(m_mutex);
    return m_values.keys();
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_values.constFind(key);
        if (!value.isValid() || value.isNull()) {
            if (it == m_values.cend())
                return;
            m_values.remove(key);
        } else {
            // The same value again (each key press writes a flag) is no change to write.
            if (it != m_values.cend() && it->typeId() == value.typeId() && *it == value)
                return;
            m_values.insert(key, value);
        }
        m_dirty = true;
        // A phone app may be killed at any moment: the change is written soon without anyone
        // asking, together with whatever else changes until then. A switch to a fresh scheduler
        // drops pending tasks, so a task id alone does not prove a write is coming.
        Scheduler& scheduler = Scheduler::instance();
        if (!m_writeTask || !scheduler.isScheduled(m_writeTask))
            m_writeTask = scheduler.after(kWriteDelay, [this] { writeDue(); });
    }
    // Outside the lock: an observer may read or write the defaults.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kDidChangeNotification), key);
}

void UserDefaults::setBool(bool value, const QString& key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::setInteger(qint64 value, const QString& key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::setFloat(float value, const QString& key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::setDouble(double value, const QString& key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::setString(const QString& value, const QString& key)
{
    setObject(value.isNull() ? QVariant() : QVariant(value), key);
}

void UserDefaults::setData(const QByteArray& value, const QString& key)
{
    setObject(value.isNull() ? QVariant() : QVariant(value), key);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    setObject(QVariant(), key);
}

bool UserDefaults::synchronize()
{
    Scheduler::TaskId task = 0;
    {
        std::lock_guard lock(m_mutex);
        std::swap(task, m_writeTask);
    }
    if (task)
        Scheduler::instance().cancel(task);
    return writePending();
}

bool UserDefaults::hasPendingChanges() const
{
    std::lock_guard lock(m_mutex);
    return m_dirty;
}

void UserDefaults::writeDue()
{
    {
        std::lock_guard lock(m_mutex);
        m_writeTask = 0;
    }
    writePending();
}

bool UserDefaults::writePending()
{
    // Writers take their copy in turn, so a later write never carries older values.
    std::lock_guard fileLock(m_fileMutex);
    QVariantMap values;
    {
        std::lock_guard lock(m_mutex);
        if (!m_dirty)
            return true;
        values = m_values;
        m_dirty = false;
    }
    // The secrets in it are the user's own: the file is readable by nobody else.
    const WholeFile::Result result = m_writeRefused ? WholeFile::Result{} : WholeFile::write(m_path, fileBytes(values));
    if (result.written())
        return true;
    {
        std::lock_guard lock(m_mutex);
        m_dirty = true; // tried again with the next change, synchronize or quit
    }
    if (result.diskFull()) {
        qCWarning(lcPlatformCore) << "The user defaults could not be written: the disk is full.";
        NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kDiskFullNotification), m_path);
    } else if (!m_writeRefused) {
        // A folder that may not be written (read-only media, a file in its place): the user is
        // told, or every change is lost without a word when the app ends.
        qCWarning(lcPlatformCore, "The user defaults could not be written to %s: %s", qPrintable(m_path),
                  qPrintable(result.error));
        NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kWriteFailedNotification), m_path);
    } else {
        qCWarning(lcPlatformCore) << "The user defaults could not be written.";
    }
    return false;
}
