#include "guide/grid/PGMViewController.h"

#include <cmath>

#include <QUrl>

#include "app/AppConfigure.h"
#include "app/DateUtils.h"
#include "app/HelpViewController.h"
#include "app/PanNavigationController.h"
#include "app/ProviderHelper.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "data/records/JsonLenient.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/grid/PGMCollectionViewCell.h"
#include "guide/live/LiveProgressView.h"
#include "guide/live/LiveRules.h"
#include "guide/live/LiveViewController.h"
#include "guide/live/OperatorChooserSlot.h"
#include "guide/live/RCWIFITitleView.h"
#include "guide/models/ChannelModel.h"
#include "guide/models/ProgrammeDetailSlot.h"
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

namespace {

constexpr auto kCellIdentifier = "PGMItemCellIdentifier";
constexpr auto kLoadingCategories = "正在加载";
constexpr auto kLoading = "加载中";
constexpr auto kUpdated = "更新完成";
constexpr auto kUpdateFailed = "更新失败";
constexpr auto kSwitchingFormat = "正在换台：%@ %lu";
constexpr auto kFavoriteName = "喜欢";
constexpr auto kLocalName = "本地";
constexpr auto kFavoriteIntro = "进入节目详情，点击收藏键，加到“喜欢”中";
constexpr auto kFavoriteIntroImage = "img_favoriteIntro";
constexpr auto kHomeImage = "icon_homepage";
constexpr auto kItemPlaceholder = "bg_pgm_item";
constexpr auto kShakePlaceholder = "摇一摇";
constexpr auto kHourMinute = "HH:mm";
constexpr auto kNoTime = "--:--";
constexpr qreal kDesignWidth = 320;
constexpr qreal kItemDesignWidth = 99;
constexpr qreal kItemAspect = 1.5757575757575757; // 52/33
constexpr int kColumns = 3;
constexpr qreal kCategoryButtonWidth = 66;
constexpr qreal kCategoryBarHeight = 32;
constexpr qreal kCategoryFontSize = 13;
constexpr qreal kFeedbackRadius = 25;
constexpr qreal kFeedbackHeight = 50;
constexpr qreal kFeedbackDesignWidth = 250;
constexpr qreal kFeedbackDesignFont = 12;
constexpr qreal kFeedbackAboveCentre = 8;
constexpr qreal kStripHeight = 30;
constexpr qreal kIntroTopNarrow = 20;
constexpr qreal kIntroTopWide = 50;
constexpr qreal kIntroLabelGap = 5;
constexpr qreal kIntroLabelHeight = 20;
constexpr qreal kIntroExtraHeight = 30;
constexpr qreal kIntroFontSize = 14;
const QColor kCategoryNormal(100, 100, 100);
const QColor kCategorySelected(51, 120, 199);
const QColor kCategoryBarColor(253, 253, 253);
const QColor kPageBackground(242, 242, 242);
const QColor kStripColor(128, 128, 128);

QString tr8(const char* text)
{
    return localizedString(QString::fromUtf8(text));
}

} // namespace

PGMViewController::GridMetrics PGMViewController::gridMetrics(qreal screenWidth, qreal pageWidth)
{
    GridMetrics metrics;
    const qreal w = screenWidth / kDesignWidth * kItemDesignWidth;
    metrics.itemSize = QSizeF(w, w * kItemAspect);
    metrics.gap = (pageWidth - kColumns * w) / (kColumns + 1);
    metrics.insets = EdgeInsets{metrics.gap + 1, metrics.gap, metrics.gap + 1, metrics.gap};
    return metrics;
}

