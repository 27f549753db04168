/*
 * Runs the hot-sections page: loadView builds a category bar over a paged scroll view, and the
 * category answer makes one button, one table and one picture header per category, kept at the
 * same index in m_categoryArr, m_tables and m_headers. A tap on a button or a page swipe ends in
 * selectCagegory, which makes that category current, asks once for its items, and reloads only the
 * current table and header. Items are cached per category id in m_pgmDataDict, while m_requesting
 * and m_failed track running and failed requests; these decide the failure notice and what its
 * retry asks for again.
 */
#include "guide/hots/HotsViewController.h"

#include "kit/PageNoticeView.h"
#include "kit/ScreenLoading.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "data/db/Channel.h"
#include "data/records/JsonLenient.h"
#include "engine/RemoteDevice.h"
#include "guide/hots/HotsDetailOpener.h"
#include "guide/hots/HotsHeaderView.h"
#include "guide/hots/HotsSectionItemView.h"
#include "guide/models/OperatorChannelTable.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PatternPageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBarColour(253, 253, 253);
const QColor kNormalTitle(100, 100, 100);
const QColor kSelectedTitle(51, 120, 199);
const QColor kBorderColour(170, 170, 170);
constexpr qreal kBarFontSize = 13;
constexpr qreal kHeaderSide = 5.5;
constexpr qreal kHeaderRatio = 155.0 / 309.0;
constexpr qreal kHeaderBelow = 4;
constexpr qreal kItemLeft = 6;
constexpr qreal kItemTop = 7;
// The right item starts at w + 2 * kItemGap and the left one ends at kItemLeft + w, so with both
// at 6 the items stand 6 apart and 6 from each edge.
constexpr qreal kItemGap = 6;
constexpr qreal kItemRatio = 0.5666666666666667;
constexpr qreal kFailureNoticeTop = 60;
// Looked up again with viewWithTag on a reused cell's content view, where kLeftItemTag + slot
// gives 500 for slot 0 and 501 for slot 1.
constexpr int kLeftItemTag = 500;
constexpr int kRightItemTag = 501;
constexpr auto kLoadingText = "正在加载";
constexpr auto kDot = "icon_pagecontrol_dot";
constexpr auto kDotHighlighted = "icon_pagecontrol_dot_hl";
constexpr auto kPlaceholder = "bg_pgm_default";

// The local category goes to the server as its key, any other by its number: -1 gives "local", 12
// gives "12".
[[nodiscard]] QString categoryKey(qint64 category)
{
    return category == HotsViewController::kLocalCategory ? QString::fromLatin1(HotsViewController::kLocalKey)
                                                          : QString::number(category);
}

} // namespace

HotsViewController::HotsViewController(std::shared_ptr<RemoteDevice> device, QObject* parent)
    : CXModViewController(parent)
    , m_device(std::move(device))
{
}

std::optional<ProviderModel> HotsViewController::provider() const
{
    // The remote's TV operator: its channel table gives the items' control numbers.
    return m_provider ? m_provider : ProviderModel::ofRemote(m_device.get());
}

HotsViewController::~HotsViewController()
{
    // QPointer entries turn null once their header is deleted, so only live headers get their
    // timers stopped.
    for (const auto& header : std::as_const(m_headers)) {
        if (header)
            header->stopTimer();
    }
}

qreal HotsViewController::itemWidth(qreal tableWidth)
{
    // Width left after three 6-point margins (left, between, right), halved: a 375-wide table
    // gives (375 - 18) / 2 = 178.5.
    return (tableWidth - 18) / 2;
}

qreal HotsViewController::rowHeight(qreal tableWidth)
{
    // An item's height plus the 7-point top offset it sits at inside its row, so rows stand
    // kItemTop apart.
    return itemWidth(tableWidth) * kItemRatio + kItemTop;
}

void HotsViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    // The screen's own root view: it reports its later sizes (below the navigation bar, above
    // a tab bar), which the pages follow.
    ViewController::loadView();
    View* root = view();
    root->setBackgroundColor(Qt::white);
    // The bar spans the screen's width; reloadCategoryView widens only its content, 66 points per
    // button, so more categories scroll sideways.
    m_categoryView = new ScrollView(QRectF(0, 0, screen.width(), kBarHeight));
    m_categoryView->setName(QStringLiteral("categoryView"));
    m_categoryView->setBackgroundColor(kBarColour);
    m_categoryView->setShowsHorizontalScrollIndicator(false);
    root->addSubview(m_categoryView);
    // A starting size from the screen only; viewDidLayoutSubviews fits it to the root view once
    // that view has its real bounds.
    m_mainContentView = new ScrollView(QRectF(0, kBarHeight, screen.width(), screen.height() - kBarHeight));
    m_mainContentView->setName(QStringLiteral("mainContentView"));
    m_mainContentView->setPagingEnabled(true);
    m_mainContentView->setShowsHorizontalScrollIndicator(false);
    // Being its delegate lets the page swipe pick categories through updateScrollView.
    m_mainContentView->setDelegate(this);
    root->addSubview(m_mainContentView);
}

void HotsViewController::viewDidLoad()
{
    CXModViewController::viewDidLoad();
    // Until a category is chosen the page goes by its tab's name.
    if (title().isEmpty() && navigationController())
        setTitle(navigationController()->title());
    navigationItem()->setLeftBarButtonItem(homeBarButtonItem([this] { home(); }));
}

void HotsViewController::home()
{
    // The stack that holds the remote's tabs is preferred, so leaving pops the whole remote and
    // not just this page.
    NavigationController* navigation = tabBarController() ? tabBarController()->navigationController() : nullptr;
    if (!navigation)
        navigation = navigationController();
    if (navigation)
        navigation->popViewController(true);
}

// The programme detail opened from here hides the stack's bar; coming back, the page needs it for
// its home button and title, and its categories belong under it.
void HotsViewController::viewWillAppear(bool animated)
{
    CXModViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // What failed while the page was away is asked for again as it comes back.
    if (m_categoryArr.isEmpty())
        requestSectionCats();
    else
        loadChannelList(m_currentCategoryId);
}

void HotsViewController::viewDidAppear(bool animated)
{
    CXModViewController::viewDidAppear(animated);
    reloadCurTable();
}

// The overlay takes every touch: a page left before its answer must not leave it behind.
void HotsViewController::viewWillDisappear(bool animated)
{
    CXModViewController::viewWillDisappear(animated);
    m_loading.hide();
}

void HotsViewController::viewDidDisappear(bool animated)
{
    CXModViewController::viewDidDisappear(animated);
    if (HotsHeaderView* header = currentHeader())
        header->stopTimer();
}

void HotsViewController::requestSectionCats()
{
    // A second call while one request runs would append its categories twice, so it waits for the
    // first answer.
    if (m_categoriesRequesting)
        return;
    m_categoriesRequesting = true;
    m_categoriesFailed = false;
    updateFailureNotice();
    // The overlay lies on the root view and is hidden again by the answer, by viewWillDisappear,
    // or by any item answer.
    m_loading.show(localizedString(QString::fromUtf8(kLoadingText)), view());
    QPointer<HotsViewController> self(this);
    // The page may be gone when the answer comes, so every use of it goes through the checked
    // QPointer.
    RequestHelper::shareRequestHelper().requestSectionCats([self](const std::optional<QJsonArray>& answer) {
        if (!self)
            return;
        self->m_loading.hide();
        self->m_categoriesRequesting = false;
        // A missing or empty answer leaves the categories empty, which is what makes
        // updateFailureNotice show the notice and retry ask for categories.
        if (!answer || answer->isEmpty()) {
            self->m_categoriesFailed = true;
            self->updateFailureNotice();
            return;
        }
        for (const QJsonValue& value : *answer) {
            const QJsonObject object = value.toObject();
            CategoryModel category;
            // Read leniently, so the id and name still come through when the server sends them in
            // another JSON type.
            category.cid = qint64(JsonLenient::idValue(object.value(QLatin1String("cid"))));
            category.name = JsonLenient::textValue(object.value(QLatin1String("name")));
            self->m_categoryArr.append(category);
        }
        if (self->m_categoryArr.isEmpty())
            return;
        // The first category becomes current before the bar and pages are built, and
        // selectCagegory comes last because it looks up the new buttons and tables.
        self->m_currentCategoryId = self->m_categoryArr.first().cid;
        self->reloadCategoryView();
        self->reloadMainScrollView();
        self->selectCagegory(0);
    });
}

