#include "guide/GuideInstall.h"

#include "engine/screens/CorvexSDK.h"
#include "guide/hots/HotsViewController.h"

void installGuide()
{
    CorvexSDK::registerModulePage(QStringLiteral("hot_lanmu"),
                                  [](const CorvexSDK::DevicePtr& device) { return new HotsViewController(device); });
}
