/*
 * Runs the splash screen. loadView makes an image view that shows the launch picture chosen by
 * screen height, and viewDidLoad adds the footer. requestSplash fetches the advert list, stores
 * the first entry, pre-loads its picture and reports false through the finished block.
 * reloadADImage shows the advert over the launch picture, taken either from a decoded copy kept by
 * an earlier start or through the image cache. It fades the advert in and, kShowSeconds later,
 * calls removeSplashView, which reports true unless a page was pushed over the splash. The
 * finished block, m_picture and the advert timer are shared by these steps, and callbacks hold a
 * QPointer so that a destroyed controller receives nothing.
 */
#include "shell/RecommendAdvsViewController.h"

#include "shell/ShellLog.h"
#include "helpers/AppConfigure.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "engine/screens/BrowserRegistry.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UserDefaults.h"
#include "platform/image/DecodedPictureStore.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <iterator>

namespace {

constexpr auto kRecommendAdvsKey = "RecommendAdvsKey";
constexpr auto kPictureKey = "pic_url";
constexpr auto kLinkKey = "link";
constexpr auto kBaseEdition = "base";
constexpr auto kFooterTitle = "咔哒魔盒";
constexpr auto kFooterBackground = "bg_power_by";
constexpr qreal kFooterFontSize = 18;
// The footer's bottom edge stays 16 points above the bottom of the view.
constexpr qreal kFooterBottomGap = 16;
// The fade lasts 0.25 s. The advert then shows for 2 s after the fade ends. Without a picture, the
// splash ends 0.2 s after reloadADImage.
constexpr double kFadeSeconds = 0.25;
constexpr double kShowSeconds = 2.0;
constexpr double kNoPictureSeconds = 0.2;
// The subview index the advert is inserted at in the root view.
constexpr int kAdvertIndex = 1;

// A launch picture file and the screen height in points it is chosen for.
struct LaunchImage {
    qreal screenHeight;
    const char* name;
};

// The match is by height only, and any other screen height gets no launch picture, so defaultImage
// returns null.
constexpr LaunchImage kLaunchImages[] = {
    {480, "Default.png"},
    {568, "Default-568h@2x.png"},
    {667, "Default-667h@2x.png"},
    {736, "Default-736h@3x.png"},
};

// The advert scaled to the screen width, centred vertically and cropped equally at top and
// bottom when it is taller than the screen.
QRectF advertFrame(const QSizeF& screen, const QSizeF& picture)
{
    // A picture without width fills the screen instead of being divided by zero.
    if (picture.width() <= 0)
        return QRectF(QPointF(0, 0), screen);
    // Take a 375 x 667 screen and a 750 x 1600 picture: height = 375 * 1600 / 750 = 800, which is
    // taller than 667, so top = -(800 - 667) / 2 = -66.5. A 750 x 1000 picture gives height 500
    // and top 0, so it stays at the top.
    const qreal height = screen.width() * picture.height() / picture.width();
    const qreal top = height > screen.height() ? -(height - screen.height()) / 2 : 0;
    return QRectF(0, top, screen.width(), height);
}

} // namespace

RecommendAdvsViewController::RecommendAdvsViewController(QObject* parent) : ViewController(parent)
{
}

RecommendAdvsViewController::~RecommendAdvsViewController()
{
    stopAdTimer();
    // The advert is made before it is known whether it shows; one never shown has no parent.
    if (m_advImageView && !m_advImageView->parent())
        delete m_advImageView;
}

void RecommendAdvsViewController::loadView()
{
    // The launch image is drawn by the root view itself, so it lies under every subview: the
    // footer over it and the advert, inserted above the footer, over both.
    auto* root = new ImageView(QRectF(QPointF(0, 0), AppInfo::instance().screenSize()));
    root->setName(QStringLiteral("splashLayer"));
    root->setContentMode(ContentMode::ScaleToFill);
    // The splash layer is the root view itself, and loadDefaultView fills it with the launch
    // picture.
    m_splashLayer = root;
    setView(root);
}