void HotsViewController::reloadCategoryView()
{
    // Removed from the bar first, then deleted later, so nothing in the current event still points
    // at a freed button.
    for (View* old : m_categoryView->subviews()) {
        old->removeFromSuperview();
        old->deleteLater();
    }
    for (int i = 0; i < m_categoryArr.size(); ++i) {
        // Buttons lie edge to edge, 66 points each: the button at index 3 spans 198 to 264.
        auto* button = new Button(QRectF(kBarButtonWidth * i, 0, kBarButtonWidth, kBarHeight));
        button->setName(QStringLiteral("category%1").arg(i));
        button->setTitle(m_categoryArr[i].name);
        button->titleLabel()->setFont(boldSystemFont(kBarFontSize));
        button->setTitleColor(kNormalTitle);
        // The chosen button is disabled by selectCagegory, so the Disabled colour marks the
        // current category in the bar.
        button->setTitleColor(kSelectedTitle, ControlState::Highlighted);
        button->setTitleColor(kSelectedTitle, ControlState::Disabled);
        // The tag carries the category id plus 100, while buttonOf finds buttons by their name,
        // which carries the index.
        button->setTag(int(m_categoryArr[i].cid) + kButtonTagBase);
        // The lambda captures the button's index, which selectCagegory expects, not the category
        // id.
        button->addTarget(ControlEvent::TouchUpInside, [this, i](Control*) { selectCagegory(i); });
        m_categoryView->addSubview(button);
        // Set on each pass, so at the end the content reaches the last button's right edge: five
        // buttons give 330.
        m_categoryView->setContentSize(QSizeF(button->frame().right(), kBarHeight));
    }
}

// The pages reach the bottom of the page's own view, not of the screen: in a tab container the
// screen's bottom lies under the tab bar, which would hide the last rows.
void HotsViewController::viewDidLayoutSubviews()
{
    CXModViewController::viewDidLayoutSubviews();
    if (!m_mainContentView)
        return;
    const QRectF area = view()->bounds();
    // The page height is measured from the paged view's top: a root 375 by 600 with the bar at 32
    // gives pages of 375 by 568, and never below 0.
    const QSizeF page(area.width(), std::max<qreal>(0, area.height() - m_mainContentView->frame().top()));
    // Layout passes come often; nothing is moved unless the page size really changed.
    if (m_mainContentView->frame().size() == page)
        return;
    m_mainContentView->setFrame(QRectF(m_mainContentView->frame().topLeft(), page));
    for (int i = 0; i < m_tables.size(); ++i) {
        if (m_tables[i])
            m_tables[i]->setFrame(QRectF(page.width() * i, 0, page.width(), page.height()));
    }
    m_mainContentView->setContentSize(QSizeF(page.width() * m_tables.size(), 1));
}

