#include "setup/channels/ChannelManagerViewController.h"

#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "platform/core/Analytics.h"
#include "platform/core/StringTable.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SideDrawerController.h"
#include "setup/channels/ChannelAllView.h"
#include "setup/channels/ChannelEditCell.h"
#include "setup/channels/ChannelSearchView.h"
#include "setup/channels/ChannelSelectedCell.h"
#include "setup/channels/ProviderCell.h"
#include "setup/models/ChannelEditorAnswers.h"
#include "setup/operator/ChannelTableDownloader.h"

#include <algorithm>

namespace {

const QColor kSeparatorColor(255, 255, 255, 26);
const QColor kCategoryFill(255, 255, 255, 15);
// The chosen segment shows white text on this fill, the others this colour on the bar.
const QColor kSegmentTint(31, 175, 239);
constexpr qreal kTopBarHeight = ScreenMetrics::kTopBarHeight;
constexpr qreal kBarTop = ScreenMetrics::kStatusBarHeight;
constexpr qreal kBarHeight = ScreenMetrics::kNavigationBarHeight;
constexpr qreal kSegmentWidthRatio = 0.56;
constexpr qreal kSegmentHeight = 29;
constexpr qreal kItemWidth = 56;
constexpr qreal kCategoryFontSize = 14;
constexpr qreal kCategoryMinimumScale = 0.75;
constexpr int kPages = 3;
constexpr qint64 kRemovedOffset = 4;
constexpr auto kCategoryIdentifier = "AllChannelCategory";
constexpr auto kLoadingTable = "加载中";
constexpr auto kTableUpdated = "更新完成";
constexpr auto kTableFailed = "更新失败";
constexpr auto kLoading = "正在加载";
constexpr auto kNoChannels = "暂无频道";
constexpr auto kNoResults = "暂无结果";
constexpr auto kPickerTitle = "请选择一个号码";
constexpr auto kSaveFailed = "保存失败，请稍后再试";
// The bar's left key: a back arrow when pushed on a stack, the drawer's menu as the drawer's centre.
constexpr auto kBackImage = "btn_back_arrow";
constexpr auto kMenuImage = "icon_back_white";

// A like tap: liked toggles, hidden stays; a removed row becomes a liked one.
qint64 afterLike(qint64 status)
{
    switch (status) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return 1;
    }
}

// A hide tap: hidden toggles, liked stays; a removed row becomes a hidden one.
qint64 afterHide(qint64 status)
{
    switch (status) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 0;
    case 3: return 1;
    default: return 2;
    }
}

bool isLiked(qint64 status)
{
    return status == 1 || status == 3;
}

bool isHidden(qint64 status)
{
    return status == 2 || status == 3;
}

} // namespace

ChannelManagerViewController::ChannelManagerViewController(QObject* parent)
    : BaseViewController(parent)
{
}

ChannelManagerViewController::~ChannelManagerViewController()
{
    if (m_picker)
        m_picker->cancel();
}

void ChannelManagerViewController::loadView()
{
    BaseViewController::loadView();
    view()->setName(QString::fromLatin1(kNibName));
    view()->setBackgroundColor(ScreenMetrics::backdropColor());
    buildTopBar();
    buildPages();
    // A container that gave the root view its size already will not lay it out again.
    layoutParts();
}

void ChannelManagerViewController::buildTopBar()
{
    m_topBarView = new View();
    m_topBarView->setName(QStringLiteral("topBarView"));
    m_topBarView->setBackgroundColor(QColor(255, 255, 255, 26));
    view()->addSubview(m_topBarView);

    m_backItem = new Button();
    m_backItem->setName(QStringLiteral("backItem"));
    m_backItem->setImage(ImageView::imageNamed(QString::fromLatin1(kMenuImage)));
    m_backItem->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    m_topBarView->addSubview(m_backItem);

    m_segmentControl = new SegmentedControl({localizedString("我的频道"), localizedString("全部频道"), localizedString("搜索")});
    m_segmentControl->setName(QStringLiteral("segmentControl"));
    m_segmentControl->setTintColor(kSegmentTint);
    m_segmentControl->setSelectedSegmentIndex(0);
    m_segmentControl->addTarget(ControlEvent::ValueChanged, [this](Control*) { segmentValueDidChange(); });
    m_topBarView->addSubview(m_segmentControl);

    m_editItem = new Button();
    m_editItem->setName(QStringLiteral("editItem"));
    m_editItem->setTitle(localizedString("编辑"));
    m_editItem->setTitleColor(Qt::white);
    m_editItem->titleLabel()->setFont(systemFont(16));
    m_editItem->addTarget(ControlEvent::TouchUpInside, [this](Control*) { editAction(); });
    m_topBarView->addSubview(m_editItem);
}

