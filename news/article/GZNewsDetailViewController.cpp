/*
 * Shows one news article by its id. loadView builds a scroll view holding hidden measuring labels
 * and a web view for the body, plus a bottom toolbar, and viewDidLoad asks the server for the
 * article. When the article arrives, setUpNewsView adds a player or a picture header, places the
 * title and source lines, loads the body HTML and adds the activity and advert cards. When the
 * body finishes loading, its measured height moves the cards and sets the scroll content size.
 * Card pictures that arrive afterwards grow that size again, but only once m_isContentHeightCalc
 * records that the body was measured.
 */
#include "news/article/GZNewsDetailViewController.h"

#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "data/SessionManager.h"
#include "account/UserLoginManager.h"
#include "account/WebViewViewController.h"
#include "engine/screens/BrowserRegistry.h"
#include "guide/hots/HotsHeaderView.h"
#include "news/article/ActivityView.h"
#include "news/article/AdView.h"
#include "news/article/LumoPhotoScrollViewController.h"
#include "news/article/MoviePlayerFactory.h"
#include "news/article/NewsShareRegistry.h"
#include "news/article/PhotoBrowserDataSource.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PatternPageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QVariant>

namespace {

// Where the page's parts start before an article arrives.
constexpr QRectF kNibTitleFrame(10, 10, 300, 50);
constexpr qreal kNibGap = 6;
// With a header, the title sits 14 points below the 240-point header.
constexpr qreal kTitleTopWithHeader = 254;
constexpr qreal kTitleDropWithoutHeader = 20;
// The title's measured height is capped here, so a very long title is clipped.
constexpr qreal kMaxTitleHeight = 105;
constexpr qreal kBodyTopWithHeader = 330; // the 240-pt header and the body's two lines above it
// Without a header, the body starts this far below the subtitle's top.
constexpr qreal kBodyBelowSubtitleWithoutHeader = 310;
// The two lines over the body, above its top edge.
constexpr qreal kBodyTitleTop = -80;
constexpr qreal kBodyTitleSide = 30;
constexpr qreal kBodyTitleHeight = 50;
// The source line spans from 30 points above the body to its top, right under the title line's
// band from 80 to 30 above.
constexpr qreal kBodySourceTop = -30;
constexpr qreal kBodySourceHeight = 30;
constexpr qreal kTitleFontSize = 18;
constexpr qreal kSourceFontSize = 15;
constexpr qreal kErrorFontSize = 14;
// The advert's height plus this gap ends the content once the body is measured.
constexpr qreal kAdvertBelowBody = 10;
constexpr qreal kAdvertBottomMargin = 2;
// Added to the content height when the advert's picture arrives after the body was measured.
constexpr qreal kAdvertExtraHeight = 20;
constexpr qreal kToolbarButtonWidth = 54;
const QColor kPageColour(240, 240, 240);
const QColor kSubtitleColour(115, 115, 115);
const QColor kToolbarColour(250, 250, 250);

// articleHtml fills %1 with the text alignment.
constexpr auto kHtmlHead = "<html><head><style>body { background-color: #f0f0f0; text-align: %1; font-size: 18px; "
                           "color: #404040; line-height: 28px; padding: 0 10px; letter-spacing: -1px;} "
                           "</style></head><body>";
constexpr auto kHtmlTail = "</body></html>";
constexpr auto kTextAlignment = "justify";
constexpr auto kLoadingText = "加载中";
// %1 takes the source and %2 the creation date.
constexpr auto kSourceFormat = "%1\t %2";
constexpr auto kAdvertTitle = "推广";
// Appended only to activity links on the content site's hosts; %1 takes the user's auth id.
constexpr auto kActivityLinkSuffix = "&uid=%1&client=iphone";
constexpr auto kFavoriteFailed = "收藏失败，请稍候重试";
constexpr auto kHeaderPlaceholder = "default_header";
constexpr auto kShareFallbackImage = "Icon";
constexpr auto kPagerDot = "icon_pager_dot";
constexpr auto kPagerDotHighlighted = "icon_pager_dot_hl";
// Header pictures without a web address are read from this folder under the data root's Library.
constexpr auto kLocalPictureFolder = "UGCFile";

// Accepts only valid http or https addresses with a host; a file address, a relative path or any
// other scheme is refused. Both the player and tapped body links use this check.
[[nodiscard]] bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

// The page lays out from the window's top; its own toolbar replaces the stack's bar.
GZNewsDetailViewController::GZNewsDetailViewController(quint64 newsId, QObject* parent)
    : BaseViewController(parent)
    , m_newsId(newsId)
{
    setExtendsUnderTopBar(true);
}

// Clears the cards' handlers and disconnects the player before it stops, so picture arrivals and
// player signals during teardown no longer call into this page.
GZNewsDetailViewController::~GZNewsDetailViewController()
{
    if (m_adView)
        m_adView->setHandler({});
    if (m_activityView)
        m_activityView->setHandler({});
    if (m_playLivesController) {
        m_playLivesController->disconnect(this);
        m_playLivesController->stop();
    }
}

// Wraps the body fragment from the server in a full HTML page with the page's style.
QString GZNewsDetailViewController::articleHtml(const QString& contents)
{
    return QString::fromLatin1(kHtmlHead).arg(QString::fromLatin1(kTextAlignment)) + contents + QString::fromLatin1(kHtmlTail);
}

QString GZNewsDetailViewController::sourceLine(const NewsModel& news)
{
    // Without a source the line is the date alone, with no leading tab.
    if (news.source.isEmpty())
        return news.createDate;
    return QString::fromLatin1(kSourceFormat).arg(news.source, news.createDate);
}

// Only the last part of the address names a file, and only a plain name: anything that could
// step out of the folder reads nothing.
QString GZNewsDetailViewController::localPicturePath(const QString& imageUrl)
{
    const QString name = imageUrl.section(QLatin1Char('/'), -1);
    // name != imageUrl rejects any value containing a slash, so "a/b.png" reads nothing while
    // "b.png" maps into the folder.
    if (name.isEmpty() || name != imageUrl || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('\\')))
        return {};
    return AppInfo::instance().dataRoot() + QStringLiteral("/Library/") + QString::fromLatin1(kLocalPictureFolder)
           + QLatin1Char('/') + name;
}

