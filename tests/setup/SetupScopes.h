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
#include "tests/support/ShellRegistrations.h"
#include "tests/support/RecordingDriver.h"
#include "tests/support/TestSupport.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

// What the setup folder's screen tests hold beside their window and the facade's fresh engine:
// the setup installed (after the panels where a test needs them, as the app does) into
// registries of the test's own, the stand-in server started behind the server address, a fresh
// app database, the commands to the accessory recorded and a browser slot that records the
// pages asked for. The server answers nothing until a test installs the operations it needs.
// The folder's fixtures take it in beside ScreenTest and call its set-up and tear-down from
// theirs, so their tests' own fixtures stay two levels under ScreenTest.
class SetupScopes {
protected:
    enum class Panels { Absent, Installed };

    // After the window is up: installs what the screens need and starts the stand-in.
    void setUpSetup(Window* window, Panels panels)
    {
        m_window = window;
        if (panels == Panels::Installed)
            installPanels();
        installSetup();
        ASSERT_TRUE(server.start());
        Configuration::instance().set(QString::fromLatin1(Configuration::kServerBaseUrl), server.baseUrl());
    }

    // Before the window goes.
    void tearDownSetup()
    {
        // Animations run on this test's clock: they end here, not in the next test.
        corvex::test::advance(1);
        server.stop();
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
        m_window->setRootViewController(navigation);
        corvex::test::advance(0.5);
        return screen;
    }
    // A navigation stack with a plain root, shown in the window, for pushing one step on it.
    NavigationController* showStack()
    {
        showInStack(new ViewController());
        return navigation;
    }

    corvex::test::ShellRegistrations registrations;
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
    Window* m_window = nullptr; // the fixture's, set up before this
};
