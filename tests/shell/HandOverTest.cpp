// What a later start tells its user after the running app took its line: only what happened.
#include "shell/HandOver.h"

#include <gtest/gtest.h>

namespace {

struct ToldCase {
    const char* name;
    HandOver::Content content;
    QStringList kept;
    QStringList told;
};

class HandOverToldTest : public ::testing::TestWithParam<ToldCase> {};

TEST_P(HandOverToldTest, SaysOnlyWhatHappened)
{
    EXPECT_EQ(HandOver::toldAfterHandOver(HandOver::message(GetParam().content), GetParam().kept), GetParam().told);
}

const QString kBroughtToFront = QStringLiteral("The app already runs for this data folder: its window was brought to the front.");
const QString kHandedOver = QStringLiteral("Handed over to the running app.");

INSTANTIATE_TEST_SUITE_P(
    Starts, HandOverToldTest,
    ::testing::Values(
        // Only a configuration, which the running app does not take: nothing was handed over.
        ToldCase{"OnlyConfig", {}, {"--config"},
                 {kBroughtToFront, QStringLiteral("Not handed over (the running app keeps its own): --config")}},
        ToldCase{"Nothing", {}, {}, {kBroughtToFront}},
        ToldCase{"QrTextAndConfig", {QString(), {}, QStringLiteral("/irs/10233/x"), std::nullopt}, {"--config", "--sample-data"},
                 {kHandedOver, QStringLiteral("Not handed over (the running app keeps its own): --config, --sample-data")}},
        ToldCase{"Url", {QStringLiteral("zappomaticus:?x=p1"), {}, std::nullopt, std::nullopt}, {}, {kHandedOver}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