void GZNewsDetailViewController::loadView()
{
    // The view is built in code at screen size. The root goes to the controller before its
    // subviews are added.
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(kPageColour);
    setView(root);

    // The scroll view starts below the status bar. setUpNewsView later trims its height so it ends
    // above the toolbar.
    m_scorllView = new ScrollView(QRectF(0, ScreenMetrics::kStatusBarHeight, screen.width(), screen.height() - ScreenMetrics::kStatusBarHeight));
    m_scorllView->setName(QStringLiteral("scorllView"));
    root->addSubview(m_scorllView);

    // The measuring labels: they place the body; the lines shown over the body carry the text.
    m_titleLabel = new Label(QRectF(kNibTitleFrame.x(), kNibTitleFrame.y(), screen.width() - 2 * kNibTitleFrame.x(),
                                    kNibTitleFrame.height()));
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(systemFont(kTitleFontSize));
    // Unlimited lines let textSize report the wrapped height of a long title.
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setHidden(true);
    m_scorllView->addSubview(m_titleLabel);
    m_subTitleLabel = new Label(QRectF(kNibTitleFrame.x(), kNibTitleFrame.bottom() + kNibGap,
                                       screen.width() - 2 * kNibTitleFrame.x(), 20));
    m_subTitleLabel->setName(QStringLiteral("subTitleLabel"));
    m_subTitleLabel->setHidden(true);
    m_scorllView->addSubview(m_subTitleLabel);

    // The body starts below the subtitle at the minimum body height. setUpNewsView moves it, and
    // the loaded body's measured height replaces its height.
    m_contentsView = new WebView(QRectF(0, m_subTitleLabel->frame().bottom() + kNibGap, screen.width(), kMinimumBodyHeight));
    m_contentsView->setName(QStringLiteral("contentsView"));
    m_contentsView->setDelegate(this);
    m_scorllView->addSubview(m_contentsView);

    // The toolbar is added last so it lies above the scroll view.
    buildToolbar();
}

void GZNewsDetailViewController::buildToolbar()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    // Pinned to the screen's bottom on the root view, so it does not scroll with the article.
    m_toolbar = new View(QRectF(0, screen.height() - kToolbarHeight, screen.width(), kToolbarHeight));
    m_toolbar->setName(QStringLiteral("toolbar"));
    m_toolbar->setBackgroundColor(kToolbarColour);
    view()->addSubview(m_toolbar);
    auto* line = new View(QRectF(0, 0, screen.width(), 0.5));
    line->setBackgroundColor(QColor(200, 200, 200));
    m_toolbar->addSubview(line);

    auto* backButton = new Button(QRectF(0, 0, kToolbarButtonWidth, kToolbarHeight));
    backButton->setName(QStringLiteral("backButton"));
    backButton->setImage(ImageView::imageNamed(QStringLiteral("icon_back")));
    backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    m_toolbar->addSubview(backButton);

    auto* shareButton = new Button(QRectF(screen.width() - kToolbarButtonWidth, 0, kToolbarButtonWidth, kToolbarHeight));
    shareButton->setName(QStringLiteral("shareButton"));
    shareButton->setImage(ImageView::imageNamed(QStringLiteral("btn_shared")));
    shareButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { share(); });
    m_toolbar->addSubview(shareButton);

    // Favourite sits left of share. Its Selected image marks a saved article; loadingFavoriteNews
    // sets that state from the database.
    m_btnBarFavorite = new Button(QRectF(screen.width() - 2 * kToolbarButtonWidth, 0, kToolbarButtonWidth, kToolbarHeight));
    m_btnBarFavorite->setName(QStringLiteral("btnBarFavorite"));
    m_btnBarFavorite->setImage(ImageView::imageNamed(QStringLiteral("icon_favorite")));
    m_btnBarFavorite->setImage(ImageView::imageNamed(QStringLiteral("icon_favorite_hl")), ControlState::Selected);
    m_btnBarFavorite->addTarget(ControlEvent::TouchUpInside, [this](Control*) { favoriteNews(); });
    m_toolbar->addSubview(m_btnBarFavorite);
}

void GZNewsDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Cleared before the request, so card pictures that arrive early only redraw until
    // layoutBelowBody has measured the body.
    m_isContentHeightCalc = false;
    requestNewsDetail();
}

// A full page with its own toolbar: the stack's bar is hidden while the article is on top.
void GZNewsDetailViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Paired with the restore in viewWillDisappear.
    m_barHider.hide(this, animated);
}

void GZNewsDetailViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Undoes what viewWillAppear hid and drops both loading overlays, so neither stays over the
    // next screen.
    m_barHider.restore(this, animated);
    m_loading.hide();
    m_bodyLoading.hide();
}

void GZNewsDetailViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    setNeedsStatusBarAppearanceUpdate();
}

void GZNewsDetailViewController::requestNewsDetail()
{
    // The loading overlay says what goes on meanwhile.
    showFailureNotice(false);
    // A retry also comes through here: the earlier failure notice is hidden and the scroll view is
    // shown again before the overlay appears.
    m_loading.show(localizedString(kLoadingText), view());
    QPointer<GZNewsDetailViewController> self(this);
    // The callback holds a QPointer, so an answer that arrives after the page is gone is dropped.
    RequestHelper::shareRequestHelper().requestNews(m_newsId, [self](const std::optional<NewsModel>& news, const RequestAnswer&) {
        if (!self)
            return;
        self->m_loading.hide();
        // Without an article the retry notice takes the page's place, and nothing else is built.
        if (!news) {
            self->showFailureNotice(true);
            return;
        }
        // Stored first because setUpNewsView reads the article through m_newsMode.
        self->m_newsMode = news;
        self->setUpNewsView();
    });
}

// In the middle of the page above the toolbar, in place of the empty article (hidden meanwhile:
// an empty band would only look broken).
void GZNewsDetailViewController::showFailureNotice(bool shown)
{
    // A failure hides the whole scroll view; success shows it again.
    m_scorllView->setHidden(shown);
    if (!shown) {
        if (m_failureNotice)
            m_failureNotice->setHidden(true);
        return;
    }
    // The notice is made once and reused. Its retry button calls requestNewsDetail through a
    // QPointer.
    if (!m_failureNotice) {
        QPointer<GZNewsDetailViewController> self(this);
        m_failureNotice = new PageNoticeView(QRectF(), localizedString(kLoadFailed), localizedString(kRetry), [self] {
            if (self)
                self->requestNewsDetail();
        });
        m_failureNotice->setName(QStringLiteral("failureNotice"));
        view()->addSubview(m_failureNotice);
    }
    const QRectF bounds = view()->bounds();
    // Centred in the space above the toolbar. For example, if the view were 600 high, the toolbar
    // 40 and the notice 100, the notice would sit at y 230.
    m_failureNotice->setFrame(QRectF(0, (bounds.height() - kToolbarHeight - PageNoticeView::kHeight) / 2, bounds.width(),
                                     PageNoticeView::kHeight));
    m_failureNotice->setHidden(false);
}

