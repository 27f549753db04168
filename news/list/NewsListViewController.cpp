/*
 * Shows a bar of news categories over a horizontally paged area with one page per category, and
 * loads each category's news in pages. Each news category gets a table whose header carousel shows
 * the first kCarouselCount items and whose rows show the rest; all news-video categories share one
 * LivePlayViewController, whose view moves to the selected page. Selecting a category, by a tap,
 * at startup or when a swipe settles, asks m_paging which page to request. request() files the
 * answer in m_paging and m_failed, ends the refresh and footer states, and redraws through
 * showCurrent() when the category is still current. m_pages has one entry per category at the same
 * index as m_categories, so buildCategoryBar() and buildPages() must run before any selection.
 */
#include "news/list/NewsListViewController.h"

#include "helpers/AppConfigure.h"
#include "kit/ArrayDataSource.h"
#include "kit/CXBaseViewController.h"
#include "kit/HudView.h"
#include "kit/PageNoticeView.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "guide/hots/HotsHeaderView.h"
#include "news/article/GZNewsDetailViewController.h"
#include "news/article/LumoPhotoScrollViewController.h"
#include "news/list/LivePlayViewController.h"
#include "news/list/NewsListTableViewCell.h"
#include "news/list/NewsTopicViewController.h"
#include "news/list/OrderViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/store/ManagedObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PatternPageControl.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QJsonValue>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Unselected button titles use the normal colour; the selected button is disabled, so its disabled
// colour marks the selection.
const QColor kNormalTitle(101, 101, 101);
const QColor kSelectedTitle(207, 7, 18);
// The badge is a small red label placed on a carousel picture, inside that picture's coordinates.
const QColor kBadgeBackground(190, 2, 1);
constexpr qreal kButtonTop = 2;
constexpr qreal kBarRightReserve = 35;
constexpr qreal kCaptionHeight = 32;
constexpr qreal kCaptionFontSize = 14;
constexpr qreal kBadgeFontSize = 10;
constexpr qreal kBadgeRightInset = 30;
// This is the highest the badge may sit; fillHeader() moves it up when the caption strip is
// taller.
constexpr qreal kBadgeTop = 138;
constexpr qreal kBadgeWidth = 30;
constexpr qreal kBadgeHeight = 15;
constexpr qreal kBadgeGap = 4;
constexpr auto kLoadingText = "加载中...";
constexpr auto kNewsLoadFailed = "加载失败";
constexpr auto kRetry = "重新加载";
// The failure notice's distance below the top of its page.
constexpr qreal kNoticeTop = 60;
constexpr auto kPlaceholder = "default_header";
constexpr auto kDot = "icon_pager_dot";
constexpr auto kDotHighlighted = "icon_pager_dot_hl";
const QColor kEditorBackground(239, 239, 239);

} // namespace

// Categories that initWithCategorys rejects are dropped, so the indices, bar tags and pages count
// only the accepted ones.
NewsListViewController::NewsListViewController(const QJsonArray& categories, quint64 pid, QObject* parent)
    : BaseViewController(parent)
    , m_pid(pid)
{
    for (const QJsonValue& value : categories) {
        if (const auto category = NewsCategory::initWithCategorys(value))
            m_categories.append(*category);
    }
}

NewsListViewController::~NewsListViewController()
{
    // The tables hold the raw pointer from source.get(), while m_sources owns the sources and
    // destroys them with this controller. The tables are therefore detached here, and the carousel
    // timers and the shared player are stopped.
    stopLivePlay();
    for (const Page& page : std::as_const(m_pages)) {
        if (page.header)
            page.header->stopTimer();
        if (page.table)
            page.table->setDataSource(nullptr);
    }
}

NewsListViewController::Route NewsListViewController::routeFor(const NewsModel& news)
{
    // A topic wins over a gallery, so a topic item whose picModel is a gallery still opens as a
    // topic.
    if (news.isTopic)
        return Route::Topic;
    if (news.picModel == NewsModel::NewsPicModelGallery)
        return Route::Gallery;
    return Route::Article;
}

