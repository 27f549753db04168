/*
 * Runs the programme grid page: a category bar above a sideways-paging scroll view with one
 * collection view per category, each made on first use and found again by its tag. Categories come
 * from the server once per page life, after the favourite and local ones; a failed answer leaves
 * those two and a retry button in the bar. Choosing a category reads its channels from the local
 * database through the chosen operator, fills the cards and stores the choice. Cards report taps
 * through handlers that open the detail, switch the TV or show the hint, and the end of a scroll
 * pages the bar along or runs a pending auto update.
 */
#include "guide/grid/PGMViewController.h"

#include "helpers/AppConfigure.h"
#include "helpers/DateUtils.h"
#include "helpers/ProviderHelper.h"
#include "kit/PanNavigationController.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "data/records/JsonLenient.h"
#include "account/HelpViewController.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/grid/PGMCollectionViewCell.h"
#include "guide/live/LiveProgressView.h"
#include "guide/live/LiveRules.h"
#include "guide/live/LiveViewController.h"
#include "guide/live/RCWIFITitleView.h"
#include "guide/models/ChannelModel.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TabBarController.h"

#include <QUrl>

#include <cmath>

namespace {

constexpr auto kCellIdentifier = "PGMItemCellIdentifier";
constexpr auto kLoadingCategories = "正在加载";
constexpr auto kFavoriteName = "喜欢";
constexpr auto kLocalName = "本地";
constexpr auto kItemPlaceholder = "bg_pgm_item";
constexpr auto kShakePlaceholder = "摇一摇";
constexpr auto kHourMinute = "HH:mm";
constexpr auto kNoTime = "--:--";
constexpr auto kRetryName = "retryCategories";
constexpr qreal kItemDesignWidth = 99;
constexpr qreal kItemAspect = 1.5757575757575757; // 52/33
constexpr int kColumns = 3;
constexpr qreal kFeedbackRadius = 25;
constexpr qreal kFeedbackHeight = 50;
constexpr qreal kFeedbackDesignWidth = 250;
constexpr qreal kFeedbackDesignFont = 12;
constexpr qreal kFeedbackAboveCentre = 8;
const QColor kCategoryBarColor(253, 253, 253);
const QColor kPageBackground(242, 242, 242);
const QColor kRetryColour(51, 120, 199);

// The channels the user has not hidden or removed in the channel editor: the grid leaves them
// out as the live list does.
QList<ChannelPtr> shownChannels(const QList<ChannelPtr>& channels)
{
    QList<ChannelPtr> shown;
    for (const ChannelPtr& channel : channels) {
        if (channel->status() < LiveRules::kHiddenStatus)
            shown << channel;
    }
    return shown;
}

} // namespace

// The card width scales the design width with the screen, w = screenWidth / kNarrowDesignWidth *
// 99, and the height is w * 52/33. The gap spreads what is left of the page over the four spaces
// around three columns: w = 117 on a 375-point page gives (375 - 351) / 4 = 6.
PGMViewController::GridMetrics PGMViewController::gridMetrics(qreal screenWidth, qreal pageWidth)
{
    GridMetrics metrics;
    const qreal w = screenWidth / ScreenMetrics::kNarrowDesignWidth * kItemDesignWidth;
    metrics.itemSize = QSizeF(w, w * kItemAspect);
    metrics.gap = (pageWidth - kColumns * w) / (kColumns + 1);
    metrics.insets = EdgeInsets{metrics.gap + 1, metrics.gap, metrics.gap + 1, metrics.gap};
    return metrics;
}

qreal PGMViewController::cardProgress(qreal rate, bool hasNext, bool* refresh)
{
    // A programme counts as ended once its rate reaches 1 or when no next programme is known; then
    // the bar is full and *refresh, when given, asks for new data. Otherwise a negative rate is
    // clamped to 0: rate 0.4 with a next time gives 0.4 and no refresh, rate 1.2 gives 1.0 and a
    // refresh.
    const bool ended = rate >= 1.0 || !hasNext;
    if (refresh)
        *refresh = ended;
    if (ended)
        return 1.0;
    return std::max<qreal>(0, rate);
}

QString PGMViewController::categoryKey(const QString& deviceId)
{
    return QString::fromLatin1(kCategoryKeyFormat).arg(deviceId);
}

PGMViewController::PGMViewController(DevicePtr device, QObject* parent)
    : OperatorChannelsViewController(std::move(device), kCategoryKeyFormat, parent)
{
}

