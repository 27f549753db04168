/*
 * Runs the live channel page: a bar of category buttons above a sideways pager that holds one
 * table per category, with only the current category's table given rows. Choosing a category, by
 * button or by swipe, stores the choice, reads that category's channels from the database and
 * reloads its table. Without a chosen operator, or before its channel table is downloaded, the
 * operator flow runs instead. Each row is a ChannelItemView whose buttons carry their row index in
 * their tags, so the row actions find their channel through channelAtRow. m_buttonLock holds the
 * schedule button until its programme request answers.
 */
#include "guide/live/LiveViewController.h"

#include "helpers/DateUtils.h"
#include "helpers/ProviderHelper.h"
#include "kit/AlertViewCompatibility.h"
#include "kit/MoveableTableView.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/GuideInstall.h"
#include "guide/GuideLog.h"
#include "guide/live/ChannelItemView.h"
#include "guide/live/LiveRules.h"
#include "guide/live/RCWIFITitleView.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "guide/reservations/ShareSheet.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kCellIdentifier = "IdentifierChannel";
constexpr auto kAnalyticsEvent = "Live_listin";
constexpr auto kNoProgramme = "暂无节目";
constexpr auto kNoTime = "00:00";
constexpr auto kHourMinute = "HH:mm";
constexpr auto kConfirm = "确定";
constexpr auto kLogoPlaceholder = "logo";
constexpr auto kSchedulePlaceholder = "频道节目单";
// How many characters from the front of a time text are kept as the schedule's day.
constexpr qsizetype kDayLength = 10;
// Each row view is this much shorter than its cell, which leaves a blank strip below it as the gap
// between rows.
constexpr qreal kRowGap = 5;
constexpr qreal kListHeaderHeight = 5;
constexpr qreal kEmptyNoticeTop = 60;
const QColor kCategoryBarColor(253, 253, 253);
const QColor kCategoryBorderColor(230, 230, 230);

// One bar entry: the name goes through localizedString for the button, and the id is the value
// m_currentCategoryId holds for that page.
struct CategoryEntry {
    const char* name;
    qint64 id;
};
// Bar order; the ids are the groups of the channel tables ("喜欢" and "最近" are the user's).
constexpr CategoryEntry kCategories[] = {{"喜欢", -1}, {"最近", 0}, {"本地", 3}, {"高清", 5},
                                         {"央视", 1},  {"卫视", 2}, {"其他", 4}};
// These two are read from the user's own liked and recent records; every other id is looked up as
// a channel tag.
constexpr qint64 kFavouriteCategory = -1;
constexpr qint64 kRecentCategory = 0;

// One line of the live view: the start "HH:mm" (or "00:00") and the programme's name.
QString programmeLine(const QDateTime& start, const QString& name)
{
    // Example: a start at 20:30 with the name News gives "20:30 News"; an invalid start with an
    // empty name gives "00:00 " followed by the localized no-programme text.
    const QString time = start.isValid() ? stringFromDate(start, QString::fromLatin1(kHourMinute)) : QString::fromLatin1(kNoTime);
    return time + QLatin1Char(' ') + (name.isEmpty() ? localizedString(kNoProgramme) : name);
}

} // namespace

LiveViewController::LiveViewController(DevicePtr device, QObject* parent)
    : OperatorChannelsViewController(std::move(device), kCategoryKeyFormat, parent)
{
}

LiveViewController::~LiveViewController() = default;

QString LiveViewController::categoryKey(const QString& deviceId)
{
    // Fills the same format the base controller is given, so callers can name a device's
    // stored-category key without a controller.
    return QString::fromLatin1(kCategoryKeyFormat).arg(deviceId);
}

void LiveViewController::loadView()
{
    m_channelContentView = makeRootWithCategoryBar(QStringLiteral("LiveViewController"), QStringLiteral("channelContentView"), this);
}