qreal PGMViewController::cardProgress(qreal rate, bool hasNext, bool* refresh)
{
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
    : CXModViewController(parent)
    , m_device(std::move(device))
{
}

PGMViewController::~PGMViewController()
{
    stopAutoUpdateTimer();
    NotificationCenter::defaultCenter().removeObserver(this);
}

qreal PGMViewController::screenWidth() const
{
    return AppInfo::instance().screenSize().width();
}

std::optional<ProviderModel> PGMViewController::provider()
{
    if (!m_providerRead) {
        m_provider = m_device ? ProviderModel::fromJsonText(m_device->source()) : std::nullopt;
        m_providerRead = true;
    }
    return m_provider;
}

void PGMViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QStringLiteral("PGMViewController"));
    m_categoryView = new ScrollView(QRectF(0, 0, screen.width(), kCategoryBarHeight));
    m_categoryView->setName(QStringLiteral("categoryView"));
    m_categoryView->setShowsHorizontalScrollIndicator(false);
    root->addSubview(m_categoryView);
    m_pgmContentView = new ScrollView(QRectF(0, kCategoryBarHeight, screen.width(), screen.height() - kCategoryBarHeight));
    m_pgmContentView->setName(QStringLiteral("pgmContentView"));
    m_pgmContentView->setPagingEnabled(true);
    m_pgmContentView->setShowsHorizontalScrollIndicator(false);
    m_pgmContentView->setDelegate(this);
    root->addSubview(m_pgmContentView);
    setView(root);
}

void PGMViewController::viewDidLoad()
{
    needNavigationBarBottomLineView();
    m_titleView = RCWIFITitleView::makeFromNib();
    m_titleView->setTitleWithCategoryName(QString());
    navigationItem()->setTitleView(m_titleView);
    QPointer<PGMViewController> self(this);
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(LiveViewController::kAreaChannelDidUpdate),
                                                    [self](const Notification&) {
                                                        if (self)
                                                            self->reloadChannelList();
                                                    });
    m_categoryView->setBackgroundColor(kCategoryBarColor);
    view()->setBackgroundColor(Qt::white);
    m_pgmDataDict.clear();
    // The swipe from the screen's edge goes back rather than to the next category.
    TabBarController* tabs = tabBarController();
    if (auto* outer = qobject_cast<PanNavigationController*>(tabs ? tabs->navigationController() : nullptr)) {
        if (ScreenEdgePanGestureRecognizer* edge = outer->screenEdgePanGestureRecognizer())
            m_pgmContentView->panGestureRecognizer()->requireGestureRecognizerToFail(edge);
    }
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(ImageView::imageNamed(QString::fromLatin1(kHomeImage)), [self] {
        if (self)
            self->back();
    }));
}

void PGMViewController::viewWillAppear(bool animated)
{
    CXModViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController()) {
        NavigationBar* bar = navigation->navigationBar();
        bar->resetOverlay();
        bar->setOverlayColor(Qt::white);
        bar->setTintColor(Qt::black);
        navigation->setNavigationBarHidden(false, false);
    }
    reloadData();
    startAutoUpdateTimer();
}

void PGMViewController::viewDidAppear(bool animated)
{
    CXModViewController::viewDidAppear(animated);
    if (m_titleView)
        m_titleView->setStatusOn(CorvexSDK::isConnected());
    QPointer<PGMViewController> self(this);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_connectionObservers << center.addObserver(this, QString::fromLatin1(LiveViewController::kDeviceDidConnect),
                                                [self](const Notification&) {
                                                    if (self && self->m_titleView)
                                                        self->m_titleView->setStatusOn(true);
                                                });
    m_connectionObservers << center.addObserver(this, QString::fromLatin1(LiveViewController::kDeviceDidDisconnect),
                                                [self](const Notification&) {
                                                    if (self && self->m_titleView)
                                                        self->m_titleView->setStatusOn(false);
                                                });
}

void PGMViewController::viewWillDisappear(bool animated)
{
    CXModViewController::viewWillDisappear(animated);
    stopAutoUpdateTimer();
}

void PGMViewController::viewDidDisappear(bool animated)
{
    CXModViewController::viewDidDisappear(animated);
    for (NotificationCenter::ObserverId id : std::as_const(m_connectionObservers))
        NotificationCenter::defaultCenter().removeObserver(id);
    m_connectionObservers.clear();
    m_choosingOperator = false;
}