void HotsViewController::reloadMainScrollView()
{
    // Old tables are removed at once but deleted later, and QPointer entries that are already gone
    // are skipped.
    for (const auto& table : std::as_const(m_tables)) {
        if (table) {
            table->removeFromSuperview();
            table->deleteLater();
        }
    }
    m_tables.clear();
    // Emptied here and filled again by headerView inside the loop, so header i always belongs to
    // table i.
    m_headers.clear();
    const QSizeF page = m_mainContentView->bounds().size();
    for (int i = 0; i < m_categoryArr.size(); ++i) {
        auto* table = new TableView(QRectF(page.width() * i, 0, page.width(), page.height()));
        table->setName(QStringLiteral("table%1").arg(i));
        table->setTag(kTableTagBase + i);
        table->setBackgroundColor(Qt::transparent);
        table->setDataSource(this);
        table->setDelegate(this);
        // Each call appends one header, which is what keeps the two lists in step.
        table->setTableHeaderView(headerView(i));
        m_mainContentView->addSubview(table);
        m_tables.append(table);
    }
    m_mainContentView->setContentSize(QSizeF(page.width() * m_categoryArr.size(), 1));
}

// The picture header of table `index`, in a container 4 points taller than the header.
View* HotsViewController::headerView(int index)
{
    // The header is inset 5.5 points each side and keeps the 155:309 ratio: a 375-wide screen
    // gives 364 by about 182.6, in a container about 186.6 tall.
    const qreal width = AppInfo::instance().screenSize().width() - 2 * kHeaderSide;
    const qreal height = width * kHeaderRatio;
    auto* container = new View(QRectF(0, 0, m_mainContentView->bounds().width(), height + kHeaderBelow));
    auto* header = new HotsHeaderView(QRectF(kHeaderSide, 0, width, height));
    header->setName(QStringLiteral("header%1").arg(index));
    header->setTag(kHeaderTagBase + index);
    // One physical pixel: 1/2 point on a 2x screen, 1/3 on a 3x one.
    header->setBorderWidth(1.0 / AppInfo::instance().screenScale());
    header->setBorderColor(kBorderColour);
    // The tap always opens the current category's first item, whatever header was tapped.
    header->tapGuest()->addTarget([this](GestureRecognizer*) { hotsHeaderDidClick(); });
    container->addSubview(header);
    m_headers.append(header);
    return container;
}

void HotsViewController::selectCagegory(int index)
{
    if (index < 0 || index >= m_categoryArr.size())
        return;
    // Stopped before the current id changes, since currentHeader finds the header by that id.
    if (HotsHeaderView* header = currentHeader())
        header->stopTimer();
    for (int i = 0; i < m_categoryArr.size(); ++i) {
        // Every button but the chosen one is enabled, so only the chosen one shows the Disabled
        // colour.
        if (Button* button = buttonOf(i))
            button->setEnabled(i != index);
    }
    m_currentCategoryId = m_categoryArr[index].cid;
    setTitle(m_categoryArr[index].name);
    // Asks only when nothing is cached and nothing runs for the category; otherwise the cached
    // items show right away.
    loadChannelList(m_currentCategoryId);
    // Scrolls the pages to index times page width: index 2 with 375-wide pages goes to x = 750.
    m_mainContentView->setContentOffset(QPointF(index * m_mainContentView->bounds().width(), 0), true);
    // Reloads the new current table, restarts its header with cached items, and updates the
    // notice.
    reloadCurTable();
    if (Button* button = buttonOf(index))
        m_categoryView->scrollRectToVisible(button->frame(), true);
}

