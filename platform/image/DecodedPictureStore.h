#pragma once

#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures kept decoded on disk, each at the one size it is shown: a large picture drawn at every
// start (the splash's launch picture) is then read in one go instead of inflated from its PNG and
// scaled again. Each file holds the raw pixels behind a small header naming the source file's size
// and change time and the picture's size and format; a file whose source changed, that was cut
// short, or whose header does not add up is ignored (and replaced by the next write). The files
// are a cache: losing them only costs the next start a decode.
class DecodedPictureStore final {
public:
    explicit DecodedPictureStore(QString folder);

    // The picture decoded from `source` at `pixels`, as written before; a null image when there is
    // none, or when it is stale or damaged.
    [[nodiscard]] QImage read(const QFileInfo& source, const QSize& pixels) const;
    // Keeps `image` (decoded from `source`) for the next read; false when it cannot be written.
    bool write(const QFileInfo& source, const QImage& image) const;
    // The file that holds the picture of `source` at `pixels`.
    [[nodiscard]] QString filePath(const QFileInfo& source, const QSize& pixels) const;

private:
    QString m_folder;
};