// ---------------------------------------------------------------------------------------------
// Categories

void PGMViewController::reloadData()
{
    if (m_categoryPGMArr.isEmpty()) {
        requestSectionCats();
        return;
    }
    loadChannelList();
    reloadCurrentCategoryContentDatas();
}

void PGMViewController::addLocalCategoryType()
{
    m_categoryPGMArr.append(CategoryModel{tr8(kFavoriteName), kFavoriteCategory});
    m_categoryPGMArr.append(CategoryModel{tr8(kLocalName), kLocalCategory});
}

void PGMViewController::requestSectionCats()
{
    // Asked once per page life: a failed answer leaves the two local categories until the page
    // is made anew.
    if (m_categoriesRequested)
        return;
    m_categoriesRequested = true;
    CXHudView::sharedHud().showDarkLoadingView(tr8(kLoadingCategories), view());
    QPointer<PGMViewController> self(this);
    RequestHelper::shareRequestHelper().requestSectionCats([self](const std::optional<QJsonArray>& answer) {
        if (!self)
            return;
        CXHudView::sharedHud().hideLoadingViewInView(self->view());
        self->m_categoryPGMArr.clear();
        self->addLocalCategoryType();
        if (answer) {
            for (const QJsonValue& value : *answer) {
                const QJsonObject item = value.toObject();
                self->m_categoryPGMArr.append(CategoryModel{JsonLenient::textValue(item.value(QLatin1String("name"))),
                                                            JsonLenient::int32Value(item.value(QLatin1String("cid")))});
            }
        }
        const QString deviceId = self->m_device ? self->m_device->device_id() : QString();
        const qint64 stored = UserDefaults::standardUserDefaults().integerForKey(categoryKey(deviceId));
        self->m_currentCategoryId = stored != 0 ? stored : self->m_categoryPGMArr.at(1).cid;
        self->reloadMainScrollView();
        self->reloadCategoryView();
    });
}

Button* PGMViewController::categoryButton(qint64 categoryId) const
{
    if (!m_categoryView)
        return nullptr;
    for (View* child : m_categoryView->contentView()->subviews()) {
        auto* button = qobject_cast<Button*>(child);
        if (button && button->tag() == categoryId + kCategoryTagBase)
            return button;
    }
    return nullptr;
}

int PGMViewController::indexOfCurCategory() const
{
    for (int i = 0; i < m_categoryPGMArr.size(); ++i) {
        if (m_categoryPGMArr.at(i).cid == m_currentCategoryId)
            return i;
    }
    return 0;
}

void PGMViewController::reloadCategoryView()
{
    Button* current = nullptr;
    for (int i = 0; i < m_categoryPGMArr.size(); ++i) {
        const CategoryModel& category = m_categoryPGMArr.at(i);
        auto* button = new Button(QRectF(kCategoryButtonWidth * i, 0, kCategoryButtonWidth, kCategoryBarHeight));
        button->setName(QStringLiteral("category%1").arg(category.cid));
        button->setTitle(category.name);
        button->titleLabel()->setFont(boldSystemFont(kCategoryFontSize));
        button->setTitleColor(kCategoryNormal, ControlState::Normal);
        button->setTitleColor(kCategorySelected, ControlState::Highlighted);
        button->setTitleColor(kCategorySelected, ControlState::Disabled);
        button->setTag(int(category.cid + kCategoryTagBase));
        QPointer<PGMViewController> self(this);
        button->addTarget(ControlEvent::TouchUpInside, [self](Control* sender) {
            if (self)
                self->selectCagegory(qobject_cast<Button*>(sender));
        });
        m_categoryView->addSubview(button);
        m_categoryView->setContentSize(QSizeF(button->frame().right(), m_categoryView->frame().height()));
        if (category.cid == m_currentCategoryId)
            current = button;
    }
    if (current) {
        current->setEnabled(false);
        if (!m_categoryView->bounds().contains(current->frame()))
            m_categoryView->scrollRectToVisible(current->frame(), isVisible());
        selectCagegory(current);
    }
}

