/*
 * Builds and runs the channel editor screen: loadView makes the top bar and a paging scroll view
 * that holds page 0's table, and ensureAllChannelView and ensureSearchView add pages 1 and 2 to
 * the same scroll view, which placePages frames side by side, one root-view width each.
 * viewDidLoad hands page 0 to a MyChannelsList and either loads the stored table or downloads it
 * first. A segment tap or a drag that settles goes through segmentValueDidChange, which refreshes
 * the chosen page and scrolls to it. Pages 1 and 2 are served by this controller as data source
 * and delegate, and each network answer is checked against a QPointer so a closed screen is
 * skipped. m_localChannels holds which listed channels are "mine"; it is recomputed on every page
 * switch or answer, patched by markedChanged after each toggle, and read by the cells for their
 * button state.
 */
#include "setup/channels/ChannelManagerViewController.h"

#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "platform/core/Analytics.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SideDrawerController.h"
#include "setup/channels/ChannelAllView.h"
#include "setup/channels/ChannelEditorTopBar.h"
#include "setup/channels/ChannelSearchView.h"
#include "setup/channels/ChannelSelectedCell.h"
#include "setup/channels/MyChannelsList.h"
#include "setup/channels/MyChannelsStore.h"
#include "setup/channels/ProviderCell.h"
#include "setup/models/ChannelEditorAnswers.h"
#include "setup/operator/ChannelTableDownloader.h"

#include <algorithm>

namespace {

// The separator colour shared by page 0's table, both tables of page 1 and the search table.
const QColor kSeparatorColor(255, 255, 255, 26);
// The fill of the category cells that are not selected; the selected one is drawn transparent by
// cellForRow and didSelectRow.
const QColor kCategoryFill(255, 255, 255, 15);
constexpr qreal kTopBarHeight = ScreenMetrics::kTopBarHeight;
constexpr qreal kCategoryFontSize = 14;
constexpr qreal kCategoryMinimumScale = 0.75;
// The page count: placePages makes the content this many root-view widths wide, and
// pagingDidEndDecelerating clamps a page index to 0 through kPages - 1.
constexpr int kPages = 3;
// The reuse identifier of category cells, used both to register them and to dequeue them in
// cellForRow.
constexpr auto kCategoryIdentifier = "AllChannelCategory";
constexpr auto kLoadingTable = "加载中";
constexpr auto kTableUpdated = "更新完成";
constexpr auto kTableFailed = "更新失败";
constexpr auto kLoading = "正在加载";
constexpr auto kNoChannels = "暂无频道";
constexpr auto kNoResults = "暂无结果";

} // namespace

ChannelManagerViewController::ChannelManagerViewController(QObject* parent)
    : BaseViewController(parent)
{
}

ChannelManagerViewController::~ChannelManagerViewController() = default;

void ChannelManagerViewController::loadView()
{
    BaseViewController::loadView();
    view()->setName(QString::fromLatin1(kNibName));
    view()->setBackgroundColor(ScreenMetrics::backdropColor());
    // The three actions capture this controller and only forward the bar's taps to back,
    // segmentValueDidChange and editAction.
    m_topBar = new ChannelEditorTopBar({.back = [this] { back(); },
                                        .pageChosen = [this] { segmentValueDidChange(); },
                                        .editTapped = [this] { editAction(); }});
    view()->addSubview(m_topBar);
    // layoutParts returns early unless both m_topBar and m_scrollView exist, so it has to run
    // after the bar and buildPages.
    buildPages();
    // A container that gave the root view its size already will not lay it out again.
    layoutParts();
}