void GZNewsDetailViewController::setUpNewsView()
{
    // Runs only after a successful request, since it dereferences the stored article.
    NewsModel& news = *m_newsMode;
    const QSizeF screen = AppInfo::instance().screenSize();
    loadingFavoriteNews();
    m_subTitleLabel->setTextColor(kSubtitleColour);
    m_scorllView->setBackgroundColor(kPageColour);
    const QRectF scroll = m_scorllView->frame();
    // The scroll view now ends at the toolbar's top instead of the screen's bottom.
    m_scorllView->setFrame(QRectF(scroll.x(), scroll.y(), scroll.width(), view()->bounds().height() - scroll.y() - kToolbarHeight));

    bool hasHeader = true;
    // Video or audio gets the player instead of a picture header. hasHeader stays true, so the
    // title and body take the header positions below the player.
    if (news.newsType == NewsModel::NewsTypeVideo || news.newsType == NewsModel::NewsTypeAudio) {
        addPlayerView(news.mediaPath);
    } else if (!news.imageGroup.isEmpty()) {
        addHeaderView();
        reloadTopView(news.imageGroup);
    } else if (!news.thumb.isEmpty()) {
        addHeaderView();
        // A thumb alone becomes a one-picture group, so both the header and the gallery show it.
        news.imageGroup = {ImageModel{news.thumb, QString()}};
        reloadTopView(news.imageGroup);
    } else {
        hasHeader = false;
    }

    m_titleLabel->setText(news.title);
    // Measured at the label's width, this gives the wrapped height of the title.
    const QSizeF titleSize = m_titleLabel->textSize(m_titleLabel->frame().width());
    const QRectF title = m_titleLabel->frame();
    // With a header the title goes to y 254. Without one it drops 20 below its y of 10, to 30.
    // Either way its height is at most 105.
    m_titleLabel->setFrame(QRectF(title.x(), hasHeader ? kTitleTopWithHeader : title.y() + kTitleDropWithoutHeader,
                                  title.width(), qMin(titleSize.height(), kMaxTitleHeight)));
    const QRectF sub = m_subTitleLabel->frame();
    // The subtitle follows 6 points below the title's bottom.
    m_subTitleLabel->setFrame(QRectF(sub.x(), m_titleLabel->frame().bottom() + kNibGap, sub.width(), sub.height()));
    m_subTitleLabel->setText(sourceLine(news));
    // Under a header the body's own title and source lines must sit right below the header:
    // measured from the subtitle, as without a header, they landed a third of a screen lower.
    const QRectF body = m_contentsView->frame();
    // For example, with no header and a 40-high title at y 30, the subtitle lands at 76 and the
    // body at 386. With a header the body is always at 330.
    m_contentsView->setFrame(QRectF(body.x(),
                                    hasHeader ? kBodyTopWithHeader
                                              : m_subTitleLabel->frame().y() + kBodyBelowSubtitleWithoutHeader,
                                    body.width(), body.height()));

    // The lines shown over the body: the scroll view holds them just above its top edge.
    const QRectF bodyFrame = m_contentsView->frame();
    // The visible title: two centred lines in the band from 80 to 30 points above the body, inset
    // 30 on each side.
    auto* bodyTitle = new Label(QRectF(kBodyTitleSide, bodyFrame.y() + kBodyTitleTop, screen.width() - 2 * kBodyTitleSide,
                                       kBodyTitleHeight));
    bodyTitle->setName(QStringLiteral("bodyTitleLabel"));
    bodyTitle->setTextAlignment(Qt::AlignHCenter);
    bodyTitle->setNumberOfLines(2);
    bodyTitle->setFont(systemFont(kTitleFontSize));
    bodyTitle->setText(news.title);
    m_scorllView->addSubview(bodyTitle);
    // The visible source line spans the full width in the 30 points just above the body.
    auto* bodySource = new Label(QRectF(0, bodyFrame.y() + kBodySourceTop, screen.width(), kBodySourceHeight));
    bodySource->setName(QStringLiteral("bodySourceLabel"));
    bodySource->setTextAlignment(Qt::AlignHCenter);
    bodySource->setFont(systemFont(kSourceFontSize));
    bodySource->setTextColor(SystemColors::secondaryText());
    bodySource->setText(sourceLine(news));
    m_scorllView->addSubview(bodySource);

    // Text from the server: shown, never run.
    m_contentsView->setJavaScriptEnabled(false);
    // Shown before the load is asked for: an engine may end it within the call.
    m_bodyLoading.show(localizedString(kLoadingText), nullptr);
    // webViewShouldStartLoad lets this first load through only while m_bodyLoaded is still false.
    m_contentsView->loadHTMLString(articleHtml(news.contents));
    // The content ends at the body's current bottom until layoutBelowBody sets the measured
    // height.
    m_scorllView->setContentSize(QSizeF(screen.width(), bodyFrame.bottom()));

    // Cards are added last because they are placed from the scroll view's final frame.
    addCards();
}

void GZNewsDetailViewController::loadingFavoriteNews()
{
    // An article id of 0 is never looked up, so the button shows as not saved.
    m_btnBarFavorite->setSelected(m_newsMode->newsId != 0 && DBHelper::instance().isFavoriteNews(qint64(m_newsMode->newsId)));
}

