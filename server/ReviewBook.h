#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <mutex>

// The reviews users sent for each programme, newest first, as posts of the programme's list
// ("pgm_weibo" records). Kept in memory, and in "<state folder>/reviews/<pid>.json" when the
// server has a state folder, so that a restart shows them again. Safe from the server's worker
// threads.
class ReviewBook final {
public:
    explicit ReviewBook(QString stateDir);

    // A programme id is digits only; anything else names no programme (and no file).
    [[nodiscard]] static bool isProgrammeId(const QString& pid);
    // Adds a post to the programme's reviews, giving it the next id. False when the programme id
    // is not one, or the reviews could not be kept.
    bool add(const QString& pid, QJsonObject post);
    [[nodiscard]] QJsonArray reviewsOf(const QString& pid);

private:
    [[nodiscard]] QString fileOf(const QString& pid) const;
    // The programme's reviews, read from its file the first time; m_mutex held.
    QJsonArray& loaded(const QString& pid);

    const QString m_dir;
    std::mutex m_mutex;
    QHash<QString, QJsonArray> m_reviews;
};
