/*
 * Shows a full-screen gallery that pages sideways through the photos of a PhotoBrowserDataSource,
 * with a bottom bar for back, an "n/m" title, saving to the photo album and, for a news gallery,
 * sharing. The photos are either handed in with a start index or fetched by news id through
 * RequestHelper, and each answer replaces the data source through takeDataSource. Only pages near
 * the current one are kept as LumoPhotoView children of the pager: setCurrentIndex creates the
 * current page and its neighbours and drops those two away. The order matters: loadView builds the
 * views, viewDidLoad takes or requests the photos, and initScrollView positions the pager once the
 * photos are known.
 */
#include "news/article/LumoPhotoScrollViewController.h"

#include "helpers/Utils.h"
#include "data/RequestHelper.h"
#include "news/article/LumoPhotoView.h"
#include "news/article/NewsShareRegistry.h"
#include "news/article/PhotoBrowserDataSource.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/image/PhotoAlbum.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QFont>

#include <cmath>

namespace {

const QColor kBackground(240, 240, 240);
// The alpha of 51 out of 255 gives the caption a faint grey behind white text.
const QColor kCaptionBackground(204, 204, 204, 51); // 20 % opacity
constexpr qreal kTitleFontSize = 17;
constexpr qreal kCaptionFontSize = 14;
// Put ahead of the system font's own families, so the system font is used where this family is
// missing.
constexpr auto kCaptionFamily = "Heiti SC";
constexpr auto kLoadingText = "加载中";
// Filled with the 1-based current page and the count, for example "3/10".
constexpr auto kTitleFormat = "%1/%2";
constexpr auto kSaveFailedTitle = "无法访问相册";
// %1 is replaced by Utils::appName().
constexpr auto kSaveFailedFormat = "请在iPhone的\"设置-隐私-照片\"中允许%1访问你的照片.";
constexpr auto kSavedMessage = "图片保存成功！";
constexpr auto kSaveFullTitle = "保存失败";
constexpr auto kSaveFullMessage = "存储空间已满：图片未能保存，请清理空间后再试。";
constexpr auto kOkButton = "确定";
constexpr auto kSharePrefix = "图集：";
// Appended to the article's share link so the link names the gallery; an empty link gets no
// suffix.
constexpr auto kPhotoShareSuffix = "&is_photo=1";
// Image used for sharing when the current page has not been loaded.
constexpr auto kShareFallbackImage = "Icon";

// The alert has no delegate and a single OK button; it is shown at once and not kept.
void showAlert(const QString& title, const QString& message)
{
    auto* alert = new AlertView(title, message, nullptr, localizedString(kOkButton));
    alert->show();
}

} // namespace

// News mode: there is no data source until requestPhotos is answered, and the bar gets a share
// button.
LumoPhotoScrollViewController::LumoPhotoScrollViewController(quint64 newsId, QObject* parent)
    : ViewController(parent)
    , m_newsId(newsId)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(true);
}

// The start index may be out of range; initScrollView clamps it to the photos the source has.
LumoPhotoScrollViewController::LumoPhotoScrollViewController(std::shared_ptr<PhotoBrowserDataSource> dataSource,
                                                             int startIndex, QObject* parent)
    : ViewController(parent)
    , m_dataSource(std::move(dataSource))
    , m_startIndex(startIndex)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(true);
}

LumoPhotoScrollViewController::~LumoPhotoScrollViewController() = default;

void LumoPhotoScrollViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(kBackground);
    setView(root);

    // Wider than the screen by the gap on each side: pages sit 40 points apart.
    m_pagingScrollView = new ScrollView(QRectF(-kPageGap, 0, screen.width() + 2 * kPageGap, screen.height()));
    m_pagingScrollView->setName(QStringLiteral("pagingScrollView"));
    m_pagingScrollView->setBackgroundColor(Qt::black);
    m_pagingScrollView->setPagingEnabled(true);
    m_pagingScrollView->setShowsHorizontalScrollIndicator(false);
    m_pagingScrollView->setShowsVerticalScrollIndicator(false);
    m_pagingScrollView->setDelegate(this);
    root->addSubview(m_pagingScrollView);

    // Must come before the caption, whose y position is taken from the bar's frame.
    buildBottomBar();

    // Sits directly above the bottom bar and stays hidden until a photo with a description is
    // current.
    m_captionView = new TextView(QRectF(0, m_bottomBar->frame().y() - kCaptionHeight, screen.width(), kCaptionHeight));
    m_captionView->setName(QStringLiteral("captionView"));
    m_captionView->setEditable(false);
    m_captionView->setBackgroundColor(kCaptionBackground);
    QFont captionFont = systemFont(kCaptionFontSize);
    captionFont.setFamilies(QStringList{QString::fromLatin1(kCaptionFamily)} + captionFont.families());
    m_captionView->setFont(captionFont);
    m_captionView->setTextColor(Qt::white);
    m_captionView->setHidden(true);
    root->addSubview(m_captionView);
}

void LumoPhotoScrollViewController::buildBottomBar()
{
    // Adds to view(), so this only works after loadView has called setView.
    const QSizeF screen = AppInfo::instance().screenSize();
    m_bottomBar = new View(QRectF(0, screen.height() - kBarHeight, screen.width(), kBarHeight));
    m_bottomBar->setName(QStringLiteral("bottomBar"));
    m_bottomBar->setBackgroundColor(kBackground);
    view()->addSubview(m_bottomBar);
    // Centres the buttons vertically in the bar.
    const qreal buttonY = (kBarHeight - kBarButtonHeight) / 2;

    auto* backButton = new Button(QRectF(0, buttonY, kBarButtonWidth, kBarButtonHeight));
    backButton->setName(QStringLiteral("backButton"));
    backButton->setImage(ImageView::imageNamed(QStringLiteral("icon_backBarItem")));
    backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    m_bottomBar->addSubview(backButton);

    // Spans the space between the two edge button slots.
    m_titleLabel = new Label(QRectF(kBarButtonWidth, 0, screen.width() - 2 * kBarButtonWidth, kBarHeight));
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(systemFont(kTitleFontSize));
    m_titleLabel->setTextColor(Qt::black);
    m_titleLabel->setTextAlignment(Qt::AlignHCenter);
    m_bottomBar->addSubview(m_titleLabel);

    m_saveButton = new Button(QRectF(screen.width() - kBarButtonWidth, buttonY, kBarButtonWidth, kBarButtonHeight));
    m_saveButton->setName(QStringLiteral("saveButton"));
    m_saveButton->setImage(ImageView::imageNamed(QStringLiteral("icon_download")));
    m_saveButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { saveImage(); });
    m_bottomBar->addSubview(m_saveButton);

    // Sharing needs the article, which only a gallery opened by news id fetches; the button sits
    // left of save.
    if (m_newsId != 0) {
        m_shareButton = new Button(QRectF(m_saveButton->frame().x() - kBarButtonWidth, buttonY, kBarButtonWidth, kBarButtonHeight));
        m_shareButton->setName(QStringLiteral("shareButton"));
        m_shareButton->setImage(ImageView::imageNamed(QStringLiteral("btn_bar_item_shared")));
        m_shareButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { shared(); });
        m_bottomBar->addSubview(m_shareButton);
    }
}

void LumoPhotoScrollViewController::viewDidLoad()
{
    if (m_newsId != 0) {
        // Sets the bar for the still-empty gallery before the request goes out.
        updateTitleAndCaption();
        requestPhotos();
        return;
    }
    // A null source is replaced by an empty one inside takeDataSource.
    takeDataSource(m_dataSource);
}

void LumoPhotoScrollViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    setNeedsStatusBarAppearanceUpdate();
    // Full screen: the stack's bar is hidden while the gallery is on top.
    m_barHider.hide(this, animated);
    // In news mode the pager is positioned in the request's answer instead, once the photos exist.
    if (m_newsId == 0)
        initScrollView();
}

void LumoPhotoScrollViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_barHider.restore(this, animated);
    // Hides a loading sign still up from a request that has not been answered.
    m_loading.hide();
}

void LumoPhotoScrollViewController::requestPhotos()
{
    m_loading.show(localizedString(kLoadingText), view());
    // The answer may come after the controller is gone; the guard makes the callback do nothing
    // then.
    QPointer<LumoPhotoScrollViewController> self(this);
    RequestHelper::shareRequestHelper().requestNews(m_newsId, [self](const std::optional<NewsModel>& news, const RequestAnswer&) {
        if (!self)
            return;
        // A failed request leaves the gallery empty; only the loading sign goes.
        if (news) {
            self->m_news = news;
            self->takeDataSource(std::make_shared<PhotoBrowserDataSource>(news->imageGroup));
            self->initScrollView();
        }
        self->m_loading.hide();
    });
}

void LumoPhotoScrollViewController::takeDataSource(std::shared_ptr<PhotoBrowserDataSource> dataSource)
{
    // Pages of the previous source are scheduled for deletion; their slots are replaced below.
    for (const auto& page : std::as_const(m_pageViews)) {
        if (page)
            page->deleteLater();
    }
    // After this m_dataSource is never null, so later calls may use it without checking.
    m_dataSource = dataSource ? std::move(dataSource) : std::make_shared<PhotoBrowserDataSource>();
    m_photoCount = m_dataSource->numberOfPhotos();
    // One slot per photo, each null until loadPage fills it.
    m_pageViews = QList<QPointer<LumoPhotoView>>(m_photoCount);
    updateContentSize();
    updateTitleAndCaption();
}

void LumoPhotoScrollViewController::initScrollView()
{
    updateContentSize();
    // For example a start index of 7 with 5 photos becomes 4; an empty gallery starts at 0.
    const int start = m_photoCount > 0 ? qBound(0, m_startIndex, m_photoCount - 1) : 0;
    setCurrentIndex(start);
    // Page k starts at k times the pager's width, gaps included.
    m_pagingScrollView->setContentOffset(QPointF(start * m_pagingScrollView->bounds().width(), 0));
    updateTitleAndCaption();
}

// Half the pager's height keeps it from moving up and down.
void LumoPhotoScrollViewController::updateContentSize()
{
    const QSizeF pager = m_pagingScrollView->bounds().size();
    // qMax keeps one page of width for an empty gallery; for example 3 photos give a content width
    // of three pager widths.
    m_pagingScrollView->setContentSize(QSizeF(qMax(m_photoCount, 1) * pager.width(), pager.height() / 2));
}

QRectF LumoPhotoScrollViewController::frameForPage(int index) const
{
    const QRectF pager = m_pagingScrollView->frame();
    // With pager width W, page 2 starts at 2W plus the gap and is W minus both gaps wide, which
    // equals the screen width, so at offset 2W it fills the screen from x 0.
    return QRectF(index * pager.width() + kPageGap, 0, pager.width() - 2 * kPageGap, pager.height());
}

void LumoPhotoScrollViewController::setCurrentIndex(int index)
{
    m_currentIndex = index;
    // Loading the neighbours first lets a swipe show the next photo at once; pages two away are
    // dropped to bound memory.
    loadPage(index);
    loadPage(index + 1);
    loadPage(index - 1);
    unloadPage(index + 2);
    unloadPage(index - 2);
    updateTitleAndCaption();
}

void LumoPhotoScrollViewController::loadPage(int index)
{
    if (index < 0 || index >= m_photoCount)
        return;
    // An already loaded page, such as a neighbour being returned to, is reset to unzoomed rather
    // than rebuilt.
    if (LumoPhotoView* page = m_pageViews.at(index)) {
        page->turnOffZoom();
        return;
    }
    auto* page = new LumoPhotoView(frameForPage(index));
    page->setName(QStringLiteral("page%1").arg(index));
    page->setBackgroundColor(Qt::transparent);
    // The data source puts the photo at this index into the page.
    m_dataSource->imageAtIndex(index, page);
    m_pagingScrollView->addSubview(page);
    m_pageViews[index] = page;
}