PGMViewController::~PGMViewController() = default;

void PGMViewController::loadView()
{
    m_pgmContentView = makeRootWithCategoryBar(QStringLiteral("PGMViewController"), QStringLiteral("pgmContentView"), this);
}

void PGMViewController::viewDidLoad()
{
    needNavigationBarBottomLineView();
    m_titleView = RCWIFITitleView::makeFromNib();
    m_titleView->setTitleWithCategoryName(QString());
    navigationItem()->setTitleView(m_titleView);
    observeAreaChannelUpdates();
    m_categoryView->setBackgroundColor(kCategoryBarColor);
    view()->setBackgroundColor(Qt::white);
    m_channels.clear();
    // The swipe from the screen's edge goes back rather than to the next category.
    TabBarController* tabs = tabBarController();
    // requireGestureRecognizerToFail makes the paging pan wait until the outer controller's edge
    // pan has failed.
    if (auto* outer = qobject_cast<PanNavigationController*>(tabs ? tabs->navigationController() : nullptr)) {
        if (ScreenEdgePanGestureRecognizer* edge = outer->screenEdgePanGestureRecognizer())
            m_pgmContentView->panGestureRecognizer()->requireGestureRecognizerToFail(edge);
    }
    // The home button reaches the page only through the QPointer, so it does nothing once the page
    // is gone.
    QPointer<PGMViewController> self(this);
    navigationItem()->setLeftBarButtonItem(homeBarButtonItem([self] {
        if (self)
            self->back();
    }));
}

void PGMViewController::viewWillAppear(bool animated)
{
    OperatorChannelsViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController()) {
        NavigationBar* bar = navigation->navigationBar();
        bar->resetOverlay();
        bar->setOverlayColor(Qt::white);
        bar->setTintColor(Qt::black);
        navigation->setNavigationBarHidden(false, false);
    }
    // Each appearance reloads the data and starts the auto update timer.
    reloadData();
    startAutoUpdateTimer();
}

// ---------------------------------------------------------------------------------------------
// Categories

void PGMViewController::reloadData()
{
    // Categories that failed are asked for again each time the page comes back.
    if (!m_serverCategoriesLoaded)
        requestSectionCats();
    // Until categories exist there is no current category to load; the request's answer builds the
    // bar, whose selection loads the list.
    if (m_categories.isEmpty())
        return;
    loadChannelList();
    reloadCurrentCategoryContentDatas();
}

void PGMViewController::addLocalCategoryType()
{
    // The favourite category takes index 0 and the local one index 1, which requestSectionCats
    // picks when no choice is stored.
    m_categories.append(CategoryModel{localizedString(kFavoriteName), kFavoriteCategory});
    m_categories.append(CategoryModel{localizedString(kLocalName), kLocalCategory});
}

void PGMViewController::requestSectionCats()
{
    // Once they have come they are kept for the page's life; a failed answer leaves the two local
    // categories, which work without the server, and a way to ask again.
    if (m_categoriesRequesting || m_serverCategoriesLoaded)
        return;
    // The flag keeps a second call from starting another request while one is out.
    m_categoriesRequesting = true;
    CXHudView::sharedHud().showDarkLoadingView(localizedString(kLoadingCategories), view());
    QPointer<PGMViewController> self(this);
    RequestHelper::shareRequestHelper().requestSectionCats([self](const std::optional<QJsonArray>& answer) {
        if (!self)
            return;
        CXHudView::sharedHud().hideLoadingViewInView(self->view());
        self->m_categoriesRequesting = false;
        // Only an answer counts as loaded; an empty optional marks failure and keeps the retry
        // button.
        self->m_serverCategoriesLoaded = answer.has_value();
        // The list is rebuilt on every answer, the two local categories first, so the server's
        // categories start at index 2.
        self->m_categories.clear();
        self->addLocalCategoryType();
        if (answer) {
            for (const QJsonValue& value : *answer) {
                const QJsonObject item = value.toObject();
                // Each item's name and cid are read leniently; the cid becomes a qint64 category
                // id.
                self->m_categories.append(CategoryModel{JsonLenient::textValue(item.value(QLatin1String("name"))),
                                                            qint64(JsonLenient::idValue(item.value(QLatin1String("cid"))))});
            }
        }
        const qint64 stored = self->storedCategoryId();
        // A stored id of 0 counts as none and the local category at index 1 is taken; that index
        // exists because the two local categories were just added.
        self->m_currentCategoryId = stored != 0 ? stored : self->m_categories.at(1).cid;
        // Pages and content size first, then the bar, which selects the current category and so
        // loads its list.
        self->reloadMainScrollView();
        self->reloadCategoryView();
        // After the lists, whose loading would take the message away.
        if (!answer)
            CXHudView::showErrorMessage(localizedString(kLoadFailed));
    });
}

