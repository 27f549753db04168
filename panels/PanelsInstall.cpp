#include "panels/PanelsInstall.h"

#include "panels/home/RCHomeViewController.h"
#include "panels/home/RCTitleView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"

void installPanels()
{
    NibRegistry::instance().registerNib(QString::fromLatin1(RCTitleView::kNibName),
                                        [] { return QList<QObject*>{RCTitleView::makeFromNib()}; });
    SceneRegistry::instance().registerScene(QString::fromLatin1(RCHomeViewController::kStoryboard),
                                            QString::fromLatin1(RCHomeViewController::kSceneIdentifier),
                                            [] { return RCHomeViewController::makeNavigation(); });
}
