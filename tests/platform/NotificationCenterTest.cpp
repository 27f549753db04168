/*
 * Checks a registry of observers keyed by name. addObserver ties a block to an owner QObject and a
 * name, and postNotificationName runs the blocks for that name before it returns, passing the
 * posted object and user info. An observer ends when it is removed by id, by owner, or by owner
 * and name. It also ends when its owner is destroyed, which releases what its block captured even
 * if the name is never posted again. A removal made inside a block applies to the post in
 * progress, and a center that ends before an owner must leave that owner's later destruction
 * harmless.
 */
#include "platform/core/NotificationCenter.h"
#include "tests/support/TestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

class NotificationCenterTest : public corvex::test::AppTest {};

TEST_F(NotificationCenterTest, DeliversNameObjectAndUserInfoToObserversOfThatName)
{
    NotificationCenter center;
    QObject owner;
    QVariant seenObject;
    QVariantMap seenInfo;
    int other = 0;
    // Both observers share one owner, so only the name can keep the "Other" block from running;
    // other must stay 0.
    center.addObserver(&owner, "NotificationDeviceDidConnect", [&](const Notification& n) {
        seenObject = n.object;
        seenInfo = n.userInfo;
    });
    center.addObserver(&owner, "Other", [&](const Notification&) { ++other; });
    // The 2 becomes the notification's object and the map its userInfo, and the block's captures
    // must read both back unchanged right after the post.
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
    // Only the owner is deleted, with no removeObserver call: the second post must reach nothing
    // and the count for the name must fall to 0.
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
    // a's block runs first and removes b during this same post; b was registered when the post
    // began but must not run afterwards.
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
    // A null owner ties the observer to no object, so the returned id is the only way to end it.
    const auto id = center.addObserver(nullptr, "x", [&](const Notification&) { ++x; });
    center.addObserver(&owner, "y", [&](const Notification&) { ++y; });
    center.removeObserver(id);
    // Removal by owner and name; this owner has no observers under other names here, so none are
    // left behind.
    center.removeObserver(&owner, "y");
    center.postNotificationName("x");
    center.postNotificationName("y");
    EXPECT_EQ(x + y, 0);
}

// Screens observe names that may never be posted again while the app runs (a device
// connecting); opening and closing them must not pile up their observers and what the
// observers' blocks hold.
TEST_F(NotificationCenterTest, OwnersThatComeAndGoLeaveNothingHeldWithoutAnyPost)
{
    NotificationCenter center;
    auto model = std::make_shared<int>(7);
    // Each owner adds two observers that capture model. The use count is 3 while both are alive
    // (the local plus two copies) and must fall back to 1 as soon as the owner is deleted, with no
    // post in between.
    for (int screen = 0; screen < 50; ++screen) {
        auto* owner = new QObject;
        center.addObserver(owner, "NotificationDeviceDidConnect", [model](const Notification&) { (void)model; });
        center.addObserver(owner, "NotificationDeviceDidDisconnect", [model](const Notification&) { (void)model; });
        EXPECT_EQ(model.use_count(), 3) << "screen " << screen;
        delete owner;
        EXPECT_EQ(model.use_count(), 1) << "screen " << screen << ": its observers were kept after it closed";
    }
    // An observer without an owner lasts until it is removed.
    const auto kept = center.addObserver(nullptr, "NotificationDeviceDidConnect", [model](const Notification&) { (void)model; });
    EXPECT_EQ(model.use_count(), 2);
    center.removeObserver(kept);
    EXPECT_EQ(model.use_count(), 1);
}

TEST_F(NotificationCenterTest, CenterEndingBeforeAnOwnerIsSafe)
{
    QObject owner;
    {
        // The center is destroyed while the owner's observer is still registered; the owner lives
        // on to the test's end.
        NotificationCenter center;
        center.addObserver(&owner, "n", [](const Notification&) {});
    }
    // The owner's destruction at the end of the test must not reach the ended center.
    SUCCEED();
}
