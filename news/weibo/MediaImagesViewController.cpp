/*
 * Shows one picture full screen on black, scaled to the screen's width inside a scroll view, and
 * closes on a tap, Escape or the mouse's back button. loadView builds the root and the scroll view
 * and wires both ways back to back(). setImagesUrl puts in the placeholder and swaps to the
 * downloaded picture when it arrives, resizing the frame and the scroll content with
 * imageViewFrameWithImage. back() shows the status bar again, and after a short animation it makes
 * the page transparent and dismisses it.
 */
#include "news/weibo/MediaImagesViewController.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QUrl>

MediaImagesViewController::MediaImagesViewController(QObject* parent)
    : ViewController(parent)
{
}

void MediaImagesViewController::loadView()
{
    // The root takes the screen's size from AppInfo rather than from a parent view, so the frame
    // maths below can use the same screen size.
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QStringLiteral("MediaImagesViewController"));
    root->setBackgroundColor(Qt::black);
    setView(root);
    m_scrollView = new ScrollView(root->bounds());
    m_scrollView->setName(QStringLiteral("mainScrollView"));
    m_scrollView->setBackgroundColor(Qt::black);
    root->addSubview(m_scrollView);
    // Only a finished tap closes the viewer; other gesture states are ignored.
    m_scrollView->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer* tap) {
        if (tap->state() == GestureRecognizer::State::Ended)
            back();
    }));
    // Escape and the mouse's back button close the viewer as a tap on the picture does.
    QPointer<MediaImagesViewController> self(this);
    // The back action holds a guarded pointer, so Escape after the controller is gone does
    // nothing.
    BackNavigation::setBackAction(root, [self] {
        if (self)
            self->back();
    });
    m_images.clear();
}

void MediaImagesViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    m_statusBarHidden = true;
    Application::shared().setStatusBarHidden(true, StatusBarAnimation::None);
}

unsigned MediaImagesViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

QRectF MediaImagesViewController::imageViewFrameWithImage(const QSizeF& imageSize, const QSizeF& screen)
{
    const qreal w = screen.width();
    // Height follows the width ratio. A 600 × 400 picture on a 320 × 568 screen gets h = 320 × 400
    // / 600 ≈ 213.3. A picture of zero width gives height 0.
    const qreal h = imageSize.width() > 0 ? w * imageSize.height() / imageSize.width() : 0;
    // A shorter picture is centred: (568 − 213.3) / 2 ≈ 177.3 for the example above. A taller one
    // starts at the top and scrolls.
    return QRectF(0, h < screen.height() ? (screen.height() - h) / 2 : 0, w, h);
}

void MediaImagesViewController::setImagesUrl(const QString& url)
{
    // Loads the view if needed, so m_scrollView exists before it is used.
    view();
    // Any picture from an earlier call is removed first.
    for (View* sub : m_scrollView->contentView()->subviews())
        delete sub;
    const QSizeF screen = AppInfo::instance().screenSize();
    const QPixmap placeholder = ImageView::imageNamed(QString::fromLatin1(kPlaceholder));
    // The frame first fits the placeholder's point size and is corrected when the real picture
    // comes.
    m_imageView = new ImageView(imageViewFrameWithImage(ImageView::pointSize(placeholder), screen));
    m_imageView->setName(QStringLiteral("mediaImageView"));
    m_imageView->setContentMode(ContentMode::ScaleToFill);
    m_scrollView->addSubview(m_imageView);
    QPointer<MediaImagesViewController> self(this);
    QPointer<ImageView> imageView = m_imageView;
    // The callback checks the controller and the image view, because either may be gone by the
    // time the download ends. A null picture keeps the placeholder's frame.
    m_imageView->setImageWithUrl(QUrl(url), placeholder, [self, imageView, screen](const QPixmap& image) {
        if (!self || !imageView || image.isNull())
            return;
        imageView->setFrame(imageViewFrameWithImage(ImageView::pointSize(image), screen));
        // Content height equals the picture's height, so only a picture taller than the screen
        // scrolls.
        self->m_scrollView->setContentSize(QSizeF(screen.width(), imageView->frame().height()));
    });
}

void MediaImagesViewController::back()
{
    // A second way back while the viewer closes must not dismiss what lies under it.
    if (m_closing)
        return;
    m_closing = true;
    m_statusBarHidden = false;
    // The status bar comes back with a slide before the fade, matching viewWillAppear hiding it.
    Application::shared().setStatusBarHidden(false, StatusBarAnimation::Slide);
    QPointer<MediaImagesViewController> self(this);
    View::animate(kCloseDuration, [this] { view()->setAlpha(1.0); }, [self](bool) {
        if (!self)
            return;
        self->view()->setAlpha(0);
        self->dismissViewController(false);
    });
}
