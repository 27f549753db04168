/*
 * Implements the shared base of the operator-channel pages: it builds the root with a category bar
 * over a paged area, reads the remote's operator once until told to read it again, and caches each
 * category's channel list together with a set of categories read during the current appearance.
 * viewWillAppear empties that set, so subclasses that consult needsReading and call keepList in
 * loadChannelList read each list again while the old one stays on screen. With no operator it
 * shows a hint and runs the chooser, then downloads the operator's table. While on screen it
 * follows the connection notifications and refreshes ended programmes through a repeating
 * scheduler task. Row actions switch the TV, open a programme's detail or leave the module.
 */
#include "guide/live/OperatorChannelsViewController.h"

#include "helpers/ProviderHelper.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/live/CategoryBarView.h"
#include "guide/models/ChannelModel.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "setup/channels/ProviderFinderRegistry.h"

#include <cmath>

namespace {

constexpr auto kFavoriteIntro = "进入节目详情，点击收藏键，加到“喜欢”中";
constexpr auto kFavoriteIntroImage = "img_favoriteIntro";
constexpr qreal kCategoryButtonWidth = 66;
constexpr qreal kCategoryBarHeight = 32;
constexpr qreal kCategoryFontSize = 13;
constexpr qreal kStripHeight = 30;
constexpr qreal kIntroTopNarrow = 20;
constexpr qreal kIntroTopWide = 50;
constexpr qreal kIntroLabelGap = 5;
constexpr qreal kIntroLabelHeight = 20;
constexpr qreal kIntroExtraHeight = 30;
constexpr qreal kIntroFontSize = 14;
const QColor kCategoryNormal(100, 100, 100);
const QColor kCategorySelected(51, 120, 199);
const QColor kStripColor(128, 128, 128);
// Where a page without an operator says why it lists nothing and offers to choose one.
constexpr auto kNoOperatorMessage = "还没有选择所在地的电视运营商，\n所以这里没有节目。";
constexpr auto kChooseOperator = "选择运营商";
constexpr qreal kHintTop = 60;
constexpr qreal kHintSide = 20;
constexpr qreal kHintMessageHeight = 44;
constexpr qreal kHintFontSize = 15;
constexpr qreal kHintButtonGap = 16;
constexpr qreal kHintButtonWidth = 140;
constexpr qreal kHintButtonHeight = 40;
const QColor kHintText(110, 110, 110);

} // namespace

// The key format is kept as a raw pointer, not copied, so it must outlive the controller (a string
// constant such as LiveViewController::kCategoryKeyFormat, whose %1 takes the device id).
OperatorChannelsViewController::OperatorChannelsViewController(DevicePtr device, const char* categoryKeyFormat, QObject* parent)
    : CXModViewController(parent)
    , m_device(std::move(device))
    , m_categoryKeyFormat(categoryKeyFormat)
{
}

OperatorChannelsViewController::~OperatorChannelsViewController()
{
    // Cancels the repeating refresh task, and drops every observer registered with this as owner,
    // including the area-channel observer, which nothing else removes.
    stopAutoUpdateTimer();
    NotificationCenter::defaultCenter().removeObserver(this);
}

qreal OperatorChannelsViewController::screenWidth() const
{
    return AppInfo::instance().screenSize().width();
}

std::optional<ProviderModel> OperatorChannelsViewController::provider()
{
    // m_providerRead tells "read, and the remote has none" apart from "not read yet", so a remote
    // without an operator is not read again on every call; reloadChannelList and the chooser's
    // answer reset it.
    if (!m_providerRead) {
        m_provider = ProviderModel::ofRemote(m_device.get());
        m_providerRead = true;
    }
    return m_provider;
}

