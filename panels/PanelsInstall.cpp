#include "panels/PanelsInstall.h"

#include "panels/kit/LightTopButtonGroupView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDAddSubGroupView.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDCursorView.h"
#include "panels/kit/RDLightGroupView.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDPlayControlGroupView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "panels/kit/RDVolGroupView.h"

void installPanels()
{
    RDAddSubButton::registerNib();
    RDTopButtonGroupView::registerNib();
    RDAddSubGroupView::registerNib();
    RDCursorView::registerNib();
    RDCursorGroupView::registerNib();
    RDVolGroupView::registerNib();
    RDPlayControlBasicView::registerNib();
    RDPlayControlGroupView::registerNib();
    LightTopButtonGroupView::registerNib();
    RDLightGroupView::registerNib();
}
