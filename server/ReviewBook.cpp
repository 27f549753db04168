/*
 * Keeps each programme's reviews as a JSON array in a hash, loaded lazily from "<pid>.json" under
 * the reviews folder and written back whole after every add. All access goes through m_mutex:
 * add() and reviewsOf() take it and then call loaded(), which returns a reference into the hash
 * that stays in use only while the lock is held. With an empty state folder nothing touches disk,
 * and reviews last only as long as the object. A file that does not parse as an array is renamed
 * aside once, and the programme starts again from an empty list.
 */
#include "server/ReviewBook.h"

#include "platform/core/WholeFile.h"
#include "server/ServerLog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

namespace {

constexpr auto kReviewFolder = "reviews";
constexpr auto kIdKey = "topic_id";
// A programme keeps its latest reviews only, so a server left running never grows without bound.
constexpr qsizetype kReviewsPerProgramme = 500;

} // namespace

// An empty state folder leaves m_dir empty, and every method then skips the disk.
ReviewBook::ReviewBook(QString stateDir)
    : m_dir(stateDir.isEmpty() ? QString() : QDir(stateDir).filePath(QString::fromLatin1(kReviewFolder)))
{
}

bool ReviewBook::isProgrammeId(const QString& pid)
{
    // One to nineteen ASCII digits and nothing else, so an id can never carry a separator or "..",
    // and fileOf() stays inside the folder.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    return digits.match(pid).hasMatch();
}

bool ReviewBook::add(const QString& pid, QJsonObject post)
{
    if (!isProgrammeId(pid))
        return false;
    std::lock_guard lock(m_mutex);
    QJsonArray& reviews = loaded(pid);
    // A copy of the list is taken before the change, so a failed write can put memory back the way
    // the file still has it.
    const QJsonArray before = reviews;
    // Unique across programmes and restarts without a counter to keep.
    post.insert(QString::fromLatin1(kIdKey), QUuid::createUuid().toString(QUuid::Id128));
    // Newest first: the post goes in front, and trimming removes from the end. For example, a
    // programme holding 500 reviews drops its oldest one when a new one arrives.
    reviews.prepend(post);
    while (reviews.size() > kReviewsPerProgramme)
        reviews.removeLast();
    if (m_dir.isEmpty())
        return true;
    if (const WholeFile::Result result = WholeFile::write(fileOf(pid), QJsonDocument(reviews).toJson()); !result.written()) {
        qCWarning(lcServer).noquote() << "The reviews of programme" << pid << "cannot be written to" << fileOf(pid) << ":"
                                      << result.error;
        // Rolled back, so what is held in memory never shows a post the file does not have.
        reviews = before;
        return false;
    }
    return true;
}

QJsonArray ReviewBook::reviewsOf(const QString& pid)
{
    if (!isProgrammeId(pid))
        return {};
    std::lock_guard lock(m_mutex);
    // Only a programme with reviews is held in memory: asking about others costs nothing kept.
    if (m_reviews.contains(pid) || (!m_dir.isEmpty() && QFile::exists(fileOf(pid))))
        return loaded(pid);
    return {};
}

QString ReviewBook::fileOf(const QString& pid) const
{
    return QDir(m_dir).filePath(pid + QStringLiteral(".json"));
}

QJsonArray& ReviewBook::loaded(const QString& pid)
{
    auto it = m_reviews.find(pid);
    if (it != m_reviews.end())
        return *it;
    QJsonArray reviews;
    if (!m_dir.isEmpty()) {
        QFile file(fileOf(pid));
        // A file that is missing or cannot be opened leaves the list empty, and that empty list is
        // cached like any other.
        if (file.open(QIODevice::ReadOnly)) {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            file.close();
            // Valid JSON that is not an array, such as an object, counts as damaged too.
            if (document.isArray()) {
                reviews = document.array();
            } else {
                // Never written over: set aside for a person to look at.
                QString aside = file.fileName() + QStringLiteral(".damaged");
                // The first free name wins, so earlier damaged copies are kept: ".damaged", then
                // ".damaged-1", then ".damaged-2", and so on.
                for (int n = 1; QFile::exists(aside); ++n)
                    aside = file.fileName() + QStringLiteral(".damaged-") + QString::number(n);
                const bool moved = QFile::rename(file.fileName(), aside);
                qCWarning(lcServer).noquote() << "The reviews in" << file.fileName() << "cannot be read (" + error.errorString() + "):"
                                              << (moved ? QStringLiteral("moved to ") + aside : QStringLiteral("nor moved aside"));
            }
        }
    }
    // Cached even when empty or damaged, so the file is read at most once per programme while the
    // object lives.
    return *m_reviews.insert(pid, reviews);
}