void HotsViewController::loadChannelList(qint64 category)
{
    // A cached but empty list counts as nothing cached, so an empty answer is asked for again the
    // next time.
    if (!m_pgmDataDict.value(category).isEmpty() || m_requesting.contains(category))
        return;
    m_requesting.insert(category);
    // Clearing the failure first lets the notice hide while the new request runs.
    m_failed.remove(category);
    updateFailureNotice();
    m_loading.show(localizedString(QString::fromUtf8(kLoadingText)), view());
    QPointer<HotsViewController> self(this);
    // The answer names no category: it is filed under the one it was asked for.
    RequestHelper::shareRequestHelper().requestRecommendSectionsInCategory(
        categoryKey(category), [self, category](const RequestAnswer& answer) {
            if (!self)
                return;
            self->m_requesting.remove(category);
            if (!answer.isFailure() && answer.value().isArray()) {
                QList<ChannelModel> items;
                for (const QJsonValue& value : answer.value().toArray())
                    items.append(ChannelModel::initWithDictionary(value.toObject()));
                // The list DBHelper returns after saving is what is cached, not the raw answer.
                self->m_pgmDataDict.insert(category, DBHelper::instance().saveHotsSections(items, category));
            } else {
                self->m_failed.insert(category);
            }
            // Reloading redraws only the current table, so an answer for another category waits
            // until that one is chosen.
            self->reloadCurTable();
            // Hidden after any answer, even when requests for other categories still run.
            self->m_loading.hide();
        });
}

int HotsViewController::indexOfCurCategory() const
{
    // Falls back to 0 when the current id is in no category, so the first table and header then
    // stand for it.
    for (int i = 0; i < m_categoryArr.size(); ++i) {
        if (m_categoryArr[i].cid == m_currentCategoryId)
            return i;
    }
    return 0;
}

TableView* HotsViewController::currentTable() const
{
    // An index out of range or a deleted table yields a null pointer, which every caller checks.
    return m_tables.value(indexOfCurCategory());
}

HotsHeaderView* HotsViewController::currentHeader() const
{
    return m_headers.value(indexOfCurCategory());
}

Button* HotsViewController::buttonOf(int index) const
{
    for (View* view : m_categoryView->subviews()) {
        // Buttons are matched by the name given in reloadCategoryView, so the index, not the tag,
        // finds them.
        if (view->name() == QStringLiteral("category%1").arg(index))
            return qobject_cast<Button*>(view);
    }
    return nullptr;
}

void HotsViewController::reloadCurTable()
{
    // The table refetches its rows through numberOfRows and cellForRow, which read the current
    // category's cached items.
    if (TableView* table = currentTable())
        table->reloadData();
    if (HotsHeaderView* header = currentHeader())
        reloadTopView(header);
    updateFailureNotice();
}

// Says so while the categories failed, or the shown category failed and holds nothing; a request
// on its way hides it (its loading overlay says what goes on).
void HotsViewController::updateFailureNotice()
{
    if (!isViewLoaded())
        return;
    // Category failure counts only while no categories exist and none are being asked for.
    const bool categoriesFailed = m_categoryArr.isEmpty() && m_categoriesFailed && !m_categoriesRequesting;
    const bool itemsFailed = !m_categoryArr.isEmpty() && m_failed.contains(m_currentCategoryId)
                             && m_pgmDataDict.value(m_currentCategoryId).isEmpty() && !m_requesting.contains(m_currentCategoryId);
    // An empty picture frame under the notice would only look broken.
    if (TableView* table = currentTable(); table && table->tableHeaderView())
        table->tableHeaderView()->setHidden(itemsFailed);
    if (!categoriesFailed && !itemsFailed) {
        if (m_failureNotice)
            m_failureNotice->setHidden(true);
        return;
    }
    // Placed 60 points below the bar and stretched to the root's current width on every call.
    const QRectF frame(0, kBarHeight + kFailureNoticeTop, view()->bounds().width(), PageNoticeView::kHeight);
    if (!m_failureNotice) {
        QPointer<HotsViewController> self(this);
        m_failureNotice = new PageNoticeView(frame, localizedString(QString::fromUtf8(kLoadFailed)),
                                             localizedString(QString::fromUtf8(kRetry)), [self] {
                                                 if (self)
                                                     self->retry();
                                             });
        m_failureNotice->setName(QStringLiteral("failureNotice"));
        view()->addSubview(m_failureNotice);
    }
    // Built once and reused; each call moves it to the current frame and shows it above all other
    // views.
    m_failureNotice->setFrame(frame);
    m_failureNotice->setHidden(false);
    view()->bringSubviewToFront(m_failureNotice);
}