int PGMViewController::indexOfCurCategory() const
{
    return indexOfCategory(m_currentCategoryId);
}

Button* PGMViewController::retryButton() const
{
    // Finds the retry button by name among the bar's children; null without a bar or once the
    // server's categories have come.
    if (!m_categoryView)
        return nullptr;
    for (View* child : m_categoryView->contentView()->subviews()) {
        if (child->name() == QLatin1String(kRetryName))
            return qobject_cast<Button*>(child);
    }
    return nullptr;
}

void PGMViewController::reloadCategoryView()
{
    // Built again when the server's categories come after a failure.
    for (View* child : m_categoryView->contentView()->subviews()) {
        // Only buttons are taken out, and they are deleted later rather than at once; other
        // children of the bar stay.
        if (qobject_cast<Button*>(child)) {
            child->removeFromSuperview();
            child->deleteLater();
        }
    }
    Button* current = nullptr;
    for (int i = 0; i < m_categories.size(); ++i) {
        // The button whose category id matches the current one is kept for selection below.
        Button* button = addCategoryButton(i, m_categories.at(i));
        if (m_categories.at(i).cid == m_currentCategoryId)
            current = button;
    }
    if (!m_serverCategoriesLoaded) {
        // The retry button goes after the last category; its tag is 0 and its targets are cleared
        // and replaced with one that asks for the categories again.
        Button* retry = addCategoryButton(int(m_categories.size()), CategoryModel{localizedString(kRetry), 0});
        retry->setName(QString::fromLatin1(kRetryName));
        retry->setTag(0);
        retry->setTitleColor(kRetryColour, ControlState::Normal);
        retry->removeAllTargets(ControlEvent::TouchUpInside);
        QPointer<PGMViewController> self(this);
        retry->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
            if (self)
                self->requestSectionCats();
        });
    }
    if (current) {
        current->setEnabled(false);
        // The bar scrolls only when the button is not fully in view, animated only while the page
        // is visible.
        if (!m_categoryView->bounds().contains(current->frame()))
            m_categoryView->scrollRectToVisible(current->frame(), isVisible());
        // selectCagegory does the rest: the list, the page offset, the stored choice and the
        // title.
        selectCagegory(current);
    }
}

void PGMViewController::selectCagegory(Button* sender)
{
    if (!sender)
        return;
    // The chosen button is disabled to mark it; the previous one is enabled again only when a
    // different category was chosen, so a repeat choice keeps it disabled.
    sender->setEnabled(false);
    // Category buttons carry kCategoryTagBase plus their category id, so the tag less the base
    // gives the id.
    const qint64 chosen = sender->tag() - kCategoryTagBase;
    if (chosen != m_currentCategoryId) {
        if (Button* previous = categoryButton(m_currentCategoryId))
            previous->setEnabled(true);
    }
    m_currentCategoryId = chosen;
    if (Button* local = categoryButton(kLocalCategory))
        local->setTitle(localizedString(kLocalName));
    loadChannelList();
    reloadCurrentCategoryContentDatas();
    // Pages lie side by side one area width apart, so category index i sits at offset i times the
    // width: index 2 on a 375-point area is offset 750.
    m_pgmContentView->setContentOffset(QPointF(indexOfCurCategory() * m_pgmContentView->frame().width(), 0), isVisible());
    if (!m_categoryView->bounds().contains(sender->frame()))
        m_categoryView->scrollRectToVisible(sender->frame(), isVisible());
    saveSelectedCategory();
    if (m_titleView)
        m_titleView->setTitleWithCategoryName(sender->titleForState(unsigned(ControlState::Normal)));
}

// ---------------------------------------------------------------------------------------------
// Category pages

CollectionView* PGMViewController::existingPage(int page) const
{
    if (!m_pgmContentView)
        return nullptr;
    // Pages are found by the tag kPageTagBase plus their index; null while none has been made for
    // that index.
    for (View* child : m_pgmContentView->contentView()->subviews()) {
        if (child->tag() == kPageTagBase + page)
            return qobject_cast<CollectionView*>(child);
    }
    return nullptr;
}

