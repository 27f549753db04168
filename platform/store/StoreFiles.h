#pragma once

#include <QString>

// The store file and the files SQLite keeps beside it ("-wal", "-shm"), on disk: made
// owner-only before SQLite opens them, told apart when they cannot be written or were emptied,
// and moved aside (never deleted) when they are damaged. Stateless.
namespace StoreFiles {

// The folder of the store and any missing parent, created owner-only (the store's folder is
// made owner-only even when it already existed: it holds the store's journal files too).
bool ensureOwnerOnlyFolder(const QString& folder);
// A missing store file is made empty and owner-only before SQLite opens it: SQLite would
// create it readable by everyone, and gives its journal files the mode of the store file.
bool ensureOwnerOnlyFile(const QString& path);
// A store file the user (or a backup tool) made read-only.
[[nodiscard]] bool isReadOnlyFile(const QString& path);
// Renames the file and its journal files with the date and time; the new name of the file,
// empty when it could not be moved.
QString moveAside(const QString& path);
// A store file emptied (or cut shorter than its header, or gone) while its write-ahead log
// lies beside it with something in it.
[[nodiscard]] bool isEmptiedBesideItsLog(const QString& path);
// A copy of an emptied store and its log that SQLite reads, made as "<path>.salvage" with
// its own "-wal"; empty when no copy could be made. The kept files stay as they were.
QString readableCopyOfLog(const QString& emptied);
// Removes such a copy and its journal files.
void removeCopy(const QString& copy);
// The "-open" marker beside the store, there while a process has it open.
[[nodiscard]] QString openMarkerPath(const QString& path);
// Makes the marker (owner-only) when it is missing.
void createMarker(const QString& marker);

} // namespace StoreFiles