void PGMViewController::selectCagegory(Button* sender)
{
    if (!sender)
        return;
    sender->setEnabled(false);
    const qint64 chosen = sender->tag() - kCategoryTagBase;
    if (chosen != m_currentCategoryId) {
        if (Button* previous = categoryButton(m_currentCategoryId))
            previous->setEnabled(true);
    }
    m_currentCategoryId = chosen;
    if (Button* local = categoryButton(kLocalCategory))
        local->setTitle(tr8(kLocalName));
    loadChannelList();
    reloadCurrentCategoryContentDatas();
    m_pgmContentView->setContentOffset(QPointF(indexOfCurCategory() * m_pgmContentView->frame().width(), 0), isVisible());
    if (!m_categoryView->bounds().contains(sender->frame()))
        m_categoryView->scrollRectToVisible(sender->frame(), isVisible());
    saveSelectedCategory();
    if (m_titleView)
        m_titleView->setTitleWithCategoryName(sender->titleForState(unsigned(ControlState::Normal)));
}

void PGMViewController::saveSelectedCategory()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(m_currentCategoryId, categoryKey(m_device ? m_device->device_id() : QString()));
    defaults.synchronize();
}

// ---------------------------------------------------------------------------------------------
// Category pages

CollectionView* PGMViewController::existingPage(int page) const
{
    if (!m_pgmContentView)
        return nullptr;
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
    grid->registerCell(QString::fromLatin1(kCellIdentifier), [] { return new PGMCollectionViewCell(); });
    grid->setDataSource(this);
    grid->setDelegate(this);
    m_pgmContentView->addSubview(grid);
    grid->reloadData();
    return grid;
}

CollectionView* PGMViewController::currentTable()
{
    return collectionViewAtPage(indexOfCurCategory());
}

void PGMViewController::reloadCurTable()
{
    if (m_categoryPGMArr.isEmpty())
        return;
    currentTable()->reloadData();
}

void PGMViewController::reloadMainScrollView()
{
    // To the bottom of the page's own view: the screen's bottom lies under the tab bar (and the
    // navigation bar moves the page down), which would hide the last cards and the footer.
    const QRectF frame = m_pgmContentView->frame();
    const qreal bottom = view()->bounds().height() > 0 ? view()->bounds().height() : AppInfo::instance().screenSize().height();
    m_pgmContentView->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), bottom - frame.y())));
    if (m_pgmContentView->contentView()->subviews().size() >= m_categoryPGMArr.size())
        return;
    CollectionView* page = currentTable();
    // As tall as the area: the grids move sideways only and must lie inside the content.
    m_pgmContentView->setContentSize(QSizeF(m_pgmContentView->frame().width() * m_categoryPGMArr.size(),
                                            m_pgmContentView->frame().height()));
    m_pgmContentView->setContentOffset(QPointF(page->frame().x(), 0), isVisible());
}

int PGMViewController::numberOfItems(CollectionView* collectionView, int section)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    return int(currentList().size());
}

CollectionViewCell* PGMViewController::cellForItem(CollectionView* collectionView, const IndexPath& indexPath)
{
    CollectionViewCell* cell = collectionView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier), indexPath);
    if (auto* card = qobject_cast<PGMCollectionViewCell*>(cell))
        configuraPGMCell(card, indexPath);
    return cell;
}

std::optional<QSizeF> PGMViewController::referenceSizeForFooter(CollectionView* collectionView, int section)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    return provider() ? QSizeF(screenWidth(), kFooterHeight) : QSizeF();
}