void LumoPhotoScrollViewController::unloadPage(int index)
{
    if (index < 0 || index >= m_photoCount)
        return;
    if (LumoPhotoView* page = m_pageViews.at(index)) {
        page->removeFromSuperview();
        page->deleteLater();
    }
    // The slot is cleared even when the page was already deleted elsewhere.
    m_pageViews[index] = nullptr;
}

// Has one entry per photo; unloaded or deleted pages appear as null.
QList<LumoPhotoView*> LumoPhotoScrollViewController::pageViews() const
{
    QList<LumoPhotoView*> pages;
    for (const auto& page : m_pageViews)
        pages.append(page.data());
    return pages;
}

// An empty gallery reads "0/0" and has nothing to save or share.
void LumoPhotoScrollViewController::updateTitleAndCaption()
{
    if (m_currentIndex < 0)
        m_currentIndex = 0;
    const bool empty = m_photoCount == 0;
    // For example index 2 of 5 photos reads "3/5".
    m_titleLabel->setText(QString::fromLatin1(kTitleFormat).arg(empty ? 0 : m_currentIndex + 1).arg(m_photoCount));
    m_saveButton->setEnabled(!empty);
    if (m_shareButton)
        m_shareButton->setEnabled(!empty && m_news.has_value());
    // QList::value returns an empty item for an index out of range, which hides the caption.
    const QString desc = empty ? QString() : m_dataSource->dataSource().value(m_currentIndex).desc;
    m_captionView->setHidden(desc.isEmpty());
    if (!desc.isEmpty())
        m_captionView->setText(desc);
}

void LumoPhotoScrollViewController::scrollViewDidScroll(ScrollView* scrollView)
{
    const qreal width = scrollView->bounds().width();
    if (width <= 0 || m_photoCount == 0)
        return;
    // Floor keeps the old page until the offset reaches the next page, for example 1.6 widths
    // still reads page 1; the bound absorbs bouncing past either end.
    const int index = qBound(0, int(std::floor(scrollView->contentOffset().x() / width)), m_photoCount - 1);
    if (index != m_currentIndex)
        setCurrentIndex(index);
}

void LumoPhotoScrollViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void LumoPhotoScrollViewController::saveImage()
{
    PhotoAlbum& album = PhotoAlbum::instance();
    LumoPhotoView* page = m_pageViews.value(m_currentIndex);
    // Nothing is saved while the current page is not loaded.
    if (m_photoCount == 0 || !page)
        return;
    bool diskFull = false;
    // An unavailable album and an empty result from saveImage both count as failure.
    if (!album.isAvailable() || album.saveImage(page->getImage().toImage(), &diskFull).isEmpty()) {
        // A full disk is no question of the album's permission: the user is told to make room.
        if (diskFull)
            showAlert(localizedString(kSaveFullTitle), localizedString(kSaveFullMessage));
        else
            showAlert(localizedString(kSaveFailedTitle), localizedString(kSaveFailedFormat).arg(Utils::appName()));
        return;
    }
    // Success is announced with a message and no title.
    showAlert(QString(), localizedString(kSavedMessage));
}

void LumoPhotoScrollViewController::shared()
{
    if (!m_news || m_photoCount == 0)
        return;
    LumoPhotoView* page = m_pageViews.value(m_currentIndex);
    // Falls back to the named icon image when the current page is not loaded.
    shareGZNewsDetialWithImage(page ? page->getImage() : ImageView::imageNamed(QString::fromLatin1(kShareFallbackImage)));
}

void LumoPhotoScrollViewController::shareGZNewsDetialWithImage(const QPixmap& image)
{
    const QString link = m_news->shareLink.isEmpty() ? QString() : m_news->shareLink + QString::fromLatin1(kPhotoShareSuffix);
    // The title is prefixed with kSharePrefix; the description is left empty.
    NewsShareRegistry::share({localizedString(kSharePrefix) + m_news->title, QString(), link, image}, this);
}