QList<NewsModel> NewsListViewController::rowsOf(const QList<NewsModel>& list)
{
    // With kCarouselCount 5, a list of 5 or fewer items gives no rows; a list of 7 gives items 5
    // and 6.
    if (list.size() <= kCarouselCount)
        return {};
    return list.mid(kCarouselCount);
}

void NewsListViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(Qt::white);
    setView(root);
    // The page draws its own top bar (the detail shows no navigation bar): the categories lie
    // below it, in the width beside the editor button, so six of them show whole.
    const qreal top = kTopViewHeight;
    // The category bar is the screen width minus 35 points; the remaining 35 points at the right
    // hold the editor button.
    m_cateScrollView = new ScrollView(QRectF(0, top, screen.width() - kBarRightReserve, kBarHeight));
    m_cateScrollView->setName(QStringLiteral("cateScrollView"));
    m_cateScrollView->setShowsHorizontalScrollIndicator(false);
    root->addSubview(m_cateScrollView);
    m_cateConfigButton = new Button(QRectF(screen.width() - kBarRightReserve, top, kBarRightReserve, kBarHeight));
    m_cateConfigButton->setName(QStringLiteral("cateConfigButton"));
    m_cateConfigButton->setBackgroundColor(Qt::white);
    m_cateConfigButton->setImage(ImageView::imageNamed(QString::fromLatin1(kCateConfigImage)));
    m_cateConfigButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { openCateConfigView(); });
    root->addSubview(m_cateConfigButton);
    // The content area fills the rest of the screen for now; buildPages() later shortens it by
    // kBottomBarHeight.
    m_mainContentView = new ScrollView(QRectF(0, top + kBarHeight, screen.width(), screen.height() - top - kBarHeight));
    m_mainContentView->setName(QStringLiteral("mainContentView"));
    m_mainContentView->setPagingEnabled(true);
    m_mainContentView->setShowsHorizontalScrollIndicator(false);
    // The controller is the content area's delegate so that it can tell a user's swipe from
    // offsets it sets itself.
    m_mainContentView->setDelegate(this);
    root->addSubview(m_mainContentView);
}

void NewsListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The top bar with the programme's name and the way back out of the detail, as its other
    // pages have; the separator goes under the category bar.
    needTopView();
    if (Button* backButton = baseBackButton()) {
        // The inherited targets are removed so that a tap runs only back().
        backButton->removeAllTargets(ControlEvent::TouchUpInside);
        backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    }
    // The separator sits on the last pixel row of the category bar.
    CXBaseViewController::addLineView(view(), kTopViewHeight + kBarHeight - 1);
    // With no categories there is no bar and no pages, and openCateConfigView() also refuses to
    // open.
    if (m_categories.isEmpty())
        return;
    buildCategoryBar();
    buildPages();
    // Tag 2 is the second category. With one category buttonWithTag(2) is null, so nothing is
    // requested, and m_currentCategory stays the first category's id from buildCategoryBar().
    selectCategoryWithTag(2);
}

void NewsListViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    m_barHider.hide(this, animated);
    // Only a carousel that fillHeader() has given titles is restarted; an empty one stays still.
    if (HotsHeaderView* header = headerAt(indexOf(m_currentCategory)); header && !header->titles().isEmpty())
        header->startTimer();
}

void NewsListViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_barHider.restore(this, animated);
    // The loading overlay is hidden so it does not linger over the next screen; a pending answer
    // still hides it again when it arrives.
    m_loading.hide();
}

void NewsListViewController::back()
{
    // The stack around the detail's tabs is preferred; this page's own stack is the fallback.
    NavigationController* navigation = tabBarController() ? tabBarController()->navigationController() : nullptr;
    if (!navigation)
        navigation = navigationController();
    if (navigation)
        navigation->popViewController(true);
}

void NewsListViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    // Every page's timer is stopped, not only the current one, because a page left by a swipe
    // could still be running.
    for (const Page& page : std::as_const(m_pages)) {
        if (page.header)
            page.header->stopTimer();
    }
    stopLivePlay();
}

