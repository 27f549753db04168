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
// configured, the session's web-data wipes counted instead of run, and the alerts, window and
// session left clean after each test.
class QuizSiteTest : public ScreenTest {
protected:
    void setUpSite(const QString& site, const QStringList& makerHosts)
    {
        Configuration::instance().set(Configuration::kWebSiteBaseUrl, site);
        Configuration::instance().set(QStringLiteral("makerHosts"), makerHosts);
        m_previousWiper = SessionManager::sharedSession().webDataWiper();
        SessionManager::sharedSession().setWebDataWiper([this] { ++wipes; });
    }
    void TearDown() override
    {
        closeAlerts();
        window()->setRootViewController(nullptr);
        processEvents();
        SessionManager::sharedSession().setUser(std::nullopt);
        SessionManager::sharedSession().setWebDataWiper(m_previousWiper);
        ScreenTest::TearDown();
    }

    static void logIn(const QString& authId)
    {
        UserModel user;
        user.authId = authId;
        SessionManager::sharedSession().setUser(user);
    }

    corvex::Scoped<WebViewBackendFactory> webFactory{WebViewTestBackend::factory()};
    int wipes = 0;

private:
    SessionManager::WebDataWiper m_previousWiper;
};

} // namespace corvex::test
