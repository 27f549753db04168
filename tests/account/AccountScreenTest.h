#pragma once

#include "kit/HomeCenter.h"
#include "data/SessionManager.h"
#include "account/AccountInstall.h"
#include "account/ShareHelper.h"
#include "platform/core/Analytics.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/QQClient.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/UrlOpener.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/account/AccountRegistrations.h"
#include "tests/support/ScreenTest.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace corvex::test {

// The account screens against the stand-in server: a shown window, the data folder's
// registrations in registries of the test's own, the sharing and QQ stand-ins, a URL opener
// that records what the desktop was handed, and a fresh session.
class AccountScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        Configuration::instance().set(Configuration::kWebSiteBaseUrl, server.baseUrl());
        SessionManager::sharedSession().setWebDataWiper([] {});
        installAccount();
    }
    void TearDown() override
    {
        window()->setRootViewController(nullptr);
        processEvents();
        // A home the screens never put in the drawer's centre belongs to no one: it goes here.
        if (ViewController* home = HomeCenter::currentCenterViewController(); home && !home->parent())
            delete home;
        server.stop();
        ScreenTest::TearDown();
    }

    // The message of every alert on screen, oldest first.
    [[nodiscard]] static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }
    // The last request the stand-in answered for operation c (not its credential challenge).
    [[nodiscard]] StandInRequest last(const QString& c) const
    {
        const auto all = server.requestsFor(c);
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (!it->header("authorization").isEmpty())
                return *it;
        }
        return {};
    }
    [[nodiscard]] int answered(const QString& c) const
    {
        int count = 0;
        for (const auto& request : server.requestsFor(c))
            count += request.header("authorization").isEmpty() ? 0 : 1;
        return count;
    }
    [[nodiscard]] static ProgressOverlay& overlay() { return ProgressOverlay::shared(); }

    // Nobody logged in, no share context: what a new process starts with.
    Scoped<SessionManager> freshSession;
    Scoped<ShareHelper> freshShare;
    // installAccount() and the tests register into registries of their own.
    AccountRegistrations registrations;
    StandInServer server;
    Scoped<SharingClient> sharing;
    Scoped<QQClient> qq;
    Scoped<MailComposer> mail;
    Scoped<Analytics> analytics;
    bool desktopTakesUrls = true;
    Scoped<UrlOpener> opener{std::make_shared<UrlOpener>([this](const QUrl&) { return desktopTakesUrls; })};
    Scoped<WebViewBackendFactory> webEngine{WebViewTestBackend::factory()};
};

} // namespace corvex::test