ScrollView* OperatorChannelsViewController::makeRootWithCategoryBar(const QString& rootName, const QString& pagesName,
                                                                    ScrollViewDelegate* pagesDelegate)
{
    const QSizeF screen = AppInfo::instance().screenSize();
    // The screen's own root view: it reports its later sizes (below the navigation bar, above
    // a tab bar), which the pages follow.
    ViewController::loadView();
    View* root = view();
    root->setName(rootName);
    // The bar spans the screen width at the top; the pages take the remaining height under it, and
    // their scroll events go to the subclass's delegate, which can hand them to followPage.
    m_categoryView = new CategoryBarView(QRectF(0, 0, screen.width(), kCategoryBarHeight));
    m_categoryView->setName(QStringLiteral("categoryView"));
    m_categoryView->setShowsHorizontalScrollIndicator(false);
    root->addSubview(m_categoryView);
    auto* pages = new ScrollView(QRectF(0, kCategoryBarHeight, screen.width(), screen.height() - kCategoryBarHeight));
    pages->setName(pagesName);
    pages->setPagingEnabled(true);
    pages->setShowsHorizontalScrollIndicator(false);
    pages->setDelegate(pagesDelegate);
    root->addSubview(pages);
    return pages;
}

void OperatorChannelsViewController::viewWillAppear(bool animated)
{
    CXModViewController::viewWillAppear(animated);
    // With the set empty, needsReading is true for every category, so each list is read again at
    // its next load while the cached one keeps showing.
    m_freshCategories.clear();
}

bool OperatorChannelsViewController::needsReading(qint64 categoryId) const
{
    // For example, category 3 cached with 5 channels during this appearance gives false; after
    // viewWillAppear it gives true. An empty cached list is always read again, even when it is in
    // the set.
    return !m_freshCategories.contains(categoryId) || m_channels.value(categoryId).isEmpty();
}

void OperatorChannelsViewController::keepList(qint64 categoryId, const QList<ChannelPtr>& list)
{
    m_channels.insert(categoryId, list);
    m_freshCategories.insert(categoryId);
}

void OperatorChannelsViewController::viewDidAppear(bool animated)
{
    CXModViewController::viewDidAppear(animated);
    if (m_titleView)
        m_titleView->setStatusOn(CorvexSDK::isConnected());
    // Each lambda holds a QPointer, so a notification that arrives after the controller is gone
    // does nothing.
    QPointer<OperatorChannelsViewController> self(this);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The ids are kept so that viewDidDisappear removes only these two observers and leaves the
    // area-channel observer in place.
    m_connectionObservers << center.addObserver(this, QString::fromLatin1(kDeviceDidConnect), [self](const Notification&) {
        if (self && self->m_titleView)
            self->m_titleView->setStatusOn(true);
    });
    m_connectionObservers << center.addObserver(this, QString::fromLatin1(kDeviceDidDisconnect), [self](const Notification&) {
        if (self && self->m_titleView)
            self->m_titleView->setStatusOn(false);
    });
}

void OperatorChannelsViewController::viewWillDisappear(bool animated)
{
    CXModViewController::viewWillDisappear(animated);
    stopAutoUpdateTimer();
}

void OperatorChannelsViewController::viewDidDisappear(bool animated)
{
    CXModViewController::viewDidDisappear(animated);
    for (NotificationCenter::ObserverId id : std::as_const(m_connectionObservers))
        NotificationCenter::defaultCenter().removeObserver(id);
    m_connectionObservers.clear();
    // A chooser that ended without a choice never answers, so the next appearance asks again.
    m_choosingOperator = false;
}

// ---------------------------------------------------------------------------------------------
// Categories

