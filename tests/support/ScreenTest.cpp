#include "tests/support/ScreenTest.h"

#include <QTest>

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace corvex::test {

void ScreenTest::SetUp()
{
    AppTest::SetUp();
    Application::shared().reset();
    View::setAnimationsEnabled(true);
    m_window = std::make_unique<Window>();
    m_window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // On an X display the window gets the keyboard a little later, from the server.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_driver = std::make_unique<ScreenDriver>(m_window.get());
}

void ScreenTest::TearDown()
{
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->deleteLater();
    ProgressOverlay::shared().dismiss();
    m_driver.reset();
    m_window.reset();
    processEvents();
    AppTest::TearDown();
}

} // namespace corvex::test
