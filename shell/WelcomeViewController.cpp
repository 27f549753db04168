#include "shell/WelcomeViewController.h"

#include "platform/core/AppInfo.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/View.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kNibName = "WelcomeViewController";
constexpr int kPageCount = 2;
constexpr auto kPagePicture = "welcome-guide%1@3x.png";
constexpr auto kDot = "icon_page_dot";
constexpr auto kCurrentDot = "icon_page_dot_cur";
constexpr double kEnterSeconds = 3.0;
// A drag ending this far (in pages) past the last page ends the guide.
constexpr qreal kPullPastLastPage = 0.1;
// Where the layout puts the dots: centred, this far above the bottom, this high.
constexpr qreal kDotsBottomGap = 40;
constexpr qreal kDotsHeight = 20;
constexpr qreal kDotsWidth = 120;

constexpr qreal pageHeight(qreal width, const QSizeF& picture)
{
    return picture.width() > 0 ? width * picture.height() / picture.width() : 0;
}

} // namespace

WelcomeViewController::WelcomeViewController(QObject* parent) : ViewController(parent)
{
}

WelcomeViewController::~WelcomeViewController()
{
    invalidTimer();
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

void WelcomeViewController::registerNib()
{
    NibRegistry::instance().registerNib(QString::fromLatin1(kNibName),
                                        NibRegistry::OwnedBuilder(&WelcomeViewController::buildNib));
}

QList<QObject*> WelcomeViewController::buildNib(QObject* owner)
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(Qt::white);
    auto* scroll = new ScrollView(QRectF(QPointF(0, 0), screen));
    scroll->setName(QStringLiteral("scrollView"));
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    root->addSubview(scroll);
    auto* dots = new PageControl(QRectF((screen.width() - kDotsWidth) / 2, screen.height() - kDotsBottomGap - kDotsHeight,
                                        kDotsWidth, kDotsHeight));
    dots->setName(QStringLiteral("pageControl"));
    root->addSubview(dots);
    if (auto* controller = qobject_cast<WelcomeViewController*>(owner)) {
        controller->m_scrollView = scroll;
        controller->m_pageControl = dots;
        scroll->setDelegate(controller);
    }
    return {root};
}

void WelcomeViewController::loadView()
{
    const QString name = QString::fromLatin1(kNibName);
    View* root = NibRegistry::instance().contains(name) ? NibRegistry::instance().loadFirst<View>(name, this) : nullptr;
    if (!root)
        root = qobject_cast<View*>(buildNib(this).value(0));
    setView(root);
}

void WelcomeViewController::viewDidLoad()
{
    m_pageCount = kPageCount;
    auto* indicator = new PageControl(m_pageControl ? m_pageControl->frame() : QRectF());
    indicator->setName(QStringLiteral("pageIndicator"));
    indicator->setNumberOfPages(m_pageCount);
    indicator->setPageImages(ImageView::imageNamed(QString::fromLatin1(kDot)),
                             ImageView::imageNamed(QString::fromLatin1(kCurrentDot)));
    indicator->setCurrentPage(0);
    // The dots only show the page: the pages are turned (by a swipe, the wheel or the keys) and
    // the dots follow, never the other way round.
    indicator->setUserInteractionEnabled(false);
    view()->addSubview(indicator);
    m_pageIndicator = indicator;
    // The layout's own control only says where the dots go.
    if (m_pageControl)
        m_pageControl->setHidden(true);
    setupGuideView();
}

void WelcomeViewController::setupGuideView()
{
    if (!m_scrollView)
        return;
    const QSizeF screen = AppInfo::instance().screenSize();
    const qreal width = screen.width();
    const qreal ratio = view()->devicePixelRatioF();
    for (int i = 0; i < m_pageCount; ++i) {
        const QString name = QString::fromLatin1(kPagePicture).arg(i + 1);
        // Full width, in the picture's proportions (the file's header gives them), to the
        // nearest whole pixel: the picture is decoded at the page's size in whole pixels, and a
        // page a fraction of a pixel off that would scale all of it again on every paint.
        const qreal height = pageHeight(width, QSizeF(pictureFileSize(imagePathForName(name))));
        const QSizeF shown(width, std::round(height * ratio) / ratio);
        auto* page = new ImageView(QRectF(QPointF(width * i, 0), shown));
        page->setName(QStringLiteral("guidePage%1").arg(i + 1));
        page->setContentMode(ContentMode::ScaleToFill);
        m_scrollView->addSubview(page);
        m_pages.append(page);
    }
    m_scrollView->setContentSize(QSizeF(width * m_pageCount, screen.height() - kStatusBarHeight));
    // The first picture of a first run shows only the first page: the others are decoded once
    // it is on the screen, or as soon as the user starts to swipe towards them.
    showPagePictures(1);
}

