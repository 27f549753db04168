#pragma once

#include "platform/core/Seam.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Where a picked photo comes from.
enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// The phone's photo picker on the desktop: the photo library is a file dialog over the
// pictures folder; no camera can take photos here, so the camera source is unavailable and its
// picks end as cancelled. Tests install one that answers a given picture (or a cancel) without a
// dialog. Answers arrive on a later turn of the event loop, on the main thread.
class ImagePicker final {
public:
    // The picture chosen; nothing when the user cancelled or it could not be read.
    using Completion = std::function<void(const std::optional<QImage>& image)>;

    [[nodiscard]] static ImagePicker& instance();
    [[nodiscard]] static corvex::Seam<ImagePicker>& seam();

    [[nodiscard]] bool isSourceTypeAvailable(ImagePickerSourceType source) const;
    // `parent`: the window the dialog belongs to (may be null).
    void pick(ImagePickerSourceType source, QWidget* parent, Completion completion);

    // Test switch: every pick answers this picture, or a cancel with nothing, without a dialog.
    void setFakeResult(std::optional<QImage> image);
    [[nodiscard]] int picks() const { return m_picks; }

private:
    bool m_fake = false;
    std::optional<QImage> m_fakeImage;
    int m_picks = 0;
};
