// The splash advert and the welcome guide on a small phone screen: what the user sees, when
// the launch may go on, and which answers and timers still reach the launcher.
#include "shell/RecommendAdvsViewController.h"
#include "shell/WelcomeViewController.h"
#include "helpers/HomePicture.h"
#include "engine/screens/BrowserRegistry.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/image/DecodedPictureStore.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "server/StandInResponse.h"
#include "server/StandInServer.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::ScreenDriver;
using corvex::test::waitUntil;

namespace {

const QUrl kPicture(QStringLiteral("http://127.0.0.1:9/static/splash/spring_festival.png"));
const QUrl kLink(QStringLiteral("http://127.0.0.1:9/static/pages/spring_festival.html"));

// A 640 x 1200 festival picture, PNG-encoded.
QByteArray advertPng()
{
    QImage image(640, 1200, QImage::Format_RGB32);
    image.fill(QColor(200, 20, 30));
    QPainter painter(&image);
    painter.setBrush(QColor(255, 215, 0));
    painter.drawEllipse(QPointF(320, 540), 200, 200);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A phone of the given screen with the splash (or guide) as the window's screen.
class SplashScreenTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        View::setAnimationsEnabled(true);
        // The advert request fails unless a test answers it: the stored advert is shown.
        m_server.setOperation(QStringLiteral("home_pic"), [this](const StandInRequest&) { return m_advertAnswer; });
        ASSERT_TRUE(m_server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, m_server.baseUrl());
    }
    void TearDown() override
    {
        m_driver.reset();
        m_window.reset();
        processEvents();
        m_server.stop();
        AppTest::TearDown();
    }

    void showOn(const QSizeF& screen, ViewController* root)
    {
        AppInfo::instance().setScreenSize(screen);
        m_window = std::make_unique<Window>();
        m_window->setRootViewController(root);
        m_window->makeKeyAndVisible();
        processEvents();
        m_driver = std::make_unique<ScreenDriver>(m_window.get());
    }

    // The splash in its navigation container with a hidden bar, recording the finished block.
    RecommendAdvsViewController* showSplash(const QSizeF& screen = QSizeF(320, 568))
    {
        auto* splash = new RecommendAdvsViewController();
        m_navigation = new NavigationController(splash);
        m_navigation->setNavigationBarHidden(true);
        showOn(screen, m_navigation);
        return splash;
    }

    void storeAdvert(const QUrl& picture, const QUrl& link)
    {
        ASSERT_TRUE(HomePicture(picture, link).archive());
    }


    StandInServer m_server;
    StandInResponse m_advertAnswer = StandInResponse::json(QByteArrayLiteral("{\"error\":\"x\"}"), 500);
    corvex::Scoped<ImageCache> m_cache;
    // The status bar as a launch finds it, not in the style an earlier test's home left.
    corvex::Scoped<Application> m_application;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<ScreenDriver> m_driver;
    NavigationController* m_navigation = nullptr;
    QList<bool> m_finished;
    RecommendAdvsViewController::FinishedBlock record = [this](bool finished) { m_finished.append(finished); };
};

TEST_F(SplashScreenTest, AdvertIsScaledToTheWidthCentredAndEndsTwoSecondsAfterTheFade)
{
    m_cache->storeImage(advertPng(), kPicture);
    storeAdvert(kPicture, kLink);
    RecommendAdvsViewController* splash = showSplash();
    splash->requestSplash(record);
    splash->reloadADImage();
    processEvents();
    ImageView* advert = splash->advImageView();
    EXPECT_EQ(splash->view()->subviews().indexOf(advert), 1);
    EXPECT_EQ(advert->frame(), QRectF(0, -16, 320, 600));
    advance(0.1);
    EXPECT_GT(advert->presentedAlpha(), 0.0);
    EXPECT_LT(advert->presentedAlpha(), 1.0);
    advance(0.15);
    EXPECT_DOUBLE_EQ(advert->presentedAlpha(), 1.0);
    advance(1.9);
    EXPECT_TRUE(m_finished.isEmpty());
    advance(0.2);
    EXPECT_EQ(m_finished, QList<bool>{true});
}

