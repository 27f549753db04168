#pragma once

#include "engine/ModulePageRequest.h"
#include "engine/RemoteDevice.h"
#include "platform/core/Scoped.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ScrollView.h"
#include "server/CodeLibraryCatalog.h"
#include "server/StandInServer.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/ScreenLint.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CustomTabBarController;
class DBHelper;
class ImageUrlLoader;
class MailComposer;
class MoviePlayerFactory;
class NavigationController;
class PhotoAlbum;
class QQClient;
class RDCreateManager;
class ReminderScheduler;
class ShareSheet;
class SharingClient;
class UrlOpener;
class ViewController;
class WebViewBackendFactory;

namespace corvex::test {

// The app as `make run` starts it, in a window of the test's width: every folder installed in
// building order, the stand-in server (content and code library) on loopback with its sample
// data, the run's sample remotes stored, Beijing evening on the virtual clock. What cannot run
// here is replaced by the recorders the screen tests use (IR sound, web engine, video player,
// share sheets, reminders of the desktop).
class ScreenLintTest : public FacadeTest {
public:
    // The window's width; its height is that of the phone of that width.
    explicit ScreenLintTest(int width);
    ~ScreenLintTest() override;

    void SetUp() override;
    void TearDown() override;

    // Helpers the screens' cases use to reach their state.
    using FacadeTest::driver;
    using FacadeTest::window;
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] StandInServer& server() { return m_server; }
    // Empties what the doubles record of the app's asks (the stand-in's requests, the pictures
    // asked for): the harness's memory, which a long run should not count as the app's.
    void forgetRecords();
    [[nodiscard]] const CodeLibraryCatalog& catalog() const { return *m_catalog; }

    // Lets the stand-in answer and the virtual clock run what came due.
    void settle(int rounds = 6);
    // A navigation stack with a plain page as the window's root, for screens pushed over it.
    [[nodiscard]] ViewController* plainRoot();
    // Pushes a screen over a plain root page.
    void push(ViewController* screen);
    // Shows a screen as the window's root inside a navigation stack.
    NavigationController* showInNavigation(ViewController* screen);
    // The home of remotes as the window's root (its navigation stack).
    NavigationController* showHome();

    // The stored remote of a device type: a sample remote of the run, else the first remote of
    // the stand-in's library of that type, stored as the add-remote flow stores it.
    std::shared_ptr<RemoteDevice> remoteOfType(int type);
    // The set-top box with the stand-in's first operator chosen and its channel table stored.
    std::shared_ptr<RemoteDevice> boxWithOperator();
    // Opens a remote's tab container from the home, with the module pages the library lists.
    CustomTabBarController* openRemote(const std::shared_ptr<RemoteDevice>& device);
    // Taps a tab of the container (through "更多" for the tabs past the fourth).
    void openTab(CustomTabBarController* tabs, int index);

    // Scrolls the scroll view to its far end as a user's drag would leave it.
    static void scrollToEnd(ScrollView* scroll);

private:
    int m_width;
    StandInServer m_server;
    std::shared_ptr<const CodeLibraryCatalog> m_catalog;
    corvex::Scoped<NibRegistry> m_nibs;
    corvex::Scoped<SceneRegistry> m_scenes;
    corvex::Scoped<ModulePageRequest> m_modules{nullptr}; // the code library's own road
    struct Doubles;
    std::unique_ptr<Doubles> m_doubles;
};

// One screen in one state, as its picture test shows it.
struct LintCase {
    std::string name;
    // The registrations (of the scene, layout, panel and module registries) this case shows.
    QStringList covers;
    std::function<void(ScreenLintTest&)> show;
    // Deliberate exceptions of this screen, each with its reason.
    QList<LintAllowance> allowances = {};
};

// Test names show the case's name.
inline void PrintTo(const LintCase& screen, std::ostream* out)
{
    *out << screen.name;
}

// A finding the lint reports today whose mend is under way elsewhere (another issue's branch) or
// still open: declared so the lint passes, with the reason, and listed by the test. A declaration
// that no longer matches fails the test, so it is removed when the mend arrives.
struct PendingFinding {
    const char* screen; // the case's name
    LintRule rule;
    const char* path;    // as in LintAllowance
    const char* reason;
    QList<int> widths = {}; // all when empty
};

[[nodiscard]] const std::vector<PendingFinding>& pendingFindings();

// The cases of each folder's screens.
const std::vector<LintCase>& panelLintCases();
const std::vector<LintCase>& setupLintCases();
const std::vector<LintCase>& guideLintCases();
const std::vector<LintCase>& newsLintCases();
const std::vector<LintCase>& shellLintCases();

// The key a registration is covered under: "scene:<storyboard>/<id>", "nib:<name>",
// "panel:<class>", "module:<name>" or "settings".
[[nodiscard]] QStringList registeredScreenKeys();

} // namespace corvex::test
