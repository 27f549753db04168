/*
 * Sets up and tears down the fixture's shown window and its driver, and wraps the driver's alert
 * and sheet taps so that a tap that does not land fails the test with the button's title. SetUp
 * waits for the window to be exposed and active before it makes the driver, and TearDown drops the
 * driver before the window it points at.
 */
#include "tests/support/ScreenTest.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace corvex::test {

void ScreenTest::SetUp()
{
    AppTest::SetUp();
    View::setAnimationsEnabled(true);
    m_window = std::make_unique<Window>();
    m_window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // On an X display the window gets the keyboard a little later, from the server.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_driver = std::make_unique<ScreenDriver>(m_window.get());
}

void ScreenTest::tapAlertButton(AlertView* alert, int index)
{
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(driver().tapAlertButton(alert, index))
        << "the tap on \"" << alert->buttonTitleAtIndex(index).toStdString() << "\" of alert \""
        << alert->title().toStdString() << "\" did not reach it";
}

void ScreenTest::tapSheetButton(ActionSheet* sheet, int index)
{
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(driver().tapSheetButton(sheet, index))
        << "the tap on \"" << sheet->buttonTitleAtIndex(index).toStdString() << "\" did not reach its sheet";
}

bool ScreenTest::waitForTouches()
{
    return waitUntil([] { return !ProgressOverlay::shared().blocksTouches(); });
}

void ScreenTest::closeAlerts()
{
    // Makes at most as many passes as there were alerts at the start and rereads the list on each
    // pass, since each tap closes one: with two up, it taps the newest, then the one left, and a
    // tap that closes nothing cannot make it loop forever.
    for (int left = int(AlertView::visibleAlerts().size()); left > 0; --left) {
        const auto alerts = AlertView::visibleAlerts();
        if (alerts.isEmpty())
            return;
        tapAlertButton(alerts.last(), 0);
    }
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