void WelcomeViewController::showPagePictures(int count)
{
    const qreal ratio = view()->devicePixelRatioF();
    for (int i = 0; i < std::min<int>(count, int(m_pages.size())); ++i) {
        ImageView* page = m_pages.at(i);
        if (!page || !page->image().isNull())
            continue;
        // The pictures are made for the largest phones (1242 x 2208): each would take 11 MB
        // decoded, and twice that with its pixmap, to be drawn at a third of its size. Decoded
        // straight to the size the page shows it (from the smallest shipped copy at least that
        // large), a page holds 1 MB at 375 x 667, in no cache, and lets it go with the guide.
        page->setImage(ImageView::imageNamed(QString::fromLatin1(kPagePicture).arg(i + 1), page->frame().size(), ratio));
    }
}

void WelcomeViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (m_pagesAwaitPaint || !view()->window())
        return;
    m_pagesAwaitPaint = true;
    QPointer<WelcomeViewController> self(this);
    AfterFirstPaint::run(view()->window(), [self] {
        if (self)
            self->showPagePictures(self->m_pageCount);
    });
}

void WelcomeViewController::viewDidLayoutSubviews()
{
    if (!m_pageIndicator || !m_pageControl)
        return;
    const QRectF place = m_pageControl->frame();
    const qreal centreY = m_pageIndicator->frame().center().y();
    m_pageIndicator->sizeToFit();
    const QSizeF size = m_pageIndicator->frame().size();
    m_pageIndicator->setFrame(QRectF(place.center().x() - size.width() / 2, centreY - size.height() / 2, size.width(),
                                     size.height()));
    m_pageControl->setHidden(true);
}

unsigned WelcomeViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

void WelcomeViewController::scrollViewToEndView(Handler handler)
{
    m_handler = std::move(handler);
}

void WelcomeViewController::scrollViewDidScroll(ScrollView*)
{
    showPagePictures(m_pageCount);
    stopTimer();
}

void WelcomeViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    const qreal width = scrollView->bounds().width();
    if (width > 0 && m_pageIndicator)
        m_pageIndicator->setCurrentPage(int(scrollView->contentOffset().x() / width));
    followPage();
}

void WelcomeViewController::scrollViewDidEndDragging(ScrollView* scrollView, bool)
{
    const qreal width = scrollView->bounds().width();
    if (width > 0 && scrollView->contentOffset().x() / width > (m_pageCount - 1) + kPullPastLastPage)
        enterHomeView();
    followPage();
}

void WelcomeViewController::followPage()
{
    if (isLastPage())
        startTimer();
    else
        stopTimer();
}

bool WelcomeViewController::isLastPage() const
{
    return m_pageIndicator && m_pageIndicator->currentPage() == kPageCount - 1;
}

void WelcomeViewController::startTimer()
{
    // One timer, re-armed for a fresh 3.0 seconds each time.
    if (m_enterTimer != 0)
        Scheduler::instance().cancel(m_enterTimer);
    m_hasTimer = true;
    QPointer<WelcomeViewController> self(this);
    m_enterTimer = Scheduler::instance().after(kEnterSeconds, [self] {
        if (self) {
            self->m_enterTimer = 0;
            self->enterHomeView();
        }
    });
}

void WelcomeViewController::stopTimer()
{
    // Paused: the timer stays, without a time to fire.
    if (m_enterTimer != 0)
        Scheduler::instance().cancel(m_enterTimer);
    m_enterTimer = 0;
}

void WelcomeViewController::invalidTimer()
{
    stopTimer();
    m_hasTimer = false;
}

bool WelcomeViewController::isTimerArmed() const
{
    return m_enterTimer != 0 && Scheduler::instance().isScheduled(m_enterTimer);
}

void WelcomeViewController::enterHomeView()
{
    invalidTimer();
    if (!m_handler)
        return;
    const Handler handler = std::move(m_handler);
    m_handler = nullptr;
    // No start view with a "follow" choice is loaded, so the answer is always no.
    handler(false);
}