TEST_F(SplashScreenTest, TapOpensTheLinkAndOnlyItsBackActionEndsTheSplash)
{
    m_cache->storeImage(advertPng(), kPicture);
    storeAdvert(kPicture, kLink);
    QString opened;
    std::function<void()> back;
    corvex::Scoped<BrowserRegistry> browser(std::make_shared<BrowserRegistry>([&](const QString& url, std::function<void()> backHandler) {
        opened = url;
        back = std::move(backHandler);
        return new ViewController();
    }));
    RecommendAdvsViewController* splash = showSplash();
    splash->requestSplash(record);
    splash->reloadADImage();
    processEvents();
    advance(1.0);
    ASSERT_TRUE(m_driver->tap(m_driver->findByName(QStringLiteral("advButton"))));
    EXPECT_EQ(opened, kLink.toString());
    EXPECT_FALSE(splash->isAdTimerRunning());
    EXPECT_EQ(m_navigation->viewControllers().size(), 2);
    advance(5.0);
    EXPECT_TRUE(m_finished.isEmpty());
    ASSERT_TRUE(back);
    back();
    processEvents();
    EXPECT_EQ(m_finished, QList<bool>{true});
}

TEST_F(SplashScreenTest, TapWithoutLinkDoesNothing)
{
    m_cache->storeImage(advertPng(), kPicture);
    storeAdvert(kPicture, QUrl());
    RecommendAdvsViewController* splash = showSplash();
    splash->requestSplash(record);
    splash->reloadADImage();
    processEvents();
    advance(1.0);
    m_driver->tap(m_driver->findByName(QStringLiteral("advButton")));
    EXPECT_EQ(m_navigation->viewControllers().size(), 1);
    // The advert stays its two seconds after the quarter-second fade.
    advance(1.2);
    EXPECT_TRUE(m_finished.isEmpty());
    advance(0.1);
    EXPECT_EQ(m_finished, QList<bool>{true});
}

// Without a picture to show the launch image stays and the splash ends after 0.2 s.
struct LaunchImageCase {
    const char* name;
    std::function<void()> store;
};

class SplashWithoutPictureTest : public SplashScreenTest, public ::testing::WithParamInterface<LaunchImageCase> {};