void HotsViewController::retry()
{
    // Without categories there is no category to load, so the category request is repeated first.
    if (m_categoryArr.isEmpty())
        requestSectionCats();
    else
        loadChannelList(m_currentCategoryId);
}

void HotsViewController::reloadTopView(HotsHeaderView* header)
{
    // Until a category has an answer filed, the header keeps whatever it showed before.
    if (!m_pgmDataDict.contains(m_currentCategoryId))
        return;
    const QList<ChannelModel> items = m_pgmDataDict.value(m_currentCategoryId);
    ScrollView* pictures = header->topScrollView();
    for (View* old : pictures->subviews()) {
        old->removeFromSuperview();
        old->deleteLater();
    }
    header->titleLabel()->setText(QString());
    header->timeLabel()->setText(QString());
    // An empty list clears titles, times and dots, so the header shows no page and no timer
    // starts.
    if (items.isEmpty()) {
        header->setTitles({});
        header->setTimes({});
        header->pagerView()->setPattern(QString());
    } else {
        const ChannelModel& first = items.first();
        // Only the first item becomes a header picture, filling the picture view's size.
        auto* poster = new ImageView(QRectF(0, pictures->frame().y(), pictures->bounds().width(), pictures->bounds().height()));
        poster->setName(QStringLiteral("headerPoster"));
        poster->setContentMode(ContentMode::ScaleAspectFill);
        poster->setClipsToBounds(true);
        poster->setImageWithUrl(QUrl(first.imageStr), ImageView::imageNamed(QString::fromLatin1(kPlaceholder)));
        pictures->addSubview(poster);
        header->setTitles({first.sectionName});
        header->setTimes({first.playTime});
        header->titleLabel()->setText(first.sectionName);
        header->timeLabel()->setText(first.playTime);
        // One pattern letter gives one dot, matching the single picture page.
        header->pagerView()->setPattern(QStringLiteral("a"));
        header->pagerView()->setImage(QLatin1Char('a'), ImageView::imageNamed(QString::fromLatin1(kDot)),
                                      ImageView::imageNamed(QString::fromLatin1(kDotHighlighted)));
    }
    header->updatePager();
    // Content is one page wide per title: one title gives exactly the picture view's width.
    pictures->setContentSize(QSizeF(header->titles().size() * pictures->bounds().width(), pictures->bounds().height()));
    // The timer runs only while there is a page to show; selectCagegory and viewDidDisappear stop
    // it.
    if (!header->titles().isEmpty())
        header->startTimer();
}

int HotsViewController::numberOfRows(TableView* tableView, int)
{
    // Only the current table has rows; the others stay empty until their category is chosen and
    // reloaded.
    if (tableView != currentTable())
        return 0;
    // The first item goes to the header, the rest two to a row: 6 items leave 5, giving (5 + 1) /
    // 2 = 3 rows.
    const qsizetype n = qMax<qsizetype>(m_pgmDataDict.value(m_currentCategoryId).size() - kHeaderCount, 0);
    return int((n + 1) / 2);
}

std::optional<qreal> HotsViewController::heightForRow(TableView* tableView, const IndexPath&)
{
    return rowHeight(tableView->bounds().width());
}