void NewsListViewController::stopLivePlay()
{
    if (m_livePlay)
        m_livePlay->stop();
}

void NewsListViewController::buildCategoryBar()
{
    // Only buttons are removed, so other subviews of the scroll view survive a rebuild.
    for (View* old : m_cateScrollView->subviews()) {
        if (qobject_cast<Button*>(old)) {
            old->removeFromSuperview();
            old->deleteLater();
        }
    }
    const qreal barWidth = m_cateScrollView->bounds().width();
    const qreal barHeight = m_cateScrollView->bounds().height();
    // Each button takes a sixth of the bar; with a 340-point bar a button is about 56.7 points
    // wide, and the seventh starts past the visible width.
    const qreal w = barWidth / kBarColumns;
    for (int i = 0; i < m_categories.size(); ++i) {
        auto* button = new Button(QRectF(w * i, kButtonTop, w, barHeight));
        button->setName(QStringLiteral("category%1").arg(i));
        button->setTitle(m_categories[i].cname);
        button->titleLabel()->setFont(systemFont(kBarFontSize));
        button->setTitleColor(kNormalTitle);
        button->setTitleColor(kSelectedTitle, ControlState::Highlighted);
        button->setTitleColor(kSelectedTitle, ControlState::Disabled);
        // The tag is the index plus one, so that tag - 1 in selectCategoryWithTag() gives the
        // index back.
        button->setTag(i + 1);
        button->addTarget(ControlEvent::TouchUpInside, [this, i](Control*) { selectCategoryWithTag(i + 1); });
        m_cateScrollView->addSubview(button);
    }
    // The first category is current but its button stays enabled: the start selects the second
    // category, and with a single category the user must still be able to tap the first.
    m_selectedButton = buttonWithTag(1);
    // m_categories is not empty here because viewDidLoad() returns early when it is.
    m_currentCategory = m_categories.first().cid;
    m_cateScrollView->setContentSize(QSizeF(w * m_categories.size(), barHeight));
}

HotsHeaderView* NewsListViewController::makeHeader()
{
    const qreal width = m_mainContentView->bounds().width();
    auto* header = new HotsHeaderView(QRectF(0, 0, width, kHeaderHeight));
    header->titleLabel()->setHidden(false);
    header->titleLabel()->setTextColor(Qt::white);
    header->titleLabel()->setFont(boldSystemFont(kCaptionFontSize));
    header->updateBottomViewFrameWithHeight(kCaptionHeight);
    header->topScrollView()->setBackgroundColor(Qt::white);
    // A tap on the carousel opens the item under the pager's current page.
    header->tapGuest()->addTarget([this](GestureRecognizer*) { openCarouselPage(); });
    return header;
}

