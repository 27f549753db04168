/*
 * Sets up the fixture the screen lint cases run in. The constructor fixes the phone's screen size.
 * SetUp starts a local server with the content and code-library operations, points the
 * configuration at it, and installs doubles for players, web views, sharing, mail and pictures. It
 * then installs the app's modules in the entry point's order and stores the sample data. Cases
 * reach screens through showHome, openRemote and openTab, which replace the window's root and call
 * settle so events, timed work, HTML loads and loading overlays finish first. registeredScreenKeys
 * lists the registered scenes, nibs, panels and modules in the prefixed form the cases' covers
 * use.
 */
#include "tests/lint/ScreenLintFixture.h"

#include "shell/AppDelegate.h"
#include "shell/RunSampleData.h"
#include "shell/ShellInstall.h"
#include "helpers/ProviderModel.h"
#include "kit/HomeCenter.h"
#include "kit/KitInstall.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "data/SessionManager.h"
#include "account/AccountInstall.h"
#include "engine/CXModelConfigModel.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/GuideInstall.h"
#include "guide/reservations/ReminderScheduler.h"
#include "news/NewsInstall.h"
#include "news/article/MoviePlayerFactory.h"
#include "panels/PanelsInstall.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/image/PhotoAlbum.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaPlayerFactory.h"
#include "platform/ui/Application.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/MoreListController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/QQClient.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/UrlOpener.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "server/CodeLibraryOperations.h"
#include "server/ContentOperations.h"
#include "setup/SetupInstall.h"
#include "setup/wizard/RDCreateManager.h"
#include "tests/guide/GuideTestSupport.h"
#include "tests/news/NewsScreenFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