void RecommendAdvsViewController::viewDidLoad()
{
    view()->setBackgroundColor(Qt::white);
    showPower();
}

void RecommendAdvsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Filled on each appearance, so pictures dropped by releasePictures come back when the splash
    // shows again.
    loadDefaultView();
}

unsigned RecommendAdvsViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

void RecommendAdvsViewController::showPower()
{
    // The base edition shows no footer.
    if (AppConfigure::vtype() == QLatin1String(kBaseEdition))
        return;
    auto* footer = new Button(QRectF(), Button::Type::System);
    footer->setName(QStringLiteral("powerButton"));
    footer->setBackgroundImage(ImageView::imageNamed(QString::fromLatin1(kFooterBackground)));
    footer->setTitle(QString::fromUtf8(kFooterTitle));
    footer->setTitleColor(Qt::white);
    footer->titleLabel()->setFont(systemFont(kFooterFontSize));
    footer->sizeToFit();
    const QRectF bounds = view()->bounds();
    const QSizeF size = footer->frame().size();
    // The footer is centred horizontally with its bottom kFooterBottomGap above the view's bottom.
    // For a 375 x 667 view and a 120 x 30 footer: x = 127.5 and y = 667 - 16 - 30 = 621.
    footer->setFrame(QRectF((bounds.width() - size.width()) / 2, bounds.height() - kFooterBottomGap - size.height(),
                            size.width(), size.height()));
    view()->addSubview(footer);
    m_footer = footer;
}

void RecommendAdvsViewController::loadDefaultView()
{
    if (m_splashLayer)
        m_splashLayer->setImage(defaultImage());
}

QPixmap RecommendAdvsViewController::defaultImage()
{
    const qreal ratio = devicePixelRatio();
    // The held pixmap is reused only at the current pixel ratio. If a call made before the view
    // loaded (ratio 1) is followed by one at ratio 2, the picture is decoded again.
    if (!m_defaultImage.isNull() && qFuzzyCompare(m_defaultImage.devicePixelRatio(), ratio))
        return m_defaultImage;
    // Decoded at the size it fills rather than the file's (750 x 1334 for a 375 x 667 screen
    // drawn at ratio 1): smaller to hold, and not scaled again on every paint.
    const QSizeF screen = AppInfo::instance().screenSize();
    const LaunchImage* launch = std::find_if(std::begin(kLaunchImages), std::end(kLaunchImages),
                                             [&screen](const LaunchImage& image) { return qFuzzyCompare(image.screenHeight, screen.height()); });
    if (launch == std::end(kLaunchImages))
        return {};
    const QString name = QString::fromLatin1(launch->name);
    const DecodedPictureStore store(decodedPicturesPath());
    bool decoded = false;
    // imageNamed is given the store to read a kept copy from. Only when it reports decoded is the
    // picture written back.
    const QImage image = imageNamed(name, (screen * ratio).toSize(), ratio, store, &decoded);
    if (image.isNull())
        return {};
    m_defaultImage = QPixmap::fromImage(image);
    // Kept decoded for the next start once this one has shown its first picture.
    if (decoded && isViewLoaded()) {
        // The lambda holds copies of the store, the file info and the image, not this controller,
        // so it can run after the controller is gone.
        AfterFirstPaint::run(view()->window(), [store, source = QFileInfo(imagePathForName(name)), image] {
            if (!store.write(source, image))
                qCWarning(lcShell) << "The launch picture could not be kept decoded in" << decodedPicturesPath();
        });
    }
    return m_defaultImage;
}

QString RecommendAdvsViewController::decodedPicturesPath()
{
    return AppInfo::instance().cachesPath() + QStringLiteral("/DecodedPictures");
}

qreal RecommendAdvsViewController::devicePixelRatio()
{
    // Before the view exists, the ratio is taken as 1.
    return isViewLoaded() ? view()->devicePixelRatioF() : qreal(1);
}

