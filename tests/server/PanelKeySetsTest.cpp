// The stand-in's key sets of the DVD, projector, internet box and audio remotes use the names
// their panels bind, so every panel key of a downloaded remote has a code.
#include "server/CodeLibraryCatalog.h"
#include "tests/support/TestSupport.h"

#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One remote type's case. type is compared with each record's be_rc_type, every name in keys must
// be in its rc_command, and every name in oldNames must be absent.
struct KeySetCase {
    const char* name;
    int type;
    QStringList keys;
    QStringList oldNames;
};

class PanelKeySets : public corvex::test::AppTest, public ::testing::WithParamInterface<KeySetCase> {
protected:
    // The catalog is built from a fixed key text and a loopback base address; the checks below
    // read only its records.
    CodeLibraryCatalog catalog{QStringLiteral("QWERTYUIOPASDFGHJKLXCVBNM"), QStringLiteral("http://127.0.0.1:8787")};
};

TEST_P(PanelKeySets, EveryRemoteOfTheTypeHasThePanelsKeysUnderThePanelsNames)
{
    const KeySetCase& c = GetParam();
    int remotes = 0;
    // Walks every generated codeset, from kFirstCodeset up to but not including kFirstCodeset +
    // generatedCount().
    for (qint64 codeset = CodeLibraryCatalog::kFirstCodeset; codeset < CodeLibraryCatalog::kFirstCodeset + catalog.generatedCount();
         ++codeset) {
        const auto record = catalog.remoteByCodeset(codeset);
        ASSERT_TRUE(record.has_value());
        const QJsonValue typeValue = (*record)[QStringLiteral("be_rc_type")];
        // be_rc_type may arrive as a string or a number; both become an int. A non-numeric string
        // gives 0, which matches no case.
        const int type = typeValue.isString() ? typeValue.toString().toInt() : typeValue.toInt();
        if (type != c.type)
            continue;
        ++remotes;
        const QJsonObject keys = (*record)[QStringLiteral("rc_command")].toObject();
        for (const QString& key : c.keys)
            EXPECT_TRUE(keys.contains(key)) << key.toStdString() << " in " << codeset;
        for (const QString& key : c.oldNames)
            EXPECT_FALSE(keys.contains(key)) << key.toStdString() << " in " << codeset;
    }
    // A type that no generated remote has fails here, instead of passing with no keys checked.
    EXPECT_GT(remotes, 0);
}

// The Dvd and Audio cases also name keys that must be gone, such as prev.
INSTANTIATE_TEST_SUITE_P(
    Types, PanelKeySets,
    ::testing::Values(KeySetCase{"Dvd", 3, {"power", "switch", "previous", "boot", "stop", "rew", "ff"}, {"open", "prev"}},
                      KeySetCase{"Projector", 5, {"power", "poweroff", "focus+", "focus-", "lightness", "boot", "mute", "menu", "back"}, {}},
                      KeySetCase{"InternetBox", 10, {"power", "boot", "menu", "mute", "back"}, {}},
                      KeySetCase{"Audio", 13, {"power", "previous", "avinput", "stop", "switch", "menu", "back"}, {"prev", "signal"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
