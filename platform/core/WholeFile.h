#pragma once

#include <QByteArray>
#include <QString>

// The one way the app and the stand-in server put a file on disk. A file is written whole: every
// byte into a new file beside it, checked, flushed and synced, and only then renamed over the old
// one, so a full disk, a write refused halfway or a kill leaves the old file exactly as it was and
// the caller is told. A link at the path is written through: the file it leads to is replaced,
// the link stays. Journals and logs that grow a line at a time append through here too: the
// line is synced, and one that cannot be written whole is taken back off the end.
//
// The system's file calls answer errors directly here (a buffered QFile or QSaveFile can report
// success while its last bytes never reached the disk), so nothing else in the tree writes a file:
// the test `file_writers` (cmake/CheckFileWriters.cmake) names a source that does.
namespace WholeFile {

// Who may read the file written: the user alone (anything of the user's own: preferences,
// reminders, accounts), or as the file already there allows (others as the umask says when
// the file is new: pictures saved for the user to open elsewhere).
enum class Readers { Owner, AsBefore };

// DiskFull: no room left on the disk, in the user's share of it, or for a file that size.
enum class Outcome { Written, DiskFull, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    QString error; // the system's words, for the log; empty when written
    [[nodiscard]] bool written() const { return outcome == Outcome::Written; }
    [[nodiscard]] bool diskFull() const { return outcome == Outcome::DiskFull; }
};

// Writes the bytes as the whole file at the path, making its folder when missing. On any
// failure the file at the path is as it was (or still missing) and nothing is left beside it.
[[nodiscard]] Result write(const QString& path, const QByteArray& bytes, Readers readers = Readers::Owner);

// Makes an empty file for the user alone where there is none (a store's file before the
// database opens it, a marker); one already there, or made at the same moment by another
// process, is left as it is. False when there is none and none could be made.
[[nodiscard]] bool create(const QString& path);

// Appends the bytes at the end of the file (made, for the user alone, when missing) and syncs
// them. On a failure the file is cut back to the size it had (or removed again when this
// append made it): a line is in it whole or not at all.
[[nodiscard]] Result append(const QString& path, const QByteArray& bytes);

} // namespace WholeFile
