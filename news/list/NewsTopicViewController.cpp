/*
 * Shows one news topic as a table of its items under a fetched banner, paging the items in through
 * RequestHelper. Each request carries its page number to topicDataArrived, which builds or extends
 * m_topicList, hands the items to the table's ArrayDataSource and calls loadMoreDone. loadMoreDone
 * derives m_page through pageAfterAnswer, and m_page in turn decides whether the load-more footer
 * shows and which page the next load asks for. The refresh header and each appearance ask for page
 * 1 again. Answers and image loads hold the controller through a QPointer and drop their result
 * once it is gone.
 */
#include "news/list/NewsTopicViewController.h"

#include "kit/ArrayDataSource.h"
#include "kit/ScreenMetrics.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "news/article/NewsShareRegistry.h"
#include "news/list/NewsListTableViewCell.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/TableViewCell.h"

#include <QImage>
#include <QJsonObject>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

namespace {

const QColor kTableBackground(240, 240, 240);
constexpr qreal kShareButtonSide = 44;
constexpr auto kTitle = "专题";
constexpr auto kShareImage = "btn_shared";

} // namespace

// The topic id is copied out of the item once, and every later request uses this copy.
NewsTopicViewController::NewsTopicViewController(const NewsModel& news, QObject* parent)
    : BaseViewController(parent)
    , m_news(news)
    , m_topicId(news.topicId)
{
    setObjectName(QString::fromLatin1(kNibName));
    setTitle(localizedString(kTitle));
    setExtendsUnderTopBar(true);
}

NewsTopicViewController::~NewsTopicViewController()
{
    // The data source is owned here and is destroyed with this object, while the table is held
    // only weakly; if the table is still alive it must stop pointing at the source first.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
}

unsigned NewsTopicViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait;
}

QSizeF NewsTopicViewController::headerSizeFor(const QSize& picture)
{
    // A banner with no width or no height gives an empty size instead of a division by zero.
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    // The height keeps the banner's proportions at the design width: a banner twice that width is
    // shown at half its height.
    return {ScreenMetrics::kNarrowDesignWidth, ScreenMetrics::kNarrowDesignWidth / picture.width() * picture.height()};
}

int NewsTopicViewController::pageAfterAnswer(int page, int answeredPage, qsizetype itemCount)
{
    // A page of 0 means no answer has been counted yet; the first answer moves it to 1, so the
    // next load asks for page 2.
    if (page == 0)
        page = 1;
    // Paging goes on only while the items fill whole pages: at page 2 with 20 items the page stays
    // 2, while 17 items or a failed answer give kNoMorePages.
    if (answeredPage != kNoMorePages && itemCount % qsizetype(kPageSize) == 0)
        return page;
    return kNoMorePages;
}

void NewsTopicViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(Qt::white);
    setView(root);
    // The table starts kTopViewHeight down, below the drawn top bar, and fills the rest of the
    // screen.
    m_tableView = new TableView(QRectF(0, kTopViewHeight, screen.width(), screen.height() - kTopViewHeight));
    m_tableView->setName(QStringLiteral("tableView"));
    root->addSubview(m_tableView);
}

void NewsTopicViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    buildTopBar();
}

void NewsTopicViewController::buildTopBar()
{
    needTopView();
    needLineView();
    // The base back button's existing targets are replaced, so a tap pops this screen through
    // back().
    if (Button* backButton = baseBackButton()) {
        backButton->removeAllTargets(ControlEvent::TouchUpInside);
        backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    }
    const qreal width = view()->bounds().width();
    // The share button is a square of kShareButtonSide at the right edge, level with the title.
    m_shareButton = new Button(QRectF(width - kShareButtonSide, kTitleTop, kShareButtonSide, kShareButtonSide));
    m_shareButton->setName(QStringLiteral("shareButton"));
    m_shareButton->setImage(ImageView::imageNamed(QString::fromLatin1(kShareImage)));
    m_shareButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { shareAction(); });
    view()->addSubview(m_shareButton);
}

// The page draws its own top bar: the stack's bar is hidden while the topic is on top.
void NewsTopicViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    m_barHider.hide(this, animated);
}

void NewsTopicViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_barHider.restore(this, animated);
    // The loading indicator that shareAction shows is taken down when the screen leaves.
    m_loading.hide();
}

void NewsTopicViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    setupMainScrollView();
    // Page 1 replaces the items, so the paging starts over with it: continuing from the page
    // reached before would skip the pages in between.
    if (m_page != 0)
        m_page = 1;
    updateFooterVisibility();
    requestTopicData(1);
}

void NewsTopicViewController::setupMainScrollView()
{
    // The height is recomputed on each appearance, so the table reaches the bottom of the screen
    // from wherever its top is.
    const QRectF frame = m_tableView->frame();
    m_tableView->setFrame(QRectF(frame.x(), frame.y(), frame.width(), AppInfo::instance().screenSize().height() - frame.y()));
    m_tableView->setBackgroundColor(kTableBackground);
    m_tableView->setRowHeight(kRowHeight);
    // The header, the footer and the delegate are created only on the first appearance; later ones
    // only reset the frame, colour and row height.
    if (m_refreshHeader)
        return;
    m_refreshHeader = new RefreshHeader(m_tableView, [this] { refreshTriggered(); });
    m_refreshHeader->setTag(kRefreshHeaderTag);
    m_loadMoreFooter = new LoadMoreFooter(m_tableView, [this] { loadMoreTriggered(); });
    m_loadMoreFooter->setTag(kLoadMoreFooterTag);
    m_tableView->setDelegate(this);
    updateFooterVisibility();
}

void NewsTopicViewController::requestTopicData(int page)
{
    // The answer may arrive after the screen is gone; the guarded pointer then turns it into a
    // no-op.
    QPointer<NewsTopicViewController> self(this);
    RequestHelper::shareRequestHelper().requestNewsTopicList(m_topicId, quint64(page), kPageSize,
                                                             [self, page](const RequestAnswer& answer) {
                                                                 if (self)
                                                                     self->topicDataArrived(page, answer);
                                                             });
}

void NewsTopicViewController::topicDataArrived(int page, const RequestAnswer& answer)
{
    // A failed or malformed answer stops the refresh spinner for page 1 and ends paging through
    // kNoMorePages.
    if (!answer.isDictionary()) {
        if (page == 1 && m_refreshHeader)
            m_refreshHeader->endRefreshing();
        loadMoreDone(kNoMorePages);
        return;
    }
    const QJsonObject topic = answer.dictionary();
    const QList<NewsModel> items = NewsModel::newsModelsWithTopicList(topic.value(QStringLiteral("result")));
    // The first usable answer builds the whole topic model, including the banner URL and the share
    // link; later answers only add their items.
    if (!m_topicList)
        m_topicList = TopicListModel::initWithDict(topic);
    else
        m_topicList->newsArr.append(items);
    // Page 1 replaces the item list whatever the branch above did, so a refresh shows only the
    // first page.
    if (page == 1) {
        m_topicList->newsArr = items;
        if (m_refreshHeader)
            m_refreshHeader->endRefreshing();
    }
    // The whole list goes to the table each time, not just the new items.
    setupTableView(m_tableView, m_topicList->newsArr);
    loadMoreDone(page);
}

void NewsTopicViewController::setupTableView(TableView* tableView, const QList<NewsModel>& items)
{
    QVariantList rows;
    rows.reserve(items.size());
    for (const NewsModel& news : items)
        rows.append(QVariant::fromValue(news));
    if (!m_dataSource) {
        // The table's tag is part of the identifier, so cells registered for one table don't clash
        // with another table's.
        const QString identifier = QString::fromLatin1(kCellIdentifier) + QStringLiteral("-%1").arg(tableView->tag());
        tableView->registerCell(identifier, [identifier] { return new NewsListTableViewCell(identifier); });
        // The data source is created and registered once; later answers only swap its rows.
        m_dataSource = std::make_unique<ArrayDataSource>(rows, identifier, [](TableViewCell* cell, const QVariant& item) {
            auto* newsCell = qobject_cast<NewsListTableViewCell*>(cell);
            if (!newsCell)
                return;
            // Rows open nothing, so a touch leaves no highlight either.
            newsCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            newsCell->configureForNews(item.value<NewsModel>());
        });
        tableView->setDataSource(m_dataSource.get());
    } else {
        m_dataSource->setItems(rows);
    }
    // Each answer offers the banner again; loadHeaderPicture skips the fetch once that URL is
    // already shown.
    if (m_topicList && !m_topicList->imageUrl.isEmpty())
        loadHeaderPicture(m_topicList->imageUrl);
    tableView->reloadData();
}