void ChannelManagerViewController::buildPages()
{
    // The views nest as root > content view (below the bar) > paging scroll view > page 0's table;
    // pages 1 and 2 join the scroll view later.
    m_contentView = new View();
    m_contentView->setName(QStringLiteral("contentView"));
    view()->addSubview(m_contentView);
    m_scrollView = new ScrollView();
    m_scrollView->setName(QStringLiteral("scrollView"));
    // With paging on and bouncing off, a drag settles on whole-page offsets, which
    // pagingDidEndDecelerating turns back into a segment index.
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setBounces(false);
    m_scrollView->setDelegate(this);
    m_contentView->addSubview(m_scrollView);

    m_channelTableView = new TableView();
    m_channelTableView->setName(QStringLiteral("channelTableView"));
    m_channelTableView->setBackgroundColor(Qt::transparent);
    m_scrollView->addSubview(m_channelTableView);
}

void ChannelManagerViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Analytics::instance().event(QString::fromLatin1(kAnalyticsEvent));
    // An empty footer: no separator lines under the last row.
    m_channelTableView->setTableFooterView(new View());
    m_channelTableView->setSeparatorColor(kSeparatorColor);
    // MyChannelsList takes over page 0's table and is handed the operator id as a callback rather
    // than as a value.
    m_myChannels = new MyChannelsList(m_channelTableView, [this] { return providerId(); }, this);
    // If the store says this operator's table is already updated, page 0 loads at once; otherwise
    // the download runs first and loads page 0 once it has been stored.
    if (DBHelper::instance().didAreaChannelUpdate(providerId()))
        loadChannel();
    else
        updateAreaChannelList();
    // Both later pages are built here so that placePages can frame them; they stay hidden until
    // viewWillAppear shows them.
    ChannelAllView* all = ensureAllChannelView();
    ChannelSearchView* search = ensureSearchView();
    all->setHidden(true);
    search->setHidden(true);
    placePages();
}

ChannelAllView* ChannelManagerViewController::ensureAllChannelView()
{
    if (!m_allChannelView) {
        m_allChannelView = new ChannelAllView();
        // Both tables of page 1 get the shared separator colour.
        for (TableView* table : {m_allChannelView->categoryTableView(), m_allChannelView->channelTableView()})
            table->setSeparatorColor(kSeparatorColor);
        m_allChannelView->categoryTableView()->registerCell(QString::fromLatin1(kCategoryIdentifier), [] {
            auto* cell = new TableViewCell(TableViewCell::Style::Default, QString::fromLatin1(kCategoryIdentifier));
            cell->setBackgroundColor(Qt::transparent);
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            cell->textLabel()->setFont(systemFont(kCategoryFontSize));
            cell->textLabel()->setTextColor(Qt::white);
            cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
            cell->textLabel()->setMinimumScaleFactor(kCategoryMinimumScale);
            cell->textLabel()->setLineBreakMode(Label::LineBreakMode::Clipping);
            return cell;
        });
        // Each cell's button is wired only when the cell is created; cellForRow rewrites its tag
        // on every reuse, so addChannelToLocal finds the row from the tag, not from the cell.
        m_allChannelView->channelTableView()->registerCell(QString::fromLatin1(ChannelSelectedCell::kIdentifier), [this] {
            auto* cell = new ChannelSelectedCell();
            cell->selectButton()->addTarget(ControlEvent::TouchUpInside,
                                            [this](Control* c) { addChannelToLocal(static_cast<Button*>(c)); });
            return cell;
        });
        m_scrollView->addSubview(m_allChannelView);
    }
    return m_allChannelView;
}

ChannelSearchView* ChannelManagerViewController::ensureSearchView()
{
    // The search table gets this controller as data source and delegate right away, whereas page
    // 1's tables are attached only on the first loadAllChannel.
    if (!m_searchView) {
        m_searchView = new ChannelSearchView();
        m_searchView->searchField()->setDelegate(this);
        // The search button and the field's return key (textFieldShouldReturn) both lead to
        // search().
        m_searchView->searchButton()->addTarget(ControlEvent::TouchUpInside, [this](Control*) { search(); });
        m_searchView->searchTableView()->setDataSource(this);
        m_searchView->searchTableView()->setDelegate(this);
        m_searchView->searchTableView()->setSeparatorColor(kSeparatorColor);
        m_searchView->searchTableView()->setTableFooterView(new View());
        m_searchView->searchTableView()->registerCell(QString::fromLatin1(ProviderCell::kIdentifier), [this] {
            auto* cell = new ProviderCell();
            cell->selectBtn()->addTarget(ControlEvent::TouchUpInside,
                                         [this](Control* c) { addSearchChannelToLocal(static_cast<Button*>(c)); });
            return cell;
        });
        m_scrollView->addSubview(m_searchView);
    }
    return m_searchView;
}

void ChannelManagerViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The screen has its own bar; a stack that pushed it shows its bar again afterwards.
    if (NavigationController* navigation = navigationController(); navigation && !navigation->isNavigationBarHidden()) {
        navigation->setNavigationBarHidden(true, false);
        m_restoreNavigationBar = true;
    }
    // The key shows what back() will do.
    m_topBar->setBackKey(isPushed() ? ChannelEditorTopBar::BackKey::Arrow : ChannelEditorTopBar::BackKey::Menu);
    placePages();
    // Each appearance starts on page 0, without animation.
    m_scrollView->setContentOffset(QPointF(0, 0), false);
    // Both page views are used unchecked here; viewDidLoad has already built them.
    m_allChannelView->setHidden(false);
    m_searchView->setHidden(false);
}

void ChannelManagerViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_searchView)
        m_searchView->searchField()->resignFirstResponder();
    if (NavigationController* navigation = navigationController(); navigation && m_restoreNavigationBar) {
        navigation->setNavigationBarHidden(false, false);
        m_restoreNavigationBar = false;
    }
}

void ChannelManagerViewController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    layoutParts();
}

void ChannelManagerViewController::layoutParts()
{
    if (!m_topBar || !m_scrollView)
        return; // the root view is sized before the screen has built its parts
    const QRectF all = view()->bounds();
    // The bar is kTopBarHeight tall across the full width, and the content view takes the rest.
    m_topBar->setFrame(QRectF(0, 0, all.width(), kTopBarHeight));
    // The height is floored at 0: for a root view 40 tall under a bar taller than that, the
    // difference would be negative, and the frame gets height 0 instead.
    m_contentView->setFrame(QRectF(0, kTopBarHeight, all.width(), std::max<qreal>(0, all.height() - kTopBarHeight)));
    m_scrollView->setFrame(m_contentView->bounds());
    placePages();
}

void ChannelManagerViewController::placePages()
{
    if (!m_scrollView)
        return;
    const QSizeF size = m_scrollView->bounds().size();
    // The page width is the root view's width, which after layoutParts equals the scroll view's
    // width. For example, 375 wide gives a content width of 1125, with page 1 at x = 375 and page
    // 2 at x = 750.
    const qreal page = view()->bounds().width();
    m_scrollView->setContentSize(QSizeF(page * kPages, size.height()));
    m_channelTableView->setFrame(QRectF(0, 0, page, size.height()));
    if (m_allChannelView)
        m_allChannelView->setFrame(QRectF(page, 0, page, size.height()));
    if (m_searchView)
        m_searchView->setFrame(QRectF(page * 2, 0, page, size.height()));
}

// ---------------------------------------------------------------------------------------------
// Page 0

void ChannelManagerViewController::updateAreaChannelList()
{
    // The overlay goes over the navigation controller's view when there is one, covering the whole
    // stack, and over this view otherwise.
    HudView::sharedHud().showLoadingView(localizedString(kLoadingTable), navigationController() ? navigationController()->view() : view());
    // The download can answer after the screen is gone: the outcome message is still shown, but
    // page 0 is reloaded only while the screen lives.
    QPointer<ChannelManagerViewController> self(this);
    ChannelTableDownloader::download(providerId(), [self](bool stored) {
        // On failure page 0 is left as it was; loadChannel is not called.
        if (!stored) {
            HudView::showErrorMessage(localizedString(kTableFailed));
            return;
        }
        HudView::showSuccessMessage(localizedString(kTableUpdated));
        if (self)
            self->loadChannel();
    });
}

