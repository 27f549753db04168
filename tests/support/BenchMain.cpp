// The benchmark binary's main: one QApplication for every benchmark, made as the screen tests
// make theirs, so the benchmarks of screens and of the engine can share the binary.
#include "platform/core/EventDispatcherPolicy.h"
#include "platform/ui/AppFonts.h"
#include "platform/web/WebEngine.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    corvex::test::prepareTestProcess();
    WebEngine::prepareBeforeApplication();
    QApplication app(argc, argv);
    // As the app's entry point does once its application object exists.
    EventDispatcherPolicy::settleAfterApplication();
    AppFonts::install(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