TableViewCell* HotsViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    // Cells are reused, so the item views are made only for a new cell and only filled for a
    // reused one.
    TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    const qreal w = itemWidth(tableView->bounds().width());
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
        for (const int tag : {kLeftItemTag, kRightItemTag}) {
            // With a 375-wide table, w is 178.5 and the right item starts at 178.5 + 12 = 190.5.
            const qreal x = tag == kLeftItemTag ? kItemLeft : w + 2 * kItemGap;
            auto* item = new HotsSectionItemView(QRectF(x, kItemTop, w, w * kItemRatio));
            item->setTag(tag);
            item->setName(tag == kLeftItemTag ? QStringLiteral("leftItem") : QStringLiteral("rightItem"));
            // The index is read from the title label's tag at tap time, so a reused cell opens the
            // item it shows now.
            item->tapGesture()->addTarget([this, item](GestureRecognizer*) { showDetail(item->titleLabel()->tag()); });
            cell->contentView()->addSubview(item);
        }
    }
    const QList<ChannelModel> items = m_pgmDataDict.value(m_currentCategoryId);
    // Worked the same way as numberOfRows: 6 items give n = 5 and a last row of 2.
    const int n = qMax(int(items.size()) - kHeaderCount, 0);
    const int lastRow = (n + 1) / 2 - 1;
    for (int slot = 0; slot < 2; ++slot) {
        auto* view = static_cast<HotsSectionItemView*>(cell->contentView()->viewWithTag(kLeftItemTag + slot));
        if (!view)
            continue;
        view->setHidden(false);
        // An odd count leaves the last row's right slot empty: with n = 5, row 2 slot 1 would be
        // item 6, which does not exist.
        if (slot == 1 && indexPath.row == lastRow && n % 2 == 1) {
            view->setHidden(true);
            continue;
        }
        // Item index skips the header item: row 1 slot 1 gives 1 + 1 + 2 = 4.
        const int itemIndex = kHeaderCount + slot + 2 * indexPath.row;
        configChannelItemView(view, items.value(itemIndex), itemIndex);
    }
    return cell;
}

void HotsViewController::configChannelItemView(HotsSectionItemView* view, const ChannelModel& item, int itemIndex)
{
    view->configure(item);
    // The title label's tag carries the item's index in the cached list for the tap handler.
    view->titleLabel()->setTag(itemIndex);
}

void HotsViewController::showDetail(int itemIndex)
{
    // A copy, so the channel number and name set below never change the cache.
    QList<ChannelModel> items = m_pgmDataDict.value(m_currentCategoryId);
    // Stale indexes from a shorter list open nothing.
    if (itemIndex < 0 || itemIndex >= items.size())
        return;
    ChannelModel item = items.at(itemIndex);
    const std::optional<ProviderModel> chosen = provider();
    // Without a stored channel the item keeps its own name and control number, unless the
    // operator's stored table shows it does not carry the channel: the server's number is then
    // not the operator's, and the detail says so rather than sending it.
    const ChannelPtr channel =
        chosen ? DBHelper::instance().channelWithCid(QVariant::fromValue(item.cid), chosen->prov_id) : nullptr;
    // A stored channel for the operator gives the control number and name shown in the detail.
    if (channel) {
        item.controlId = quint64(channel->controlId());
        item.name = channel->name();
    } else if (OperatorChannelTable::lacksChannel(item.cid, chosen)) {
        // 0 here means no control number to send for an operator that does not carry the channel.
        item.controlId = 0;
    }
    HotsDetailOpener::open(item, chosen, this);
}

void HotsViewController::hotsHeaderDidClick()
{
    // The header shows item 0, so with no items the tap does nothing.
    if (!m_pgmDataDict.value(m_currentCategoryId).isEmpty())
        showDetail(0);
}

void HotsViewController::scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate)
{
    // A drag that still decelerates is handled when deceleration ends, so a page counts only once
    // it has come to rest.
    if (!decelerate)
        updateScrollView(scrollView);
}

void HotsViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    updateScrollView(scrollView);
}

// Only the page view turns pages; the tables scroll on their own.
void HotsViewController::updateScrollView(ScrollView* scrollView)
{
    if (scrollView != m_mainContentView || scrollView->bounds().width() <= 0)
        return;
    // The page at rest is the offset over the page width: 750 over 375 gives page 2.
    const int page = int(std::floor(scrollView->contentOffset().x() / scrollView->bounds().width()));
    if (page >= 0 && page < m_categoryArr.size() && m_categoryArr[page].cid != m_currentCategoryId)
        selectCagegory(page);
}
