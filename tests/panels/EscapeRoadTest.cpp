// Escape and the mouse's back button on what a remote's tabs lay over their pages: one step back,
// the step a tap there takes (the chooser closes, the editor ends as "完成" ends it), never out of
// the remote at once; the next press then leaves the remote.
#include "engine/CXModelConfigModel.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/DeviceBindingView.h"
#include "panels/devices/TvRemoteBinding.h"
#include "panels/home/CustomTabBarController.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/MoreEditController.h"
#include "platform/ui/MoreListController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/panels/PanelFixture.h"

#include <QJsonArray>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>

namespace {

using corvex::test::advance;

enum class Over { TvChooserOfASetTopBox, TvChooserOfADvd, TabOrderEditor };
enum class Way { Escape, MouseBack };

struct EscapeCase {
    const char* name;
    Over over;
    Way way;
};

// Model id of the "interact" module, which is saved at order 3 and is expected at order 2 after
// the editor's move is kept.
constexpr qint64 kEditedQuiz = 104;

// Fixture parameterized by EscapeCase; the host is the bottom of the window's navigation stack,
// and each remote is pushed over it.
class EscapeOverARemote : public PanelTest, public ::testing::WithParamInterface<EscapeCase> {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Set before any controller is built; the quiz row is later found by its Chinese label
        // "互动竞猜".
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        host = new ViewController();
        // Wrapping the host in a NavigationController gives openRemote a stack to push onto and
        // gives top() a stack to read.
        window()->setRootViewController(new NavigationController(host));
        advance(0);
    }

    // The remote's tabs as the home opens them, pushed over the host.
    CustomTabBarController* openRemote(const std::shared_ptr<RemoteDevice>& device)
    {
        CorvexSDK::openDevicePannelIn(host, device);
        advance(1);
        // The qobject_cast yields null if the pushed top is not the tab bar controller, and every
        // caller asserts on that.
        return qobject_cast<CustomTabBarController*>(host->navigationController()->topViewController());
    }

    [[nodiscard]] ViewController* top() const { return host->navigationController()->topViewController(); }

    void goBack()
    {
        // Which input the current case names (Escape key or mouse back button) decides the press;
        // both are meant to take the same single step.
        if (GetParam().way == Way::Escape)
            driver().pressKey(Qt::Key_Escape);
        else
            driver().pressMouseBackButton();
        // One time unit passes so the step back finishes before the caller checks the stack.
        advance(1);
    }

    // A QPointer, so host.data() reads null rather than dangling if the host is destroyed.
    QPointer<ViewController> host;
};