namespace corvex::test {

namespace {

// The phones of the three widths, with their heights.
QSizeF phoneOfWidth(int width)
{
    // Maps each width to a phone height: 320 gives 320×568 and 414 gives 414×736. Any other width,
    // for example 375, gets a height of 667.
    switch (width) {
    case 320: return QSizeF(320, 568);
    case 414: return QSizeF(414, 736);
    default: return QSizeF(width, 667);
    }
}

// The operator the guide's sample schedules are made for (the stand-in's first).
constexpr qint64 kSampleOperator = 101;

// A video that has not started yet: a black picture that keeps the settings it is given.
class StillMoviePlayer final : public MoviePlayer {
public:
    StillMoviePlayer()
        : m_view(new View())
    {
        m_view->setBackgroundColor(Qt::black);
    }
    // m_view is a QPointer, so a view already destroyed by a hierarchy that adopted it reads as
    // null and is not deleted twice. A view that still has a superview is left for that superview
    // to delete.
    ~StillMoviePlayer() override
    {
        if (m_view && !m_view->superview())
            delete m_view;
    }
    [[nodiscard]] View* view() override { return m_view; }
    void setContentUrl(const QUrl& url) override { m_url = url; }
    [[nodiscard]] QUrl contentUrl() const override { return m_url; }
    // Autoplay, preparing, playing and stopping do nothing, so the view stays black. Only the URL,
    // fullscreen flag, control style and scaling mode are stored and read back.
    void setShouldAutoplay(bool) override {}
    void prepareToPlay() override {}
    void play() override {}
    void stop() override {}
    [[nodiscard]] bool isFullscreen() const override { return m_fullscreen; }
    void setFullscreen(bool fullscreen, bool) override { m_fullscreen = fullscreen; }
    [[nodiscard]] ControlStyle controlStyle() const override { return m_style; }
    void setControlStyle(ControlStyle style) override { m_style = style; }
    [[nodiscard]] ScalingMode scalingMode() const override { return m_scaling; }
    void setScalingMode(ScalingMode mode) override { m_scaling = mode; }
    // The load state never leaves unknown, since nothing is ever loaded.
    [[nodiscard]] int loadState() const override { return kLoadStateUnknown; }

private:
    QPointer<View> m_view;
    QUrl m_url;
    // These defaults are what the getters report until a screen sets other values.
    ControlStyle m_style = ControlStyle::Embedded;
    ScalingMode m_scaling = ScalingMode::AspectFit;
    bool m_fullscreen = false;
};

} // namespace

// The stand-in's live stream (a test pattern), as a player shows it once it plays: the stream
// loads and plays at once and shows colour bars.
class StillMediaPlayer final : public MediaPlayer {
public:
    // The completion is posted with Qt::QueuedConnection, so the caller receives it on a later
    // turn of the event loop and never inside loadAsset. The QPointer guard drops it if the player
    // was destroyed in between. The keys report the same URL, two true flags and an empty message.
    void loadAsset(const QUrl& url, LoadCompletion done) override
    {
        QPointer<StillMediaPlayer> self(this);
        QMetaObject::invokeMethod(
            this, [self, url, done = std::move(done)] {
                if (self && done)
                    done(AssetKeys{url, true, true, QString()});
            },
            Qt::QueuedConnection);
    }
    // Cancelling does nothing, so a completion already queued by loadAsset still arrives.
    void cancelLoading() override {}
    void replaceCurrentItem(const QUrl& url) override
    {
        m_item = url;
        // An empty URL sets the status to Unknown and emits only currentItemChanged. Any other URL
        // is ReadyToPlay at once and also emits itemStatusChanged with an empty message.
        m_status = url.isEmpty() ? ItemStatus::Unknown : ItemStatus::ReadyToPlay;
        emit currentItemChanged(url);
        if (!url.isEmpty())
            emit itemStatusChanged(m_status, QString());
    }
    [[nodiscard]] QUrl currentItem() const override { return m_item; }
    [[nodiscard]] ItemStatus itemStatus() const override { return m_status; }
    // Play sets rate 1 and emits frameChanged so that listeners fetch currentFrame. Pause sets
    // rate 0 and emits no frame signal.
    void play() override
    {
        m_rate = 1;
        emit rateChanged(m_rate);
        emit frameChanged();
    }
    void pause() override
    {
        m_rate = 0;
        emit rateChanged(m_rate);
    }
    [[nodiscard]] double rate() const override { return m_rate; }
    void setMuted(bool muted) override { m_muted = muted; }
    [[nodiscard]] bool isMuted() const override { return m_muted; }
    // With no item, the frame is a null QImage. Otherwise it is 640×360 with seven vertical bars.
    [[nodiscard]] QImage currentFrame() const override
    {
        if (m_item.isEmpty())
            return QImage();
        QImage frame(640, 360, QImage::Format_RGB32);
        QPainter painter(&frame);
        const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
        for (int i = 0; i < 7; ++i)
            painter.fillRect(QRect(i * 640 / 7, 0, 640 / 7 + 1, 360), bars[i]);
        return frame;
    }

private:
    QUrl m_item;
    ItemStatus m_status = ItemStatus::Unknown;
    double m_rate = 0;
    bool m_muted = false;
};

// What stands in for the parts of the desktop the lint does not look at.
struct ScreenLintTest::Doubles {
    // The members are constructed in declaration order with the fixture and destroyed in reverse
    // order with it. The album directory is temporary and removed at that point.
    QTemporaryDir album;
    corvex::Scoped<DBHelper> database{nullptr};
    corvex::Scoped<ReminderScheduler> reminders;
    corvex::Scoped<RecordingShareSheet> sheets;
    corvex::Scoped<WebViewBackendFactory> web{WebViewTestBackend::factory()};
    corvex::Scoped<MoviePlayerFactory> players{
        std::make_shared<MoviePlayerFactory>([]() -> MoviePlayer* { return new StillMoviePlayer(); })};
    corvex::Scoped<MediaPlayerFactory> streams{std::make_shared<MediaPlayerFactory>([] { return new StillMediaPlayer(); })};
    corvex::Scoped<SharingClient> sharing;
    corvex::Scoped<QQClient> qq;
    corvex::Scoped<MailComposer> mail;
    corvex::Scoped<UrlOpener> opener{std::make_shared<UrlOpener>(UrlOpener::Mode::RecordOnly)};
    corvex::Scoped<RDCreateManager> createManager;
    corvex::Scoped<CaptureDevice> camera;
    corvex::Scoped<HomeCenter::Registry> home; // the home the drawer puts back: this case's own
    // These two sit behind unique_ptr because SetUp makes them, after the server has started. Only
    // then is the server's data directory used for pictures.
    std::unique_ptr<corvex::Scoped<ImageUrlLoader>> pictures;
    std::unique_ptr<corvex::Scoped<PhotoAlbum>> photos;
};

// Making the Doubles here puts every replacement in place before SetUp runs.
ScreenLintTest::ScreenLintTest(int width)
    : m_width(width)
    , m_doubles(std::make_unique<Doubles>())
{
    // Before the fixture makes its window, which takes the screen's size.
    AppInfo::instance().setScreenSize(phoneOfWidth(width));
}

ScreenLintTest::~ScreenLintTest() = default;

void ScreenLintTest::SetUp()
{
    // The server is started before its base URL is written into the configuration. A failed start
    // returns from SetUp through the assert and skips the module installs.
    FacadeTest::SetUp();
    AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    ContentOperations::install(m_server);
    // The catalogue is kept for remoteOfType's brand and remote lookups.
    m_catalog = CodeLibraryOperations::install(m_server);
    ASSERT_TRUE(m_server.start());
    Configuration::instance().set(Configuration::kServerBaseUrl, m_server.baseUrl());
    Configuration::instance().set(Configuration::kWebSiteBaseUrl, m_server.baseUrl());
    // The maker hosts list holds only the loopback address.
    Configuration::instance().set(QStringLiteral("makerHosts"), QStringList{QStringLiteral("127.0.0.1")});
    m_doubles->pictures = std::make_unique<corvex::Scoped<ImageUrlLoader>>(std::make_shared<StaticPictureLoader>(m_server.dataDir()));
    m_doubles->photos = std::make_unique<corvex::Scoped<PhotoAlbum>>(
        std::make_shared<PhotoAlbum>(m_doubles->album.path() + QStringLiteral("/相册")));
    // A fixed clock gives every run the same current time for the schedules and sample data.
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));

    // As the entry point does, in building order; the engine registered as entering the home does.
    CorvexSDK::registerApp(Configuration::instance().string(QString::fromLatin1(Configuration::kEngineAppKey)),
                           Configuration::instance().string(QString::fromLatin1(Configuration::kEngineAppSecret)));
    installKit();
    installAccount();
    installPanels();
    installSetup();
    installGuide();
    installNews();
    installShell();
    storeRunSampleData();
    // The accessory is plugged in and its kind chosen, so keys send instead of asking for it.
    connectAccessory(AccessoryKind::Fsk);
}