void LiveViewController::viewDidLoad()
{
    needNavigationBarBottomLineView();
    observeAreaChannelUpdates();
    m_categoryView->setBackgroundColor(kCategoryBarColor);
    m_categoryView->setBorderColor(kCategoryBorderColor);
    // One device pixel: at screen scale 2 the border is 0.5 points wide.
    m_categoryView->setBorderWidth(1.0 / AppInfo::instance().screenScale());
    view()->setBackgroundColor(Qt::white);

    m_titleView = RCWIFITitleView::makeFromNib();
    navigationItem()->setTitleView(m_titleView);

    m_channels.clear();
    // Because recent has id 0, the page never opens on recent.
    m_channelCategoryId = LiveRules::defaultCategoryId(storedCategoryId());
    m_categories.clear();
    for (const CategoryEntry& entry : kCategories)
        m_categories << CategoryModel{localizedString(entry.name), entry.id};

    // switchAction: the page opens on the stored category.
    qCInfo(lcGuide) << "event" << kAnalyticsEvent;
    m_currentCategoryId = m_channelCategoryId;
    // The bar comes before the pages. Any selectCagegory call it makes finds no tables yet, so its
    // table reloads do nothing; buildPagedArea then creates the tables, reloads the current one
    // and moves to its page.
    buildCategoryBar();
    buildPagedArea();

    // Held weakly, so a tap after the controller is gone does nothing.
    QPointer<LiveViewController> self(this);
    navigationItem()->setLeftBarButtonItem(homeBarButtonItem([self] {
        if (self)
            self->home();
    }));
}

void LiveViewController::viewWillAppear(bool animated)
{
    OperatorChannelsViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    loadChannelList();
    reloadCurrentCategoryContentDatas();
    startAutoUpdateTimer();
}

// ---------------------------------------------------------------------------------------------
// Categories and pages

TableView* LiveViewController::tableForCategory(qint64 categoryId) const
{
    // QList::value gives a null table for an index outside the list, so an unknown category
    // reloads nothing.
    return m_lists.value(indexOfCategory(categoryId));
}

void LiveViewController::buildCategoryBar()
{
    // Old buttons are deleted later, so they stay among the subviews until the event loop runs,
    // beside the new ones.
    for (View* child : m_categoryView->contentView()->subviews()) {
        if (qobject_cast<Button*>(child))
            child->deleteLater();
    }
    Button* current = nullptr;
    for (int i = 0; i < m_categories.size(); ++i) {
        Button* button = addCategoryButton(i, m_categories.at(i));
        if (m_categories.at(i).cid == m_currentCategoryId)
            current = button;
    }
    // If the stored id matches no entry, no button is marked as current.
    if (current) {
        current->setEnabled(false);
        m_categoryView->scrollRectToVisible(current->frame(), isVisible());
        selectCagegory(current);
    }
}

// The pages reach the bottom of the page's own view, not of the screen: in a tab container the
// screen's bottom lies under the tab bar, which would hide the last rows.
qreal LiveViewController::pagedAreaHeight()
{
    // Example: a view 600 high with the pager's top at 40 gives 560; a negative result is clamped
    // to 0.
    return std::max<qreal>(0, view()->bounds().height() - m_channelContentView->frame().top());
}

void LiveViewController::viewDidLayoutSubviews()
{
    CXModViewController::viewDidLayoutSubviews();
    if (!m_channelContentView)
        return;
    const qreal width = screenWidth();
    const qreal height = pagedAreaHeight();
    const QRectF frame = m_channelContentView->frame();
    // An unchanged height returns early, so repeated layout passes do not reset the frames or the
    // content size.
    if (frame.height() == height)
        return;
    m_channelContentView->setFrame(QRectF(frame.topLeft(), QSizeF(width, height)));
    for (const auto& list : std::as_const(m_lists)) {
        if (list)
            list->setFrame(QRectF(list->frame().topLeft(), QSizeF(width, height)));
    }
    m_channelContentView->setContentSize(QSizeF(width * m_categories.size(), height));
}

