#include "news/weibo/CameraViewController.h"

#include "platform/core/StringTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kWaitingFont = 15;
constexpr qreal kWaitingHeight = 30;
const QColor kBackground(20, 20, 20);

} // namespace

CameraViewController::CameraViewController(ImagePickerSourceType sourceType, QObject* parent)
    : ViewController(parent)
    , m_sourceType(sourceType)
{
}

void CameraViewController::loadView()
{
    ViewController::loadView();
    view()->setName(QStringLiteral("CameraViewController"));
    view()->setBackgroundColor(kBackground);
    m_waitingLabel = new Label();
    m_waitingLabel->setName(QStringLiteral("waitingLabel"));
    m_waitingLabel->setText(localizedString(QString::fromUtf8(kWaitingText)));
    m_waitingLabel->setTextColor(Qt::white);
    m_waitingLabel->setFont(systemFont(kWaitingFont));
    m_waitingLabel->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(m_waitingLabel);
    // The page already has the screen's size, so no resize would lay the label out: ask for a
    // pass, or the text stays a zero rectangle in the corner.
    view()->setNeedsLayout();
}

void CameraViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    if (!m_waitingLabel)
        return;
    const QRectF area = view()->bounds();
    m_waitingLabel->setFrame(QRectF(0, (area.height() - kWaitingHeight) / 2, area.width(), kWaitingHeight));
}

void CameraViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // One pick per picker: coming back on screen after a covering screen asks nothing again.
    if (m_asked)
        return;
    m_asked = true;
    QPointer<CameraViewController> self(this);
    ImagePicker::instance().pick(m_sourceType, view()->window(), [self](const std::optional<QImage>& image) {
        if (self)
            self->finish(image);
    });
}

void CameraViewController::finish(const std::optional<QImage>& image)
{
    if (!m_delegate)
        return;
    if (image && !image->isNull())
        m_delegate->imagePickerControllerDidFinishPickingImage(this, *image);
    else
        m_delegate->imagePickerControllerDidCancel(this);
}
