#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The current splash advert: the picture's address and the page a tap opens, either of which
// may be absent. Kept between launches as a keyed archive (keys "pictureURL" and
// "pictureLink") in the file "HomePicture" of the documents folder, so the picture can show
// before the next answer of the server arrives.
class HomePicture final {
public:
    HomePicture() = default;
    HomePicture(QUrl pictureURL, QUrl pictureLink);

    [[nodiscard]] QUrl pictureURL() const { return m_pictureURL; }
    [[nodiscard]] QUrl pictureLink() const { return m_pictureLink; }

    // The documents folder of the app.
    [[nodiscard]] static QString Dir();
    // Dir() plus "HomePicture".
    [[nodiscard]] static QString ArchiveURL();
    // Removes the file when it exists (a failure goes to the log); true when it was removed.
    static bool deleteFile(const QString& path);

    [[nodiscard]] QVariantMap encodeWithCoder() const;
    // The record of an archive; nothing when the value is not one.
    [[nodiscard]] static std::optional<HomePicture> initWithCoder(const QVariant& archive);

    // Writes the record to ArchiveURL(); false when the file could not be written.
    bool archive() const;
    // The record of ArchiveURL(); nothing when the file is missing, unreadable or empty.
    [[nodiscard]] static std::optional<HomePicture> unarchive();

private:
    QUrl m_pictureURL;
    QUrl m_pictureLink;
};
