#pragma once

#include "platform/core/Seam.h"

#include <QImage>
#include <QString>

// The user's photo album: pictures saved from the app go as JPEG files into a folder named
// after the app inside the user's Pictures folder.
class PhotoAlbum {
public:
    static constexpr int kJpegQuality = 90;

    // An album in the given folder.
    explicit PhotoAlbum(QString folder);

    // The Pictures folder's album of the app (its display name) unless another is installed.
    [[nodiscard]] static corvex::Seam<PhotoAlbum>& seam();
    [[nodiscard]] static PhotoAlbum& instance();

    [[nodiscard]] QString folder() const { return m_folder; }
    // Whether the folder exists or can be made, and can be written.
    [[nodiscard]] bool isAvailable() const;
    // Writes the picture as a new JPEG file; its path, or empty when it could not be written
    // (and then, when given, `diskFull` says whether the disk had no room for it).
    QString saveImage(const QImage& image, bool* diskFull = nullptr) const;

private:
    QString m_folder;
};