Button* OperatorChannelsViewController::addCategoryButton(int index, const CategoryModel& category)
{
    // Buttons sit side by side at a fixed width: index 2 starts at x = 132.
    auto* button = new Button(QRectF(kCategoryButtonWidth * index, 0, kCategoryButtonWidth, kCategoryBarHeight));
    button->setName(QStringLiteral("category%1").arg(category.cid));
    button->setTitle(category.name);
    button->titleLabel()->setFont(boldSystemFont(kCategoryFontSize));
    button->setTitleColor(kCategoryNormal, ControlState::Normal);
    button->setTitleColor(kCategorySelected, ControlState::Highlighted);
    button->setTitleColor(kCategorySelected, ControlState::Disabled);
    // The tag is the category id plus 1000 (cid 5 gives tag 1005); categoryButton and the
    // subclasses' selectCagegory rely on this offset.
    button->setTag(int(category.cid + kCategoryTagBase));
    QPointer<OperatorChannelsViewController> self(this);
    button->addTarget(ControlEvent::TouchUpInside, [self](Control* sender) {
        if (self)
            self->selectCagegory(qobject_cast<Button*>(sender));
    });
    m_categoryView->addSubview(button);
    // The scrollable width follows the right edge of the button added last, so buttons are to be
    // added in index order for the bar to reach all of them.
    m_categoryView->setContentSize(QSizeF(button->frame().right(), m_categoryView->frame().height()));
    return button;
}

Button* OperatorChannelsViewController::categoryButton(qint64 categoryId) const
{
    if (!m_categoryView)
        return nullptr;
    // Returns the first button whose tag matches, or null when the bar has not been built or has
    // no such button.
    for (View* child : m_categoryView->contentView()->subviews()) {
        auto* button = qobject_cast<Button*>(child);
        if (button && button->tag() == categoryId + kCategoryTagBase)
            return button;
    }
    return nullptr;
}

int OperatorChannelsViewController::indexOfCategory(qint64 categoryId) const
{
    for (int i = 0; i < m_categories.size(); ++i) {
        if (m_categories.at(i).cid == categoryId)
            return i;
    }
    // An unknown category id falls back to index 0, the first page, rather than a negative value.
    return 0;
}

void OperatorChannelsViewController::followPage(ScrollView* pages)
{
    // Before layout the width is 0 and the page cannot be computed, so nothing happens.
    const qreal width = view()->bounds().width();
    if (width <= 0)
        return;
    // floor maps a partly scrolled offset to the page on its left: offset 750 at width 375 gives
    // page 2, and 700 gives page 1.
    const int page = int(std::floor(pages->contentOffset().x() / width));
    if (page < 0 || page >= m_categories.size())
        return;
    const qint64 category = m_categories.at(page).cid;
    // Only a change of page selects, so settling on the current page does not select or save the
    // same category again.
    if (category != m_currentCategoryId)
        selectCagegory(categoryButton(category));
}

qint64 OperatorChannelsViewController::storedCategoryId() const
{
    const QString deviceId = m_device ? m_device->device_id() : QString();
    // The key is built per device from the subclass's format, so each remote remembers its own
    // category.
    return UserDefaults::standardUserDefaults().integerForKey(QString::fromLatin1(m_categoryKeyFormat).arg(deviceId));
}

void OperatorChannelsViewController::saveSelectedCategory()
{
    const QString deviceId = m_device ? m_device->device_id() : QString();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(m_currentCategoryId, QString::fromLatin1(m_categoryKeyFormat).arg(deviceId));
    // Writes the value out at once instead of waiting for the store to do so later.
    defaults.synchronize();
}

ChannelPtr OperatorChannelsViewController::channelAtRow(int row) const
{
    // A row button's tag is an index into the current list; copying the list and bounds-checking
    // it turns a tag left over from an older or shorter list into null instead of an out-of-range
    // access.
    const QList<ChannelPtr> list = currentList();
    if (row < 0 || row >= list.size())
        return nullptr;
    return list.at(row);
}

