// The home of remotes, the remotes' panels in their tab containers and what lies over them, in
// the states their picture tests show.
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/AirConditionViewController.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/devices/CameraDeviceViewController.h"
#include "panels/devices/DeviceBindingView.h"
#include "panels/devices/TvRemoteBinding.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/home/RCHomeViewController.h"
#include "panels/home/RCInitialViewController.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/RDSquareButton176.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Window.h"
#include "tests/lint/ScreenLintFixture.h"

namespace corvex::test {
namespace {

// The first page of a remote's tab container: its panel.
ViewController* panelOf(CustomTabBarController* tabs)
{
    // Returns the root screen of the container's first tab, and only when that tab is a
    // NavigationController. QList::value(0) gives a null pointer for an empty list instead of
    // failing. So a null container, a first tab of another class or an empty stack all end in
    // nullptr, which the cases then assert on.
    auto* stack = tabs ? qobject_cast<NavigationController*>(tabs->viewControllers().value(0)) : nullptr;
    return stack ? stack->viewControllers().value(0) : nullptr;
}

// A remote's panel, at the top or scrolled to its last keys.
enum class Part { Top, Bottom };

// Builds a case that opens the first stored remote of the given type number. If none is stored,
// remoteOfType saves one from the catalogue. The panel must be a BaseSubDeviceView only for
// Part::Bottom, since only that path uses its scroll view. A Top case passes even when the cast
// gives null.
LintCase panelCase(const char* name, int type, const QStringList& covers, Part part = Part::Top)
{
    // type and part are captured by value because the lambda runs later, when the case is
    // executed, long after panelCase has returned.
    return LintCase{name, covers, [type, part](ScreenLintTest& t) {
                        // openRemote gives nullptr when no remote of the type could be found or
                        // saved, or when the home could not be shown, so the case stops here.
                        CustomTabBarController* tabs = t.openRemote(t.remoteOfType(type));
                        ASSERT_TRUE(tabs);
                        auto* panel = qobject_cast<BaseSubDeviceView*>(panelOf(tabs));
                        if (part == Part::Bottom) {
                            ASSERT_TRUE(panel);
                            // The scroll view keeps its horizontal offset and moves to its maximum
                            // vertical offset. The static helper then advances time by 1 so the
                            // panel lays out its last keys.
                            ScreenLintTest::scrollToEnd(panel->scrollView());
                        }
                    }};
}

// Each entry pairs a case name with the prefixed registry keys it covers (scene:, nib:, panel:,
// module:, the forms registeredScreenKeys builds) and the steps that reach the screen. The
// variants named _bottom, _edit, _empty, _off and _timer list their keys on the base case or on
// none.
std::vector<LintCase> makeCases()
{
    std::vector<LintCase> cases;
    // Showing the home covers the home storyboard scene and the title view nib, with nothing else
    // opened.
    cases.push_back({"RCHomeViewController",
                     {"scene:WIFIStoryboard/RCHomeNavigation", "nib:RCTitleView"},
                     [](ScreenLintTest& t) { ASSERT_TRUE(t.showHome()); }});
    // The edit state is reached by a long press on the collection's item 0 of section 0, after the
    // home has been shown over the sample data that SetUp stored.
    cases.push_back({"RCHomeViewController_edit", {}, [](ScreenLintTest& t) {
                         NavigationController* home = t.showHome();
                         ASSERT_TRUE(home);
                         auto* screen = qobject_cast<RCHomeViewController*>(home->topViewController());
                         ASSERT_TRUE(screen);
                         t.driver().longPress(screen->collectionView()->cellForItem(IndexPath::forItem(0, 0)));
                         t.settle();
                     }});
    // Every stored RemoteDevice is deleted and the context saved before showHome runs. The home is
    // therefore built while the store holds no remotes.
    cases.push_back({"RCHomeViewController_empty", {}, [](ScreenLintTest& t) {
                         ManagedObjectContext& context = CXDBManager::context();
                         for (const auto& remote : context.fetch<RemoteDevice>())
                             context.deleteObject(remote);
                         context.save();
                         ASSERT_TRUE(t.showHome());
                     }});
    // The initial screen is loaded straight from its nib and made the root of a new navigation
    // controller, instead of being reached through the home.
    cases.push_back({"RCInitialViewController", {"nib:RCInitialViewController"}, [](ScreenLintTest& t) {
                         t.showInNavigation(SceneRegistry::instance().controllerFromNib(QString::fromLatin1(RCInitialViewController::kNibName)));
                     }});

    // The number is the device type that remoteOfType compares with each stored remote's
    // device_type and passes to the catalogue's brand lookup. The base case carries the covered
    // panel and nib keys.
    cases.push_back(panelCase("TVDevicesViewController", 2,
                              {"panel:TVDevicesViewController", "nib:RDTopButtonGroupView", "nib:RDCursorView",
                               "nib:RDAddSubGroupView", "nib:RDAddSubButton"}));
    // The _bottom twin opens the same type, scrolls its panel to the end and covers no keys of its
    // own.
    cases.push_back(panelCase("TVDevicesViewController_bottom", 2, {}, Part::Bottom));
    cases.push_back(panelCase("AVDeviceViewController", 1, {"panel:AVDeviceViewController"}));
    cases.push_back(panelCase("AVDeviceViewController_bottom", 1, {}, Part::Bottom));
    cases.push_back(panelCase("DVDDeviceViewController", 3, {"panel:DVDDeviceViewController", "nib:RDPlayControlGroupView",
                                                              "nib:RDPlayControlBasicView"}));
    cases.push_back(panelCase("DVDDeviceViewController_bottom", 3, {}, Part::Bottom));
    cases.push_back(panelCase("RCSmartTopBoxViewController", 10, {"panel:RCSmartTopBoxViewController"}));
    cases.push_back(panelCase("RCSmartTopBoxViewController_bottom", 10, {}, Part::Bottom));
    cases.push_back(panelCase("SoundDeviceViewController", 13, {"panel:SoundDeviceViewController"}));
    cases.push_back(panelCase("SoundDeviceViewController_bottom", 13, {}, Part::Bottom));
    cases.push_back(panelCase("ProjectorViewController", 5, {"panel:ProjectorViewController"}));
    cases.push_back(panelCase("ProjectorViewController_bottom", 5, {}, Part::Bottom));
    cases.push_back(panelCase("LightsViewController", 8, {"panel:LightsViewController", "nib:LightTopButtonGroupView",
                                                           "nib:RDLightGroupView"}));
    cases.push_back(panelCase("LightsViewController_bottom", 8, {}, Part::Bottom));
    // This case and the two that follow it have no _bottom twin, so only their top is linted.
    cases.push_back(panelCase("FanDeviceViewController", 6, {"panel:FanDeviceViewController", "nib:RDTimerButton"}));
    cases.push_back(panelCase("AirPurifierViewController", 15, {"panel:AirPurifierViewController"}));
    cases.push_back(panelCase("SweeperViewController", 12, {"panel:SweeperViewController", "nib:RDCursorGroupView"}));
    cases.push_back(panelCase("AirConditionViewController", 7, {"panel:AirConditionViewController", "nib:RDVolGroupView"}));
    // The type 7 panel is cast to AirConditionViewController; any other class gives null and the
    // assert stops the case. A tap on its power button then gives the state named _off.
    cases.push_back({"AirConditionViewController_off", {}, [](ScreenLintTest& t) {
                         auto* panel = qobject_cast<AirConditionViewController*>(panelOf(t.openRemote(t.remoteOfType(7))));
                         ASSERT_TRUE(panel);
                         ASSERT_TRUE(t.driver().tap(panel->powerButton()));
                         t.settle();
                     }});
    // At least two function buttons are asserted before at(1) is read, so a shorter list fails the
    // case instead of indexing past its end. The tap goes to the second button.
    cases.push_back({"CameraDeviceViewController_timer", {"panel:CameraDeviceViewController"}, [](ScreenLintTest& t) {
                         auto* panel = qobject_cast<CameraDeviceViewController*>(panelOf(t.openRemote(t.remoteOfType(14))));
                         ASSERT_TRUE(panel);
                         ASSERT_GE(panel->functionButtons().size(), 2);
                         ASSERT_TRUE(t.driver().tap(panel->functionButtons().at(1)));
                         t.settle();
                     }});
    // The type 1 panel's control at the key path "topButtonGroupView.middleButton" is tapped
    // first. Only after that does tvBinding report a shown binding view. Its second selected
    // button is tapped once at least two are asserted.
    cases.push_back({"DeviceBindingView", {}, [](ScreenLintTest& t) {
                         auto* panel = qobject_cast<BaseSubDeviceView*>(panelOf(t.openRemote(t.remoteOfType(1))));
                         ASSERT_TRUE(panel);
                         ASSERT_TRUE(t.driver().tap(panel->controlAtPath(QStringLiteral("topButtonGroupView.middleButton"))));
                         t.settle();
                         DeviceBindingView* overlay = panel->tvBinding()->shownBindingView();
                         ASSERT_TRUE(overlay);
                         ASSERT_GE(overlay->selectedButtons().size(), 2);
                         ASSERT_TRUE(t.driver().tap(overlay->selectedButtons().at(1)));
                         t.settle();
                     }});
    // boxWithOperator gives a type 1 remote with the operator's source and channels stored. With
    // more than five tabs, the bar's last item is the overflow entry, and a tap at its centre
    // opens the list.
    cases.push_back({"MoreListController", {}, [](ScreenLintTest& t) {
                         CustomTabBarController* tabs = t.openRemote(t.boxWithOperator());
                         ASSERT_TRUE(tabs);
                         ASSERT_GT(tabs->viewControllers().size(), 5);
                         TabBar* bar = tabs->tabBar();
                         ASSERT_TRUE(t.driver().tapAt(bar, bar->itemRect(bar->itemCount() - 1).center()));
                         t.settle();
                     }});
    // The same tap on the bar's last item opens the overflow list. A tap on the list's text button
    // by its label then reaches the edit controller.
    cases.push_back({"MoreEditController", {}, [](ScreenLintTest& t) {
                         CustomTabBarController* tabs = t.openRemote(t.boxWithOperator());
                         ASSERT_TRUE(tabs);
                         TabBar* bar = tabs->tabBar();
                         ASSERT_TRUE(t.driver().tapAt(bar, bar->itemRect(bar->itemCount() - 1).center()));
                         t.settle();
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("编辑")));
                         t.settle();
                     }});
    return cases;
}

} // namespace

// The function-local static is built once, on the first call; C++11 makes that initialisation
// thread-safe. Every caller then shares the same vector by reference.
const std::vector<LintCase>& panelLintCases()
{
    static const std::vector<LintCase> cases = makeCases();
    return cases;
}

} // namespace corvex::test