View* PGMViewController::viewForFooter(CollectionView* collectionView, int section)
{
    Q_UNUSED(section);
    const qreal s = screenWidth();
    auto* footer = new View(QRectF(0, 0, s, kFooterHeight));
    footer->setName(QStringLiteral("FooterView"));
    if (collectionView->tag() == kPageTagBase)
        return footer;
    const qreal width = s / kDesignWidth * kFeedbackDesignWidth;
    auto* button = new Button(QRectF((s - width) / 2, kFooterHeight / 2 - kFeedbackAboveCentre - kFeedbackHeight / 2, width,
                                     kFeedbackHeight));
    button->setName(QStringLiteral("feedbackButton"));
    button->setTag(kFeedbackTag);
    button->setBackgroundColor(Qt::white);
    button->setCornerRadius(kFeedbackRadius);
    button->titleLabel()->setFont(systemFont(s / kDesignWidth * kFeedbackDesignFont));
    button->setTitle(tr8(kFeedbackTitle));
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

ChannelPtr PGMViewController::channelAtRow(int row) const
{
    const QList<ChannelPtr> list = currentList();
    if (row < 0 || row >= list.size())
        return nullptr;
    return list.at(row);
}

void PGMViewController::loadChannelList()
{
    const std::optional<ProviderModel> chosen = provider();
    if (!chosen) {
        runOperatorFlow();
        return;
    }
    DBHelper& db = DBHelper::instance();
    if (!db.didAreaChannelUpdate(chosen->prov_id)) {
        updateAreaChannelList();
        return;
    }
    if (m_currentCategoryId == kLocalCategory) {
        if (currentList().isEmpty()) {
            QList<ChannelPtr> local;
            if (AppConfigure::isCooperateProvider())
                local = db.localCooperativePrograms();
            else
                local = db.localPGMsWithProvider(chosen->prov_id).value_or(QList<ChannelPtr>());
            if (!local.isEmpty())
                m_pgmDataDict.insert(kLocalCategory, local);
        }
    } else if (m_currentCategoryId == kFavoriteCategory) {
        m_pgmDataDict.insert(kFavoriteCategory, db.favorChannelsWithProviderId(chosen->prov_id));
    } else if (currentList().isEmpty()) {
        m_pgmDataDict.insert(m_currentCategoryId, db.channelListWithPGMCid(m_currentCategoryId, chosen->prov_id));
    }
    reloadCurTable();
    CXHudView::sharedHud().hideLoadingViewInView(view());
}

void PGMViewController::reloadChannelList()
{
    m_providerRead = false;
    m_provider.reset();
    m_pgmDataDict.clear();
    loadChannelList();
}

void PGMViewController::runOperatorFlow()
{
    if (m_choosingOperator)
        return;
    m_choosingOperator = true;
    QPointer<PGMViewController> self(this);
    OperatorChooserSlot::instance().fetchProviderWithCompletion(this, [self](const ProviderModel& chosen) {
        if (!self)
            return;
        self->m_choosingOperator = false;
        self->m_provider = chosen;
        self->m_providerRead = true;
        self->updateAreaChannelList();
        if (self->m_device) {
            self->m_device->setSource(chosen.toJsonText());
            self->m_device->save();
        }
    });
}

void PGMViewController::updateAreaChannelList()
{
    NavigationController* navigation = navigationController();
    CXHudView::sharedHud().showDarkLoadingView(tr8(kLoading), navigation ? navigation->view() : view());
    ProviderHelper helper;
    helper.provider = provider();
    QPointer<PGMViewController> self(this);
    helper.updateAreaChannel([self](bool stored) {
        if (!stored) {
            CXHudView::showErrorMessage(tr8(kUpdateFailed));
            return;
        }
        CXHudView::showSuccessDarkMessage(tr8(kUpdated));
        if (self)
            self->loadChannelList();
    });
}

void PGMViewController::reloadCurrentCategoryContentDatas()
{
    if (m_currentCategoryId != kFavoriteCategory)
        return;
    if (currentList().isEmpty())
        displayFavoriteIntroduceView();
    else
        removeFavoriteIntroduceView();
}

void PGMViewController::displayFavoriteIntroduceView()
{
    if (m_vFavIntro) {
        m_vFavIntro->setHidden(false);
        m_pgmContentView->bringSubviewToFront(m_vFavIntro);
        return;
    }
    const qreal width = screenWidth();
    const QPixmap image = ImageView::imageNamed(QString::fromLatin1(kFavoriteIntroImage));
    const QSizeF imageSize = image.deviceIndependentSize();
    const qreal top = width == kDesignWidth ? kIntroTopNarrow : kIntroTopWide;
    m_vFavIntro = new View(QRectF(0, top, width, imageSize.height() + kIntroExtraHeight));
    m_vFavIntro->setName(QStringLiteral("vFavIntro"));
    m_vFavIntro->setBackgroundColor(Qt::transparent);
    m_vFavIntro->setUserInteractionEnabled(false);
    auto* picture = new ImageView(QRectF((width - imageSize.width()) / 2, 0, imageSize.width(), imageSize.height()));
    picture->setImage(image);
    m_vFavIntro->addSubview(picture);
    auto* label = new Label(QRectF(0, imageSize.height() + kIntroLabelGap, width, kIntroLabelHeight));
    label->setFont(fontWithName(QStringLiteral("HelveticaNeue-Thin"), kIntroFontSize));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Qt::black);
    label->setText(tr8(kFavoriteIntro));
    m_vFavIntro->addSubview(label);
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
    cell->detailButton()->setTag(indexPath.row);
    cell->rcButton()->setTag(indexPath.row);
    cell->hideTipsView(nullptr);
    const ChannelPtr channel = channelAtRow(indexPath.row);
    if (!channel)
        return;
    cell->titleLabel()->setText(!channel->curPGMName().isEmpty() ? channel->curPGMName() : channel->name());
    const QString time = stringFromDate(channel->curPGMTime(), QString::fromLatin1(kHourMinute));
    cell->timeLabel()->setText(time.isEmpty() ? QString::fromLatin1(kNoTime) : time);
    cell->logoView()->setImageWithUrl(QUrl(channel->icon()));
    cell->imageView()->setImageWithUrl(QUrl(channel->pgmPic()), ImageView::imageNamed(QString::fromLatin1(kItemPlaceholder)));
    cell->HDView()->setHidden(!channel->isHD());
    updateProgressView(cell->progressView(), *channel);
    QPointer<PGMViewController> self(this);
    cell->setDetailButtonClickedHandler([self](PGMCollectionViewCell* card) {
        if (self)
            self->showDetail(card->detailButton());
    });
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
    if (channel.cid() == 0)
        return;
    const qreal rate = LiveRules::playProgressRate(channel.curPGMTime(), Scheduler::instance().currentDateTime(),
                                                   channel.curPGMLength());
    bool refresh = false;
    progress->setProgress(cardProgress(rate, channel.nextPGMTime().isValid(), &refresh));
    if (refresh && !m_liveUpdatedChannels.contains(channel.cid()))
        m_liveUpdatedChannels << channel.cid();
}

