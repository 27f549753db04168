// One QApplication for the whole test binary of a folder with screens.
#include "platform/core/EventDispatcherPolicy.h"
#include "platform/ui/AppFonts.h"
#include "platform/web/WebEngine.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    corvex::test::prepareTestProcess();
    WebEngine::prepareBeforeApplication();
    QApplication app(argc, argv);
    // As the app's entry point does once its application object exists.
    EventDispatcherPolicy::settleAfterApplication();
    AppFonts::install(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