void LiveViewController::buildPagedArea()
{
    const qreal width = screenWidth();
    const QRectF frame = m_channelContentView->frame();
    const qreal height = pagedAreaHeight();
    m_channelContentView->setFrame(QRectF(frame.topLeft(), QSizeF(width, height)));
    // Lists are only ever added, one for each missing page; when all of them exist, this returns
    // after resizing the pager.
    if (m_lists.size() >= m_categories.size())
        return;
    for (int page = int(m_lists.size()); page < m_categories.size(); ++page) {
        // Page n sits at x = n times the screen width: at width 375, page 2 starts at 750.
        auto* list = new MoveableTableView(QRectF(page * width, 0, width, height), TableView::Style::Plain);
        list->setName(QStringLiteral("list%1").arg(page));
        // The tag lets numberOfRows tell the current page's table from the rest.
        list->setTag(kListTagBase + page);
        list->setBackgroundColor(Qt::transparent);
        list->setSeparatorHidden(true);
        list->setRowHeight(kRowHeight);
        list->setTableHeaderView(new View(QRectF(0, 0, 3, kListHeaderHeight)));
        list->setDataSource(this);
        list->setDelegate(this);
        QPointer<LiveViewController> self(this);
        // The factory runs once for each new cell; a reused cell keeps its row view and button
        // wiring, and cellForRow only retags and refills it.
        list->registerCell(QString::fromLatin1(kCellIdentifier), [self]() -> TableViewCell* {
            auto* cell = new TableViewCell(TableViewCell::Style::Default, QString::fromLatin1(kCellIdentifier));
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            cell->setBackgroundColor(Qt::transparent);
            const qreal w = AppInfo::instance().screenSize().width();
            ChannelItemView* row = ChannelItemView::makeFromNib(w);
            row->setItemType(ChannelItemView::kLiveLayout);
            // cellForRow finds the row view by this tag.
            row->setTag(kRowViewTag);
            row->setFrame(QRectF(0, 0, w, kRowHeight - kRowGap));
            const auto wire = [self](Button* button, void (LiveViewController::*action)(Button*)) {
                // The action reads the row from the sender's tag at tap time, so one wiring serves
                // every channel the cell later shows.
                button->addTarget(ControlEvent::TouchUpInside, [self, action](Control* sender) {
                    if (self)
                        (self->*action)(qobject_cast<Button*>(sender));
                });
            };
            wire(row->epgButton(), &LiveViewController::enterEPGViewController);
            wire(row->actionBtn(), &LiveViewController::enterDetailsViewController);
            wire(row->rcButton(), &LiveViewController::rcAction);
            cell->contentView()->addSubview(row);
            return cell;
        });
        m_channelContentView->addSubview(list);
        m_lists << list;
    }
    // As tall as the area: the pages scroll sideways only, and their lists must lie inside the content.
    m_channelContentView->setContentSize(QSizeF(width * m_categories.size(), height));
    reloadCurTable();
    m_channelContentView->setContentOffset(QPointF(indexOfCategory(m_currentCategoryId) * width, 0), isVisible());
}

void LiveViewController::selectCagegory(Button* sender)
{
    if (!sender)
        return;
    sender->setEnabled(false);
    // The id is read as the button's tag less kCategoryTagBase.
    const qint64 chosen = sender->tag() - kCategoryTagBase;
    if (m_titleView)
        m_titleView->setTitleWithCategoryName(sender->titleForState(unsigned(ControlState::Normal)));
    m_categoryView->scrollRectToVisible(sender->frame(), isVisible());
    // The old button is enabled again only on a real change; choosing the same category again
    // keeps it disabled.
    if (chosen != m_currentCategoryId) {
        if (Button* previous = categoryButton(m_currentCategoryId))
            previous->setEnabled(true);
    }
    m_currentCategoryId = chosen;
    // The choice is saved before loading, so the stored category follows every selection.
    saveSelectedCategory();
    loadChannelList();
    // Moves are animated once the page is on screen; while it is being built they are set at
    // once, so a late animation cannot undo the finished layout.
    const QPointF offset = m_channelContentView->contentOffset();
    m_channelContentView->setContentOffset(QPointF(indexOfCategory(chosen) * screenWidth(), offset.y()), isVisible());
    reloadCurrentCategoryContentDatas();
}

void LiveViewController::reloadCurrentCategoryContentDatas()
{
    updateEmptyNotice();
    // With rows present, the liking tip goes away and the table reloads. With none, only the
    // favourites page with an operator gets the tip, and the table is not reloaded.
    if (!currentList().isEmpty()) {
        if (m_currentCategoryId == kFavouriteCategory)
            removeFavoriteIntroduceView();
        reloadCurTable();
        return;
    }
    // Without an operator the no-operator hint says why the page is empty, not the liking tip.
    if (m_currentCategoryId == kFavouriteCategory && provider())
        displayFavoriteIntroduceView();
}