void ChannelManagerViewController::loadChannel()
{
    // This does nothing before viewDidLoad has made the list.
    if (m_myChannels)
        m_myChannels->reload();
}

void ChannelManagerViewController::editAction()
{
    // Editing is toggled on page 0's table. The right key turns to "Done" before editing starts
    // and back to "Edit" once it has ended.
    if (m_channelTableView->isEditing()) {
        m_channelTableView->setEditing(false, true);
        m_topBar->showEditKey(ChannelEditorTopBar::EditKey::Edit);
        return;
    }
    m_topBar->showEditKey(ChannelEditorTopBar::EditKey::Done);
    m_channelTableView->setEditing(true, true);
}

void ChannelManagerViewController::markedChanged(const ChannelModel& model, bool marked)
{
    // The channel is removed by cid before it may be appended, so a cid appears at most once.
    // Toggling the same channel on and then off leaves it absent.
    m_localChannels.removeIf([&model](const ChannelModel& m) { return m.cid == model.cid; });
    if (marked)
        m_localChannels.append(model);
}

void ChannelManagerViewController::updateChannelWithChannelModel(const ChannelModel& model)
{
    // The store gets the list's last order, or 0 when page 0 has no list yet.
    const qint64 lastOrder = m_myChannels ? m_myChannels->lastOrder() : 0;
    const auto outcome = MyChannelsStore(providerId()).toggle(model, lastOrder);
    // When the store did not save, neither the marks nor page 0's staleness change.
    if (outcome == MyChannelsStore::Toggle::Unsaved)
        return;
    markedChanged(model, outcome == MyChannelsStore::Toggle::Added);
    // Page 0 is only marked stale here; isUpdate reports it.
    if (m_myChannels)
        m_myChannels->markStale();
}

// ---------------------------------------------------------------------------------------------
// Pages

void ChannelManagerViewController::segmentValueDidChange()
{
    // Any page switch closes the search keyboard first.
    if (m_searchView)
        m_searchView->searchField()->resignFirstResponder();
    const int index = segmentControl()->selectedSegmentIndex();
    switch (Page(index)) {
    case Page::MyChannels:
        loadChannel();
        break;
    case Page::AllChannels:
        loadAllChannel();
        break;
    case Page::Search:
        // The search page does not search again; it only recomputes the marks of the last results
        // and redraws.
        m_localChannels = mineAmong(m_searchChannels);
        ensureSearchView()->searchTableView()->reloadData();
        break;
    }
    // An index of -1 (no segment selected) matches no case and scrolls to page 0. For example,
    // index 2 at width 375 scrolls to x = 750, animated.
    m_scrollView->setContentOffset(QPointF(std::max(0, index) * m_scrollView->bounds().width(), 0), true);
}

void ChannelManagerViewController::pagingDidEndDecelerating()
{
    const qreal width = m_scrollView->bounds().width();
    // Before layout the width is 0, and dividing by it would make no page, so the call stops here.
    if (width <= 0)
        return;
    // The offset is truncated to a page: offset 380 at width 375 gives page 1. The clamp keeps an
    // offset past the last page on page 2.
    const int page = std::clamp(int(m_scrollView->contentOffset().x() / width), 0, kPages - 1);
    segmentControl()->setSelectedSegmentIndex(page);
    // segmentValueDidChange then refreshes the page and animates the scroll view to the exact page
    // offset.
    segmentValueDidChange();
}

void ChannelManagerViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    // The tables inside are scroll views too; only the paging view turns pages.
    if (scrollView == m_scrollView)
        pagingDidEndDecelerating();
}

bool ChannelManagerViewController::isPushed() const
{
    NavigationController* navigation = navigationController();
    // A stack of more than one controller means there is a screen below this one. As the stack's
    // root, for instance the drawer's centre, the screen counts as not pushed.
    return navigation && navigation->viewControllers().size() > 1;
}

