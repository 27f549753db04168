#pragma once

#include "data/SessionManager.h"
#include "data/records/UserModel.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/support/ScreenTest.h"

#include <QString>
#include <QStringList>

namespace corvex::test {

// Pages of the quiz site on the recording web engine: the site's address and the maker's hosts
// configured, a session of the test's own whose web-data wipes are counted instead of run, and
// the alerts and window left clean after each test.
class QuizSiteTest : public ScreenTest {
protected:
    void setUpSite(const QString& site, const QStringList& makerHosts)
    {
        Configuration::instance().set(Configuration::kWebSiteBaseUrl, site);
        Configuration::instance().set(QStringLiteral("makerHosts"), makerHosts);
        SessionManager::sharedSession().setWebDataWiper([this] { ++wipes; });
    }
    void TearDown() override
    {
        closeAlerts();
        window()->setRootViewController(nullptr);
        processEvents();
        ScreenTest::TearDown();
    }

    static void logIn(const QString& authId)
    {
        UserModel user;
        user.authId = authId;
        SessionManager::sharedSession().setUser(user);
    }

    corvex::Scoped<SessionManager> session; // nobody logged in; whoever a test logs in goes with it
    corvex::Scoped<WebViewBackendFactory> webFactory{WebViewTestBackend::factory()};
    int wipes = 0;
};

} // namespace corvex::test