void NewsListViewController::buildPages()
{
    // A rebuild first removes the old tables. Their headers, refresh headers and footers belong to
    // the tables, and the old sources are dropped so showCurrent() creates new ones.
    for (const Page& page : std::as_const(m_pages)) {
        if (page.table) {
            page.table->setDataSource(nullptr);
            page.table->removeFromSuperview();
            page.table->deleteLater();
        }
    }
    m_pages.clear();
    m_sources.clear();
    m_videoPages.clear();
    const QSizeF screen = AppInfo::instance().screenSize();
    const QRectF area = m_mainContentView->frame();
    // The page area's height is the screen below the bar minus kBottomBarHeight, leaving room
    // under it for the bottom bar.
    m_mainContentView->setFrame(QRectF(area.x(), area.y(), screen.width(), screen.height() - area.y() - kBottomBarHeight));
    const QSizeF size = m_mainContentView->bounds().size();
    // A single container holds all pages side by side; page i starts at i times the page width.
    auto* container = new View(QRectF(0, 0, size.width() * m_categories.size(), size.height()));
    container->setName(QStringLiteral("pages"));
    m_mainContentView->addSubview(container);
    for (int i = 0; i < m_categories.size(); ++i) {
        const QRectF frame(size.width() * i, 0, size.width(), size.height());
        Page page;
        if (m_categories[i].isNewsVideo()) {
            // One page serves every news-video category; it sits on the first one's place and
            // moves to another's when that one is shown.
            m_videoPages.insert(i, frame);
            // Only the first video category creates the player and its refresh header; later ones
            // reuse both through page.refresh.
            if (!m_livePlay) {
                m_livePlay = new LivePlayViewController(qint64(m_pid), m_categories[i].cid);
                m_livePlay->setParentVC(this);
                addChildViewController(m_livePlay);
                m_livePlay->view()->setFrame(frame);
                container->addSubview(m_livePlay->view());
                m_livePlay->didMoveToParentViewController(this);
                // Pulling the videos down fetches them anew, as a news page's pull does.
                m_videoRefresh = new RefreshHeader(m_livePlay->tableView(), [this] { refreshCurrent(); });
            }
            page.refresh = m_videoRefresh;
        } else {
            auto* table = new TableView(frame);
            table->setName(QStringLiteral("table%1").arg(i));
            // The tag is kTableTagBase + i and ends up in the cell identifier, so each table
            // registers its own cell kind.
            table->setTag(kTableTagBase + i);
            table->setRowHeight(NewsListTableViewCell::PlainRowHeight);
            table->setDelegate(this);
            page.table = table;
            page.header = makeHeader();
            table->setTableHeaderView(page.header);
            page.refresh = new RefreshHeader(table, [this] { refreshCurrent(); });
            page.footer = new LoadMoreFooter(table, [this] { loadMoreCurrent(); });
            // Nothing to load more of before the category's first page has come.
            page.footer->setFooterHidden(true);
            container->addSubview(table);
        }
        // Video pages also get an entry, holding only the refresh header, so that m_pages stays
        // aligned with m_categories.
        m_pages.append(page);
    }
    m_mainContentView->setContentSize(QSizeF(size.width() * m_categories.size(), 1));
}

void NewsListViewController::selectCategoryWithTag(int tag)
{
    Button* button = buttonWithTag(tag);
    // The selected button is disabled, so tapping it again, or an unknown tag, changes nothing.
    if (!button || !button->isEnabled())
        return;
    button->setEnabled(false);
    if (m_selectedButton && m_selectedButton != button)
        m_selectedButton->setEnabled(true);
    m_selectedButton = button;
    // The bar ends where the editor button begins: all of its width is visible.
    if (!m_cateScrollView->bounds().contains(button->frame()))
        m_cateScrollView->scrollRectToVisible(button->frame(), true);
    const int index = tag - 1;
    if (index < 0 || index >= m_categories.size())
        return;
    // The old page's timer is stopped before m_currentCategory changes, because headerAt() finds
    // the page through that value.
    if (HotsHeaderView* old = headerAt(indexOf(m_currentCategory)))
        old->stopTimer();
    m_currentCategory = m_categories[index].cid;
    // m_paging decides whether this selection needs a request, for example a first visit. Video
    // categories are reloaded from page 1 whenever it declines.
    if (const auto page = m_paging.pageOnSelect(m_currentCategory))
        request(m_currentCategory, *page);
    else if (m_categories[index].isNewsVideo())
        // The videos change through the day: choosing them again fetches them anew.
        request(m_currentCategory, 1);
    else if (!m_paging.list(m_currentCategory).isEmpty() && m_currentCategory >= 1)
        stopLivePlay();
    // During a drag the offset is left to the user's finger. Video pages are not redrawn here;
    // their answer's callback calls showCurrent().
    if (!m_mainContentView->isDragging()) {
        m_mainContentView->setContentOffset(QPointF(index * m_mainContentView->bounds().width(), 0), false);
        if (!m_categories[index].isNewsVideo())
            showCurrent();
    }
}

void NewsListViewController::refreshCurrent()
{
    // A pull always starts again from page 1.
    request(m_currentCategory, 1);
}

void NewsListViewController::loadMoreCurrent()
{
    // When m_paging has no next page, the footer shows the end of the list without making a
    // request.
    if (const auto page = m_paging.nextPage(m_currentCategory))
        request(m_currentCategory, *page);
    else if (LoadMoreFooter* footer = footerAt(indexOf(m_currentCategory)))
        footer->noticeNoMoreData();
}

