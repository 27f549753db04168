#include "platform/core/NotificationCenter.h"
#include "tests/support/TestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

class NotificationCenterTest : public corvex::test::AppTest {};

TEST_F(NotificationCenterTest, DeliversNameObjectAndUserInfoToObserversOfThatName)
{
    NotificationCenter center;
    QObject owner;
    QVariant seenObject;
    QVariantMap seenInfo;
    int other = 0;
    center.addObserver(&owner, "NotificationDeviceDidConnect", [&](const Notification& n) {
        seenObject = n.object;
        seenInfo = n.userInfo;
    });
    center.addObserver(&owner, "Other", [&](const Notification&) { ++other; });
    center.postNotificationName("NotificationDeviceDidConnect", 2, {{"k", "v"}});
    EXPECT_EQ(seenObject.toInt(), 2);
    EXPECT_EQ(seenInfo.value("k").toString(), QString("v"));
    EXPECT_EQ(other, 0);
}

TEST_F(NotificationCenterTest, ObserverWhoseOwnerIsGoneStopsReceiving)
{
    NotificationCenter center;
    int calls = 0;
    auto* owner = new QObject;
    center.addObserver(owner, "AreaChannelDidUpdateNotification", [&](const Notification&) { ++calls; });
    center.postNotificationName("AreaChannelDidUpdateNotification");
    delete owner;
    center.postNotificationName("AreaChannelDidUpdateNotification");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount("AreaChannelDidUpdateNotification"), 0);
}

TEST_F(NotificationCenterTest, RemovalDuringDeliveryIsHonoured)
{
    NotificationCenter center;
    QObject a;
    QObject b;
    int bCalls = 0;
    center.addObserver(&a, "n", [&](const Notification&) { center.removeObserver(&b); });
    center.addObserver(&b, "n", [&](const Notification&) { ++bCalls; });
    center.postNotificationName("n");
    EXPECT_EQ(bCalls, 0);
}

TEST_F(NotificationCenterTest, RemoveByIdAndByOwnerAndName)
{
    NotificationCenter center;
    QObject owner;
    int x = 0;
    int y = 0;
    const auto id = center.addObserver(nullptr, "x", [&](const Notification&) { ++x; });
    center.addObserver(&owner, "y", [&](const Notification&) { ++y; });
    center.removeObserver(id);
    center.removeObserver(&owner, "y");
    center.postNotificationName("x");
    center.postNotificationName("y");
    EXPECT_EQ(x + y, 0);
}