void ChannelManagerViewController::back()
{
    // Pushed on a stack it goes back; as the drawer's centre it opens or closes the drawer.
    if (isPushed()) {
        navigationController()->popViewController(true);
        return;
    }
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->toggleLeft(true);
}

QList<ChannelModel> ChannelManagerViewController::mineAmong(const QList<ChannelModel>& list) const
{
    // The store filters the list for the current operator.
    return MyChannelsStore(providerId()).mineAmong(list);
}

bool ChannelManagerViewController::isMarked(const ChannelModel& model) const
{
    return std::any_of(m_localChannels.cbegin(), m_localChannels.cend(),
                       [&model](const ChannelModel& m) { return m.cid == model.cid; });
}

std::optional<qint64> ChannelManagerViewController::currentAllCategoryId() const
{
    if (m_allCategoryArr.isEmpty() || !m_allChannelView)
        return std::nullopt;
    const auto selected = m_allChannelView->categoryTableView()->indexPathForSelectedRow();
    // With no row selected, row 0 is used, the same default that cellForRow uses for the fill.
    const int row = selected ? selected->row : 0;
    // A row outside the list falls back to the first category: with 5 categories and row 7, the
    // first category's cid is returned.
    return m_allCategoryArr.value(row, m_allCategoryArr.first()).cid;
}

void ChannelManagerViewController::loadAllChannel()
{
    ChannelAllView* page = ensureAllChannelView();
    // On the first visit the tables are attached and the categories requested; on later visits no
    // request is made, and the marks are recomputed from the cached channels of the selected
    // category.
    if (m_allCategoryArr.isEmpty()) {
        HudView::sharedHud().showLoadingView(localizedString(kLoading), view());
        for (TableView* table : {page->categoryTableView(), page->channelTableView()}) {
            table->setDataSource(this);
            table->setDelegate(this);
        }
        requestSectionCats();
        return;
    }
    const auto category = currentAllCategoryId();
    m_localChannels = category ? mineAmong(m_allChannelDict.value(*category)) : QList<ChannelModel>();
    page->channelTableView()->reloadData();
}

void ChannelManagerViewController::requestSectionCats()
{
    QPointer<ChannelManagerViewController> self(this);
    // The categories are asked for with a cache time of 604800 seconds, that is seven days.
    RequestHelper::shareRequestHelper().requestSectionCatsWithSecondsToCache(
        604800, [self](const RequestAnswer& answer) {
            // The overlay is hidden before the check on self, so it goes even if the screen has
            // closed.
            HudView::sharedHud().hideLoadingViewInView(nullptr);
            // A non-array answer leaves the categories empty, so the next loadAllChannel requests
            // them again.
            if (!self || !answer.isArray())
                return;
            const QList<CategoryModel> categories = ChannelEditorAnswers::categoriesFrom(answer.array());
            self->m_allCategoryArr = categories;
            TableView* list = self->m_allChannelView->categoryTableView();
            list->reloadData();
            if (categories.isEmpty())
                return;
            // The first category is selected and its channels requested, so page 1 opens with a
            // list.
            list->selectRow({0, 0}, true);
            if (const auto category = self->currentAllCategoryId())
                self->requestChannelsByCat(*category);
        });
}

void ChannelManagerViewController::requestChannelsByCat(qint64 categoryId)
{
    QPointer<ChannelManagerViewController> self(this);
    RequestHelper::shareRequestHelper().requestChannelsWithCat(categoryId, [self, categoryId](const RequestAnswer& answer) {
        if (!answer.isArray()) {
            HudView::sharedHud().hideLoadingViewInView(nullptr);
            return;
        }
        if (!self)
            return;
        const QList<ChannelModel> list = ChannelEditorAnswers::channelsFrom(answer.array());
        // Every answer is cached under its own category, even one that is no longer shown.
        self->m_allChannelDict.insert(categoryId, list);
        // The table shows the selected category, which a late answer of another one leaves alone.
        const auto shown = self->currentAllCategoryId();
        self->m_localChannels = shown ? self->mineAmong(self->m_allChannelDict.value(*shown)) : QList<ChannelModel>();
        HudView::sharedHud().hideLoadingViewInView(nullptr);
        TableView* table = self->m_allChannelView->channelTableView();
        table->reloadData();
        if (list.isEmpty())
            HudView::showMessage(localizedString(kNoChannels));
        else if (table->numberOfRows(0) > 0)
            table->scrollToRow({0, 0}, true);
    });
}