void GZNewsDetailViewController::addPlayerView(const QString& mediaPath)
{
    const QSizeF screen = AppInfo::instance().screenSize();
    // The player comes from the factory seam. With no factory or a null player, the page goes on
    // without a player or a header.
    auto factory = MoviePlayerFactory::seam().get();
    m_playLivesController = factory ? factory->make() : nullptr;
    if (!m_playLivesController)
        return;
    // As a QObject child, the player is deleted with this controller.
    m_playLivesController->setParent(this);
    View* playerView = m_playLivesController->view();
    playerView->setName(QStringLiteral("playerView"));
    // The player is placed on the root view, so it stays in the header's place while the article
    // scrolls.
    playerView->setFrame(QRectF(0, kPlayerTop, screen.width(), kHeaderHeight));
    view()->addSubview(playerView);
    // The player view was added after the toolbar, so the toolbar is raised again.
    view()->bringSubviewToFront(m_toolbar);
    connect(m_playLivesController, &MoviePlayer::playbackDidFinish, this,
            [this](MoviePlayer::FinishReason reason) { movieFinishedPlaying(reason); });
    // Any state change that leaves the load state unknown paints the player view red.
    connect(m_playLivesController, &MoviePlayer::playbackStateDidChange, this, [this] {
        if (m_playLivesController && m_playLivesController->loadState() == MoviePlayer::kLoadStateUnknown)
            m_playLivesController->view()->setBackgroundColor(Qt::red);
    });
    // Only a web address is played: a file or any other scheme from the server is refused.
    const QUrl url(mediaPath, QUrl::TolerantMode);
    if (!isWebAddress(url)) {
        showPlaybackError();
        return;
    }
    // Reached only for an accepted address: the player starts by itself with embedded controls.
    m_playLivesController->setShouldAutoplay(true);
    m_playLivesController->setControlStyle(MoviePlayer::ControlStyle::Embedded);
    m_playLivesController->setContentUrl(url);
    m_playLivesController->prepareToPlay();
}

void GZNewsDetailViewController::showPlaybackError()
{
    if (!m_playLivesController)
        return;
    View* playerView = m_playLivesController->view();
    // The error label is made once and re-centred on each error.
    if (!m_playbackErrorLabel) {
        m_playbackErrorLabel = new Label();
        m_playbackErrorLabel->setName(QStringLiteral("playbackErrorLabel"));
        m_playbackErrorLabel->setFont(systemFont(kErrorFontSize));
        m_playbackErrorLabel->setTextColor(Qt::white);
        m_playbackErrorLabel->setText(localizedString(kPlaybackErrorText));
        m_playbackErrorLabel->sizeToFit();
        playerView->addSubview(m_playbackErrorLabel);
    }
    m_playbackErrorLabel->setCenter(playerView->bounds().center());
    // Leaves full screen and removes the controls, so the error label is seen.
    m_playLivesController->setFullscreen(false, true);
    m_playLivesController->setControlStyle(MoviePlayer::ControlStyle::None);
}

void GZNewsDetailViewController::movieFinishedPlaying(MoviePlayer::FinishReason reason)
{
    // The end of playback leaves full screen, an error shows the error label, and a user exit
    // changes nothing.
    switch (reason) {
    case MoviePlayer::FinishReason::Ended:
        m_playLivesController->setFullscreen(false, true);
        break;
    case MoviePlayer::FinishReason::Error:
        showPlaybackError();
        break;
    case MoviePlayer::FinishReason::UserExited:
        break;
    }
}

void GZNewsDetailViewController::addHeaderView()
{
    // The header is made once; later calls reuse it.
    if (m_headerView)
        return;
    // The header lies at the scroll content's top and scrolls away with the article.
    m_headerView = new HotsHeaderView(QRectF(0, 0, m_scorllView->frame().width(), kHeaderHeight));
    m_headerView->setName(QStringLiteral("headerView"));
    m_headerView->topScrollView()->setBackgroundColor(Qt::white);
    // Tapping the header opens the gallery through headerDidClick.
    m_headerView->tapGuest()->addTarget([this](GestureRecognizer*) { headerDidClick(); });
    m_scorllView->addSubview(m_headerView);
}

