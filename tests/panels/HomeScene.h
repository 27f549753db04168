#pragma once

#include "panels/home/RCDeviceCollectionViewCell.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace corvex::test {

// The home scene as the app opens it: the stack the scene registry makes, the window's root, the
// home at its bottom laid out. For the fixtures of the home and of the flows that start there.
struct HomeScene {
    NavigationController* navigation = nullptr;
    RCHomeViewController* home = nullptr;

    // Shows the scene in the window; the members stay null (and the test fails) when the
    // registry has no home.
    static HomeScene show(Window* window)
    {
        HomeScene scene;
        scene.navigation = SceneRegistry::instance().scene<NavigationController>(
            QString::fromLatin1(RCHomeViewController::kStoryboard), QString::fromLatin1(RCHomeViewController::kSceneIdentifier));
        EXPECT_NE(scene.navigation, nullptr);
        if (!scene.navigation)
            return scene;
        window->setRootViewController(scene.navigation);
        advance(1);
        scene.home = qobject_cast<RCHomeViewController*>(scene.navigation->viewControllers().value(0));
        EXPECT_NE(scene.home, nullptr);
        if (scene.home)
            scene.home->collectionView()->layoutIfNeeded();
        return scene;
    }

    // The home's cell of a stored remote, while it is laid out.
    [[nodiscard]] static RCDeviceCollectionViewCell* remoteCell(const RCHomeViewController* home, int item)
    {
        return qobject_cast<RCDeviceCollectionViewCell*>(home->collectionView()->cellForItem(IndexPath::forItem(item, 0)));
    }
};

} // namespace corvex::test