// The root is cleared and its events processed while the server is still running. Only then is the
// server stopped and the base fixture torn down.
void ScreenLintTest::TearDown()
{
    window()->setRootViewController(nullptr);
    processEvents();
    m_server.stop();
    FacadeTest::TearDown();
}

// Clears the server's recorded requests. It also clears the picture loader's list of requested
// pictures, but only when the shared loader is a StaticPictureLoader; the dynamic_cast gives null
// otherwise.
void ScreenLintTest::forgetRecords()
{
    m_server.clearRequests();
    if (auto* pictures = dynamic_cast<StaticPictureLoader*>(ImageUrlLoader::shared()))
        pictures->requested.clear();
}

void ScreenLintTest::settle(int rounds)
{
    // Each round processes events for 15 and advances time by 0.5, so settle(10) moves time on by
    // 5 in all.
    for (int i = 0; i < rounds; ++i) {
        processEvents(15);
        advance(0.5);
    }
    // A page handed over as text has loaded by now on the web engine, which tells so by itself;
    // the test engine waits to be told, and the screen would keep its loading sign over the text.
    for (WebViewTestBackend* page : window()->findChildren<WebViewTestBackend*>()) {
        // Only a page that is still loading and whose latest load is HTML is finished here; a URL
        // load stays pending. isEmpty is tested first, so constLast is never read on an empty
        // list.
        if (page->isLoading() && !page->loads().isEmpty()
            && page->loads().constLast().kind == WebViewTestBackend::Load::Kind::HTML)
            page->finishLoad();
    }
    processEvents();
    // A screen still loading lies under its overlay until the answer comes, however long a
    // loaded machine takes to deliver it.
    EXPECT_TRUE(waitForTouches()) << "the loading overlay stays";
    processEvents();
}