// Only once the operator's table is stored is an empty list really empty; before that the
// no-operator hint or the download says what goes on. It lies on the category's own page, so it
// moves away with it under a swipe.
void LiveViewController::updateEmptyNotice()
{
    const std::optional<ProviderModel> chosen = provider();
    const bool empty = chosen && m_currentCategoryId != kFavouriteCategory && currentList().isEmpty()
                       && DBHelper::instance().didAreaChannelUpdate(chosen->prov_id);
    if (!empty) {
        if (m_emptyNotice)
            m_emptyNotice->setHidden(true);
        return;
    }
    const qreal width = screenWidth();
    // The notice sits on the current page: at width 375, page 3 puts it at x 1125, 60 down.
    const QRectF frame(indexOfCategory(m_currentCategoryId) * width, kEmptyNoticeTop, width, PageNoticeView::kHeight);
    // The notice is made once and after that is moved and shown again; raise keeps it above the
    // page's table.
    if (!m_emptyNotice) {
        m_emptyNotice = new PageNoticeView(frame, localizedString(kNoChannels));
        m_emptyNotice->setName(QStringLiteral("emptyNotice"));
        m_channelContentView->addSubview(m_emptyNotice);
    }
    m_emptyNotice->setFrame(frame);
    m_emptyNotice->setHidden(false);
    m_emptyNotice->raise();
}

void LiveViewController::displayFavoriteIntroduceView()
{
    // Only one tip exists at a time.
    if (m_vFavIntro)
        return;
    m_vFavIntro = makeFavoriteIntroView();
    m_channelContentView->addSubview(m_vFavIntro);
}

void LiveViewController::removeFavoriteIntroduceView()
{
    if (!m_vFavIntro)
        return;
    m_vFavIntro->removeFromSuperview();
    m_vFavIntro->deleteLater();
    // Cleared at once, so a later display builds a new tip instead of reusing the one being
    // deleted.
    m_vFavIntro = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Lists

void LiveViewController::loadChannelList()
{
    loadLivingChannelList();
}

void LiveViewController::loadLivingChannelList()
{
    const std::optional<ProviderModel> chosen = provider();
    // Without an operator, or before its channel table is downloaded, nothing is read and the
    // operator flow takes over.
    if (!chosen || !DBHelper::instance().didAreaChannelUpdate(chosen->prov_id)) {
        runOperatorFlow();
        return;
    }
    // needsReading decides whether the list is read again; either way, the current table reloads
    // at the end.
    if (needsReading(m_currentCategoryId)) {
        DBHelper& db = DBHelper::instance();
        if (m_currentCategoryId == kRecentCategory) {
            // A missing recent list reads as empty.
            keepList(kRecentCategory, db.recentChannelsWithProvider(chosen->prov_id).value_or(QList<ChannelPtr>()));
        } else if (m_currentCategoryId == kFavouriteCategory) {
            keepList(kFavouriteCategory, db.favorChannelsWithProviderId(chosen->prov_id));
        } else {
            const auto list = fetchTagList(m_currentCategoryId, *chosen);
            // A failed read returns before the reload, so the table keeps the rows it showed.
            if (!list)
                return;
            keepList(m_currentCategoryId, *list);
        }
    }
    reloadCurTable();
}

std::optional<QList<ChannelPtr>> LiveViewController::fetchTagList(qint64 categoryId, const ProviderModel& chosen)
{
    DBHelper& db = DBHelper::instance();
    // The category id doubles as the tag text that the area table is keyed by.
    const QString tag = QString::number(categoryId);
    AreaChannelPtr row = db.areaChannelWithTagIds(tag, chosen.prov_id);
    // When no row is stored for this tag and operator, one is built from the tag's channel ids and
    // saved, so later reads find it.
    if (!row)
        row = db.saveAreaChannelWithCids(db.channelIdsOfTagIds(tag), tag, chosen.prov_id);
    ManagedObjectContext* context = db.managedObjectContext();
    if (!row || !context)
        return std::nullopt;
    bool ok = false;
    // Sorted by controlId in ascending order, which is the channel number shown on each row.
    const QList<ChannelPtr> list = context->fetch<Channel>(
        LiveRules::tagListPredicate(LiveRules::channelIdsOfList(row->channelIds()), chosen.prov_id),
        {SortDescriptor{QStringLiteral("controlId"), true}}, 0, &ok);
    // nullopt marks a failed read, which callers keep apart from a real empty list.
    if (!ok)
        return std::nullopt;
    return list;
}

void LiveViewController::reloadCurTable()
{
    if (TableView* table = tableForCategory(m_currentCategoryId))
        table->reloadData();
}

int LiveViewController::numberOfRows(TableView* tableView, int)
{
    // Only the current page's table gets rows; every other page reports 0, since all pages share
    // one current list.
    if (!tableView || tableView->tag() != kListTagBase + indexOfCategory(m_currentCategoryId))
        return 0;
    return int(currentList().size());
}

TableViewCell* LiveViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier));
    auto* row = cell ? qobject_cast<ChannelItemView*>(cell->contentView()->viewWithTag(kRowViewTag)) : nullptr;
    const ChannelPtr channel = channelAtRow(indexPath.row);
    // Without its row view or its channel, the cell is returned as it was dequeued.
    if (!row || !channel)
        return cell;
    row->setHidden(false);
    row->epgButton()->setTag(indexPath.row);
    row->actionBtn()->setTag(indexPath.row);
    row->rcButton()->setTag(indexPath.row);
    configItemView(row, *channel);
    return cell;
}

