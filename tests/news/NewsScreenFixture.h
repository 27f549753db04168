#pragma once

#include "data/DBHelper.h"
#include "data/SessionManager.h"
#include "engine/screens/BrowserRegistry.h"
#include "news/article/MoviePlayer.h"
#include "news/article/MoviePlayerFactory.h"
#include "news/article/NewsShareRegistry.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/image/PhotoAlbum.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/news/NewsRegistrations.h"
#include "tests/support/ScreenTest.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace corvex::test {

// Serves the stand-in's static pictures straight from its folder, at once.
class StaticPictureLoader final : public ImageUrlLoader {
public:
    explicit StaticPictureLoader(QString dataDir)
        : m_dataDir(std::move(dataDir))
    {
    }
    void loadImage(const QUrl& url, QObject* /*context*/, Completion done) override
    {
        requested.append(url.toString());
        const QString path = url.path();
        if (!path.startsWith(QLatin1String("/static/")) || path.contains(QLatin1String(".."))) {
            done(QImage());
            return;
        }
        // Kept once read, as the app's image cache keeps in memory what it fetched.
        auto known = m_read.constFind(path);
        if (known == m_read.cend()) {
            const QImage image(m_dataDir + path);
            if (image.isNull()) {
                done(image);
                return;
            }
            known = m_read.insert(path, image);
        }
        done(*known);
    }
    QStringList requested;

private:
    QString m_dataDir;
    QHash<QString, QImage> m_read;
};

// A player that plays nothing: the test reads what it was asked and says how playback ends.
class ScriptedMoviePlayer final : public MoviePlayer {
    Q_OBJECT

public:
    ScriptedMoviePlayer()
        : m_view(new View())
    {
        m_view->setBackgroundColor(Qt::black);
    }
    ~ScriptedMoviePlayer() override
    {
        if (m_view && !m_view->superview())
            delete m_view;
    }
    [[nodiscard]] View* view() override { return m_view; }
    void setContentUrl(const QUrl& url) override { m_url = url; }
    [[nodiscard]] QUrl contentUrl() const override { return m_url; }
    void setShouldAutoplay(bool autoplay) override { autoplays = autoplay; }
    void prepareToPlay() override { ++prepared; }
    void play() override
    {
        ++plays;
        playing = true;
    }
    void stop() override
    {
        ++stops;
        playing = false;
    }
    [[nodiscard]] bool isFullscreen() const override { return m_fullscreen; }
    void setFullscreen(bool fullscreen, bool /*animated*/) override
    {
        m_fullscreen = fullscreen;
    }
    [[nodiscard]] ControlStyle controlStyle() const override { return m_style; }
    void setControlStyle(ControlStyle style) override { m_style = style; }
    [[nodiscard]] ScalingMode scalingMode() const override { return m_scaling; }
    void setScalingMode(ScalingMode mode) override { m_scaling = mode; }
    [[nodiscard]] int loadState() const override { return state; }

    void finish(FinishReason reason) { emit playbackDidFinish(reason); }

    bool autoplays = false;
    int prepared = 0;
    int plays = 0;
    int stops = 0;
    bool playing = false;
    int state = 1;

private:
    QPointer<View> m_view;
    QUrl m_url;
    ControlStyle m_style = ControlStyle::Embedded;
    ScalingMode m_scaling = ScalingMode::AspectFit;
    bool m_fullscreen = false;
};

// A shown window with a navigation stack, the stand-in content server, the test web engine,
// a scripted player, an album in a temporary folder, and recorders of shares and browser pages.
class NewsScreenFixture : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        Configuration::instance().set(QStringLiteral("makerHosts"), QStringList{QStringLiteral("127.0.0.1")});
        pictures = std::make_shared<StaticPictureLoader>(server.dataDir());
        m_loader = std::make_unique<corvex::Scoped<ImageUrlLoader>>(pictures);
        m_album = std::make_unique<corvex::Scoped<PhotoAlbum>>(std::make_shared<PhotoAlbum>(m_albumDir.path() + QStringLiteral("/相册")));
    }

    void TearDown() override
    {
        window()->setRootViewController(nullptr);
        processEvents();
        m_album.reset();
        m_loader.reset();
        server.stop();
        ScreenTest::TearDown();
    }

    // Pushes the screen over a plain root page and waits until `ready` holds.
    void show(ViewController* screen, const std::function<bool()>& ready = {})
    {
        auto* root = new ViewController;
        navigation = new NavigationController(root);
        window()->setRootViewController(navigation);
        processEvents();
        navigation->pushViewController(screen, false);
        advance(1.0);
        if (ready) {
            ASSERT_TRUE(waitUntil(ready));
        }
        advance(1.0);
    }

    // From here on pictures come as in the app: fetched over HTTP from the stand-in through the
    // shared image cache, not read from its folder.
    void useTheAppsPictureLoading() { m_loader.reset(); }

    [[nodiscard]] QString albumFolder() const { return m_albumDir.path() + QStringLiteral("/相册"); }

    // installNews() and the tests register into registries of the test's own.
    NewsRegistrations registrations;
    StandInServer server;
    std::shared_ptr<StaticPictureLoader> pictures;
    NavigationController* navigation = nullptr;
    QList<NewsShareRegistry::Share> shares;
    QStringList browserPages;
    QList<QPointer<ScriptedMoviePlayer>> players;

private:
    QTemporaryDir m_albumDir;
    corvex::Scoped<DBHelper> m_db{nullptr}; // on the test's own data root, gone with the test
    corvex::Scoped<SessionManager> m_session; // nobody logged in; whoever a test logs in goes with it
    corvex::Scoped<WebViewBackendFactory> m_webFactory{WebViewTestBackend::factory()};
    corvex::Scoped<MoviePlayerFactory> m_players{std::make_shared<MoviePlayerFactory>([this]() -> MoviePlayer* {
        auto* player = new ScriptedMoviePlayer();
        players.append(player);
        return player;
    })};
    corvex::Scoped<NewsShareRegistry> m_shares{std::make_shared<NewsShareRegistry>(
        [this](const NewsShareRegistry::Share& share, ViewController*) { shares.append(share); })};
    corvex::Scoped<BrowserRegistry> m_browser{std::make_shared<BrowserRegistry>([this](const QString& url, std::function<void()>) {
        browserPages.append(url);
        return new ViewController;
    })};
    std::unique_ptr<corvex::Scoped<ImageUrlLoader>> m_loader;
    std::unique_ptr<corvex::Scoped<PhotoAlbum>> m_album;
};

} // namespace corvex::test
