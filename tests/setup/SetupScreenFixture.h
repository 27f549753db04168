#pragma once

#include "data/DBHelper.h"
#include "engine/screens/BrowserRegistry.h"
#include "panels/PanelsInstall.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "server/StandInServer.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppRegistrations.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/RecordingDriver.h"

#include <QList>
#include <QStringList>

// The setup folder's screens in a shown phone window: the facade's fresh engine, the setup
// installed (after the panels where a test needs them, as the app does) into registries of the
// test's own, the stand-in server started behind the server address, a fresh app database, the
// commands to the accessory recorded and a browser slot that records the pages asked for. The
// server answers nothing until a test installs the operations it needs.
class SetupScreenTest : public FacadeTest {
protected:
    enum class Panels { Absent, Installed };

    explicit SetupScreenTest(Panels panels = Panels::Absent)
        : m_panels(panels)
    {
    }

    void SetUp() override
    {
        FacadeTest::SetUp();
        if (m_panels == Panels::Installed)
            installPanels();
        installSetup();
        ASSERT_TRUE(server.start());
        Configuration::instance().set(QString::fromLatin1(Configuration::kServerBaseUrl), server.baseUrl());
    }

    void TearDown() override
    {
        // Animations run on this test's clock: they end here, not in the next test.
        corvex::test::advance(1);
        server.stop();
        FacadeTest::TearDown();
    }

    // The requests of operation c the stand-in answered (not its credential challenges).
    [[nodiscard]] QList<StandInRequest> answered(const QString& c) const
    {
        QList<StandInRequest> all;
        for (const StandInRequest& request : server.requestsFor(c)) {
            if (!request.header("authorization").isEmpty())
                all << request;
        }
        return all;
    }

    // A navigation stack with the screen as its root, shown in the window.
    template <class T>
    T* showInStack(T* screen)
    {
        navigation = new NavigationController(screen);
        window()->setRootViewController(navigation);
        corvex::test::advance(0.5);
        return screen;
    }
    // A navigation stack with a plain root, shown in the window, for pushing one step on it.
    NavigationController* showStack()
    {
        showInStack(new ViewController());
        return navigation;
    }

    corvex::test::AppRegistrations registrations;
    StandInServer server;
    corvex::test::CommandRecorder recorder;
    corvex::Scoped<DBHelper> database{nullptr};
    NavigationController* navigation = nullptr;
    QStringList opened;
    corvex::Scoped<BrowserRegistry> browser{std::make_shared<BrowserRegistry>([this](const QString& url, std::function<void()>) {
        opened << url;
        return new ViewController();
    })};

private:
    Panels m_panels;
};