// The empty ViewController becomes the root of a new navigation stack, replacing the window's
// root, and is owned by that stack.
ViewController* ScreenLintTest::plainRoot()
{
    auto* root = new ViewController;
    window()->setRootViewController(new NavigationController(root));
    processEvents();
    return root;
}

// The screen is pushed without animation over a fresh plain root, so it shows with a back stack
// beneath it.
void ScreenLintTest::push(ViewController* screen)
{
    ViewController* root = plainRoot();
    root->navigationController()->pushViewController(screen, false);
    settle();
}

// The screen itself is the stack's root here, so unlike push it has nothing beneath it.
NavigationController* ScreenLintTest::showInNavigation(ViewController* screen)
{
    auto* navigation = new NavigationController(screen);
    window()->setRootViewController(navigation);
    settle();
    return navigation;
}

NavigationController* ScreenLintTest::showHome()
{
    // As the app shows it after the splash: the home in the centre of the drawer whose left
    // side is the settings menu, under a light status bar.
    auto* navigation = SceneRegistry::instance().scene<NavigationController>(
        QString::fromLatin1(AppDelegate::kHomeStoryboard), QString::fromLatin1(AppDelegate::kHomeScene));
    // A missing scene or settings nib records a failure and returns null before the window is
    // touched. The cases assert on that null.
    EXPECT_NE(navigation, nullptr);
    auto* menu = NibRegistry::instance().loadFirst<ViewController>(QString::fromLatin1(AppDelegate::kSettingsNib));
    EXPECT_NE(menu, nullptr);
    if (!navigation || !menu)
        return nullptr;
    // The centre is registered with HomeCenter before the drawer is built around it.
    HomeCenter::setCurrentCenterViewController(navigation);
    Application::shared().setStatusBarHidden(false, StatusBarAnimation::None);
    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent);
    auto* drawer = new SideDrawerController(navigation, menu);
    // The drawer's left width comes from the screen width that the constructor set through
    // phoneOfWidth.
    drawer->setLeftSize(AppDelegate::leftSizeForScreenWidth(AppInfo::instance().screenSize().width()));
    drawer->setCenterHiddenInteraction(SideDrawerController::CenterHiddenInteraction::TapToClose);
    window()->setRootViewController(drawer);
    settle();
    return navigation;
}

std::shared_ptr<RemoteDevice> ScreenLintTest::remoteOfType(int type)
{
    for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>()) {
        // device_type is trimmed before parsing, so " 7" matches 7. Text that is not a number
        // parses as 0.
        if (remote->device_type().trimmed().toInt() == type)
            return remote;
    }
    // When nothing is stored, the first remote of the catalogue's first brand of that type is
    // saved. A second call then finds it in the store.
    const QJsonArray brands = m_catalog->brands(type);
    EXPECT_FALSE(brands.isEmpty()) << "no brand of type " << type;
    if (brands.isEmpty())
        return nullptr;
    const QJsonArray remotes = m_catalog->remotes(brands.first().toObject().value(QLatin1String("bid")).toInt(), type);
    EXPECT_FALSE(remotes.isEmpty()) << "no remote of type " << type;
    if (remotes.isEmpty())
        return nullptr;
    auto device = RemoteDevice::saveRemoteDeviceWithDictionary(remotes.first().toObject());
    EXPECT_TRUE(device);
    return device;
}