void RecommendAdvsViewController::releasePictures()
{
    m_defaultImage = QPixmap();
    if (m_splashLayer)
        m_splashLayer->setImage(QPixmap());
    if (m_advImageView)
        m_advImageView->setImageWithUrl(QUrl());
    // The advert's full-size picture also leaves the image cache's memory, while its disk file
    // stays.
    if (m_picture)
        ImageCache::sharedImageCache().removeFromMemory(m_picture->pictureURL());
}

std::optional<HomePicture> RecommendAdvsViewController::picture()
{
    // Once held, m_picture is not reread from the archive; answerArrived replaces or resets it.
    if (!m_picture)
        m_picture = HomePicture::unarchive();
    return m_picture;
}

ImageView* RecommendAdvsViewController::advImageView()
{
    if (!m_advImageView) {
        const QRectF frame(QPointF(0, 0), AppInfo::instance().screenSize());
        auto* advert = new ImageView(frame);
        advert->setName(QStringLiteral("advImageView"));
        advert->setBackgroundColor(Qt::black);
        advert->setClipsToBounds(true);
        advert->setUserInteractionEnabled(true);
        // A full-screen button inside the advert takes the tap and runs adAction.
        auto* tap = new Button(frame, Button::Type::Custom);
        tap->setName(QStringLiteral("advButton"));
        tap->addTarget(ControlEvent::TouchUpInside, [this](Control*) { adAction(); });
        advert->addSubview(tap);
        m_advImageView = advert;
    }
    return m_advImageView;
}

bool RecommendAdvsViewController::isAdTimerRunning() const
{
    // An id counts only while the scheduler still holds its task; an id whose task has run or been
    // cancelled reads as not running.
    return m_adShowTimer != 0 && Scheduler::instance().isScheduled(m_adShowTimer);
}

void RecommendAdvsViewController::requestSplash(FinishedBlock finishedBlock)
{
    // Stored before the request, so an answer arriving at any time finds it; cancelShowAD clears
    // it.
    m_finishedBlock = std::move(finishedBlock);
    QPointer<RecommendAdvsViewController> self(this);
    RequestHelper::shareRequestHelper().requestSplashImages([self](bool ok, const RequestAnswer& answer) {
        // A failed request passes a null value, which answerArrived keeps apart from an empty
        // list.
        if (self)
            self->answerArrived(ok, ok ? answer.value() : QJsonValue());
    });
}

void RecommendAdvsViewController::answerArrived(bool ok, const QJsonValue& answer)
{
    // Only the first entry of a nonempty list is used: it goes to user defaults as a map and to
    // the archive, and then its picture is fetched.
    if (answer.isArray() && !answer.toArray().isEmpty()) {
        const QJsonObject entry = answer.toArray().first().toObject();
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject(entry.toVariantMap(), QString::fromLatin1(kRecommendAdvsKey));
        defaults.synchronize();
        m_picture = HomePicture(QUrl(entry.value(QString::fromLatin1(kPictureKey)).toString()),
                                QUrl(entry.value(QString::fromLatin1(kLinkKey)).toString()));
        saveHomePicture();
        downloadImage(m_picture->pictureURL());
        return;
    }
    // An empty list, or a successful answer that is not a list, deletes the archive and reports
    // false. A failed request arrives as a null value with ok false, changes nothing and reports
    // nothing.
    if (answer.isArray() || ok) {
        HomePicture::deleteFile(HomePicture::ArchiveURL());
        m_picture.reset();
        callFinished(false);
    }
    // A failed request keeps the stored advert; the launch goes on by its own schedule.
}

void RecommendAdvsViewController::saveHomePicture()
{
    if (m_picture && !m_picture->archive())
        qCWarning(lcShell) << "could not store the advert";
}