TEST_P(EscapeOverARemote, TakesOneStepBackThenLeavesTheRemote)
{
    const EscapeCase& c = GetParam();
    if (c.over == Over::TabOrderEditor) {
        const auto box = rows(QStringList{QStringLiteral("power")});
        // Five modules saved with orders 0 to 4; the quiz sits at order 3, the fourth place.
        CXModelConfigModel::saveWithArray(QJsonArray{module(101, QStringLiteral("pg_ctrl"), 1, 0), module(102, QStringLiteral("ch_ctrl"), 1, 1),
                                                     module(103, QStringLiteral("hot_lanmu"), 1, 2), module(kEditedQuiz, QStringLiteral("interact"), 1, 3),
                                                     module(105, QStringLiteral("pg_ctrl"), 1, 4)},
                                          box->localDevice_id());
        CustomTabBarController* tabs = openRemote(box);
        ASSERT_TRUE(tabs);
        TabBar* bar = tabs->tabBar();
        // The bar item at index 4 is tapped; the more list's edit title is tapped next to open the
        // MoreEditController.
        ASSERT_TRUE(driver().tapAt(bar, bar->itemRect(4).center()));
        advance(1);
        ASSERT_TRUE(driver().tapText(QString::fromUtf8(MoreListController::kEditTitle)));
        advance(1);
        auto* editor = qobject_cast<MoreEditController*>(tabs->moreNavigationController()->topViewController());
        ASSERT_TRUE(editor);
        // The quiz, fourth of the modules, goes up one place.
        TableViewCell* quizRow = nullptr;
        // Every visible cell is checked. If several carry the label, the last one wins.
        for (TableViewCell* cell : editor->tableView()->visibleCells()) {
            if (cell->textLabel()->text() == QStringLiteral("互动竞猜"))
                quizRow = cell;
        }
        ASSERT_TRUE(quizRow && quizRow->accessoryView());
        ASSERT_TRUE(driver().tap(quizRow->accessoryView()));
        // Half a time unit lets the move settle before the back press.
        advance(0.5);

        goBack();
        // An assertion rather than an expectation: if the remote was left, the second press below
        // would test nothing.
        ASSERT_EQ(top(), tabs) << "the editor's way back left the remote";
        EXPECT_TRUE(qobject_cast<MoreListController*>(tabs->moreNavigationController()->topViewController()));
        // Kept as "完成" keeps it.
        EXPECT_EQ(CXModelConfigModel::modelWithModelId(kEditedQuiz, box->localDevice_id())->modOrder(), 2);
    } else {
        // Type 3 stores the DVD remote and type 1 the set-top box, each with only a power key.
        const auto device = c.over == Over::TvChooserOfADvd
            ? storeRemote(3, {QStringLiteral("power")}, QStringLiteral("先锋"), QStringLiteral("DV-1"), QStringLiteral("9101"))
            : storeRemote(1, {QStringLiteral("power")}, QStringLiteral("华数"), QStringLiteral("HS-1"), QStringLiteral("9102"));
        CustomTabBarController* tabs = openRemote(device);
        ASSERT_TRUE(tabs);
        auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
        // The panel is the root of the first tab's stack. It is held by a QPointer so the later
        // checks would see it gone instead of touching a dead object.
        const QPointer<BaseSubDeviceView> panel = stack ? qobject_cast<BaseSubDeviceView*>(stack->viewControllers().value(0)) : nullptr;
        ASSERT_TRUE(panel && panel->tvBinding());
        ASSERT_TRUE(driver().tap(panel->controlAtPath(QStringLiteral("topButtonGroupView.middleButton"))));
        // The tap opens the chooser at once; no time is advanced before this check.
        ASSERT_TRUE(panel->tvBinding()->shownBindingView()) << "the TV key without a code opens the chooser";

        goBack();
        ASSERT_EQ(top(), tabs) << "the chooser's way back left the remote";
        EXPECT_FALSE(panel->tvBinding()->shownBindingView());
        // Nothing of the chooser is left over the panel: its keys take taps again.
        EXPECT_FALSE(driver().findByName(QStringLiteral("bindingScrim")));
    }
    // The second press, with nothing laid over the tabs, must pop the remote and leave the host on
    // top.
    goBack();
    EXPECT_EQ(top(), host.data());
}

// Six cases: each of the three overlays, reached by each of the two ways back. Each case's name
// becomes its test name through the lambda.
INSTANTIATE_TEST_SUITE_P(
    Overlays, EscapeOverARemote,
    ::testing::Values(EscapeCase{"TvChooserOfASetTopBoxByEscape", Over::TvChooserOfASetTopBox, Way::Escape},
                      EscapeCase{"TvChooserOfASetTopBoxByTheMouse", Over::TvChooserOfASetTopBox, Way::MouseBack},
                      EscapeCase{"TvChooserOfADvdByEscape", Over::TvChooserOfADvd, Way::Escape},
                      EscapeCase{"TvChooserOfADvdByTheMouse", Over::TvChooserOfADvd, Way::MouseBack},
                      EscapeCase{"TabOrderEditorByEscape", Over::TabOrderEditor, Way::Escape},
                      EscapeCase{"TabOrderEditorByTheMouse", Over::TabOrderEditor, Way::MouseBack}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
