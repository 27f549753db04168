#pragma once

#include "platform/core/Scheduler.h"
#include "platform/core/Seam.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <mutex>

// The user defaults: typed values under string keys, kept in one file of the app's data folder.
// A missing bool reads false and a missing number 0. The file is readable by its owner only
// (it holds login tokens), and is written whole to a temporary file and then renamed, so a
// crash never leaves half a file. A file that is a link is written through it: the file it leads
// to gets the values, and the link stays.
//
// A change is seen by every reader at once and reaches the file shortly after: one write on the
// main thread's scheduler, kWriteDelay seconds after the first unwritten change, carries every
// change made until then, so a key press (which writes a flag each time) never waits for the
// disk. synchronize() writes at once, and so do quitting the application and destroying the
// instance. Once a write is due and has run, the value survives the process being killed.
//
// A file that is there but cannot be read whole (cut short, emptied, with bytes after its end, of
// another format, or no readable file at all) is never overwritten: it is moved aside, renamed
// with the date and time next to where it was, the values start empty, and movedAsidePath() says
// where it went so the app can tell the user once.
//
// Every change (a new value, or a key removed) posts kDidChangeNotification on the default
// notification centre, on the thread that made it, with the key as the notification's object;
// setting a key to the value it holds is no change.
class UserDefaults final {
public:
    static constexpr double kWriteDelay = 0.5;
    static constexpr auto kDidChangeNotification = "UserDefaultsDidChangeNotification";
    // Posted (with the file's path) when a write failed because the disk is full; the file keeps
    // what it held, and the values wait for the next write.
    static constexpr auto kDiskFullNotification = "UserDefaultsDiskFullNotification";
    // Posted (with the file's path) when a write failed for another reason (a folder that may
    // not be written, read-only media); the values wait for the next write.
    static constexpr auto kWriteFailedNotification = "UserDefaultsWriteFailedNotification";

    // The app's defaults, in "<data root>/Library/Preferences/<bundle identifier>.defaults",
    // read from the file on first use.
    [[nodiscard]] static UserDefaults& standardUserDefaults();
    [[nodiscard]] static corvex::Seam<UserDefaults>& seam();

    explicit UserDefaults(QString filePath);
    ~UserDefaults();

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    [[nodiscard]] QVariant objectForKey(const QString& key) const;
    [[nodiscard]] bool boolForKey(const QString& key) const;
    [[nodiscard]] qint64 integerForKey(const QString& key) const;
    [[nodiscard]] float floatForKey(const QString& key) const;
    [[nodiscard]] double doubleForKey(const QString& key) const;
    // Null when absent or not text.
    [[nodiscard]] QString stringForKey(const QString& key) const;
    [[nodiscard]] QByteArray dataForKey(const QString& key) const;
    [[nodiscard]] QVariantList arrayForKey(const QString& key) const;
    [[nodiscard]] QVariantMap dictionaryForKey(const QString& key) const;
    [[nodiscard]] bool contains(const QString& key) const;
    [[nodiscard]] QStringList allKeys() const;

    // An invalid (null) value removes the key.
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setFloat(float value, const QString& key);
    void setDouble(double value, const QString& key);
    void setString(const QString& value, const QString& key);
    void setData(const QByteArray& value, const QString& key);
    void removeObjectForKey(const QString& key);

    // Writes pending changes to the file now; true when the file holds them.
    bool synchronize();
    // True while a change has not reached the file yet.
    [[nodiscard]] bool hasPendingChanges() const;

    [[nodiscard]] QString filePath() const { return m_path; }
    // Where a damaged or unreadable file was moved when these defaults were read; empty when the
    // file was read (or there was none). When it could not be moved either, the path is the
    // file's own, and the defaults are never written over it.
    [[nodiscard]] QString movedAsidePath() const { return m_movedAsidePath; }

private:
    void load();
    // Runs on the scheduler when the coalesced write is due.
    void writeDue();
    // Writes a copy of the values when something is pending; true when the file holds them.
    bool writePending();

    // Keeps a file that cannot be read out of the way of the next write.
    void setAside(const char* why);

    QString m_path;
    QString m_movedAsidePath;
    bool m_writeRefused = false; // the unreadable file could not be moved: never write over it
    mutable std::mutex m_mutex; // the values and the pending state
    std::mutex m_fileMutex;     // one write at a time, each with the newest values
    QVariantMap m_values;
    bool m_dirty = false;
    Scheduler::TaskId m_writeTask = 0;
};