// The banner is fetched until it is shown; once shown it stays for the answers that follow.
void NewsTopicViewController::loadHeaderPicture(const QString& url)
{
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    // The fetch is skipped only when the same URL already shows as the header, so a banner that
    // failed to load is asked for again.
    if (!loader || (url == m_headerUrl && m_tableView->tableHeaderView()))
        return;
    QPointer<NewsTopicViewController> self(this);
    loader->loadImage(QUrl(url), this, [self, url](const QImage& picture) {
        // A null image leaves the table without a header, so the next answer tries again.
        if (!self || picture.isNull() || !self->m_tableView)
            return;
        auto* header = new ImageView(QRectF(QPointF(0, 0), headerSizeFor(picture.size())));
        header->setName(QStringLiteral("topicHeaderView"));
        header->setContentMode(ContentMode::ScaleAspectFit);
        header->setImage(QPixmap::fromImage(picture));
        // The URL is recorded only once the header is set, which is what the check at the top
        // relies on.
        self->m_headerUrl = url;
        self->m_tableView->setTableHeaderView(header);
    });
}

void NewsTopicViewController::loadMoreDone(int page)
{
    // Without a topic model the count is 0, which counts as a whole number of pages.
    m_page = pageAfterAnswer(m_page, page, m_topicList ? m_topicList->newsArr.size() : 0);
    if (m_loadMoreFooter)
        m_loadMoreFooter->endRefreshing();
    updateFooterVisibility();
}

void NewsTopicViewController::refreshTriggered()
{
    // A pull asks for page 1 again and reopens paging even after it ended.
    m_page = 1;
    updateFooterVisibility();
    requestTopicData(1);
}

void NewsTopicViewController::loadMoreTriggered()
{
    // After the last page a pull-up only stops the footer's spinner.
    if (m_page < 0) {
        if (m_loadMoreFooter)
            m_loadMoreFooter->endRefreshing();
        return;
    }
    // m_page is advanced before the request, and the answer's item count then decides whether it
    // holds.
    m_page += 1;
    requestTopicData(m_page);
}

// Before the first answer and after the last page there is nothing more to load.
void NewsTopicViewController::updateFooterVisibility()
{
    if (m_loadMoreFooter)
        m_loadMoreFooter->setFooterHidden(m_page < 1);
}

void NewsTopicViewController::didSelectRow(TableView*, const IndexPath&)
{
}

void NewsTopicViewController::scrollViewDidEndDragging(ScrollView* scrollView, bool)
{
    // After a drag of this table the footer is shown or hidden again from m_page.
    if (scrollView == m_tableView)
        updateFooterVisibility();
}

void NewsTopicViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void NewsTopicViewController::shareAction()
{
    // The link to share comes with the topic's first answer; before it there is nothing to share.
    if (!m_topicList)
        return;
    // The named image is used when the item has no thumbnail, when no loader exists or when the
    // thumbnail fails to load.
    const QPixmap fallback = ImageView::imageNamed(QString::fromLatin1(kShareFallbackImage));
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    if (m_news.thumb.isEmpty() || !loader) {
        shareGZNewsDetialWithImage(fallback);
        return;
    }
    // A loading indicator covers the wait for the thumbnail and is taken down when the thumbnail
    // arrives.
    m_loading.show(QString(), view());
    QPointer<NewsTopicViewController> self(this);
    loader->loadImage(QUrl(m_news.thumb), this, [self, fallback](const QImage& image) {
        if (!self)
            return;
        self->m_loading.hide();
        self->shareGZNewsDetialWithImage(image.isNull() ? fallback : QPixmap::fromImage(image));
    });
}

void NewsTopicViewController::shareGZNewsDetialWithImage(const QPixmap& image)
{
    // Without a topic model the link is empty.
    const QString link = m_topicList ? m_topicList->sharedLink : QString();
    // The share carries the prefixed title, an empty second text, the topic's link and the chosen
    // picture.
    NewsShareRegistry::share({localizedString(kShareTitlePrefix) + m_news.title, QString(), link, image}, this);
}
