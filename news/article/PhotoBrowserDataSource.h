#pragma once

#include "data/records/ImageModel.h"

#include <QList>

class LumoPhotoView;

// The pictures of a gallery and how a page gets its picture: from the image cache's disk at
// once when it is there, else the placeholder "default_header" until the download arrives.
class PhotoBrowserDataSource final {
public:
    explicit PhotoBrowserDataSource(QList<ImageModel> pictures = {});

    [[nodiscard]] int numberOfPhotos() const { return int(m_pictures.size()); }
    [[nodiscard]] const QList<ImageModel>& dataSource() const { return m_pictures; }
    void imageAtIndex(int index, LumoPhotoView* photoView) const;

private:
    QList<ImageModel> m_pictures;
};