void GZNewsDetailViewController::reloadTopView(const QList<ImageModel>& images)
{
    ScrollView* pictures = m_headerView->topScrollView();
    const QRectF frame = pictures->frame();
    // Old pictures are removed and deleted later, so a reload does not stack pictures.
    for (View* old : pictures->subviews()) {
        old->removeFromSuperview();
        old->deleteLater();
    }
    QStringList captions;
    QString pattern;
    QPointer<HotsHeaderView> header(m_headerView);
    const QPixmap placeholder = ImageView::imageNamed(QString::fromLatin1(kHeaderPlaceholder));
    // At most kMaxHeaderPictures are shown, each one page width to the right of the last: on a
    // 320-wide pager the third starts at x 640.
    for (int i = 0; i < images.size() && i < kMaxHeaderPictures; ++i) {
        auto* picture = new ImageView(QRectF(i * pictures->bounds().width(), frame.y(), frame.width(), frame.height()));
        picture->setName(QStringLiteral("headerPicture%1").arg(i));
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        const QString& address = images.at(i).imageUrl;
        // A web address loads over the placeholder and restarts the header's timer on arrival; the
        // QPointer drops the callback if the header is gone.
        if (address.startsWith(QLatin1String("http"))) {
            picture->setImageWithUrl(QUrl(address), placeholder, [header](const QPixmap&) {
                if (header)
                    header->startTimer();
            });
        } else if (const QString path = localPicturePath(address); !path.isEmpty()) {
            // Any other value is read from the local picture folder. A name that localPicturePath
            // refuses leaves the picture empty.
            picture->setImage(QPixmap(path));
        }
        pictures->addSubview(picture);
        captions.append(images.at(i).desc);
        // Each page gets a letter key (a, b, c, …), and the pager's pattern is those letters in
        // order. All pages share the same dot images.
        const QChar key(QLatin1Char(char('a' + i)));
        pattern.append(key);
        m_headerView->pagerView()->setImage(key, ImageView::imageNamed(QString::fromLatin1(kPagerDot)),
                                            ImageView::imageNamed(QString::fromLatin1(kPagerDotHighlighted)));
    }
    m_headerView->setTitles(captions);
    m_headerView->setTimes({});
    m_headerView->pagerView()->setPattern(pattern);
    m_headerView->updatePager();
    // The content width is one page per caption, which is one per picture shown.
    pictures->setContentSize(QSizeF(captions.size() * frame.width(), frame.height()));
}

void GZNewsDetailViewController::headerDidClick()
{
    if (!m_newsMode)
        return;
    // The gallery opens at the first picture of the article's group. Without a navigation stack
    // nothing shows it, so it is released later.
    auto* gallery = new LumoPhotoScrollViewController(std::make_shared<PhotoBrowserDataSource>(m_newsMode->imageGroup), 0);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(gallery, true);
    else
        ViewController::releaseLater(gallery);
}

void GZNewsDetailViewController::addCards()
{
    const NewsModel& news = *m_newsMode;
    // Cards start at the scroll view's height, below what is first visible; layoutBelowBody moves
    // them once the body is measured.
    const qreal below = m_scorllView->frame().height();
    QPointer<GZNewsDetailViewController> self(this);
    if (news.actType != 0) {
        // The height the card was made with is kept, so activityPictureArrived adds only the
        // card's growth beyond it.
        m_activityMadeHeight = news.actType == ActivityView::PictureCard ? kPictureCardHeight : kSmallCardHeight;
        m_activityView = new ActivityView(QRectF(kCardLeft, below, kCardWidth, m_activityMadeHeight));
        m_activityView->setName(QStringLiteral("activityView"));
        m_activityView->setType(news.actType);
        m_activityView->setTitle(news.actTitle);
        m_activityView->setContent(news.actContent);
        m_activityView->setTagName(news.actTag);
        m_activityView->setImageUrl(news.actImage);
        m_scorllView->addSubview(m_activityView);
        // A tap is recognised only when there is a link to open.
        if (!news.actLink.isEmpty())
            m_activityView->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer*) { handleAcitivyTap(); }));
        // The handler defers to the main loop and goes through a QPointer, so a picture that
        // arrives after the page closed does nothing.
        m_activityView->setHandler([self] {
            Scheduler::instance().runOnMain([self] {
                if (self)
                    self->activityPictureArrived();
            });
        });
    }
    if (!news.adImage.isEmpty()) {
        // The advert goes below the activity card when there is one.
        const qreal y = m_activityView ? m_activityView->frame().bottom() + kCardGap : below;
        m_adView = new AdView(QRectF(kCardLeft, y, kCardWidth, kSmallCardHeight));
        m_adView->setName(QStringLiteral("adView"));
        m_adView->setImageUrl(news.adImage);
        m_scorllView->addSubview(m_adView);
        if (!news.adLink.isEmpty())
            m_adView->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer*) { handleAdTap(); }));
        m_adView->setHandler([self] {
            Scheduler::instance().runOnMain([self] {
                if (self)
                    self->adPictureArrived();
            });
        });
    }
}

