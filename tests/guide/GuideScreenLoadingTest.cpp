#include "guide/GuideInstall.h"
#include "guide/hots/HotsViewController.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "platform/ui/SceneRegistry.h"
#include "server/GuideOperations.h"
#include "tests/guide/GuideScreenFixture.h"
#include "tests/support/OverlayLoadingTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using corvex::test::LoadingCase;

// Builds the schedule screen from the guide storyboard for one channel with cid 1 and an empty
// LiveProgram. It returns null when the registry has no such scene, and the Schedule case's
// factory then yields null.
ViewController* cctv1Schedule()
{
    auto* screen = SceneRegistry::instance().scene<ChannelEPGForIphoneViewController>(
        QString::fromLatin1(kGuideStoryboard), QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName));
    if (!screen)
        return nullptr;
    ChannelModel channel;
    channel.cid = 1;
    channel.name = QStringLiteral("CCTV-1 综合");
    channel.controlId = 1;
    ChannelEPG epg;
    epg.cid = channel.cid;
    epg.pdate = QStringLiteral("2026-12-14");
    epg.title = channel.name;
    screen->setupWithChannelEpg(epg, channel, std::make_shared<LiveProgram>(), 0);
    return screen;
}

// The guide's screens on the evening the stand-in's schedule is for.
class GuideScreenLoadingTest : public corvex::test::OverlayLoadingTest<corvex::test::GuideScreenTest> {
protected:
    void SetUp() override
    {
        OverlayLoadingTest::SetUp();
        corvex::test::setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    }
};

CORVEX_OVERLAY_LOADING_TESTS(GuideScreenLoadingTest)

INSTANTIATE_TEST_SUITE_P(
    Screens, GuideScreenLoadingTest,
    ::testing::Values(LoadingCase{"Schedule", "epg_list", [] { return cctv1Schedule(); }, &GuideOperations::epgList},
                      LoadingCase{"HotCategories", "lanmu_cats", [] { return new HotsViewController(); }, {}},
                      LoadingCase{"HotSections", "rec_lanmu", [] { return new HotsViewController(); }, {}}),
    [](const ::testing::TestParamInfo<LoadingCase>& info) { return std::string(info.param.name); });

} // namespace
