// The event loop the app runs: Qt's own (one wake-up write per turn of the loop, not one per
// posted event), chosen only where the user did not choose, and not handed on to the programs
// the app starts.
#include "platform/core/EventDispatcherPolicy.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QProcess>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr auto kVariable = "QT_NO_GLIB";

std::optional<QByteArray> variable()
{
    return qEnvironmentVariableIsSet(kVariable) ? std::optional<QByteArray>(qgetenv(kVariable)) : std::nullopt;
}

void setVariable(const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(kVariable, *value);
    else
        qunsetenv(kVariable);
}

// The binary's main made its application object as the app's entry point does.
TEST(EventDispatcherPolicyTest, TheLoopIsQtsOwnAndProgramsStartedLaterDoNotInheritTheChoice)
{
    if (qEnvironmentVariableIsSet(kVariable) && qEnvironmentVariableIsEmpty(kVariable))
        GTEST_SKIP() << "this run asked for GLib's loop (QT_NO_GLIB set empty)";
    EXPECT_FALSE(EventDispatcherPolicy::servesGlibContext());
    if (qEnvironmentVariableIsSet(kVariable))
        return; // the run's own choice, which its children share
    QProcess child;
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo \"${QT_NO_GLIB-none}\"")});
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.readAllStandardOutput().trimmed(), "none");
}

// What the environment holds while the application object is made, and after.
TEST(EventDispatcherPolicyTest, AChoiceTheUserMadeIsLeftAlone)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> before;
        std::optional<QByteArray> whileMade;
        std::optional<QByteArray> after;
    };
    const Case cases[] = {
        {"nothing set: Qt's loop, then the variable is gone", std::nullopt, QByteArray("1"), std::nullopt},
        {"set empty: GLib's loop, kept", QByteArray(""), QByteArray(""), QByteArray("")},
        {"set: Qt's loop, kept", QByteArray("1"), QByteArray("1"), QByteArray("1")},
        {"set to another value: kept", QByteArray("yes"), QByteArray("yes"), QByteArray("yes")},
    };
    const std::optional<QByteArray> saved = variable();
    for (const Case& c : cases) {
        setVariable(c.before);
        EventDispatcherPolicy::chooseBeforeApplication();
        EXPECT_EQ(variable(), c.whileMade) << c.name;
        EventDispatcherPolicy::settleAfterApplication();
        EXPECT_EQ(variable(), c.after) << c.name;
        // A second settle takes nothing the user set.
        EventDispatcherPolicy::settleAfterApplication();
        EXPECT_EQ(variable(), c.after) << c.name;
    }
    setVariable(saved);
}

} // namespace
