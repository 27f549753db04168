#include "guide/GuideInstall.h"

#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "platform/ui/SceneRegistry.h"

void installGuide()
{
    SceneRegistry::instance().registerScene(QString::fromLatin1(kGuideStoryboard),
                                            QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName),
                                            [] { return new ChannelEPGForIphoneViewController; });
}