bool GZNewsDetailViewController::webViewShouldStartLoad(WebView*, const WebNavigationAction& action)
{
    const QString scheme = action.url.scheme().toLower();
    const bool ownPage = action.url.isEmpty() || scheme == QLatin1String("about") || scheme == QLatin1String("data");
    // Only the body's own first load passes: an empty, about or data address in the main frame, of
    // type Other, before webViewDidFinishLoad.
    if (!m_bodyLoaded && ownPage && action.mainFrame && action.type == WebNavigationType::Other)
        return true;
    // Everything else leaves the body. Only a tapped link opens a web address in the in-app
    // browser (in the page or as a new window); what the body starts by itself (a refresh, a
    // frame, a redirect) and every other address is dropped.
    const bool tapped = action.type == WebNavigationType::LinkClicked && (action.mainFrame || action.newWindow);
    // Opening needs a navigation stack. In every case the body itself does not navigate.
    if (tapped && isWebAddress(action.url) && navigationController())
        BrowserRegistry::push(navigationController(), action.url.toString());
    return false;
}

void GZNewsDetailViewController::webViewDidFailLoad(WebView*, const WebError& error)
{
    m_bodyLoading.hide();
    // A cancelled load shows no message.
    if (error.code != WebError::kCancelled)
        HudView::showMessage(error.localizedDescription);
}

void GZNewsDetailViewController::webViewDidFinishLoad(WebView* webView)
{
    m_bodyLoading.hide();
    m_bodyLoaded = true;
    const QRectF body = webView->frame();
    // Set to the screen's width and 1 point high before the height script runs. layoutBelowBody
    // then sets the real height.
    webView->setFrame(QRectF(body.x(), body.y(), AppInfo::instance().screenSize().width(), 1));
    QPointer<GZNewsDetailViewController> self(this);
    webView->evaluateJavaScript(QString::fromLatin1(kBodyHeightScript), [self](const QVariant& result) {
        if (self)
            self->layoutBelowBody(result.toDouble());
    });
}

void GZNewsDetailViewController::layoutBelowBody(qreal bodyHeight)
{
    const QRectF body = m_contentsView->frame();
    m_contentsView->setFrame(QRectF(body.x(), body.y(), body.width(), qMax(bodyHeight, kMinimumBodyHeight)));
    qreal bottom = m_contentsView->frame().bottom();
    if (m_activityView) {
        const QRectF card = m_activityView->frame();
        // The activity card goes directly at the body's bottom.
        m_activityView->setFrame(QRectF(card.x(), bottom, card.width(), card.height()));
    }
    if (m_newsMode->actType != 0 && m_activityView) {
        bottom += m_activityView->frame().height();
        if (m_adView)
            m_adView->setOrigin(QPointF(m_adView->frame().x(), m_activityView->frame().bottom() + kCardGap));
    } else if (m_adView) {
        m_adView->setOrigin(QPointF(m_adView->frame().x(), bottom + kCardGap));
    }
    if (m_adView)
        bottom += m_adView->frame().height() + kAdvertBelowBody;
    m_scorllView->setContentSize(QSizeF(m_scorllView->contentSize().width(), bottom));
    // From now on, the cards' picture handlers move the cards and grow the content themselves.
    m_isContentHeightCalc = true;
}

void GZNewsDetailViewController::activityPictureArrived()
{
    // Before the body is measured, only the redraw happens; layoutBelowBody will read the card's
    // new height.
    m_activityView->update();
    if (!m_isContentHeightCalc)
        return;
    m_activityView->setOrigin(QPointF(m_activityView->frame().x(), m_contentsView->frame().bottom() + kCardGap));
    if (m_adView)
        m_adView->setOrigin(QPointF(m_adView->frame().x(), m_activityView->frame().bottom() + kCardGap));
    const QSizeF content = m_scorllView->contentSize();
    // The content grows by the card's growth since it was made or last grown, plus one gap. If the
    // gap were 10, a card going from 140 to 226 adds 96.
    m_scorllView->setContentSize(
        QSizeF(content.width(), content.height() + m_activityView->frame().height() - m_activityMadeHeight + kCardGap));
    // Remembered so a later call adds only new growth.
    m_activityMadeHeight = m_activityView->frame().height();
}

void GZNewsDetailViewController::adPictureArrived()
{
    m_adView->update();
    if (!m_isContentHeightCalc)
        return;
    const QSizeF content = m_scorllView->contentSize();
    // grown adds the advert's growth over the height it was made with, plus a gap.
    const qreal grown = content.height() + m_adView->frame().height() - kSmallCardHeight + kCardGap;
    const qreal top = m_activityView ? m_activityView->frame().bottom() + kCardGap
                                     : grown - m_adView->frame().height() - kAdvertBottomMargin;
    m_adView->setOrigin(QPointF(m_adView->frame().x(), top));
    // The extra 20 points leave room below the advert at the page's end.
    m_scorllView->setContentSize(QSizeF(content.width(), grown + kAdvertExtraHeight));
}