void NewsListViewController::request(qint64 category, int page)
{
    // The loading overlay says what goes on meanwhile.
    if (m_failed.remove(category))
        showFailureNotice(indexOf(category), false);
    m_loading.show(localizedString(QString::fromUtf8(kLoadingText)), view());
    // The answer may arrive after this controller is gone; the guarded pointer then turns the
    // callback into a no-op.
    QPointer<NewsListViewController> self(this);
    // The answer names no category: it is filed under the one it was asked for.
    RequestHelper::shareRequestHelper().requestNewsList(
        AppConfigure::appid(), m_pid, category, quint64(page), NewsListPaging::kPageSize,
        [self, category, page](const QList<NewsModel>& news, const RequestAnswer& answer) {
            if (!self)
                return;
            self->m_loading.hide();
            const auto outcome = self->m_paging.fileAnswer(
                category, page, answer.isFailure() ? std::nullopt : std::optional<QList<NewsModel>>(news));
            const int index = self->indexOf(category);
            if (outcome.failed)
                self->m_failed.insert(category);
            if (outcome.refreshEnded) {
                if (RefreshHeader* refresh = self->refreshHeaderAt(index))
                    refresh->endRefreshing();
            }
            if (outcome.failed) {
                // Said as it is, never as the end of the list: the same page is asked for again.
                HudView::showErrorMessage(localizedString(QString::fromUtf8(kNewsLoadFailed)));
                // On failure only a footer that was loading is ended, and it is not marked as no
                // more data, so the same page can be asked for again.
                if (LoadMoreFooter* footer = self->footerAt(index); footer && footer->isRefreshing())
                    footer->endRefreshing();
            } else if (LoadMoreFooter* footer = self->footerAt(index)) {
                if (outcome.noMoreData) {
                    footer->noticeNoMoreData();
                } else {
                    footer->endRefreshing();
                    footer->resetNoMoreData();
                }
            }
            // An answer for a category that is no longer current only updates the paging and
            // footer state; that page is redrawn when it is selected again.
            if (category == self->m_currentCategory)
                self->showCurrent();
        });
}

// The table always shows the rows of the loaded list, so a failed reload never leaves rows
// that the source no longer holds.
void NewsListViewController::showCurrent()
{
    const int index = indexOf(m_currentCategory);
    // Video categories are found through m_videoPages, because their m_pages entries have no
    // table.
    if (m_videoPages.contains(index)) {
        const QList<NewsModel> list = m_paging.list(m_currentCategory);
        const bool failed = list.isEmpty() && m_failed.contains(m_currentCategory);
        if (m_livePlay) {
            // An empty answer neither moves nor refills the player, so it keeps whatever it showed
            // before.
            if (!list.isEmpty()) {
                m_livePlay->view()->setFrame(m_videoPages.value(index));
                m_livePlay->setupLiveItems(list);
            }
            // A player with nothing to play gives way to the notice.
            m_livePlay->view()->setHidden(failed);
        }
        showFailureNotice(index, failed);
        return;
    }
    TableView* table = tableAt(index);
    if (!table)
        return;
    QVariantList rows;
    for (const NewsModel& news : rowsOf(m_paging.list(m_currentCategory)))
        rows.append(QVariant::fromValue(news));
    // Each category's data source is created on its first display and refilled after that. For
    // table tag 102 the identifier is the cell identifier followed by "-102".
    std::shared_ptr<ArrayDataSource>& source = m_sources[m_currentCategory];
    if (!source) {
        const QString identifier = QString::fromLatin1(kCellIdentifier) + QStringLiteral("-%1").arg(table->tag());
        table->registerCell(identifier, [identifier] { return new NewsListTableViewCell(identifier); });
        source = std::make_shared<ArrayDataSource>(rows, identifier, [](TableViewCell* cell, const QVariant& item) {
            if (auto* newsCell = qobject_cast<NewsListTableViewCell*>(cell))
                newsCell->configureForNews(item.value<NewsModel>());
        });
        table->setDataSource(source.get());
    } else {
        source->setItems(rows);
    }
    table->reloadData();
    // Emptiness is measured on the whole list, not the rows. A list of 3 items has no rows but
    // still shows 3 pictures and keeps its footer.
    const bool empty = m_paging.list(m_currentCategory).isEmpty();
    // Failure shows only when nothing is loaded; a failed load-more keeps the items already on
    // screen, without a notice.
    const bool failed = empty && m_failed.contains(m_currentCategory);
    if (HotsHeaderView* header = headerAt(index)) {
        fillHeader(header, m_paging.list(m_currentCategory));
        // An empty picture frame over the notice would only look broken.
        header->setHidden(failed);
    }
    // An empty page has nothing to load more of.
    if (LoadMoreFooter* footer = footerAt(index))
        footer->setFooterHidden(empty);
    showFailureNotice(index, failed);
}

