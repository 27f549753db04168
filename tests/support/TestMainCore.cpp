// One QGuiApplication for the whole test binary of a widget-free library (pictures and fonts
// still work, no widget can be made).
#include "platform/core/EventDispatcherPolicy.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    corvex::test::prepareTestProcess();
    QGuiApplication app(argc, argv);
    // As the app's entry point does once its application object exists.
    EventDispatcherPolicy::settleAfterApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
