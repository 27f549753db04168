#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The changes to the account file since it was last written whole: one JSON object a line,
// appended and synced, so that a new account or session costs one line instead of a rewrite of
// every other account. The owner replays the lines over the file at start and writes the file
// whole again (then empties the journal) once the journal has grown past the file's own size.
// A line cut short by a kill (the last one, without its line end) was never answered and is
// dropped; any other line that cannot be read is counted, for the owner to keep the journal
// aside as it does a damaged account file.
class AccountJournal final {
public:
    explicit AccountJournal(QString path);

    struct Replay {
        QList<QJsonObject> entries;
        int unreadable = 0;
        bool cutShort = false;
    };
    [[nodiscard]] Replay read() const;
    // False when the line could not be written whole and synced.
    bool append(const QJsonObject& entry) const;
    [[nodiscard]] qint64 size() const;
    bool remove() const;
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    QString m_path;
};
