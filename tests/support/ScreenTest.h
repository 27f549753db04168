#pragma once

#include <memory>

#include "platform/core/Scoped.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestSupport.h"

namespace corvex::test {

// A fixture with a shown phone window (the screen size of the test) and a driver on it.
class ScreenTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] Window* window() const { return m_window.get(); }
    [[nodiscard]] ScreenDriver& driver() { return *m_driver; }

private:
    corvex::Scoped<ProgressOverlay> m_overlay; // with its own defaults, nothing shown
    std::unique_ptr<Window> m_window;
    std::unique_ptr<ScreenDriver> m_driver;
};

} // namespace corvex::test