void PGMViewController::showTipsView(PGMCollectionViewCell* cell)
{
    if (!cell)
        return;
    CollectionView* grid = existingPage(indexOfCurCategory());
    if (grid && !grid->isDragging())
        cell->displayTipsView();
    else
        cell->hideTipsView(nullptr);
}

void PGMViewController::showDetail(Button* sender)
{
    const ChannelPtr channel = sender ? channelAtRow(sender->tag()) : nullptr;
    if (!channel)
        return;
    if (channel->pid() == 0) {
        CXHudView::showMessage(tr8(kNoProgramme));
        return;
    }
    ProgrammeDetailSlot::Request request;
    request.channel = ChannelModel::initWithChannel(*channel);
    request.provider = provider();
    ProgrammeDetailSlot::instance().pushDetailViewController(this, request, true);
}

void PGMViewController::rcAction(Button* sender)
{
    const ChannelPtr channel = sender ? channelAtRow(sender->tag()) : nullptr;
    if (!channel)
        return;
    const ChannelModel model = ChannelModel::initWithChannel(*channel);
    CorvexSDK::changeChannel(unsigned(model.controlId));
    QString text = tr8(kSwitchingFormat);
    text.replace(QLatin1String("%@"), model.name).replace(QLatin1String("%lu"), QString::number(model.controlId));
    showRCStatusView(text);
}

