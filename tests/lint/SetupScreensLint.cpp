// The add-remote flow reached from the home's add cell, the home's scanner and connection guide,
// and the set-top box's settings tab with the screens it opens.
#include "engine/screens/CorvexSDK.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/home/RCConnectionGuide.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "setup/wizard/AddRDevicesViewController.h"
#include "tests/lint/ScreenLintFixture.h"

namespace corvex::test {
namespace {

// Shows the home and returns its top screen only when that screen is an RCHomeViewController. It
// returns null when showHome gives no navigation controller or when the top screen is of another
// type, so callers assert on the result before they use it.
RCHomeViewController* home(ScreenLintTest& t)
{
    NavigationController* navigation = t.showHome();
    return navigation ? qobject_cast<RCHomeViewController*>(navigation->topViewController()) : nullptr;
}

// The home's last cell adds a remote: the device types come first.
void openDeviceTypes(ScreenLintTest& t)
{
    RCHomeViewController* screen = home(t);
    ASSERT_TRUE(screen);
    CollectionView* grid = screen->collectionView();
    // The add cell is the last item of section 0, so its index is the item count minus one; with
    // five items it is item 4.
    const IndexPath add = IndexPath::forItem(grid->numberOfItems(0) - 1, 0);
    // The cell is scrolled into view without animation and laid out before cellForItem is asked
    // for it, so the tap gets a cell that is in place on screen.
    grid->scrollToItem(add, false);
    grid->layoutIfNeeded();
    ASSERT_TRUE(t.driver().tap(grid->cellForItem(add)));
    // settle lets the pushed device-type screen finish appearing before a later step looks for
    // text on it.
    t.settle();
}

void openBrands(ScreenLintTest& t)
{
    openDeviceTypes(t);
    // The brand list is reached from the device-type row with this title, so this case only works
    // once openDeviceTypes has shown that list.
    ASSERT_TRUE(t.driver().tapText(QStringLiteral("电视机")));
    t.settle();
}

// Returns the add-devices screen found under the window after the brand row is tapped, or null. It
// uses EXPECT rather than ASSERT because googletest's ASSERT can only return from void functions,
// so the caller must assert on the pointer.
AddRDevicesViewController* openTestAndMatch(ScreenLintTest& t)
{
    openBrands(t);
    // The brands come from the stand-in: wait for the list, however slow the machine.
    EXPECT_TRUE(waitUntil([&t] { return t.driver().findByText(QStringLiteral("海信")) != nullptr; }));
    EXPECT_TRUE(t.driver().tapText(QStringLiteral("海信")));
    t.settle();
    // findChild searches the window's whole object tree, so it finds the screen however deep the
    // navigation stack has pushed it.
    auto* screen = t.window()->findChild<AddRDevicesViewController*>();
    EXPECT_TRUE(screen);
    return screen;
}

// The set-top box's settings tab (its last tab), with or without an operator.
enum class Operator { Chosen, None };

// Opens either the fixture's box with an operator or the remote of type 1, then switches to the
// last tab. Its index is the tab count minus one, so four tabs give index 3.
void openSettings(ScreenLintTest& t, Operator chosen)
{
    CustomTabBarController* tabs = t.openRemote(chosen == Operator::Chosen ? t.boxWithOperator() : t.remoteOfType(1));
    ASSERT_TRUE(tabs);
    t.openTab(tabs, int(tabs->viewControllers().size()) - 1);
}

// Each case pairs a screen name, a list of resource keys such as nib: or scene: names (empty when
// none are listed), and a function that drives the app until that screen shows.
std::vector<LintCase> makeCases()
{
    std::vector<LintCase> cases;
    cases.push_back({"RDRemoteTypesController", {"nib:RDRemoteTypesController"}, [](ScreenLintTest& t) {
                         RCHomeViewController* screen = home(t);
                         ASSERT_TRUE(screen);
                         // Without the accessory the home's add cell begins with the accessory's kinds.
                         CorvexSDK::shareCorvexSDK()->showRCConnectionSettingIn(screen->navigationController());
                         t.settle();
                     }});
    cases.push_back({"RCDeviceSelectViewController", {"nib:RCDeviceSelectViewController"}, openDeviceTypes});
    cases.push_back({"RCBrandSelectViewController", {}, openBrands});
    cases.push_back({"AddRDevicesViewController", {}, [](ScreenLintTest& t) {
                         AddRDevicesViewController* screen = openTestAndMatch(t);
                         ASSERT_TRUE(screen);
                         // The test view is reached through the screen's accessor rather than by
                         // text, so the tap does not depend on its label.
                         ASSERT_TRUE(t.driver().tap(screen->defaultTestView()));
                         t.settle(10); // the test's notice is gone
                     }});
    cases.push_back({"RCConnectSettingViewController", {"nib:RCConnectSettingViewController"}, [](ScreenLintTest& t) {
                         RCHomeViewController* screen = home(t);
                         ASSERT_TRUE(screen);
                         // Pushes the connection guide directly onto the home's stack with an
                         // empty argument, without any tap.
                         RCConnectionGuide::push(screen->navigationController(), {});
                         t.settle();
                     }});
    cases.push_back({"QRViewController", {"scene:WIFIStoryboard/QRViewController"}, [](ScreenLintTest& t) {
                         RCHomeViewController* screen = home(t);
                         ASSERT_TRUE(screen);
                         // A photograph of a remote's code in front of the camera.
                         QImage photo(int(t.window()->width()), int(t.window()->height()), QImage::Format_RGB32);
                         photo.fill(QColor(58, 62, 70));
                         CaptureDevice::instance().usePicture(photo);
                         NavigationBar* bar = screen->navigationController()->navigationBar();
                         Button* scanner = nullptr;
                         // The scanner is taken to be the rightmost visible button in the bar.
                         // Each visible button replaces the current pick when its x is greater, so
                         // with buttons at x 10 and 320 the one at 320 is tapped. Hidden buttons
                         // are skipped, and if none is visible scanner stays null and the assert
                         // stops the case.
                         for (Button* button : bar->findChildren<Button*>()) {
                             if (!button->isHidden() && (!scanner || button->frame().x() > scanner->frame().x()))
                                 scanner = button;
                         }
                         ASSERT_TRUE(t.driver().tap(scanner));
                         t.settle();
                     }});
    cases.push_back({"RCProviderSettingController",
                     {"scene:WIFIStoryboard/RCProviderSettingController", "settings"},
                     [](ScreenLintTest& t) { openSettings(t, Operator::Chosen); }});
    cases.push_back({"ProviderManager", {}, [](ScreenLintTest& t) {
                         openSettings(t, Operator::None);
                         // With no operator chosen, this tap leads to the ProviderManager case.
                         // The next case makes the same tap with an operator chosen, so only the
                         // Operator argument tells the two apart.
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("电视运营商")));
                         t.settle();
                     }});
    cases.push_back({"RCCarrierViewController", {"nib:RCCarrierViewController", "nib:CityProviderSelectCell"}, [](ScreenLintTest& t) {
                         openSettings(t, Operator::Chosen);
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("电视运营商")));
                         t.settle();
                     }});
    cases.push_back({"LocationSelectViewController", {"nib:LocationSelectViewController"}, [](ScreenLintTest& t) {
                         openSettings(t, Operator::Chosen);
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("电视运营商")));
                         t.settle();
                         // The control is found by its name, and the tap lands at three quarters
                         // of its width and half its height. With width 200 and height 30 that is
                         // the point (150, 15), in the right half of the control.
                         auto* segments = qobject_cast<SegmentedControl*>(t.driver().findByName(QStringLiteral("segment")));
                         ASSERT_TRUE(segments);
                         ASSERT_TRUE(t.driver().tapAt(segments, QPointF(segments->width() * 0.75, segments->height() / 2.0)));
                         t.settle();
                     }});
    cases.push_back({"ChannelManagerViewController", {"nib:ChannelManagerViewController"}, [](ScreenLintTest& t) {
                         openSettings(t, Operator::Chosen);
                         // Channel management opens from its own row on the settings tab of the
                         // box that has an operator.
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("频道管理")));
                         t.settle();
                     }});
    return cases;
}

} // namespace

// The case list is built once, on the first call, as a function-local static; C++ makes its
// initialization thread-safe, and every later call returns the same vector by reference.
const std::vector<LintCase>& setupLintCases()
{
    static const std::vector<LintCase> cases = makeCases();
    return cases;
}

} // namespace corvex::test