View* OperatorChannelsViewController::makeFavoriteIntroView() const
{
    const qreal width = screenWidth();
    const QPixmap image = ImageView::imageNamed(QString::fromLatin1(kFavoriteIntroImage));
    const QSizeF imageSize = image.deviceIndependentSize();
    // Narrow-design screens place the intro 20 below the top, others 50; its height is the image
    // height plus 30, with the label 5 under the image.
    const qreal top = width == ScreenMetrics::kNarrowDesignWidth ? kIntroTopNarrow : kIntroTopWide;
    auto* intro = new View(QRectF(0, top, width, imageSize.height() + kIntroExtraHeight));
    intro->setName(QStringLiteral("vFavIntro"));
    intro->setBackgroundColor(Qt::transparent);
    // Centres the image: width 375 and an image 200 wide give x = 87.5.
    auto* picture = new ImageView(QRectF((width - imageSize.width()) / 2, 0, imageSize.width(), imageSize.height()));
    picture->setImage(image);
    intro->addSubview(picture);
    auto* label = new Label(QRectF(0, imageSize.height() + kIntroLabelGap, width, kIntroLabelHeight));
    label->setFont(fontWithName(QStringLiteral("HelveticaNeue-Thin"), kIntroFontSize));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Qt::black);
    label->setText(localizedString(kFavoriteIntro));
    intro->addSubview(label);
    return intro;
}

// ---------------------------------------------------------------------------------------------
// Operator

void OperatorChannelsViewController::showNoOperatorHint(bool shown)
{
    // Hiding keeps the view for the next call, which only moves and shows it again.
    if (!shown) {
        if (m_noOperatorHint)
            m_noOperatorHint->setHidden(true);
        return;
    }
    View* root = view();
    // Before the root is laid out its width is 0, so the screen width stands in.
    const qreal width = root->bounds().width() > 0 ? root->bounds().width() : screenWidth();
    // The hint starts 60 below the bar's bottom edge and is 44 + 16 + 40 = 100 high.
    const qreal top = (m_categoryView ? m_categoryView->frame().bottom() : 0) + kHintTop;
    const QRectF frame(0, top, width, kHintMessageHeight + kHintButtonGap + kHintButtonHeight);
    if (!m_noOperatorHint) {
        // Laid over the (empty) lists, which stay as they are: the hint only explains them.
        m_noOperatorHint = new View(frame);
        m_noOperatorHint->setName(QStringLiteral("vNoOperator"));
        auto* message = new Label(QRectF(kHintSide, 0, width - 2 * kHintSide, kHintMessageHeight));
        message->setName(QStringLiteral("lblNoOperator"));
        message->setNumberOfLines(0);
        message->setTextAlignment(Qt::AlignCenter);
        message->setFont(systemFont(kHintFontSize));
        message->setTextColor(kHintText);
        message->setText(localizedString(kNoOperatorMessage));
        m_noOperatorHint->addSubview(message);
        auto* choose = new Button(QRectF((width - kHintButtonWidth) / 2, kHintMessageHeight + kHintButtonGap, kHintButtonWidth,
                                         kHintButtonHeight));
        choose->setName(QStringLiteral("btnChooseOperator"));
        choose->setTitle(localizedString(kChooseOperator));
        choose->setTitleColor(kCategorySelected);
        choose->titleLabel()->setFont(systemFont(kHintFontSize));
        choose->setBackgroundColor(Qt::white);
        choose->setBorderWidth(1);
        choose->setBorderColor(kCategorySelected);
        choose->setCornerRadius(kHintButtonHeight / 2);
        QPointer<OperatorChannelsViewController> self(this);
        choose->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
            if (!self)
                return;
            // The user asks again after a chooser that ended without a choice (which never answers).
            self->m_choosingOperator = false;
            self->runOperatorFlow();
        });
        m_noOperatorHint->addSubview(choose);
        root->addSubview(m_noOperatorHint);
    }
    // The frame is applied on every call, so a shown hint follows a change of width or of the
    // bar's position.
    m_noOperatorHint->setFrame(frame);
    m_noOperatorHint->setHidden(false);
    // Subviews added after the hint (the lists of a later load) would otherwise cover it.
    root->bringSubviewToFront(m_noOperatorHint);
}