CollectionView* PGMViewController::collectionViewAtPage(int page)
{
    if (CollectionView* existing = existingPage(page))
        return existing;
    // A page is built only when first asked for, at x = page times the area width and as large as
    // the area.
    const QRectF area = m_pgmContentView->bounds();
    const GridMetrics metrics = gridMetrics(screenWidth(), area.width());
    auto* grid = new CollectionView(QRectF(page * area.width(), 0, area.width(), area.height()));
    grid->setName(QStringLiteral("page%1").arg(page));
    grid->setTag(kPageTagBase + page);
    grid->setItemSize(metrics.itemSize);
    grid->setSectionInset(metrics.insets);
    grid->setMinimumInteritemSpacing(metrics.gap);
    grid->setMinimumLineSpacing(metrics.gap);
    grid->setBackgroundColor(kPageBackground);
    // The moving content paints the page colour itself and hides what lies behind it: Qt then
    // scrolls by moving the grid's pixels in the window's buffer and paints only the strip that
    // comes into view, instead of the whole page on every step.
    grid->contentView()->setBackgroundColor(kPageBackground);
    grid->contentView()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Cards are made on demand by the registered factory.
    grid->registerCell(QString::fromLatin1(kCellIdentifier), [] { return new PGMCollectionViewCell(); });
    // This controller serves every page, and numberOfItems answers from currentList() whichever
    // page asks.
    grid->setDataSource(this);
    grid->setDelegate(this);
    m_pgmContentView->addSubview(grid);
    // Loads the new page's cards once it lies in the content view.
    grid->reloadData();
    return grid;
}

CollectionView* PGMViewController::currentTable()
{
    return collectionViewAtPage(indexOfCurCategory());
}

void PGMViewController::reloadCurTable()
{
    // Without categories there is no current page to build.
    if (m_categories.isEmpty())
        return;
    currentTable()->reloadData();
}

void PGMViewController::reloadMainScrollView()
{
    // To the bottom of the page's own view: the screen's bottom lies under the tab bar (and the
    // navigation bar moves the page down), which would hide the last cards and the footer.
    const QRectF frame = m_pgmContentView->frame();
    // Falls back to the screen's height while the view has no height yet.
    const qreal bottom = view()->bounds().height() > 0 ? view()->bounds().height() : AppInfo::instance().screenSize().height();
    m_pgmContentView->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), bottom - frame.y())));
    // Once the content view has as many children as there are categories only the frame changes;
    // content size and offset are set while pages are still to be made.
    if (m_pgmContentView->contentView()->subviews().size() >= m_categories.size())
        return;
    // Building the current page first gives the offset its x.
    CollectionView* page = currentTable();
    // As tall as the area: the grids move sideways only and must lie inside the content.
    m_pgmContentView->setContentSize(QSizeF(m_pgmContentView->frame().width() * m_categories.size(),
                                            m_pgmContentView->frame().height()));
    m_pgmContentView->setContentOffset(QPointF(page->frame().x(), 0), isVisible());
}

int PGMViewController::numberOfItems(CollectionView*, int)
{
    return int(currentList().size());
}

CollectionViewCell* PGMViewController::cellForItem(CollectionView* collectionView, const IndexPath& indexPath)
{
    CollectionViewCell* cell = collectionView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier), indexPath);
    // Cells of another type are returned unfilled.
    if (auto* card = qobject_cast<PGMCollectionViewCell*>(cell))
        configuraPGMCell(card, indexPath);
    return cell;
}

std::optional<QSizeF> PGMViewController::referenceSizeForFooter(CollectionView*, int)
{
    // A footer only while an operator is chosen; an empty size otherwise.
    return provider() ? QSizeF(screenWidth(), kFooterHeight) : QSizeF();
}

View* PGMViewController::viewForFooter(CollectionView* collectionView, int)
{
    const qreal s = screenWidth();
    auto* footer = new View(QRectF(0, 0, s, kFooterHeight));
    footer->setName(QStringLiteral("FooterView"));
    // The first page, the favourite category at index 0, gets an empty footer; every other page
    // gets the feedback button.
    if (collectionView->tag() == kPageTagBase)
        return footer;
    // Width and font scale with the screen: on a screen kNarrowDesignWidth wide the button is 250
    // points wide with a 12-point font.
    const qreal width = s / ScreenMetrics::kNarrowDesignWidth * kFeedbackDesignWidth;
    // Centred across, its centre kFeedbackAboveCentre points above the footer's middle: y =
    // kFooterHeight / 2 - 8 - 25.
    auto* button = new Button(QRectF((s - width) / 2, kFooterHeight / 2 - kFeedbackAboveCentre - kFeedbackHeight / 2, width,
                                     kFeedbackHeight));
    button->setName(QStringLiteral("feedbackButton"));
    button->setTag(kFeedbackTag);
    button->setBackgroundColor(Qt::white);
    button->setCornerRadius(kFeedbackRadius);
    button->titleLabel()->setFont(systemFont(s / ScreenMetrics::kNarrowDesignWidth * kFeedbackDesignFont));
    button->setTitle(localizedString(kFeedbackTitle));
    button->setTitleColor(Qt::black);
    QPointer<PGMViewController> self(this);
    button->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (self)
            self->gotoHelpViewController();
    });
    footer->addSubview(button);
    return footer;
}

