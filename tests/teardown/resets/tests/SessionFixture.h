// A sample for the check of hand resets: a fixture that puts shared state back by hand in every
// spelling the check knows (setters, reset(), a clear-verb, a helper), beside a fixture whose
// TearDown only ends what it owns.
#pragma once

#include "tests/support/ScreenTest.h"

class SessionFixture : public ScreenTest {
protected:
    void TearDown() override
    {
        SessionManager::sharedSession().setUser(std::nullopt);
        ShareHelper::instance()
            .setChannelModel(std::nullopt);
        Player* player = &Player::shared();
        player->setVolume(m_volume);
        HomeCenter::setCurrentCenterViewController(nullptr);
        HomeCenter::Registry::current() = nullptr;
        ShareHelper::instance().reset();
        NotificationCenter::defaultCenter().clearObservers();
        restoreSharedPlayer();
        ScreenTest::TearDown();
    }

    static void TearDownTestSuite() { Analytics::defaultTracker().setEnabled(true); }

    ~SessionFixture() override
    {
        if (m_loggedIn)
            UserLoginManager::instance()->setWebDataWiper(m_wiper);
    }

    double m_volume = 1;
    bool m_loggedIn = false;
};

// Ends only what the test made: its window's screen, its server, its files, its own player.
class OwnFixture : public ScreenTest {
protected:
    void TearDown() override
    {
        window()->setRootViewController(nullptr);
        processEvents();
        server.stop();
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        m_player.setVolume(1); // not SessionManager::sharedSession().setUser(std::nullopt)
        m_log.append(QStringLiteral("setUser(std::nullopt)"));
        ScreenTest::TearDown();
    }
    ~OwnFixture() override = default;

    Player m_player;
    QStringList m_log;
};