void OperatorChannelsViewController::observeAreaChannelUpdates()
{
    QPointer<OperatorChannelsViewController> self(this);
    // Registered with this as owner and removed only by the destructor, so it also reloads while
    // the page is off screen.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kAreaChannelDidUpdate), [self](const Notification&) {
        if (self)
            self->reloadChannelList();
    });
}

void OperatorChannelsViewController::reloadChannelList()
{
    // Forgets the cached operator so that the provider() call below reads the remote again.
    m_providerRead = false;
    m_provider.reset();
    m_channels.clear();
    m_freshCategories.clear();
    // The operator may have been chosen on another page (the tab next door, the settings).
    if (provider())
        showNoOperatorHint(false);
    loadChannelList();
}

void OperatorChannelsViewController::runOperatorFlow()
{
    // One question at a time: the loads of one appearance would otherwise ask twice.
    showNoOperatorHint(!provider());
    if (m_choosingOperator)
        return;
    // Cleared when the chooser answers, when the page disappears, or by the hint's button.
    m_choosingOperator = true;
    QPointer<OperatorChannelsViewController> self(this);
    // The answer is taken as the operator directly, without reading the remote again; the table
    // download starts before the choice is written to the device as JSON text and saved.
    ProviderFinderRegistry::instance().fetchProviderWithCompletion(this, [self](const ProviderModel& chosen) {
        if (!self)
            return;
        self->m_choosingOperator = false;
        self->m_provider = chosen;
        self->m_providerRead = true;
        self->showNoOperatorHint(false);
        self->updateAreaChannelList();
        if (self->m_device) {
            self->m_device->setSource(chosen.toJsonText());
            self->m_device->save();
        }
    });
}

void OperatorChannelsViewController::updateAreaChannelList()
{
    NavigationController* navigation = navigationController();
    // The loading view covers the navigation controller's view when there is one (bar included),
    // else this page's view.
    CXHudView::sharedHud().showDarkLoadingView(localizedString(kLoading), navigation ? navigation->view() : view());
    ProviderHelper helper;
    // The helper is given the operator as provider() reads it, which may be empty.
    helper.provider = provider();
    QPointer<OperatorChannelsViewController> self(this);
    helper.updateAreaChannel([self](bool stored) {
        // On failure only an error message shows and the cached lists stay as they were.
        if (!stored) {
            CXHudView::showErrorMessage(localizedString(kUpdateFailed));
            return;
        }
        CXHudView::showSuccessDarkMessage(localizedString(kUpdated));
        // The success message shows even when the page is gone; the lists are reloaded only while
        // it exists.
        if (self)
            self->areaChannelsDidDownload();
    });
}

void OperatorChannelsViewController::areaChannelsDidDownload()
{
    // By default just reloads the current category; subclasses override it to do more.
    loadChannelList();
}

// ---------------------------------------------------------------------------------------------
// Refresh

bool OperatorChannelsViewController::isRefreshTimerRunning() const
{
    // A task id that the scheduler no longer holds (cancelled or ended) reads as not running, so
    // start schedules a new task.
    return m_autoUpdateTimer && Scheduler::instance().isScheduled(*m_autoUpdateTimer);
}

void OperatorChannelsViewController::startAutoUpdateTimer()
{
    // Calling start again does not add a second repeating task, but each call runs one update at
    // once instead of waiting 60 s.
    if (!isRefreshTimerRunning()) {
        QPointer<OperatorChannelsViewController> self(this);
        m_autoUpdateTimer = Scheduler::instance().every(kRefreshInterval, [self] {
            if (self)
                self->autoUpdate();
        });
    }
    autoUpdate();
}

void OperatorChannelsViewController::stopAutoUpdateTimer()
{
    if (m_autoUpdateTimer)
        Scheduler::instance().cancel(*m_autoUpdateTimer);
    // Dropping the id after cancelling keeps isRefreshTimerRunning false until the next start.
    m_autoUpdateTimer.reset();
}