std::optional<qreal> LiveViewController::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

void LiveViewController::configItemView(ChannelItemView* row, const Channel& channel)
{
    // The title and name labels both take the channel name.
    row->titleLabel()->setText(channel.name());
    row->nameLabel()->setText(channel.name());
    row->channelNumLabel()->setText(QString::number(channel.controlId()));
    row->iconView()->setImageWithUrl(QUrl(channel.icon()), ImageView::imageNamed(QString::fromLatin1(kLogoPlaceholder)));
    if (LiveItemView* live = row->liveView()) {
        live->curPGMNameLabel()->setText(programmeLine(channel.curPGMTime(), channel.curPGMName()));
        live->nextPGMNameLabel()->setText(programmeLine(channel.nextPGMTime(), channel.nextPGMName()));
        // The play mark shows only for a channel with a play URL.
        live->playIconView()->setHidden(channel.playUrl().isEmpty());
    }
    updateProgressView(row, channel);
}

void LiveViewController::updateProgressView(ChannelItemView* row, const Channel& channel)
{
    // A channel with cid 0 is skipped, so its bar keeps whatever progress it had.
    if (channel.cid() == 0)
        return;
    const QDateTime start = channel.curPGMTime();
    const qint64 length = channel.curPGMLength();
    // Example: a start at 20:00, a time of 20:45 and a length of 3600 seconds give 0.75; at 21:00
    // or later the rate is 1 and the channel is queued for a refresh.
    const qreal rate = LiveRules::playProgressRate(start, Scheduler::instance().currentDateTime(), length);
    if (rate >= 1.0)
        queueForRefresh(channel.cid());
    row->progressView()->setProgress(LiveRules::shownProgress(rate, start.isValid(), length, channel.nextPGMTime().isValid()));
}

// ---------------------------------------------------------------------------------------------
// Refresh

void LiveViewController::areaChannelsDidDownload()
{
    // A finished download can turn an empty page into a full one, so the empty notice and the
    // liking tip are settled again, not only the table.
    loadChannelList();
    reloadCurrentCategoryContentDatas();
}

void LiveViewController::channelsInfoDidArrive()
{
    loadChannelList();
    reloadCurTable();
}

void LiveViewController::updateScrollView(ScrollView* scrollView)
{
    // The pager follows its page. Any other scroll view is a channel table: when it stops, the
    // rows reload and any pending automatic update runs.
    if (scrollView == m_channelContentView) {
        followPage(m_channelContentView);
        return;
    }
    reloadCurTable();
    if (!liveUpdatedChannels().isEmpty())
        autoUpdate();
}

void LiveViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    updateScrollView(scrollView);
}

void LiveViewController::scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate)
{
    // A drag that ends without momentum gets no end of deceleration, so it is handled here
    // instead.
    if (!decelerate)
        updateScrollView(scrollView);
}

// ---------------------------------------------------------------------------------------------
// Row actions

void LiveViewController::saveRecent(const Channel& channel)
{
    const std::optional<ProviderModel> chosen = provider();
    if (!chosen)
        return;
    DBHelper::instance().saveRecentChannel(channel.cid(), chosen->prov_id, Scheduler::instance().currentDateTime());
    // After a save, the recent list is flagged through markStale.
    markStale(kRecentCategory);
}