void PGMViewController::showRCStatusView(const QString& text)
{
    QPointer<Label> strip = new Label(QRectF(0, 0, view()->bounds().width(), kStripHeight));
    strip->setName(QStringLiteral("switchingStrip"));
    strip->setText(text);
    strip->setTextAlignment(Qt::AlignCenter);
    strip->setTextColor(Qt::white);
    strip->setBackgroundColor(kStripColor);
    strip->setUserInteractionEnabled(false);
    view()->addSubview(strip);
    View::animate(kStripFade, kStripShown, [strip] { if (strip) strip->setAlpha(0); }, [strip](bool) {
        if (!strip)
            return;
        strip->setHidden(true);
        strip->setAlpha(1);
        strip->removeFromSuperview();
        strip->deleteLater();
    });
}

// ---------------------------------------------------------------------------------------------
// Navigation

void PGMViewController::back()
{
    TabBarController* tabs = tabBarController();
    if (NavigationController* outer = tabs ? tabs->navigationController() : nullptr) {
        outer->popViewController(true);
        return;
    }
    if (NavigationController* own = navigationController())
        own->popViewController(true);
}

void PGMViewController::showShake()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    ViewController* shake = SceneRegistry::instance().controllerFromNib(QString::fromLatin1(kShakeNib));
    if (!shake)
        shake = new CXPlaceholderViewController(tr8(kShakePlaceholder));
    navigation->pushViewController(shake, true);
}

void PGMViewController::gotoHelpViewController()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* help = new HelpViewController();
    QPointer<PGMViewController> self(this);
    help->setUpdateAreaBlock([self] {
        if (self)
            self->updateAreaChannelList();
    });
    navigation->pushViewController(help, true);
}

// ---------------------------------------------------------------------------------------------
// Refresh

bool PGMViewController::isRefreshTimerRunning() const
{
    return m_autoUpdateTimer && Scheduler::instance().isScheduled(*m_autoUpdateTimer);
}

void PGMViewController::startAutoUpdateTimer()
{
    if (!isRefreshTimerRunning()) {
        QPointer<PGMViewController> self(this);
        m_autoUpdateTimer = Scheduler::instance().every(kRefreshInterval, [self] {
            if (self)
                self->autoUpdate();
        });
    }
    autoUpdate();
}

void PGMViewController::stopAutoUpdateTimer()
{
    if (m_autoUpdateTimer)
        Scheduler::instance().cancel(*m_autoUpdateTimer);
    m_autoUpdateTimer.reset();
}

void PGMViewController::autoUpdate()
{
    const std::optional<ProviderModel> chosen = provider();
    if (!chosen)
        return;
    const QString ids = DBHelper::instance().outdatedChannelsWithProvider(chosen->prov_id);
    m_liveUpdatedChannels.clear();
    if (ids.isEmpty())
        return;
    QPointer<PGMViewController> self(this);
    RequestHelper::shareRequestHelper().requestChannelsInfo(ids, chosen->provider, [self] {
        if (self)
            self->reloadData();
    });
}

void PGMViewController::updateScrollView(ScrollView* scrollView)
{
    if (scrollView == m_pgmContentView) {
        const qreal width = view()->bounds().width();
        if (width <= 0)
            return;
        const int page = int(std::floor(m_pgmContentView->contentOffset().x() / width));
        if (page < 0 || page >= m_categoryPGMArr.size())
            return;
        const qint64 category = m_categoryPGMArr.at(page).cid;
        if (category != m_currentCategoryId)
            selectCagegory(categoryButton(category));
        return;
    }
    if (qobject_cast<CollectionView*>(scrollView) && !m_liveUpdatedChannels.isEmpty())
        autoUpdate();
}

void PGMViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    updateScrollView(scrollView);
}

void PGMViewController::scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate)
{
    if (!decelerate)
        updateScrollView(scrollView);
}
