#include "panels/home/RCTitleView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "tests/panels/HomeFixture.h"

namespace {

struct DotCase {
    const char* name;
    qreal width;
    qreal radius;
};

class TitleViewDot : public corvex::test::AppTest, public ::testing::WithParamInterface<DotCase> {
protected:
    corvex::test::AppRegistrations registrations;
};

TEST_P(TitleViewDot, IsRoundForTheScreenWidth)
{
    AppInfo::instance().setScreenSize(QSizeF(GetParam().width, 667));
    installPanels();
    std::unique_ptr<RCTitleView> title(NibRegistry::instance().loadFirst<RCTitleView>(QStringLiteral("RCTitleView")));
    ASSERT_TRUE(title);
    ASSERT_TRUE(title->statusIconView());
    EXPECT_DOUBLE_EQ(title->statusIconView()->frame().height(), 10);
    EXPECT_NEAR(title->statusIconView()->cornerRadius(), GetParam().radius, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Widths, TitleViewDot,
                         ::testing::Values(DotCase{"W320", 320, 5}, DotCase{"W375", 375, 5.859}, DotCase{"W414", 414, 6.469}),
                         [](const auto& info) { return std::string(info.param.name); });

class RecordingTitleDelegate : public RCTitleViewDelegate {
public:
    void actionButtonClicked(Button* button) override { pressed << button; }
    QList<Button*> pressed;
};

class TitleViewTest : public corvex::test::AppTest { };

TEST_F(TitleViewTest, KeepsTheNibColourUntilTheFirstStateAndNeverKeepsTheState)
{
    std::unique_ptr<RCTitleView> title(RCTitleView::makeFromNib());
    const QColor nibColour = title->statusIconView()->backgroundColor();
    EXPECT_EQ(nibColour, QColor(155, 155, 155));
    title->setStatusOn(true);
    EXPECT_EQ(title->statusIconView()->backgroundColor(), QColor(0, 255, 0));
    EXPECT_FALSE(title->statusOn());
    title->setStatusOn(false);
    EXPECT_EQ(title->statusIconView()->backgroundColor(), QColor(255, 255, 255, 128));
}

class TitleViewOnScreen : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        installPanels();
    }

    corvex::test::AppRegistrations registrations;
};

TEST_F(TitleViewOnScreen, TheActionButtonReachesOnlyASetDelegate)
{
    std::unique_ptr<RCTitleView> title(RCTitleView::makeFromNib());
    window()->addSubview(title.get());
    ASSERT_TRUE(driver().tap(title->actionButton())); // no delegate: nothing
    RecordingTitleDelegate delegate;
    title->setDelegate(&delegate);
    ASSERT_TRUE(driver().tap(title->actionButton()));
    EXPECT_EQ(delegate.pressed, QList<Button*>{title->actionButton()});
}

} // namespace