void OperatorChannelsViewController::queueForRefresh(qint64 cid)
{
    // Duplicates are skipped, so each channel is queued once, in the order it was first queued.
    if (!m_liveUpdatedChannels.contains(cid))
        m_liveUpdatedChannels << cid;
}

void OperatorChannelsViewController::autoUpdate()
{
    const std::optional<ProviderModel> chosen = provider();
    // Without an operator nothing is asked and the queue is kept as it is.
    if (!chosen)
        return;
    // The database gives the ended channels of this operator as one id string; the queue is
    // emptied before the check, so it is cleared even when nothing is outdated and no request goes
    // out.
    const QString ids = DBHelper::instance().outdatedChannelsWithProvider(chosen->prov_id);
    m_liveUpdatedChannels.clear();
    if (ids.isEmpty())
        return;
    QPointer<OperatorChannelsViewController> self(this);
    // When the answer arrives, the subclass's channelsInfoDidArrive shows the new programmes.
    RequestHelper::shareRequestHelper().requestChannelsInfo(ids, *chosen, [self] {
        if (self)
            self->channelsInfoDidArrive();
    });
}

// ---------------------------------------------------------------------------------------------
// Row actions

void OperatorChannelsViewController::rcAction(Button* sender)
{
    // A null sender, or a tag no longer in the current list, switches nothing and shows no strip.
    const ChannelPtr channel = sender ? channelAtRow(sender->tag()) : nullptr;
    if (!channel)
        return;
    const ChannelModel model = ChannelModel::initWithChannel(*channel);
    CorvexSDK::changeChannel(unsigned(model.controlId));
    showSwitchingStrip(model.name, model.controlId);
}

void OperatorChannelsViewController::showSwitchingStrip(const QString& name, quint64 controlId)
{
    QString text = localizedString(kSwitchingFormat);
    // The %@ and %lu placeholders are replaced as text rather than filled by arg(): a channel
    // named "A" with control id 7 gives the format with "A" and "7" in their places.
    text.replace(QLatin1String("%@"), name).replace(QLatin1String("%lu"), QString::number(controlId));
    // Held by QPointer so the animation's blocks do nothing if the strip was deleted with the view
    // meanwhile.
    QPointer<Label> strip = new Label(QRectF(0, 0, view()->bounds().width(), kStripHeight));
    strip->setName(QStringLiteral("switchingStrip"));
    strip->setText(text);
    strip->setTextAlignment(Qt::AlignCenter);
    strip->setTextColor(Qt::white);
    strip->setBackgroundColor(kStripColor);
    // A notice only: the category bar under it stays usable while it shows.
    strip->setUserInteractionEnabled(false);
    view()->addSubview(strip);
    // Each switch adds its own strip; the completion hides it, restores its alpha, removes it from
    // the view and deletes it, so strips do not pile up.
    View::animate(kStripFade, kStripShown, [strip] { if (strip) strip->setAlpha(0); }, [strip](bool) {
        if (!strip)
            return;
        strip->setHidden(true);
        strip->setAlpha(1);
        strip->removeFromSuperview();
        strip->deleteLater();
    });
}

void OperatorChannelsViewController::openProgrammeDetail(const Channel& channel)
{
    ProgrammeDetailRegistry::Request request;
    // The request carries the channel's model and the operator as provider() reads it; the detail
    // page is pushed animated.
    request.channel = ChannelModel::initWithChannel(channel);
    request.provider = provider();
    ProgrammeDetailRegistry::instance().pushDetailViewController(this, request, true);
}

void OperatorChannelsViewController::leaveModule()
{
    TabBarController* tabs = tabBarController();
    // Inside a tab container with an outer navigation controller the whole container is popped;
    // otherwise this page is popped from its own, and with neither nothing happens.
    if (NavigationController* outer = tabs ? tabs->navigationController() : nullptr) {
        outer->popViewController(true);
        return;
    }
    if (NavigationController* own = navigationController())
        own->popViewController(true);
}