void NewsListViewController::showFailureNotice(int index, bool shown)
{
    // A news page's notice lies over its table; the videos' over their page's place.
    TableView* table = tableAt(index);
    // The notice goes into the container of the pages, reached through the table or, for videos,
    // through the player's view.
    View* pages = table ? table->superview() : (m_livePlay ? m_livePlay->view()->superview() : nullptr);
    // Nothing happens for an index outside m_pages, or for a page that is neither a table nor a
    // video page.
    if (!pages || index < 0 || index >= m_pages.size() || (!table && !m_videoPages.contains(index)))
        return;
    QPointer<PageNoticeView>& notice = m_pages[index].notice;
    if (!shown) {
        if (notice)
            notice->setHidden(true);
        return;
    }
    const QRectF page = table ? table->frame() : m_videoPages.value(index);
    const QRectF frame(page.x(), page.y() + kNoticeTop, page.width(), PageNoticeView::kHeight);
    // Each page's notice is created once, then moved and shown again on later failures.
    if (!notice) {
        QPointer<NewsListViewController> self(this);
        // The retry captures the category id, not the index, and asks for the page m_paging would
        // load on selection, or page 1.
        const qint64 category = m_categories.value(index).cid;
        notice = new PageNoticeView(frame, localizedString(QString::fromUtf8(kNewsLoadFailed)), localizedString(QString::fromUtf8(kRetry)),
                                    [self, category] {
                                        if (self)
                                            self->request(category, self->m_paging.pageOnSelect(category).value_or(1));
                                    });
        notice->setName(QStringLiteral("newsFailureNotice%1").arg(index));
        pages->addSubview(notice);
    }
    notice->setFrame(frame);
    notice->setHidden(false);
    pages->bringSubviewToFront(notice);
}