void ChannelManagerViewController::search()
{
    ChannelSearchView* page = ensureSearchView();
    const QString text = page->searchField()->text();
    // Empty text sends no request and leaves the keyboard open.
    if (text.isEmpty())
        return;
    page->searchField()->resignFirstResponder();
    requestChannelsByKeywords(text);
}

void ChannelManagerViewController::requestChannelsByKeywords(const QString& keyword)
{
    QPointer<ChannelManagerViewController> self(this);
    RequestHelper::shareRequestHelper().requestChannelsWithKeywords(keyword, [self](const RequestAnswer& answer) {
        if (!self)
            return;
        // A non-array answer is treated as an empty result.
        self->m_searchChannels = answer.isArray() ? ChannelEditorAnswers::channelsFrom(answer.array()) : QList<ChannelModel>();
        // An empty list is as much "nothing found" as no list: without the message the page just
        // stays blank.
        if (self->m_searchChannels.isEmpty())
            HudView::showMessage(localizedString(kNoResults));
        self->m_localChannels = self->mineAmong(self->m_searchChannels);
        TableView* table = self->m_searchView->searchTableView();
        table->reloadData();
        if (!self->m_searchChannels.isEmpty())
            table->scrollToRow({0, 0}, true);
    });
}

bool ChannelManagerViewController::textFieldShouldReturn(TextField*)
{
    // Return does the same as the search button.
    search();
    return true;
}

void ChannelManagerViewController::addChannelToLocal(Button* sender)
{
    const auto category = currentAllCategoryId();
    if (!category)
        return;
    const QList<ChannelModel> list = m_allChannelDict.value(*category);
    // The row is the tag minus kAllRowTagBase: tag 10003 gives row 3, which needs a category list
    // of at least 4 channels.
    const int row = sender->tag() - kAllRowTagBase;
    if (row < 0 || row >= list.size())
        return;
    updateChannelWithChannelModel(list.at(row));
    // Only that row is redrawn, so its button picks up the new isMarked state.
    m_allChannelView->channelTableView()->reloadRows({IndexPath{0, row}}, TableViewRowAnimation::None);
    DBHelper::instance().saveContext();
}

void ChannelManagerViewController::addSearchChannelToLocal(Button* sender)
{
    // Tag 50002 gives row 2 of the last search results; a row outside them is ignored.
    const int row = sender->tag() - kSearchRowTagBase;
    if (row < 0 || row >= m_searchChannels.size())
        return;
    updateChannelWithChannelModel(m_searchChannels.at(row));
    m_searchView->searchTableView()->reloadRows({IndexPath{0, row}}, TableViewRowAnimation::None);
}

// ---------------------------------------------------------------------------------------------
// Tables

int ChannelManagerViewController::numberOfRows(TableView* tableView, int)
{
    // Tables are told apart by identity; any other table gets 0 rows.
    if (m_allChannelView && tableView == m_allChannelView->categoryTableView())
        return int(m_allCategoryArr.size());
    if (m_allChannelView && tableView == m_allChannelView->channelTableView()) {
        const auto category = currentAllCategoryId();
        return category ? int(m_allChannelDict.value(*category).size()) : 0;
    }
    if (m_searchView && tableView == m_searchView->searchTableView())
        return int(m_searchChannels.size());
    return 0;
}