TEST_P(SplashWithoutPictureTest, LaunchImageShowsAndTheSplashEndsAfterAFifthOfASecond)
{
    GetParam().store();
    RecommendAdvsViewController* splash = showSplash();
    splash->requestSplash(record);
    splash->reloadADImage();
    processEvents();
    QPointer<ImageView> advert = splash->advImageView();
    EXPECT_FALSE(advert->isDescendantOfView(splash->view()));
    EXPECT_FALSE(static_cast<ImageView*>(splash->view())->image().isNull());
    advance(0.19);
    EXPECT_TRUE(m_finished.isEmpty());
    advance(0.02);
    EXPECT_EQ(m_finished, QList<bool>{true});
    // The advert never shown is no one's child: the splash takes it along when it goes.
    m_window.reset();
    processEvents();
    EXPECT_TRUE(advert.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplashWithoutPictureTest,
    ::testing::Values(
        LaunchImageCase{"NothingStored", [] {}},
        LaunchImageCase{"NoPictureAddress", [] { ASSERT_TRUE(HomePicture(QUrl(), kLink).archive()); }},
        LaunchImageCase{"PictureAddressNotHttp",
                        [] { ASSERT_TRUE(HomePicture(QUrl(QStringLiteral("ftp://127.0.0.1/ad.png")), kLink).archive()); }},
        LaunchImageCase{"CorruptArchive",
                        [] {
                            QDir().mkpath(HomePicture::Dir());
                            QFile file(HomePicture::ArchiveURL());
                            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                            file.write("\x00\x00\x00\x08garbage!", 12);
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture address the stand-in answers over HTTP with no picture: the download fails, and the
// splash ends after 0.2 s as without a picture, showing no advert to tap.
struct UnloadableCase {
    const char* name;
    const char* path;
};

class SplashWithUnloadablePictureTest : public SplashScreenTest, public ::testing::WithParamInterface<UnloadableCase> {};

TEST_P(SplashWithUnloadablePictureTest, EndsAfterAFifthOfASecondWithoutAnAdvert)
{
    StandInServer server;
    server.setOperation(QStringLiteral("not_a_picture"), [](const StandInRequest&) {
        StandInResponse response;
        response.contentType = "text/plain; charset=utf-8";
        response.body = "今天没有广告";
        return response;
    });
    ASSERT_TRUE(server.start());
    storeAdvert(QUrl(server.baseUrl() + QString::fromLatin1(GetParam().path)), kLink);
    RecommendAdvsViewController* splash = showSplash();
    splash->requestSplash(record);
    splash->reloadADImage();
    ASSERT_TRUE(corvex::test::waitUntil([&] { return m_cache->pendingDownloads() == 0; }));
    advance(0.0);
    EXPECT_FALSE(splash->advImageView()->isDescendantOfView(splash->view()));
    advance(0.19);
    EXPECT_TRUE(m_finished.isEmpty());
    advance(0.02);
    EXPECT_EQ(m_finished, QList<bool>{true});
    server.stop();
}

INSTANTIATE_TEST_SUITE_P(Answers, SplashWithUnloadablePictureTest,
                         ::testing::Values(UnloadableCase{"NotFound", "/static/splash/no_such_picture.png"},
                                           UnloadableCase{"NotAPicture", "/dov2012/l4.php?m=live&c=not_a_picture"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashScreenTest, BaseEditionHasNoFooterAndOddScreensNoLaunchImage)
{
    AppInfo::instance().setBundleIdentifier(QStringLiteral("com.corvex.tv.lite"));
    RecommendAdvsViewController* splash = showSplash(QSizeF(320, 600));
    EXPECT_EQ(splash->footerButton(), nullptr);
    EXPECT_TRUE(static_cast<ImageView*>(splash->view())->image().isNull());
}

TEST_F(SplashScreenTest, CancelledSplashReachesNobody)
{
    m_cache->storeImage(advertPng(), kPicture);
    storeAdvert(kPicture, kLink);
    // The server has no advert any more: the answer drops the stored one and would end the splash.
    m_advertAnswer = StandInResponse::json(QByteArrayLiteral("[]"));
    RecommendAdvsViewController* splash = showSplash();
    splash->requestSplash(record);
    splash->reloadADImage();
    // Cancelled before the answer can arrive.
    splash->cancelShowAD();
    ASSERT_TRUE(corvex::test::waitUntil([] { return !QFile::exists(HomePicture::ArchiveURL()); }));
    advance(3.0);
    EXPECT_TRUE(m_finished.isEmpty());
}

TEST_F(SplashScreenTest, PngOfTheLaunchImageWithFooterAndOfTheAdvert)
{
    m_cache->storeImage(advertPng(), kPicture);
    storeAdvert(kPicture, kLink);
    RecommendAdvsViewController* splash = showSplash(QSizeF(375, 667));
    ASSERT_NE(splash->footerButton(), nullptr);
    EXPECT_EQ(splash->footerButton()->currentTitle(), QString::fromUtf8("咔哒魔盒"));
    EXPECT_NEAR(splash->footerButton()->frame().bottom(), 667 - 16, 0.5);
    corvex::test::grabPng(m_window.get(), QStringLiteral("RecommendAdvsViewController_launch"));
    splash->requestSplash(record);
    splash->reloadADImage();
    processEvents();
    advance(0.3);
    corvex::test::grabPng(m_window.get(), QStringLiteral("RecommendAdvsViewController"));
}

// The splash's pictures are held at the size the window shows them, not at their files' size
// (the launch pictures are made for 2x and 3x phone screens, the advert is 640 x 1200).
struct HeldSizeCase {
    const char* name;
    QSizeF screen;
};

class SplashPictureSizeTest : public SplashScreenTest, public ::testing::WithParamInterface<HeldSizeCase> {};

TEST_P(SplashPictureSizeTest, LaunchPictureAndAdvertAreHeldAtTheWindowsDeviceSize)
{
    m_cache->storeImage(advertPng(), kPicture);
    m_cache->clearMemory();
    storeAdvert(kPicture, kLink);
    const QSizeF screen = GetParam().screen;
    RecommendAdvsViewController* splash = showSplash(screen);
    const qreal ratio = m_window->devicePixelRatioF();
    const QPixmap launch = static_cast<ImageView*>(splash->view())->image();
    ASSERT_FALSE(launch.isNull());
    EXPECT_EQ(launch.size(), (screen * ratio).toSize());
    EXPECT_EQ(ImageView::pointSize(launch), screen);

    splash->requestSplash(record);
    splash->reloadADImage();
    processEvents();
    advance(0.3);
    ImageView* advert = splash->advImageView();
    ASSERT_TRUE(advert->isDescendantOfView(splash->view()));
    const QSizeF shown(screen.width(), screen.width() * 1200 / 640);
    EXPECT_EQ(advert->frame().size(), shown);
    EXPECT_EQ(advert->image().size(), (shown * ratio).toSize());
    // Once another screen replaced the splash, it holds neither; shown again, both come back.
    splash->releasePictures();
    EXPECT_TRUE(static_cast<ImageView*>(splash->view())->image().isNull());
    EXPECT_TRUE(advert->image().isNull());
    splash->reloadADImage();
    processEvents();
    EXPECT_EQ(advert->image().size(), (shown * ratio).toSize());
    // The full-size advert is not kept in memory beside the scaled one: without its file the
    // cache has none.
    m_cache->clearDisk();
    EXPECT_TRUE(m_cache->imageFromCache(kPicture).isNull());
}

INSTANTIATE_TEST_SUITE_P(Screens, SplashPictureSizeTest,
                         ::testing::Values(HeldSizeCase{"Phone568", QSizeF(320, 568)},
                                           HeldSizeCase{"Phone667", QSizeF(375, 667)},
                                           HeldSizeCase{"Phone736", QSizeF(414, 736)}),
                         [](const ::testing::TestParamInfo<HeldSizeCase>& info) { return std::string(info.param.name); });

// The launch picture is decoded from its PNG on the first start only: once the first picture
// is on the screen it is kept decoded in the caches folder, and the next start shows it from
// there. A kept copy that is damaged is not shown, and is written anew.
TEST_F(SplashScreenTest, TheLaunchPictureIsKeptDecodedAfterTheFirstPictureAndReadFromThereNextTime)
{
    const QDir kept(RecommendAdvsViewController::decodedPicturesPath());
    const auto keptFiles = [&kept] { return kept.entryList({QStringLiteral("*.pixels")}, QDir::Files); };
    ASSERT_TRUE(keptFiles().isEmpty());
    const QSizeF screen(375, 667);
    RecommendAdvsViewController* splash = showSplash(screen);
    const QImage first = static_cast<ImageView*>(splash->view())->image().toImage();
    ASSERT_FALSE(first.isNull());
    // Kept after the window's first paint, which a real display may hand over late under load.
    advance(0.05);
    ASSERT_TRUE(waitUntil([&] { return keptFiles().size() == 1; }));
    const QString file = kept.filePath(keptFiles().constFirst());
    const DecodedPictureStore store(kept.path());
    const QFileInfo png(imagePathForName(QStringLiteral("Default-667h@2x.png")));
    EXPECT_EQ(store.read(png, first.size()), first);

    // The next start: what it shows comes from the kept file (a pixel changed there shows).
    QImage changed = store.read(png, first.size());
    changed.setPixelColor(0, 0, QColor(1, 2, 3));
    ASSERT_TRUE(store.write(png, changed));
    const QDateTime written = QFileInfo(file).lastModified();
    m_driver.reset();
    m_window.reset();
    splash = showSplash(screen);
    EXPECT_EQ(static_cast<ImageView*>(splash->view())->image().toImage(), changed);
    advance(0.05);
    EXPECT_EQ(QFileInfo(file).lastModified(), written) << "a kept picture that was read was written again";

    // Damaged: the picture is decoded from its PNG again and kept anew.
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a picture");
    }
    m_driver.reset();
    m_window.reset();
    splash = showSplash(screen);
    EXPECT_EQ(static_cast<ImageView*>(splash->view())->image().toImage(), first);
    advance(0.05);
    EXPECT_TRUE(waitUntil([&] { return store.read(png, first.size()) == first; }))
        << "a damaged kept picture was not written anew";
}

// The advert too is kept decoded at the size it is shown, beside its downloaded file: the next
// start shows it from there, in the same place; a new picture from the server is decoded anew.
TEST_F(SplashScreenTest, TheAdvertIsKeptAtItsShownSizeAndANewPictureReplacesIt)
{
    m_cache->storeImage(advertPng(), kPicture);
    m_cache->clearMemory();
    storeAdvert(kPicture, kLink);
    const QSizeF screen(375, 667);
    const auto showAdvert = [&]() -> ImageView* {
        m_driver.reset();
        m_window.reset();
        RecommendAdvsViewController* splash = showSplash(screen);
        splash->requestSplash(record);
        splash->reloadADImage();
        processEvents();
        advance(0.3);
        return splash->advImageView();
    };
    ImageView* advert = showAdvert();
    const QImage first = advert->image().toImage();
    const QRectF frame = advert->frame();
    ASSERT_EQ(first.size(), QSize(375, 703));
    const DecodedPictureStore store(RecommendAdvsViewController::decodedPicturesPath());
    const QFileInfo served(m_cache->diskFilePath(kPicture));
    ASSERT_TRUE(waitUntil([&] { return store.read(served, first.size()) == first; }));

    // Shown from the kept file: a pixel changed there shows, at the same place.
    QImage changed = first;
    changed.setPixelColor(0, 0, QColor(1, 2, 3));
    ASSERT_TRUE(store.write(served, changed));
    advert = showAdvert();
    EXPECT_EQ(advert->image().toImage(), changed);
    EXPECT_EQ(advert->frame(), frame);

    // The server sends another picture under the same address: it is the one shown, and kept.
    QImage other(640, 1200, QImage::Format_RGB32);
    other.fill(QColor(10, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    other.save(&buffer, "PNG");
    m_cache->storeImage(bytes, kPicture);
    m_cache->clearMemory();
    advert = showAdvert();
    EXPECT_EQ(advert->image().toImage().pixelColor(0, 0), QColor(10, 120, 200));
    EXPECT_TRUE(waitUntil([&] {
        return store.read(QFileInfo(m_cache->diskFilePath(kPicture)), first.size()).pixelColor(0, 0)
            == QColor(10, 120, 200);
    })) << "the new picture was not kept";
}

// The guide: a drag that ends somewhere, then the scroll view coming to rest on a page.
class WelcomeGuideTest : public SplashScreenTest {
protected:
    WelcomeViewController* showGuide()
    {
        auto* guide = new WelcomeViewController();
        showOn(QSizeF(320, 568), guide);
        guide->scrollViewToEndView([this](bool follow) { m_ends.append(follow); });
        return guide;
    }
    // A finger at rest on the last page drags the guide on by `pages` past it and lifts.
    void dragEndAt(WelcomeViewController* guide, qreal pages)
    {
        ScrollView* scroll = guide->scrollView();
        const qreal width = scroll->bounds().width();
        ASSERT_EQ(scroll->contentOffset().x(), width) << "starts on the last page";
        const QPointF from = inWindow(scroll, QPointF(width * 0.9, scroll->height() / 2));
        m_driver->drag(from, from - QPointF(width * (pages - 1), 0), 10, corvex::test::DragRelease::AfterRest);
    }
    // Swipes the guide to the page (or, on it already, lets a lifted finger's slide settle) and
    // moves the clock just to the moment the page comes to rest, so what a test times starts
    // there.
    void restOn(WelcomeViewController* guide, int page)
    {
        ScrollView* scroll = guide->scrollView();
        const qreal width = scroll->bounds().width();
        const int shown = int(std::round(scroll->contentOffset().x() / width));
        const QPointF right = inWindow(scroll, QPointF(width * 0.9, scroll->height() / 2));
        const QPointF left = inWindow(scroll, QPointF(width * 0.1, scroll->height() / 2));
        if (page > shown)
            m_driver->drag(right, left, 20);
        else if (page < shown)
            m_driver->drag(left, right, 20);
        advance(ScrollView::kSettleDuration);
        ASSERT_EQ(scroll->contentOffset().x(), width * page);
    }
    [[nodiscard]] QPointF inWindow(ScrollView* scroll, const QPointF& point) const
    {
        return QPointF(scroll->mapTo(m_window.get(), QPoint(0, 0))) + point;
    }
    QList<bool> m_ends;
};

TEST_F(WelcomeGuideTest, PagesFillTheWidthAndTheContentLeavesOutTheStatusBar)
{
    WelcomeViewController* guide = showGuide();
    EXPECT_EQ(guide->scrollView()->contentSize(), QSizeF(640, 548));
    EXPECT_TRUE(guide->scrollView()->isPagingEnabled());
    EXPECT_TRUE(guide->pageControl()->isHidden());
    EXPECT_EQ(guide->pageIndicator()->numberOfPages(), 2);
    View* second = m_driver->findByName(QStringLiteral("guidePage2"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->frame().x(), 320);
    EXPECT_EQ(second->frame().width(), 320);
    corvex::test::grabPng(m_window.get(), QStringLiteral("WelcomeViewController"));
}

TEST_F(WelcomeGuideTest, RestingOnTheLastPageEndsAfterThreeSecondsUnlessSwipedBack)
{
    WelcomeViewController* guide = showGuide();
    restOn(guide, 1);
    advance(2.99);
    EXPECT_TRUE(m_ends.isEmpty());
    advance(0.02);
    EXPECT_EQ(m_ends, QList<bool>{false});

    m_ends.clear();
    guide = showGuide();
    restOn(guide, 1);
    advance(2.0);
    restOn(guide, 0);
    advance(5.0);
    EXPECT_TRUE(m_ends.isEmpty());
    EXPECT_FALSE(guide->isTimerArmed());
}

// With the keys alone: Tab rests on the pages (the dots only show which one), the keys turn them
// as a swipe does, the dots follow, and resting on the last page ends the guide.
TEST_F(WelcomeGuideTest, TheKeysTurnThePagesTheDotsFollowAndTheLastPageEndsTheGuide)
{
    WelcomeViewController* guide = showGuide();
    ScrollView* scroll = guide->scrollView();
    const qreal width = scroll->bounds().width();
    EXPECT_EQ(KeyboardFocus::order(m_window.get()), QList<View*>({scroll})) << "the dots take no focus";
    m_driver->pressKey(Qt::Key_Tab);
    ASSERT_EQ(KeyboardFocus::focusedView(), scroll);
    struct Step {
        Qt::Key key;
        int page;
    };
    for (const Step step : {Step{Qt::Key_Space, 1}, Step{Qt::Key_Left, 0}, Step{Qt::Key_PageDown, 1}, Step{Qt::Key_PageUp, 0},
                            Step{Qt::Key_Right, 1}}) {
        m_driver->pressKey(step.key);
        advance(ScrollView::kSettleDuration);
        EXPECT_EQ(scroll->contentOffset().x(), width * step.page) << "after key " << step.key;
        EXPECT_EQ(guide->pageIndicator()->currentPage(), step.page) << "after key " << step.key;
    }
    advance(3.01);
    EXPECT_EQ(m_ends, QList<bool>{false});
}

// The guide's pictures are made for the largest phones (1242 x 2208); each page holds its
// picture at the size it shows it, so the guide does not take 20 MB or more for two pages.
class WelcomePictureSizeTest : public WelcomeGuideTest, public ::testing::WithParamInterface<HeldSizeCase> {};

TEST_P(WelcomePictureSizeTest, EachPageHoldsItsPictureAtItsShownDeviceSize)
{
    auto* guide = new WelcomeViewController();
    const QSizeF screen = GetParam().screen;
    showOn(screen, guide);
    const qreal ratio = m_window->devicePixelRatioF();
    // Swiped to the second page through the window, it shows that page's picture.
    const qreal y = screen.height() / 2;
    m_driver->drag(QPointF(screen.width() * 0.9, y), QPointF(screen.width() * 0.1, y), 20);
    advance(1.0);
    EXPECT_EQ(guide->pageIndicator()->currentPage(), 1);
    EXPECT_EQ(guide->scrollView()->contentOffset().x(), screen.width());
    for (const QString& name : {QStringLiteral("guidePage1"), QStringLiteral("guidePage2")}) {
        SCOPED_TRACE(name.toStdString());
        auto* page = qobject_cast<ImageView*>(m_driver->findByName(name));
        ASSERT_NE(page, nullptr);
        // Full width, in the file's proportions to the nearest whole device pixel.
        EXPECT_EQ(page->frame().width(), screen.width());
        EXPECT_NEAR(page->frame().height(), screen.width() * 2208 / 1242, 0.5 / ratio);
        ASSERT_FALSE(page->image().isNull());
        EXPECT_EQ(page->image().size(), (page->frame().size() * ratio).toSize());
        // The picture fills its page exactly: a paint copies it rather than scaling it again.
        EXPECT_EQ(ImageView::pointSize(page->image()), page->frame().size());
    }
    // The middle of the page's circle, a flat colour: the window shows the second picture there.
    auto* second = qobject_cast<ImageView*>(m_driver->findByName(QStringLiteral("guidePage2")));
    const QPointF inPage(screen.width() / 2, second->frame().height() * 0.375);
    const QPointF inWindow = QPointF(guide->scrollView()->mapTo(m_window.get(), QPoint(0, 0))) + inPage;
    EXPECT_EQ(m_window->grab().toImage().pixelColor((inWindow * ratio).toPoint()).rgb(),
              second->image().toImage().pixelColor((inPage * ratio).toPoint()).rgb());
    if (GetParam().screen == QSizeF(375, 667))
        corvex::test::grabPng(m_window.get(), QStringLiteral("WelcomeViewController_page2"));
}

INSTANTIATE_TEST_SUITE_P(Screens, WelcomePictureSizeTest,
                         ::testing::Values(HeldSizeCase{"Phone568", QSizeF(320, 568)},
                                           HeldSizeCase{"Phone667", QSizeF(375, 667)},
                                           HeldSizeCase{"Phone736", QSizeF(414, 736)}),
                         [](const ::testing::TestParamInfo<HeldSizeCase>& info) { return std::string(info.param.name); });

// Records, at the first paint of a window, whether each of the guide's pages had its picture.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget* window, std::function<void()> atPaint) : m_window(window), m_atPaint(std::move(atPaint))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaintProbe() override { QCoreApplication::instance()->removeEventFilter(this); }
    [[nodiscard]] bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_window) {
            m_painted = true;
            m_atPaint();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_atPaint;
    bool m_painted = false;
};

// A first run's first picture waits only for the page it shows: the second page's picture is
// decoded once that picture is on the screen, with nothing done by the user.
TEST_F(WelcomeGuideTest, TheFirstPictureWaitsOnlyForTheFirstPage)
{
    AppInfo::instance().setScreenSize(QSizeF(375, 667));
    auto* guide = new WelcomeViewController();
    m_window = std::make_unique<Window>();
    m_window->setRootViewController(guide);
    const auto page = [this](const char* name) {
        return qobject_cast<ImageView*>(m_window->findChild<QObject*>(QString::fromLatin1(name)));
    };
    bool firstHeld = false;
    bool secondHeld = false;
    FirstPaintProbe probe(m_window.get(), [&] {
        firstHeld = page("guidePage1") && !page("guidePage1")->image().isNull();
        secondHeld = page("guidePage2") && !page("guidePage2")->image().isNull();
    });
    m_window->makeKeyAndVisible();
    ASSERT_TRUE(corvex::test::waitUntil([&] { return probe.painted(); }));
    EXPECT_TRUE(firstHeld);
    EXPECT_FALSE(secondHeld) << "the second page's picture was decoded before the first picture";
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !page("guidePage2")->image().isNull(); }));
    EXPECT_EQ(page("guidePage2")->image().size(), (page("guidePage2")->frame().size() * m_window->devicePixelRatioF()).toSize());
    EXPECT_EQ(guide->pageIndicator()->currentPage(), 0);
}

// A user swiping at once, before the window has shown its first picture, still finds the second
// page's picture there.
TEST_F(WelcomeGuideTest, ASwipeRightAfterTheStartShowsTheSecondPagesPicture)
{
    AppInfo::instance().setScreenSize(QSizeF(375, 667));
    auto* guide = new WelcomeViewController();
    m_window = std::make_unique<Window>();
    m_window->setRootViewController(guide);
    m_window->makeKeyAndVisible();
    m_driver = std::make_unique<ScreenDriver>(m_window.get());
    m_driver->drag(QPointF(340, 300), QPointF(30, 300), 20);
    advance(1.0);
    ASSERT_EQ(guide->pageIndicator()->currentPage(), 1);
    auto* second = qobject_cast<ImageView*>(m_driver->findByName(QStringLiteral("guidePage2")));
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->image().isNull());
    const qreal ratio = m_window->devicePixelRatioF();
    const QPointF inPage(375.0 / 2, second->frame().height() * 0.375);
    const QPointF inWindow = QPointF(guide->scrollView()->mapTo(m_window.get(), QPoint(0, 0))) + inPage;
    EXPECT_EQ(m_window->grab().toImage().pixelColor((inWindow * ratio).toPoint()).rgb(),
              second->image().toImage().pixelColor((inPage * ratio).toPoint()).rgb());
}

struct DragCase {
    const char* name;
    qreal endPages;
    bool endsAtOnce;
};

class WelcomeDragTest : public WelcomeGuideTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(WelcomeDragTest, DragPastTheLastPage)
{
    WelcomeViewController* guide = showGuide();
    restOn(guide, 1);
    dragEndAt(guide, GetParam().endPages);
    EXPECT_EQ(m_ends.size(), GetParam().endsAtOnce ? 1 : 0);
    // The drag ending, the timer and a new rest on the last page together still end once.
    restOn(guide, 1);
    advance(3.5);
    EXPECT_EQ(m_ends, QList<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Cases, WelcomeDragTest,
                         ::testing::Values(DragCase{"QuarterPage", 1.25, true}, DragCase{"TwentiethOfAPage", 1.05, false},
                                           DragCase{"OnTheLastPage", 1.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
