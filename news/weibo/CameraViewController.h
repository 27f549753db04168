#pragma once

#include "platform/ui/ImagePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>

class CameraViewController;

// Hears how a photo pick ended.
class CameraViewControllerDelegate {
public:
    virtual ~CameraViewControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingImage(CameraViewController* picker, const QImage& image) = 0;
    virtual void imagePickerControllerDidCancel(CameraViewController* picker) = 0;
};

// A photo picker screen of one source (camera or photo library), presented over the screen that
// wants a photo. Once on screen it asks the platform's picker and tells its delegate the photo
// or the cancel; the delegate dismisses it. A source the machine does not have ends as a cancel.
class CameraViewController final : public ViewController {
    Q_OBJECT

public:
    static constexpr auto kWaitingText = "正在打开相册…";

    explicit CameraViewController(ImagePickerSourceType sourceType, QObject* parent = nullptr);

    [[nodiscard]] ImagePickerSourceType sourceType() const { return m_sourceType; }
    void setDelegate(CameraViewControllerDelegate* delegate) { m_delegate = delegate; }
    void setShowsCameraControls(bool shows) { m_showsCameraControls = shows; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void finish(const std::optional<QImage>& image);

    ImagePickerSourceType m_sourceType;
    CameraViewControllerDelegate* m_delegate = nullptr;
    bool m_showsCameraControls = true;
    bool m_asked = false;
    QPointer<Label> m_waitingLabel;
};