TableViewCell* ChannelManagerViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    if (tableView == m_allChannelView->categoryTableView()) {
        TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(kCategoryIdentifier), indexPath);
        cell->textLabel()->setText(m_allCategoryArr.at(row).name);
        // The fill marks the categories not selected; the selected one shows without it.
        const auto selected = tableView->indexPathForSelectedRow();
        // Off-screen cells get their fill here when dequeued, whereas didSelectRow recolours only
        // the visible ones.
        cell->setBackgroundColor((selected ? selected->row : 0) == row ? QColor(Qt::transparent) : kCategoryFill);
        return cell;
    }
    const bool search = m_searchView && tableView == m_searchView->searchTableView();
    const auto category = currentAllCategoryId();
    // Page 1's channel rows exist only when numberOfRows found a category, so the 0 fallback is
    // not reached for them.
    const ChannelModel model = search ? m_searchChannels.at(row) : m_allChannelDict.value(category.value_or(0)).at(row);
    if (search) {
        auto* cell = static_cast<ProviderCell*>(tableView->dequeueReusableCell(QString::fromLatin1(ProviderCell::kIdentifier), indexPath));
        cell->cityLabel()->setText(model.name);
        // The tag carries the row plus the page's offset, and addSearchChannelToLocal and
        // addChannelToLocal subtract it again.
        cell->selectBtn()->setTag(row + kSearchRowTagBase);
        cell->selectBtn()->setSelected(isMarked(model));
        return cell;
    }
    auto* cell = static_cast<ChannelSelectedCell*>(tableView->dequeueReusableCell(QString::fromLatin1(ChannelSelectedCell::kIdentifier), indexPath));
    cell->nameLabel()->setText(model.name);
    cell->selectButton()->setTag(row + kAllRowTagBase);
    cell->selectButton()->setSelected(isMarked(model));
    return cell;
}

std::optional<qreal> ChannelManagerViewController::heightForRow(TableView* tableView, const IndexPath&)
{
    // Search rows use ProviderCell's height; every other table, the category table included, uses
    // ChannelSelectedCell's.
    if (m_searchView && tableView == m_searchView->searchTableView())
        return ProviderCell::kRowHeight;
    return ChannelSelectedCell::kRowHeight;
}

void ChannelManagerViewController::didSelectRow(TableView* tableView, const IndexPath&)
{
    // Only the category table reacts to a selection.
    if (!m_allChannelView || tableView != m_allChannelView->categoryTableView())
        return;
    // The fill follows the selection.
    for (TableViewCell* cell : tableView->visibleCells()) {
        const auto path = tableView->indexPathForCell(cell);
        cell->setBackgroundColor(path && path == tableView->indexPathForSelectedRow() ? QColor(Qt::transparent) : kCategoryFill);
    }
    // Each selection requests the category's channels anew, even when m_allChannelDict already
    // holds them.
    HudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    if (const auto category = currentAllCategoryId())
        requestChannelsByCat(*category);
}

// ---------------------------------------------------------------------------------------------
// The parts, for the owner's checks

const QList<ChannelPtr>& ChannelManagerViewController::fetchResults() const
{
    // A static empty list keeps the returned reference valid before the list exists.
    static const QList<ChannelPtr> none;
    return m_myChannels ? m_myChannels->rows() : none;
}

bool ChannelManagerViewController::isUpdate() const
{
    // This is false until the list exists and reports itself stale, which
    // updateChannelWithChannelModel sets through markStale.
    return m_myChannels && m_myChannels->isStale();
}

PickerSheet* ChannelManagerViewController::numberPicker() const
{
    return m_myChannels ? m_myChannels->numberPicker() : nullptr;
}

SegmentedControl* ChannelManagerViewController::segmentControl() const
{
    // The bar's parts are null before loadView has made the bar.
    return m_topBar ? m_topBar->segmentControl() : nullptr;
}

Button* ChannelManagerViewController::editItem() const
{
    return m_topBar ? m_topBar->editItem() : nullptr;
}

Button* ChannelManagerViewController::doneItem() const
{
    return m_topBar ? m_topBar->doneItem() : nullptr;
}