void GZNewsDetailViewController::back()
{
    // Player signals are cut before the pop, so none reaches this page while it goes away.
    if (m_playLivesController)
        m_playLivesController->disconnect(this);
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void GZNewsDetailViewController::favoriteNews()
{
    // Nothing is saved without an article or with an id of 0.
    if (!m_newsMode || m_newsMode->newsId == 0)
        return;
    DBHelper& db = DBHelper::instance();
    const qint64 articleId = qint64(m_newsMode->newsId);
    // Selected means saved: a tap on a saved article removes its row and unselects the button.
    if (m_btnBarFavorite->isSelected()) {
        m_btnBarFavorite->setSelected(false);
        db.deleteOneFavoriteNews(articleId);
        return;
    }
    // The button is selected first and the row inserted and saved; the check below undoes the
    // selection if the row is not found.
    m_btnBarFavorite->setSelected(true);
    ManagedObjectContext* context = db.managedObjectContext();
    if (context) {
        ManagedObjectPtr row = context->insertNewObject(QString::fromLatin1(DBHelper::kNewsFavoriteEntity));
        row->setValue(QStringLiteral("title"), m_newsMode->title);
        row->setValue(QStringLiteral("articleId"), articleId);
        row->setValue(QStringLiteral("saveDate"), Scheduler::instance().currentDateTime());
        db.saveContext();
    }
    // The store drops a failed save silently: the button must not claim a favourite it lost.
    if (!context || !db.isFavoriteNews(articleId)) {
        m_btnBarFavorite->setSelected(false);
        HudView::showErrorMessage(localizedString(kFavoriteFailed));
    }
}

void GZNewsDetailViewController::handleAcitivyTap()
{
    if (!m_newsMode || m_newsMode->actLink.isEmpty())
        return;
    SessionManager& session = SessionManager::sharedSession();
    // A logged-out user, or one without a user record, gets the login screen first.
    if (!session.isLogin() || !session.user()) {
        QPointer<GZNewsDetailViewController> self(this);
        // A login only closes the login screen: the user taps the card again to open the page.
        UserLoginManager::getInstance().userLoginWithViewController(this, [self](int status) {
            // Only the cancel status dismisses from here; every other status returns at once.
            if (!self || status != UserLoginManager::kCancelled)
                return;
            const auto refresh = [self] {
                if (self)
                    self->setNeedsStatusBarAppearanceUpdate();
            };
            // The login was presented by the root of the article's containers: dismissing from
            // here reaches it (and only refreshes when nothing is presented any more).
            self->dismissViewController(true, refresh);
        });
        return;
    }
    QString link = m_newsMode->actLink;
    // The user's session id goes only to the content site's own hosts.
    if (WebViewViewController::isMakerHost(QUrl(link)))
        link += QString::fromLatin1(kActivityLinkSuffix).arg(session.user()->authId);
    // The browser page takes the activity's title when it opens.
    if (ViewController* page = BrowserRegistry::push(navigationController(), link))
        page->setTitle(m_newsMode->actTitle);
}

void GZNewsDetailViewController::handleAdTap()
{
    if (!m_newsMode || m_newsMode->adLink.isEmpty())
        return;
    // The advert page is titled with the localized advert title.
    if (ViewController* page = BrowserRegistry::push(navigationController(), m_newsMode->adLink))
        page->setTitle(localizedString(kAdvertTitle));
}

void GZNewsDetailViewController::share()
{
    if (!m_newsMode)
        return;
    const QPixmap fallback = ImageView::imageNamed(QString::fromLatin1(kShareFallbackImage));
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    const QUrl thumb(m_newsMode->thumb);
    // With no thumb or no loader, the article is shared at once with the app icon.
    if (m_newsMode->thumb.isEmpty() || !loader) {
        shareGZNewsDetialWithImage(fallback);
        return;
    }
    // An overlay without text covers the wait for the thumb.
    m_loading.show(QString(), view());
    QPointer<GZNewsDetailViewController> self(this);
    loader->loadImage(thumb, this, [self, fallback](const QImage& image) {
        if (!self)
            return;
        self->m_loading.hide();
        // A failed load gives a null image, and the share still goes ahead with the fallback.
        self->shareGZNewsDetialWithImage(image.isNull() ? fallback : QPixmap::fromImage(image));
    });
}

void GZNewsDetailViewController::shareGZNewsDetialWithImage(const QPixmap& image)
{
    // Shares the title, the share link and the picture, with the text left empty.
    NewsShareRegistry::share({m_newsMode->title, QString(), m_newsMode->shareLink, image}, this);
}