void LiveViewController::enterEPGViewController(Button* sender)
{
    // One schedule request runs at a time: the lock is released on an early exit or when the
    // request answers.
    if (m_buttonLock)
        return;
    m_buttonLock = true;
    const ChannelPtr channel = sender ? channelAtRow(sender->tag()) : nullptr;
    if (!channel || channel->epgId() == 0) {
        m_buttonLock = false;
        return;
    }
    saveRecent(*channel);
    const ChannelModel model = ChannelModel::initWithChannel(*channel);
    ChannelEPG epg;
    epg.cid = model.cid;
    epg.epg_id = model.epgId;
    // The title falls back from the channel name to the current programme's name, then to the
    // section name.
    epg.title = !model.name.isEmpty() ? model.name : (!model.curPGMName.isEmpty() ? model.curPGMName : model.sectionName);
    // The day comes from the current programme's time, or else from the week entry marked as
    // today.
    if (!model.curPGMTime.isEmpty()) {
        epg.pdate = model.curPGMTime.left(kDayLength);
    } else {
        for (const WeekDay& day : getCurrentWeekDate()) {
            if (day.isCurrrentDay)
                epg.pdate = day.date.left(kDayLength);
        }
    }
    // Which detail describes the current programme: its programme, else its schedule entry,
    // else its section.
    QString type = QStringLiteral("1");
    quint64 rid = model.pid;
    // Example: pid 0 and epgId 88 give type "0" and id 88.
    if (rid == 0) {
        type = QStringLiteral("0");
        rid = model.epgId;
        if (rid == 0) {
            type = QStringLiteral("1");
            rid = quint64(model.sectionId);
        }
    }
    // The schedule opens only when the programme's answer is back: until then the page says it
    // is loading and holds further taps, instead of looking as if the tap was lost.
    CXHudView::sharedHud().showLoadingView(localizedString(kScheduleLoading), view());
    QPointer<LiveViewController> self(this);
    RequestHelper::shareRequestHelper().requestProgramDetailWithType(
        type, QString::number(rid), [self, epg, model](const RequestAnswer& answer) {
            // The loading view is hidden before the controller check, so it never outlives a
            // closed page.
            CXHudView::sharedHud().hideLoadingViewInView(nullptr);
            if (!self)
                return;
            self->m_buttonLock = false;
            // Any answer that is not a dictionary is treated as a timeout.
            if (!answer.isDictionary()) {
                self->showScheduleTimeout();
                return;
            }
            auto program = std::make_shared<LiveProgram>();
            program->parseLivePgmDetail(answer.dictionary());
            NavigationController* navigation = self->navigationController();
            if (!navigation)
                return;
            ViewController* screen = nullptr;
            // Without a registered schedule scene, a placeholder screen is pushed instead.
            if (auto* schedule = SceneRegistry::instance().scene<ChannelEPGForIphoneViewController>(
                    QString::fromLatin1(kGuideStoryboard), QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName))) {
                schedule->setupWithChannelEpg(epg, model, program, 0);
                screen = schedule;
            } else {
                screen = new CXPlaceholderViewController(localizedString(kSchedulePlaceholder));
            }
            ShareSheet::instance().setNavigationController(navigation);
            screen->setHidesBottomBarWhenPushed(true);
            navigation->pushViewController(screen, true);
        });
}

void LiveViewController::showScheduleTimeout()
{
    QPointer<LiveViewController> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        this, QString(), localizedString(kScheduleTimeout), localizedString(kConfirm), QString(), [self](AlertView*, QObject*, int) {
            NavigationController* navigation = self ? self->navigationController() : nullptr;
            // Tapping confirm goes back only when there is a screen to go back to.
            if (navigation && navigation->viewControllers().size() > 1)
                navigation->popViewController(true);
        });
}

void LiveViewController::enterDetailsViewController(Button* sender)
{
    const ChannelPtr channel = sender ? channelAtRow(sender->tag()) : nullptr;
    // Details take no lock and show no loading view; as with the schedule, a channel without an
    // epgId opens nothing.
    if (!channel || channel->epgId() == 0)
        return;
    saveRecent(*channel);
    openProgrammeDetail(*channel);
}

void LiveViewController::home()
{
    leaveModule();
}