// ---------------------------------------------------------------------------------------------
// Lists

void PGMViewController::loadChannelList()
{
    const std::optional<ProviderModel> chosen = provider();
    // With no operator chosen the operator flow runs and nothing is loaded.
    if (!chosen) {
        runOperatorFlow();
        return;
    }
    DBHelper& db = DBHelper::instance();
    // The area's channels for this provider must be updated first; the update starts and this load
    // stops here.
    if (!db.didAreaChannelUpdate(chosen->prov_id)) {
        updateAreaChannelList();
        return;
    }
    if (m_currentCategoryId == kLocalCategory) {
        // Local and server categories are read only when needsReading says so; favourites are read
        // again on every load.
        if (needsReading(kLocalCategory)) {
            QList<ChannelPtr> local;
            // A cooperating provider's local programmes come from their own query, not by provider
            // id.
            if (AppConfigure::isCooperateProvider())
                local = db.localCooperativePrograms();
            else
                local = db.localPGMsWithProvider(chosen->prov_id).value_or(QList<ChannelPtr>());
            keepList(kLocalCategory, shownChannels(local));
        }
    } else if (m_currentCategoryId == kFavoriteCategory) {
        // Favourites are kept without the shownChannels filter.
        keepList(kFavoriteCategory, db.favorChannelsWithProviderId(chosen->prov_id));
    } else if (needsReading(m_currentCategoryId)) {
        keepList(m_currentCategoryId, shownChannels(db.channelListWithPGMCid(m_currentCategoryId, chosen->prov_id)));
    }
    reloadCurTable();
    // Hides the loading hud once the list is shown.
    CXHudView::sharedHud().hideLoadingViewInView(view());
}

void PGMViewController::reloadCurrentCategoryContentDatas()
{
    if (m_currentCategoryId != kFavoriteCategory)
        return;
    // Without an operator the no-operator hint says why the page is empty, not the liking tip.
    if (currentList().isEmpty() && provider())
        displayFavoriteIntroduceView();
    else
        removeFavoriteIntroduceView();
}

void PGMViewController::displayFavoriteIntroduceView()
{
    // Made once, then only shown again and raised above the pages.
    if (m_vFavIntro) {
        m_vFavIntro->setHidden(false);
        m_pgmContentView->bringSubviewToFront(m_vFavIntro);
        return;
    }
    m_vFavIntro = makeFavoriteIntroView();
    // It takes no touches, so they pass to the views below.
    m_vFavIntro->setUserInteractionEnabled(false);
    m_pgmContentView->addSubview(m_vFavIntro);
}

void PGMViewController::removeFavoriteIntroduceView()
{
    if (m_vFavIntro)
        m_vFavIntro->setHidden(true);
}

// ---------------------------------------------------------------------------------------------
// Cards

