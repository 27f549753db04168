// Findings of the screen lint that are known and whose mends are pending: those of other open
// issues (being mended on their own branches; remove a declaration when its mend is merged, the
// lint then fails on it as matching nothing) and those of this lint's first run that are not
// mended yet. Each names the case, the rule, the view's path and why it is still there.
#include "tests/lint/ScreenLintFixture.h"

namespace corvex::test {

const std::vector<PendingFinding>& pendingFindings()
{
    static const std::vector<PendingFinding> pending = {
        {"AirConditionViewController", LintRule::Contrast, "*controlView/powerButton/Label",
         "issue 60, not mended yet: text \"开关\" is too faint, needs 4.5 : 1"},
        {"CameraDeviceViewController_timer", LintRule::Contrast, "*functionButtonView/RDRoundCornerButton[*]/Label",
         "issue 60, not mended yet: text \"延时拍\" is too faint, needs 4.5 : 1"},
        {"CameraDeviceViewController_timer", LintRule::Contrast, "*keyArea/shotButton/ImageView",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"ChannelManagerViewController", LintRule::Contrast, "*scrollContent/ChannelSearchView/searchFieldBackground",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"LiveViewController", LintRule::Contrast, "*View/ChannelItemView/iconView",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"MoreEditController", LintRule::Contrast, "*row */View/ImageView",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"MoreListController", LintRule::Contrast, "*row */View/ImageView",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"OrderViewController", LintRule::Contrast, "*OrderViewController/backButton/ImageView",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"OrderViewController", LintRule::Picture, "*NewsListViewController/OrderViewController/cell*",
         "issue 60, not mended yet: shows no picture"},
        {"PGMViewController", LintRule::Contrast, "*item */View/logoView",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"ProgramWeiboViewController", LintRule::Contrast, "*View/originalWeiboView/originalBackground",
         "issue 60, not mended yet: bg_originalWeiboView.png is too faint, needs 3 : 1"},
        {"ProgramWeiboViewController", LintRule::Contrast, "*row */View/userImageView",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"RCDeviceSelectViewController", LintRule::Contrast, "*contentView/typeButton1/subtitleLabel",
         "issue 60, not mended yet: text \"（换台、看电视）\" is too faint, needs 4.5 : 1"},
        {"RCDeviceSelectViewController", LintRule::DisabledLook, "*NavigationController/RCDeviceSelectViewController/exitButton",
         "issue 60, not mended yet: disabled but not dimmed (contrast )"},
        {"RCDeviceSelectViewController", LintRule::Picture, "*scrollContent/contentView/typeButton*",
         "issue 60, not mended yet: a plain key face with no picture or title"},
        {"RCDeviceSelectViewController", LintRule::Reach, "*contentView/typeButton1/subtitleLabel",
         "issue 60, not mended yet:  is cut off by SideDrawerController/NavigationController/RCDeviceSelectViewController/scro"},
        {"RDRemoteTypesController", LintRule::Picture, "*item */View/iconView",
         "issue 60, not mended yet: shows no picture"},
        {"ShakeViewController", LintRule::Contrast, "*ShakeViewController/btnMore/ImageView",
         "issue 60, not mended yet: picture is too faint, needs 3 : 1"},
        {"HotsViewController", LintRule::Picture, "*pgmView/bgImageView",
         "issue 60, not mended yet: the programme card's white ground is an image view without a picture; to be hidden or declared as a ground"},
        {"SoundOutputDevices_pick", LintRule::Picture, "*item */View/iconView",
         "issue 60, not mended yet: the accessory chooser's last cells have no picture"},
        {"NewsListViewController", LintRule::Reach, "*HotsHeaderView/topScrollView/scrollContent/carousel*/badge",
         "issue 60, not mended yet: the badges of the news carousel's later pages are reported as never scrolled into view "
         "(seen once content wholly outside the window was looked at); the carousel's paging range against the lint's to be looked into"},
        {"LivePlayViewController", LintRule::Reach, "*HotsHeaderView/topScrollView/scrollContent/carousel*/badge",
         "issue 60, not mended yet: the badges of the news carousel's later pages are reported as never scrolled into view "
         "(seen once content wholly outside the window was looked at); the carousel's paging range against the lint's to be looked into"},
    };
    return pending;
}

} // namespace corvex::test