void ChannelManagerViewController::buildPages()
{
    m_contentView = new View();
    m_contentView->setName(QStringLiteral("contentView"));
    view()->addSubview(m_contentView);
    m_scrollView = new ScrollView();
    m_scrollView->setName(QStringLiteral("scrollView"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setBounces(false);
    m_scrollView->setDelegate(this);
    m_contentView->addSubview(m_scrollView);

    m_channelTableView = new TableView();
    m_channelTableView->setName(QStringLiteral("channelTableView"));
    m_channelTableView->setBackgroundColor(Qt::transparent);
    m_channelTableView->registerCell(QString::fromLatin1(ChannelEditCell::kIdentifier), [this] {
        auto* cell = new ChannelEditCell();
        cell->likeButton()->addTarget(ControlEvent::TouchUpInside, [this](Control* c) { favorChannel(static_cast<Button*>(c)); });
        cell->hidenButton()->addTarget(ControlEvent::TouchUpInside, [this](Control* c) { hideChannel(static_cast<Button*>(c)); });
        cell->numButton()->addTarget(ControlEvent::TouchUpInside, [this](Control* c) { changeControllNum(static_cast<Button*>(c)); });
        return cell;
    });
    m_scrollView->addSubview(m_channelTableView);
}

void ChannelManagerViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Analytics::instance().event(QString::fromLatin1(kAnalyticsEvent));
    // An empty footer: no separator lines under the last row.
    m_channelTableView->setTableFooterView(new View());
    m_channelTableView->setSeparatorColor(kSeparatorColor);
    m_channelTableView->setDataSource(this);
    m_channelTableView->setDelegate(this);
    if (DBHelper::instance().didAreaChannelUpdate(providerId()))
        loadChannel();
    else
        updateAreaChannelList();
    ChannelAllView* all = ensureAllChannelView();
    ChannelSearchView* search = ensureSearchView();
    all->setHidden(true);
    search->setHidden(true);
    placePages();
    m_isUpdate = false;
}

ChannelAllView* ChannelManagerViewController::ensureAllChannelView()
{
    if (!m_allChannelView) {
        m_allChannelView = new ChannelAllView();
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
    if (!m_searchView) {
        m_searchView = new ChannelSearchView();
        m_searchView->searchField()->setDelegate(this);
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
    m_backItem->setImage(ImageView::imageNamed(QString::fromLatin1(isPushed() ? kBackImage : kMenuImage)));
    placePages();
    m_scrollView->setContentOffset(QPointF(0, 0), false);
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
    if (!m_topBarView || !m_scrollView)
        return; // the root view is sized before the screen has built its parts
    const QRectF all = view()->bounds();
    m_topBarView->setFrame(QRectF(0, 0, all.width(), kTopBarHeight));
    m_backItem->setFrame(QRectF(0, kBarTop, kBarHeight, kBarHeight));
    const qreal segmentWidth = std::round(all.width() * kSegmentWidthRatio);
    m_segmentControl->setFrame(QRectF((all.width() - segmentWidth) / 2, kBarTop + (kBarHeight - kSegmentHeight) / 2,
                                      segmentWidth, kSegmentHeight));
    m_editItem->setFrame(QRectF(all.width() - kItemWidth, kBarTop, kItemWidth, kBarHeight));
    if (m_doneItem)
        m_doneItem->setFrame(m_editItem->frame());
    m_contentView->setFrame(QRectF(0, kTopBarHeight, all.width(), std::max<qreal>(0, all.height() - kTopBarHeight)));
    m_scrollView->setFrame(m_contentView->bounds());
    placePages();
}

void ChannelManagerViewController::placePages()
{
    if (!m_scrollView)
        return;
    const QSizeF size = m_scrollView->bounds().size();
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
    HudView::sharedHud().showLoadingView(localizedString(kLoadingTable), navigationController() ? navigationController()->view() : view());
    QPointer<ChannelManagerViewController> self(this);
    ChannelTableDownloader::download(providerId(), [self](bool stored) {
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
    if (!m_fetchResults.isEmpty() && !m_isUpdate) {
        m_channelTableView->reloadData();
        return;
    }
    DBHelper& db = DBHelper::instance();
    QVariantList ids;
    for (const AreaChannelPtr& row : db.areaChannelsWithTagIds(QString(), providerId())) {
        for (const QString& part : row->channelIds().split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << part.trimmed().toLongLong();
    }
    ManagedObjectContext* context = db.managedObjectContext();
    if (!context)
        return;
    bool ok = true;
    const Predicate predicate = Predicate::in(QStringLiteral("cid"), ids)
                                && Predicate::less(QStringLiteral("status"), kRemovedOffset)
                                && Predicate::equal(QStringLiteral("providerId"), providerId());
    // In the user's order (the rows' order values, which a drag moves), so that a restart keeps
    // it; rows of one order value by their numbers.
    const QList<ChannelPtr> rows =
        context->fetch<Channel>(predicate, {{QStringLiteral("orderId"), true}, {QStringLiteral("controlId"), true}}, 0, &ok);
    if (!ok)
        return;
    m_fetchResults = rows;
    m_channelTableView->reloadData();
}

ChannelPtr ChannelManagerViewController::rowChannel(const Button* sender, int base) const
{
    const int row = sender ? sender->tag() - base : -1;
    return row >= 0 && row < m_fetchResults.size() ? m_fetchResults.at(row) : nullptr;
}

void ChannelManagerViewController::setStatus(Button* sender, qint64 (*rule)(qint64))
{
    ChannelPtr channel = rowChannel(sender, kEditRowTagBase);
    if (!channel)
        return;
    m_selectedChannel = channel;
    saveEdit([&] { channel->setStatus(rule(channel->status())); });
    m_channelTableView->reloadData();
}

bool ChannelManagerViewController::saveEdit(const std::function<void()>& edit)
{
    ManagedObjectContext* context = DBHelper::instance().managedObjectContext();
    if (!context)
        return false;
    StoreTransaction action(*context);
    edit();
    if (action.commit())
        return true;
    HudView::showErrorMessage(localizedString(kSaveFailed));
    return false;
}

void ChannelManagerViewController::favorChannel(Button* sender)
{
    setStatus(sender, afterLike);
}

void ChannelManagerViewController::hideChannel(Button* sender)
{
    setStatus(sender, afterHide);
}

void ChannelManagerViewController::editAction()
{
    if (m_channelTableView->isEditing()) {
        m_channelTableView->setEditing(false, true);
        m_editItem->setHidden(false);
        if (m_doneItem)
            m_doneItem->setHidden(true);
        return;
    }
    if (!m_doneItem) {
        m_doneItem = new Button();
        m_doneItem->setName(QStringLiteral("doneItem"));
        m_doneItem->setTitle(localizedString("完成"));
        m_doneItem->setTitleColor(Qt::white);
        m_doneItem->titleLabel()->setFont(boldSystemFont(16));
        m_doneItem->addTarget(ControlEvent::TouchUpInside, [this](Control*) { editAction(); });
        m_topBarView->addSubview(m_doneItem);
        m_doneItem->setFrame(m_editItem->frame());
    }
    m_editItem->setHidden(true);
    m_doneItem->setHidden(false);
    m_channelTableView->setEditing(true, true);
}

void ChannelManagerViewController::changeControllNum(Button* sender)
{
    const ChannelPtr channel = rowChannel(sender, kEditRowTagBase);
    if (!channel)
        return;
    if (m_picker)
        m_picker->cancel();
    auto* sheet = new PickerSheet(ChannelNumberPickerDelegate::wheels(), localizedString(kPickerTitle));
    sheet->setDelegate(&m_pickerDelegate);
    sheet->setShowsSelectionIndicator(false);
    QPointer<ChannelManagerViewController> self(this);
    sheet->setOnDone([self, channel](const QList<int>& rows) {
        if (!self)
            return;
        self->m_selectedChannel = channel;
        const int number = ChannelNumberPickerDelegate::numberFromRows(rows);
        if (number >= 0 && channel->controlId() != number) {
            if (self->saveEdit([&] { channel->setControlId(number); }))
                self->m_isUpdate = true;
            self->m_channelTableView->reloadData();
        }
        self->m_selectedChannel.reset();
    });
    m_picker = sheet;
    sheet->show();
}

ChannelPtr ChannelManagerViewController::channelById(qint64 cid)
{
    loadAllLocalChannel();
    ChannelPtr found;
    for (const ChannelPtr& channel : std::as_const(m_allChannels)) {
        if (channel->cid() == cid)
            found = channel;
    }
    return found;
}

void ChannelManagerViewController::markedChanged(const ChannelModel& model, bool marked)
{
    m_localChannels.removeIf([&model](const ChannelModel& m) { return m.cid == model.cid; });
    if (marked)
        m_localChannels.append(model);
}

void ChannelManagerViewController::updateChannelWithChannelModel(const ChannelModel& model)
{
    DBHelper& db = DBHelper::instance();
    ManagedObjectContext* context = db.managedObjectContext();
    if (!context)
        return;
    // The channel and its groups are one commit: a refused save keeps neither, and the row
    // shows what the store holds.
    StoreTransaction action(*context);
    bool marked = true;
    if (ChannelPtr channel = channelById(qint64(model.cid))) {
        marked = channel->status() >= kRemovedOffset;
        channel->setStatus(marked ? channel->status() - kRemovedOffset : channel->status() + kRemovedOffset);
    } else {
        const qint64 controlId = db.localChannelMaxControlId();
        // An added channel comes after the user's list.
        qint64 lastOrder = 0;
        for (const ChannelPtr& listed : std::as_const(m_fetchResults))
            lastOrder = std::max(lastOrder, listed->orderId());
        if (ChannelPtr inserted = db.insertChannel()) {
            inserted->setString(QStringLiteral("name"), model.name);
            inserted->setCid(qint64(model.cid));
            inserted->setString(QStringLiteral("tagId"), model.tagId);
            inserted->setStatus(0);
            inserted->setControlId(controlId);
            inserted->setOrderId(lastOrder + 1);
            inserted->setProviderId(providerId());
        }
        const QString cid = QString::number(model.cid);
        const QStringList tags = model.tagId.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (tags.isEmpty())
            db.saveAreaChannelWithCids(cid, QString(), providerId());
        for (const QString& tag : tags)
            db.saveAreaChannelWithCids(cid, tag.trimmed(), providerId());
    }
    if (!action.commit()) {
        HudView::showErrorMessage(localizedString(kSaveFailed));
        return;
    }
    markedChanged(model, marked);
    m_isUpdate = true;
}

// ---------------------------------------------------------------------------------------------
// Pages

void ChannelManagerViewController::segmentValueDidChange()
{
    if (m_searchView)
        m_searchView->searchField()->resignFirstResponder();
    const int index = m_segmentControl->selectedSegmentIndex();
    switch (Page(index)) {
    case Page::MyChannels:
        loadChannel();
        break;
    case Page::AllChannels:
        loadAllChannel();
        break;
    case Page::Search:
        m_localChannels = localChannelsFrom(m_searchChannels);
        ensureSearchView()->searchTableView()->reloadData();
        break;
    }
    m_scrollView->setContentOffset(QPointF(std::max(0, index) * m_scrollView->bounds().width(), 0), true);
}

void ChannelManagerViewController::pagingDidEndDecelerating()
{
    const qreal width = m_scrollView->bounds().width();
    if (width <= 0)
        return;
    const int page = std::clamp(int(m_scrollView->contentOffset().x() / width), 0, kPages - 1);
    m_segmentControl->setSelectedSegmentIndex(page);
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

void ChannelManagerViewController::loadAllLocalChannel()
{
    ManagedObjectContext* context = DBHelper::instance().managedObjectContext();
    m_allChannels = context ? context->fetch<Channel>(Predicate::equal(QStringLiteral("providerId"), providerId()))
                            : QList<ChannelPtr>();
}

QList<ChannelModel> ChannelManagerViewController::localChannelsFrom(const QList<ChannelModel>& list)
{
    if (list.isEmpty())
        return {};
    loadAllLocalChannel();
    QSet<qint64> mine;
    for (const ChannelPtr& channel : std::as_const(m_allChannels)) {
        if (channel->status() < kRemovedOffset)
            mine.insert(channel->cid());
    }
    QList<ChannelModel> marks;
    for (const ChannelModel& model : list) {
        if (mine.contains(qint64(model.cid)))
            marks << model;
    }
    return marks;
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
    const int row = selected ? selected->row : 0;
    return m_allCategoryArr.value(row, m_allCategoryArr.first()).cid;
}

void ChannelManagerViewController::loadAllChannel()
{
    ChannelAllView* page = ensureAllChannelView();
    if (m_allCategoryArr.isEmpty()) {
        HudView::sharedHud().showLoadingView(localizedString(kLoading), view());
        for (TableView* table : {page->categoryTableView(), page->channelTableView()}) {
            table->setDataSource(this);
            table->setDelegate(this);
        }
        requestSectionCats();
        loadAllLocalChannel();
        return;
    }
    const auto category = currentAllCategoryId();
    m_localChannels = category ? localChannelsFrom(m_allChannelDict.value(*category)) : QList<ChannelModel>();
    page->channelTableView()->reloadData();
}

void ChannelManagerViewController::requestSectionCats()
{
    QPointer<ChannelManagerViewController> self(this);
    RequestHelper::shareRequestHelper().requestSectionCatsWithSecondsToCache(
        604800, [self](const RequestAnswer& answer) {
            HudView::sharedHud().hideLoadingViewInView(nullptr);
            if (!self || !answer.isArray())
                return;
            const QList<CategoryModel> categories = ChannelEditorAnswers::categoriesFrom(answer.array());
            self->m_allCategoryArr = categories;
            TableView* list = self->m_allChannelView->categoryTableView();
            list->reloadData();
            if (categories.isEmpty())
                return;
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
        self->m_allChannelDict.insert(categoryId, list);
        // The table shows the selected category, which a late answer of another one leaves alone.
        const auto shown = self->currentAllCategoryId();
        self->m_localChannels = shown ? self->localChannelsFrom(self->m_allChannelDict.value(*shown)) : QList<ChannelModel>();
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
        self->m_searchChannels = answer.isArray() ? ChannelEditorAnswers::channelsFrom(answer.array()) : QList<ChannelModel>();
        // An empty list is as much "nothing found" as no list: without the message the page just
        // stays blank.
        if (self->m_searchChannels.isEmpty())
            HudView::showMessage(localizedString(kNoResults));
        self->m_localChannels = self->localChannelsFrom(self->m_searchChannels);
        TableView* table = self->m_searchView->searchTableView();
        table->reloadData();
        if (!self->m_searchChannels.isEmpty())
            table->scrollToRow({0, 0}, true);
    });
}

bool ChannelManagerViewController::textFieldShouldReturn(TextField*)
{
    search();
    return true;
}

void ChannelManagerViewController::addChannelToLocal(Button* sender)
{
    const auto category = currentAllCategoryId();
    if (!category)
        return;
    const QList<ChannelModel> list = m_allChannelDict.value(*category);
    const int row = sender->tag() - kAllRowTagBase;
    if (row < 0 || row >= list.size())
        return;
    updateChannelWithChannelModel(list.at(row));
    m_allChannelView->channelTableView()->reloadRows({IndexPath{0, row}}, TableViewRowAnimation::None);
    DBHelper::instance().saveContext();
}

void ChannelManagerViewController::addSearchChannelToLocal(Button* sender)
{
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
    if (tableView == m_channelTableView)
        return int(m_fetchResults.size());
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
    if (tableView == m_channelTableView) {
        auto* cell = static_cast<ChannelEditCell*>(tableView->dequeueReusableCell(QString::fromLatin1(ChannelEditCell::kIdentifier), indexPath));
        const ChannelPtr& channel = m_fetchResults.at(row);
        cell->nameLabel()->setText(channel->name());
        cell->numButton()->setTitle(QString::number(channel->controlId()));
        cell->likeButton()->setSelected(isLiked(channel->status()));
        cell->hidenButton()->setSelected(isHidden(channel->status()));
        for (Button* button : {cell->numButton(), cell->likeButton(), cell->hidenButton()})
            button->setTag(row + kEditRowTagBase);
        return cell;
    }
    if (tableView == m_allChannelView->categoryTableView()) {
        TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(kCategoryIdentifier), indexPath);
        cell->textLabel()->setText(m_allCategoryArr.at(row).name);
        // The fill marks the categories not selected; the selected one shows without it.
        const auto selected = tableView->indexPathForSelectedRow();
        cell->setBackgroundColor((selected ? selected->row : 0) == row ? QColor(Qt::transparent) : kCategoryFill);
        return cell;
    }
    const bool search = m_searchView && tableView == m_searchView->searchTableView();
    const auto category = currentAllCategoryId();
    const ChannelModel model = search ? m_searchChannels.at(row) : m_allChannelDict.value(category.value_or(0)).at(row);
    if (search) {
        auto* cell = static_cast<ProviderCell*>(tableView->dequeueReusableCell(QString::fromLatin1(ProviderCell::kIdentifier), indexPath));
        cell->cityLabel()->setText(model.name);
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

bool ChannelManagerViewController::canMoveRow(TableView* tableView, const IndexPath&)
{
    return tableView == m_channelTableView;
}

void ChannelManagerViewController::moveRow(TableView* tableView, const IndexPath& from, const IndexPath& to)
{
    if (tableView != m_channelTableView || from.row == to.row)
        return;
    const ChannelPtr moved = m_fetchResults.at(from.row);
    const qint64 targetOrder = m_fetchResults.at(to.row)->orderId();
    const bool saved = saveEdit([&] {
        if (from.row > to.row) {
            for (int r = to.row; r < from.row; ++r)
                m_fetchResults.at(r)->setOrderId(m_fetchResults.at(r)->orderId() + 1);
        } else {
            for (int r = from.row + 1; r <= to.row; ++r)
                m_fetchResults.at(r)->setOrderId(m_fetchResults.at(r)->orderId() - 1);
        }
        moved->setOrderId(targetOrder);
    });
    // Refused, the rows stay in the stored order: the table reloads them after the move.
    if (saved)
        m_fetchResults.move(from.row, to.row);
}

std::optional<qreal> ChannelManagerViewController::heightForRow(TableView* tableView, const IndexPath&)
{
    if (tableView == m_channelTableView)
        return ChannelEditCell::kRowHeight;
    if (m_searchView && tableView == m_searchView->searchTableView())
        return ProviderCell::kRowHeight;
    return ChannelSelectedCell::kRowHeight;
}

void ChannelManagerViewController::didSelectRow(TableView* tableView, const IndexPath&)
{
    if (!m_allChannelView || tableView != m_allChannelView->categoryTableView())
        return;
    // The fill follows the selection.
    for (TableViewCell* cell : tableView->visibleCells()) {
        const auto path = tableView->indexPathForCell(cell);
        cell->setBackgroundColor(path && path == tableView->indexPathForSelectedRow() ? QColor(Qt::transparent) : kCategoryFill);
    }
    HudView::sharedHud().showLoadingView(localizedString(kLoading), view());
    if (const auto category = currentAllCategoryId())
        requestChannelsByCat(*category);
}

TableViewCellEditingStyle ChannelManagerViewController::editingStyleForRow(TableView*, const IndexPath&)
{
    return TableViewCellEditingStyle::None;
}

bool ChannelManagerViewController::shouldIndentWhileEditingRow(TableView*, const IndexPath&)
{
    return false;
}