void NewsListViewController::fillHeader(HotsHeaderView* header, const QList<NewsModel>& list)
{
    // The header's height is reset and the header set on the current table again so the table lays
    // it out anew; the caller passes the current page's header.
    header->setFrame(QRectF(header->frame().topLeft(), QSizeF(header->frame().width(), kHeaderHeight)));
    if (TableView* table = tableAt(indexOf(m_currentCategory)))
        table->setTableHeaderView(header);
    ScrollView* pictures = header->topScrollView();
    // Only old pictures are removed; the other views in the picture strip are kept.
    for (View* old : pictures->subviews()) {
        if (qobject_cast<ImageView*>(old)) {
            old->removeFromSuperview();
            old->deleteLater();
        }
    }
    header->titleLabel()->setText(QString());
    header->timeLabel()->setText(QString());
    const qreal screenWidth = AppInfo::instance().screenSize().width();
    const QSizeF size = pictures->bounds().size();
    QStringList titles;
    QString pattern;
    const QPixmap dot = ImageView::imageNamed(QString::fromLatin1(kDot));
    const QPixmap dotHighlighted = ImageView::imageNamed(QString::fromLatin1(kDotHighlighted));
    // At most kCarouselCount pictures are added, one per item, each one strip-width further right.
    for (int i = 0; i < kCarouselCount && i < list.size(); ++i) {
        const NewsModel& news = list.at(i);
        auto* picture = new ImageView(QRectF(i * size.width(), pictures->frame().y(), size.width(), size.height()));
        picture->setName(QStringLiteral("carousel%1").arg(i));
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setImageWithUrl(QUrl(news.thumb), ImageView::imageNamed(QString::fromLatin1(kPlaceholder)));
        const QString badge = NewsListTableViewCell::badgeText(news);
        if (!badge.isEmpty()) {
            // Above the caption strip, which grows upwards for a title of two lines.
            const qreal pictureTop = pictures->frame().y() + picture->frame().y();
            // For example, with the strip's top at 140 and the picture at 0, 140 - 0 - 15 - 4 =
            // 121 is below 138, so the badge sits at 121.
            const qreal top = std::min(kBadgeTop, header->stripRect(news.title).top() - pictureTop - kBadgeHeight - kBadgeGap);
            // The badge's left edge is at screen width minus 30 in the picture's coordinates, so a
            // 30-point badge ends at a picture's right edge when the picture is as wide as the
            // screen.
            auto* label = new Label(QRectF(screenWidth - kBadgeRightInset, top, kBadgeWidth, kBadgeHeight));
            label->setName(QStringLiteral("badge"));
            label->setBackgroundColor(kBadgeBackground);
            label->setTextColor(Qt::white);
            label->setFont(systemFont(kBadgeFontSize));
            label->setTextAlignment(Qt::AlignCenter);
            label->setText(badge);
            picture->addSubview(label);
        }
        pictures->addSubview(picture);
        titles.append(news.title);
        // Each picture gets its own pager key, 'a' for the first up to 'e' for the fifth, so the
        // pattern for five pictures reads "abcde".
        const QChar key(QLatin1Char(char('a' + i)));
        header->pagerView()->setImage(key, dot, dotHighlighted);
        pattern.append(key);
    }
    header->bottomView()->setHidden(false);
    header->pagerView()->setPattern(pattern);
    header->setTitles(titles);
    header->setTimes({});
    header->updatePager();
    // The strip scrolls across exactly as many pictures as were added.
    pictures->setContentSize(QSizeF(titles.size() * size.width(), size.height()));
    header->startTimer();
}

void NewsListViewController::openCarouselPage()
{
    const int index = indexOf(m_currentCategory);
    HotsHeaderView* header = headerAt(index);
    const QList<NewsModel> list = m_paging.list(m_currentCategory);
    if (!header)
        return;
    const int page = header->pagerView()->currentPage();
    // The pager's page is checked against both the list and kCarouselCount before it is used as an
    // index.
    if (page >= 0 && page < list.size() && page < kCarouselCount)
        openNews(list.at(page));
}

void NewsListViewController::openNews(const NewsModel& news)
{
    NavigationController* navigation = tabBarController() ? tabBarController()->navigationController() : nullptr;
    if (!navigation)
        navigation = navigationController();
    // Without any navigation stack the tap does nothing.
    if (!navigation)
        return;
    ViewController* screen = nullptr;
    switch (routeFor(news)) {
    case Route::Topic:
        screen = new NewsTopicViewController(news);
        break;
    case Route::Gallery:
        screen = new LumoPhotoScrollViewController(news.newsId);
        break;
    case Route::Article:
        screen = new GZNewsDetailViewController(news.newsId);
        break;
    }
    navigation->pushViewController(screen, true);
}