void RecommendAdvsViewController::downloadImage(const QUrl& url)
{
    ImageCache& cache = ImageCache::sharedImageCache();
    // An empty URL, or a picture already on disk, reports false at once. Otherwise false is
    // reported when the load ends, whether or not it gave a picture.
    if (url.isEmpty() || cache.diskImageExists(url)) {
        callFinished(false);
        return;
    }
    QPointer<RecommendAdvsViewController> self(this);
    cache.loadImage(url, ImageCache::Priority::Low, [self](const QImage&, const QString&) {
        if (self)
            self->callFinished(false);
    });
}

void RecommendAdvsViewController::reloadADImage()
{
    ImageView* advert = advImageView();
    // Starts transparent, and showAd fades it in.
    advert->setAlpha(0);
    QPointer<RecommendAdvsViewController> self(this);
    // The scheduled end keeps no task id, so stopAdTimer cannot cancel it.
    const auto endSoon = [self] {
        Scheduler::instance().after(kNoPictureSeconds, [self] {
            if (self)
                self->removeSplashView();
        });
    };
    const std::optional<HomePicture> current = picture();
    // Only a web address can give a picture; anything else would leave the splash waiting.
    const QString scheme = current ? current->pictureURL().scheme().toLower() : QString();
    if (!current || current->pictureURL().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // The advert view is never inserted on this path; the splash just ends after
        // kNoPictureSeconds.
        advert->setImage(defaultImage());
        endSoon();
        return;
    }
    // Kept decoded at its shown size by an earlier start: no PNG to inflate and scale again.
    QSize served;
    const QPixmap kept = keptAdvert(current->pictureURL(), &served);
    if (!kept.isNull()) {
        // The URL is cleared so that no cache load replaces the kept picture. The served size is
        // passed on so the frame follows the original picture, not the scaled copy.
        advert->setImageWithUrl(QUrl(), defaultImage());
        Scheduler::instance().runOnMain([self, kept, served] {
            if (self)
                self->showAd(kept, QSizeF(served));
        });
        return;
    }
    // A load that yields no picture ends the splash like an advert without a URL.
    advert->setImageWithUrl(current->pictureURL(), defaultImage(), [self, endSoon](const QPixmap& image) {
        if (!self)
            return;
        if (image.isNull())
            endSoon();
        else
            self->showAd(image);
    });
}

QSize RecommendAdvsViewController::advertPixels(const QSize& picture)
{
    // For a 375 x 667 screen at ratio 2 and a 750 x 1600 picture, the frame is 375 x 800, which
    // gives 750 x 1600 pixels.
    return (advertFrame(AppInfo::instance().screenSize(), QSizeF(picture)).size() * devicePixelRatio()).toSize();
}

QPixmap RecommendAdvsViewController::keptAdvert(const QUrl& url, QSize* served)
{
    const QFileInfo source(ImageCache::sharedImageCache().diskFilePath(url));
    if (!source.isFile())
        return {};
    // Only the picture's header is read, for the size it is shown at.
    const QSize full = QImageReader(source.filePath()).size();
    if (!full.isValid())
        return {};
    // The store is asked for the pixel size this start would show the advert at.
    QImage image = DecodedPictureStore(decodedPicturesPath()).read(source, advertPixels(full));
    if (image.isNull())
        return {};
    // The ratio makes the pixmap's size in points match the frame. The original's pixel size is
    // handed back as the served size, since advertFrame uses only its aspect ratio.
    image.setDevicePixelRatio(devicePixelRatio());
    *served = full;
    return QPixmap::fromImage(image);
}

void RecommendAdvsViewController::keepAdvert(const QImage& scaled)
{
    const std::optional<HomePicture> current = picture();
    if (!current || !isViewLoaded())
        return;
    const QFileInfo source(ImageCache::sharedImageCache().diskFilePath(current->pictureURL()));
    // Only a picture read from the disk cache is kept: its file keys the decoded copy.
    if (!source.isFile() || advertPixels(QImageReader(source.filePath()).size()) != scaled.size())
        return;
    // Runs after the window's first paint. The lambda copies the file info and the image, so the
    // controller may be gone by then.
    AfterFirstPaint::run(view()->window(), [source, scaled] {
        if (!DecodedPictureStore(decodedPicturesPath()).write(source, scaled))
            qCWarning(lcShell) << "The advert could not be kept decoded in" << decodedPicturesPath();
    });
}

