#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvex::test {

// A disk with no room left, for a test of what a write does then. The work runs in a child
// process with the folder on a small file system of its own (a tmpfs mounted there in the
// child's own mounts, where the test may mount one: as root); elsewhere the folder stays where
// it is and fill() lowers the child's file size limit to nothing. Either way the refusal comes
// from the system itself (no room on the device, or a file too large), at the write that meets
// it. The work reports what it saw as lines; the test asserts on them in its own process.
class SmallDisk final {
public:
    enum class Kind { FileSystem, SizeLimit };
    static constexpr qint64 kBytes = 512 * 1024;

    // Runs the work on the small disk and answers its lines; a child that did not end normally
    // adds a failure to the test and answers what it could read.
    static QStringList run(const QString& folder, const std::function<QStringList(SmallDisk&)>& work);

    // Takes every byte still free on the disk.
    void fill();
    // Gives the room back.
    void release();
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& folder() const { return m_folder; }

private:
    SmallDisk(QString folder, Kind kind);

    QString m_folder;
    Kind m_kind;
    bool m_full = false;
};

} // namespace corvex::test