void NewsListViewController::openCateConfigView()
{
    // The editor is not opened twice while one is still attached to this controller.
    if (m_categories.isEmpty() || orderViewController())
        return;
    QList<NewsCategory> hidden;
    // The hidden categories come from the database rows stored for this programme; they fill only
    // name, sid, display and order.
    for (const ManagedObjectPtr& row : DBHelper::instance().loadHideNewsCatesInSection(qint64(m_pid))) {
        NewsCategory category;
        category.cname = row->stringValue(QStringLiteral("name"));
        category.sid = row->integerValue(QStringLiteral("sid"));
        category.display = row->boolValue(QStringLiteral("display"));
        category.order = row->integerValue(QStringLiteral("order"));
        hidden.append(category);
    }
    auto* editor = new OrderViewController(m_categories, hidden);
    // The first kFixedCategories categories are passed as ones the editor must not move.
    editor->setDisableCates(m_categories.mid(0, kFixedCategories));
    View* root = view();
    const QRectF bounds = root->bounds();
    View* editorView = editor->view();
    // The editor starts one screen height above the view and slides down to cover it over
    // kEditorSlideDuration.
    editorView->setFrame(bounds.translated(0, -bounds.height()));
    editorView->setBackgroundColor(kEditorBackground);
    root->addSubview(editorView);
    addChildViewController(editor);
    editor->didMoveToParentViewController(this);
    m_orderViewController = editor;
    // The appearance transition is sent only when this screen is visible.
    if (isVisible()) {
        editor->beginAppearanceTransition(true, true);
        editor->endAppearanceTransition();
    }
    View::animate(kEditorSlideDuration, [editorView, bounds] { editorView->setFrame(bounds); });
}

OrderViewController* NewsListViewController::orderViewController() const
{
    // An editor that has left this controller counts as closed even while it still exists.
    return m_orderViewController && m_orderViewController->parentViewController() == this ? m_orderViewController.data()
                                                                                              : nullptr;
}

std::optional<qreal> NewsListViewController::heightForRow(TableView* tableView, const IndexPath& indexPath)
{
    const auto source = m_sources.value(m_currentCategory);
    // Only the current page's table gets heights; any other table, or a row past the source's
    // items, gets 0.
    if (!source || tableView != tableAt(indexOf(m_currentCategory)) || indexPath.row >= source->items()->size())
        return 0.0;
    return NewsListTableViewCell::rowHeight(source->items()->at(indexPath.row).value<NewsModel>());
}

void NewsListViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected before the checks, so even an ignored tap leaves no selection.
    tableView->deselectRow(indexPath, true);
    const auto source = m_sources.value(m_currentCategory);
    if (!source || tableView != tableAt(indexOf(m_currentCategory)) || indexPath.row >= source->items()->size())
        return;
    openNews(source->items()->at(indexPath.row).value<NewsModel>());
}

void NewsListViewController::scrollViewWillBeginDragging(ScrollView* scrollView)
{
    if (scrollView == m_mainContentView)
        m_swiping = true;
}

// Only a swipe of the user turns the category; offsets set by the screen itself do not.
void NewsListViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    // A zero width would make the division below meaningless, so it returns early.
    if (scrollView != m_mainContentView || !m_swiping || scrollView->bounds().width() <= 0)
        return;
    m_swiping = false;
    // The page is the offset divided by the page width, rounded; an offset of 760 with a width of
    // 375 gives 2.03, so page 2 and tag 3.
    const int page = int(std::lround(scrollView->contentOffset().x() / scrollView->bounds().width()));
    if (page >= 0 && page < m_categories.size() && m_categories[page].cid != m_currentCategory)
        selectCategoryWithTag(page + 1);
}

int NewsListViewController::indexOf(qint64 category) const
{
    for (int i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i].cid == category)
            return i;
    }
    // -1 means the id is not in the bar; every *At accessor turns it into null.
    return -1;
}

Button* NewsListViewController::buttonWithTag(int tag) const
{
    // The bar does not exist before loadView(), so no button can be found yet.
    if (!m_cateScrollView)
        return nullptr;
    for (View* view : m_cateScrollView->subviews()) {
        if (auto* button = qobject_cast<Button*>(view); button && button->tag() == tag)
            return button;
    }
    return nullptr;
}

TableView* NewsListViewController::tableAt(int index) const
{
    // The page's guarded pointer returns null once its view has been deleted.
    return index >= 0 && index < m_pages.size() ? m_pages[index].table.data() : nullptr;
}

HotsHeaderView* NewsListViewController::headerAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].header.data() : nullptr;
}

RefreshHeader* NewsListViewController::refreshHeaderAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].refresh.data() : nullptr;
}

PageNoticeView* NewsListViewController::noticeAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].notice.data() : nullptr;
}

LoadMoreFooter* NewsListViewController::footerAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].footer.data() : nullptr;
}