std::shared_ptr<RemoteDevice> ScreenLintTest::boxWithOperator()
{
    auto box = remoteOfType(1);
    if (!box)
        return nullptr;
    QFile file(m_server.dataDir() + QStringLiteral("/provider_list.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::optional<ProviderModel> chosen;
    const QJsonObject areas = QJsonDocument::fromJson(file.readAll()).object();
    // Every area's array is searched. A later provider with the same prov_id overwrites an earlier
    // one, so the last match is chosen.
    for (const QJsonValue& area : areas) {
        for (const QJsonValue& element : area.toArray()) {
            const auto provider = ProviderModel::fromJson(element.toObject());
            if (provider && provider->prov_id == kSampleOperator)
                chosen = provider;
        }
    }
    EXPECT_TRUE(chosen.has_value());
    // Without a matching provider, the box is returned without a source and no channels are
    // requested.
    if (!chosen)
        return box;
    box->setSource(chosen->toJsonText());
    box->save();
    bool done = false;
    // Only an array answer updates the channel list for the operator. done is set for any answer,
    // so the wait ends even on an error.
    RequestHelper::shareRequestHelper().requestLivingChannelListWithProvider(kSampleOperator, [&](const RequestAnswer& answer) {
        if (answer.isArray())
            DBHelper::instance().updateChannelList(answer.array(), quint64(kSampleOperator));
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; }));
    return box;
}

CustomTabBarController* ScreenLintTest::openRemote(const std::shared_ptr<RemoteDevice>& device)
{
    if (!device)
        return nullptr;
    // The module pages the library lists for this remote, asked as opening a remote asks.
    const auto answered = [this] {
        qsizetype count = 0;
        for (const StandInRequest& request : m_server.requestsFor(QStringLiteral("app_page_mod")))
            count += request.header("authorization").isEmpty() ? 0 : 1;
        return count;
    };
    if (!device->enterId().isNull()) {
        // The count is taken before the request, so the wait ends only when a new authorized
        // request has reached the server.
        const qsizetype before = answered();
        RemoteDevice::requestDevicePannelConfig(device);
        EXPECT_TRUE(waitUntil([&] { return answered() > before; }));
        settle(2);
    }
    NavigationController* home = showHome();
    if (!home)
        return nullptr;
    CorvexSDK::openDevicePannelIn(home->topViewController(), device);
    settle();
    // Opening the panel pushes it onto the home's stack, so the new top is the remote's tab
    // container.
    auto* tabs = qobject_cast<CustomTabBarController*>(home->topViewController());
    EXPECT_NE(tabs, nullptr);
    return tabs;
}

void ScreenLintTest::openTab(CustomTabBarController* tabs, int index)
{
    TabBar* bar = tabs->tabBar();
    const int shown = bar->itemCount();
    // The bar shows fewer items than there are controllers only when the last item is the overflow
    // entry.
    const bool more = tabs->viewControllers().size() > shown;
    // For example, with 7 controllers and 5 items, indexes 0 to 3 are tapped directly. Index 5
    // opens the list at row 5-(5-1) = 1, and index 4 at row 0. Without overflow, every index is
    // tapped on the bar.
    if (!more || index < shown - 1) {
        ASSERT_TRUE(driver().tapAt(bar, bar->itemRect(index).center()));
        settle();
        return;
    }
    // The tabs past the fourth are rows of the "更多" list.
    ASSERT_TRUE(driver().tapAt(bar, bar->itemRect(shown - 1).center()));
    settle();
    auto* list = window()->findChild<MoreListController*>();
    ASSERT_TRUE(list);
    TableView* table = list->tableView();
    const IndexPath row = IndexPath::forRow(index - (shown - 1), 0);
    table->scrollToRow(row, false);
    table->layoutIfNeeded();
    ASSERT_TRUE(driver().tap(table->cellForRow(row)));
    settle();
}

void ScreenLintTest::scrollToEnd(ScrollView* scroll)
{
    // The horizontal offset is kept and the vertical offset set to its maximum. Advancing time by
    // 1 then lets the scroll's changes be processed.
    scroll->setContentOffset(QPointF(scroll->contentOffset().x(), scroll->maximumOffset().y()));
    corvex::test::advance(1);
}

QStringList registeredScreenKeys()
{
    QStringList keys;
    for (const QString& scene : SceneRegistry::instance().sceneNames())
        keys << QStringLiteral("scene:") + scene;
    for (const QString& nib : NibRegistry::instance().names())
        keys << QStringLiteral("nib:") + nib;
    const CorvexSDKRegistry& registry = CorvexSDKRegistry::current();
    for (auto it = registry.panels.cbegin(); it != registry.panels.cend(); ++it)
        keys << QStringLiteral("panel:") + it.key();
    for (auto it = registry.modules.cbegin(); it != registry.modules.cend(); ++it)
        keys << QStringLiteral("module:") + it.key();
    // The single key "settings" is added only when the registry has settings set.
    if (registry.settings)
        keys << QStringLiteral("settings");
    // Sorting makes the list's order independent of the order in which the registries iterate.
    keys.sort();
    return keys;
}

} // namespace corvex::test