void PGMViewController::configuraPGMCell(PGMCollectionViewCell* cell, const IndexPath& indexPath)
{
    // Both buttons carry the row, which showDetail and rcAction read back through channelAtRow.
    cell->detailButton()->setTag(indexPath.row);
    cell->rcButton()->setTag(indexPath.row);
    // A reused card may still show its hint; it goes at once.
    cell->hideTipsView(nullptr);
    const ChannelPtr channel = channelAtRow(indexPath.row);
    if (!channel)
        return;
    // The channel's name stands in when the current programme has none.
    cell->titleLabel()->setText(!channel->curPGMName().isEmpty() ? channel->curPGMName() : channel->name());
    const QString time = stringFromDate(channel->curPGMTime(), QString::fromLatin1(kHourMinute));
    // An empty time shows as "--:--".
    cell->timeLabel()->setText(time.isEmpty() ? QString::fromLatin1(kNoTime) : time);
    cell->setChannelLogo(channel->icon(), channel->name());
    cell->imageView()->setImageWithUrl(QUrl(channel->pgmPic()), ImageView::imageNamed(QString::fromLatin1(kItemPlaceholder)));
    cell->HDView()->setHidden(!channel->isHD());
    updateProgressView(cell->progressView(), *channel);
    QPointer<PGMViewController> self(this);
    // Handlers are set anew on each configuration and reach the controller only through the
    // QPointer.
    cell->setDetailButtonClickedHandler([self](PGMCollectionViewCell* card) {
        if (self)
            self->showDetail(card->detailButton());
    });
    // The remote handler passes the detail button, which carries the same row as the remote key.
    cell->setRemoteButtonClickedHandler([self](PGMCollectionViewCell* card) {
        if (self)
            self->rcAction(card->detailButton());
    });
    cell->setShowTipsHandler([self](PGMCollectionViewCell* card) {
        if (self)
            self->showTipsView(card);
    });
}

void PGMViewController::updateProgressView(LiveProgressView* progress, const Channel& channel)
{
    // A channel with cid 0 leaves the bar as it was.
    if (channel.cid() == 0)
        return;
    // The rate comes from the current programme's start, the scheduler's now and the programme's
    // length.
    const qreal rate = LiveRules::playProgressRate(channel.curPGMTime(), Scheduler::instance().currentDateTime(),
                                                   channel.curPGMLength());
    bool refresh = false;
    // A channel with no valid next programme time counts as ended: its bar fills and its cid is
    // queued for refresh.
    progress->setProgress(cardProgress(rate, channel.nextPGMTime().isValid(), &refresh));
    if (refresh)
        queueForRefresh(channel.cid());
}

void PGMViewController::showTipsView(PGMCollectionViewCell* cell)
{
    if (!cell)
        return;
    CollectionView* grid = existingPage(indexOfCurCategory());
    // The hint shows only when the current page exists and is not being dragged; otherwise it is
    // cleared at once.
    if (grid && !grid->isDragging())
        cell->displayTipsView();
    else
        cell->hideTipsView(nullptr);
}

void PGMViewController::showDetail(Button* sender)
{
    // The button's tag is the card's row.
    const ChannelPtr channel = sender ? channelAtRow(sender->tag()) : nullptr;
    if (!channel)
        return;
    // A programme the operator's table names only by its schedule entry still has a detail: the
    // detail asks for it by that entry. Only a card with neither has nothing to open.
    if (channel->pid() == 0 && channel->epgId() == 0) {
        CXHudView::showMessage(localizedString(kNoProgramme));
        return;
    }
    openProgrammeDetail(*channel);
}

// ---------------------------------------------------------------------------------------------
// Navigation

void PGMViewController::back()
{
    leaveModule();
}

void PGMViewController::showShake()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    ViewController* shake = SceneRegistry::instance().controllerFromNib(QString::fromLatin1(kShakeNib));
    // When the scene registry gives no controller for kShakeNib a placeholder screen is pushed
    // instead.
    if (!shake)
        shake = new CXPlaceholderViewController(localizedString(kShakePlaceholder));
    navigation->pushViewController(shake, true);
}

void PGMViewController::gotoHelpViewController()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* help = new HelpViewController();
    QPointer<PGMViewController> self(this);
    // The help screen can ask this page to update the area's channel list, through the QPointer.
    help->setUpdateAreaBlock([self] {
        if (self)
            self->updateAreaChannelList();
    });
    navigation->pushViewController(help, true);
}

// ---------------------------------------------------------------------------------------------
// Refresh

void PGMViewController::channelsInfoDidArrive()
{
    // New channel information reloads the page's categories and current list.
    reloadData();
}

void PGMViewController::updateScrollView(ScrollView* scrollView)
{
    // When the paging view stops, the category bar follows the page; when a grid stops, the auto
    // update runs only if liveUpdatedChannels is not empty.
    if (scrollView == m_pgmContentView) {
        followPage(m_pgmContentView);
        return;
    }
    if (qobject_cast<CollectionView*>(scrollView) && !liveUpdatedChannels().isEmpty())
        autoUpdate();
}

void PGMViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    updateScrollView(scrollView);
}

void PGMViewController::scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate)
{
    // A drag that ends without deceleration is handled at once; one that decelerates is handled in
    // scrollViewDidEndDecelerating, so each scroll is handled once.
    if (!decelerate)
        updateScrollView(scrollView);
}
