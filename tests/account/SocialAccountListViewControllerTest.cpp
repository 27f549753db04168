// The social account list over the sharing stand-in: its rows, the cache file and the switches.
#include "account/SocialAccountListViewController.h"
#include "platform/core/PropertyList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "tests/account/AccountScreenTest.h"

#include <QFile>

#include <gtest/gtest.h>

using corvex::test::advance;

namespace {

// Each test opens a fresh list as the window root; the cache path and the sharing client come from
// the fixture.
class SocialAccountListViewControllerTest : public corvex::test::AccountScreenTest {
protected:
    SocialAccountListViewController* open()
    {
        list = new SocialAccountListViewController;
        window()->setRootViewController(list);
        advance(0.5);
        return list;
    }
    [[nodiscard]] TableViewCell* row(int index) const
    {
        // Rows live in section 0; cellForRow returns the cell shown for that index.
        return list->tableView()->cellForRow(IndexPath::forRow(index, 0));
    }
    // The switch is the cell's accessory view; qobject_cast gives null if the accessory is another
    // kind of view.
    [[nodiscard]] static Switch* switchOf(TableViewCell* cell) { return qobject_cast<Switch*>(cell->accessoryView()); }
    [[nodiscard]] static QVariantList cached()
    {
        // The cache is a property list file holding a list with one map per row.
        return readPropertyListFile(SocialAccountListViewController::cachePath()).toList();
    }
    [[nodiscard]] static SocialUser xiaoming()
    {
        SocialUser user;
        user.uid = "42";
        user.nickname = QString::fromUtf8("小明");
        // A credential with uid 42, token "t" and an empty expiry.
        user.credential = SocialCredential{"42", "t", {}};
        return user;
    }
    QPointer<SocialAccountListViewController> list;
};

// With no cache file both rows show the unauthorised text with switches off, and opening writes a
// two-entry file whose first entry is Sina Weibo.
TEST_F(SocialAccountListViewControllerTest, WithoutACacheEveryRowIsUnauthorisedAndTheFileIsWritten)
{
    ASSERT_FALSE(QFile::exists(SocialAccountListViewController::cachePath()));
    open();
    ASSERT_EQ(list->tableView()->numberOfRows(0), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(row(i)->textLabel()->text(), QString::fromUtf8("尚未授权"));
        EXPECT_FALSE(switchOf(row(i))->isOn());
    }
    const QVariantList file = cached();
    ASSERT_EQ(file.size(), 2);
    EXPECT_EQ(file.first().toMap().value("type").toInt(), int(SocialPlatform::SinaWeibo));
}

TEST_F(SocialAccountListViewControllerTest, SwitchingOnShowsAndCachesTheNickname)
{
    sharing->setInstalled(SocialPlatform::SinaWeibo, true);
    sharing->setScriptedUser(SocialPlatform::SinaWeibo, xiaoming());
    open();
    // Switching on authorises Weibo, shows the nickname, writes it to the cache and follows the
    // configured account.
    driver().tap(switchOf(row(0)));
    advance(0.5);
    EXPECT_TRUE(switchOf(row(0))->isOn());
    EXPECT_EQ(row(0)->textLabel()->text(), QString::fromUtf8("小明"));
    EXPECT_EQ(cached().first().toMap().value("username").toString(), QString::fromUtf8("小明"));
    EXPECT_EQ(sharing->lastFollowAccounts(), QStringList{QString::fromUtf8("岚拓电视")});

    // A later opening reads the name back from the cache.
    delete list.data();
    open();
    EXPECT_EQ(row(0)->textLabel()->text(), QString::fromUtf8("小明"));

    // Switching off removes the authorisation and brings back the unauthorised text.
    driver().tap(switchOf(row(0)));
    advance(0.5);
    EXPECT_FALSE(sharing->hasAuthorized(SocialPlatform::SinaWeibo));
    EXPECT_EQ(row(0)->textLabel()->text(), QString::fromUtf8("尚未授权"));
}

TEST_F(SocialAccountListViewControllerTest, AFailedAuthorisationLeavesTheSwitchOffAndTheFileAlone)
{
    open();
    // The cache bytes are read before the attempt so they can be compared byte for byte
    // afterwards.
    const QByteArray before = [] {
        QFile file(SocialAccountListViewController::cachePath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // Weibo is not marked installed here, so the authorisation fails.
    driver().tap(switchOf(row(0)));
    advance(0.5);
    EXPECT_FALSE(switchOf(row(0))->isOn());
    QFile file(SocialAccountListViewController::cachePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SocialAccountListViewControllerTest, Picture)
{
    sharing->setInstalled(SocialPlatform::SinaWeibo, true);
    sharing->setScriptedUser(SocialPlatform::SinaWeibo, xiaoming());
    open();
    driver().tap(switchOf(row(0)));
    advance(0.5);
    corvex::test::grabPng(window(), QStringLiteral("SocialAccountListViewController"));
}

} // namespace
