#pragma once

#include "platform/core/Scoped.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestSupport.h"

#include <memory>

class ActionSheet;
class AlertView;

namespace corvex::test {

// A fixture with a shown phone window (the screen size of the test) and a driver on it.
class ScreenTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] Window* window() const { return m_window.get(); }
    [[nodiscard]] ScreenDriver& driver() { return *m_driver; }

    // Taps button `index` of an alert on screen through the window, as a user would: an alert
    // lying under a newer one cannot be reached this way, and a test that tries it fails.
    void tapAlertButton(AlertView* alert, int index);
    // The same for an action sheet; waits for it to finish sliding up first.
    void tapSheetButton(ActionSheet* sheet, int index);
    // Waits until no loading overlay holds the window's touches (its request answered), as a
    // user waits before touching; false when it stays.
    [[nodiscard]] static bool waitForTouches();
    // Taps the first button of every alert still up, newest first, as a user clearing the
    // screen would.
    void closeAlerts();

private:
    corvex::Scoped<Application> m_application; // no windows of earlier tests, the default status bar
    corvex::Scoped<ProgressOverlay> m_overlay; // with its own defaults, nothing shown
    std::unique_ptr<Window> m_window;
    std::unique_ptr<ScreenDriver> m_driver;
};

} // namespace corvex::test