void RecommendAdvsViewController::showAd(const QPixmap& image, QSizeF served)
{
    ImageView* advert = advImageView();
    // Without a served size, the image's own size in points places the advert.
    if (served.isEmpty())
        served = ImageView::pointSize(image);
    const QRectF frame = advertFrame(AppInfo::instance().screenSize(), served);
    advert->setFrame(frame);
    // Held at the size it is shown, not the server's (a phone-screen picture or larger): the
    // full one is dropped from the memory cache, its file stays for the next start.
    const qreal ratio = devicePixelRatio();
    const QSize pixels = (frame.size() * ratio).toSize();
    // Take a 1080 x 2304 picture on a 375 x 667 screen at ratio 2: the frame is 375 x 800 and the
    // pixels 750 x 1600. The picture is therefore scaled down, shown and kept for the next start.
    if (!pixels.isEmpty() && image.size() != pixels) {
        QImage scaled = image.toImage().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        advert->setImage(QPixmap::fromImage(scaled));
        keepAdvert(scaled);
    } else {
        advert->setImage(image);
    }
    if (const std::optional<HomePicture> current = picture())
        ImageCache::sharedImageCache().removeFromMemory(current->pictureURL());
    view()->insertSubview(advert, kAdvertIndex);
    QPointer<RecommendAdvsViewController> self(this);
    View::animate(
        kFadeSeconds, [advert] { advert->setAlpha(1); },
        [self](bool) {
            if (!self)
                return;
            self->stopAdTimer();
            self->m_adShowTimer = Scheduler::instance().after(kShowSeconds, [self] {
                if (self)
                    self->removeSplashView();
            });
        });
}

void RecommendAdvsViewController::adAction()
{
    const std::optional<HomePicture> current = picture();
    if (!current || current->pictureLink().isEmpty())
        return;
    // Stopping the timer keeps the splash from ending under the browser; leaving the browser ends
    // it instead.
    stopAdTimer();
    showWebviewWithURLString(current->pictureLink().toString());
}

void RecommendAdvsViewController::showWebviewWithURLString(const QString& url)
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    QPointer<RecommendAdvsViewController> self(this);
    QPointer<NavigationController> stack(navigation);
    // When the browser closes, the handler pops the browser and then asks to end the splash,
    // checking each pointer first.
    ViewController* page = BrowserRegistry::make(url, [self, stack] {
        if (stack)
            stack->popViewController(true);
        if (self)
            self->removeSplashView();
    });
    if (page)
        navigation->pushViewController(page, true);
}

void RecommendAdvsViewController::removeSplashView()
{
    // The timer has fired (or is superseded); only the reference goes.
    m_adShowTimer = 0;
    const NavigationController* navigation = navigationController();
    // While a page lies over the splash (more than one controller on the stack), nothing is
    // reported.
    if (navigation && navigation->viewControllers().size() > 1)
        return;
    callFinished(true);
}

void RecommendAdvsViewController::cancelShowAD()
{
    m_finishedBlock = nullptr;
}

void RecommendAdvsViewController::callFinished(bool finished)
{
    if (m_finishedBlock) {
        // A copy: the block may install a new one or drop this screen.
        const FinishedBlock block = m_finishedBlock;
        block(finished);
    }
}

void RecommendAdvsViewController::stopAdTimer()
{
    // An id of 0 means no timer, so the id is reset whether or not a task was cancelled.
    if (m_adShowTimer != 0)
        Scheduler::instance().cancel(m_adShowTimer);
    m_adShowTimer = 0;
}
