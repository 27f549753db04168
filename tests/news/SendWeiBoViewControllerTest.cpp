#include "kit/HudView.h"
#include "data/RequestHelper.h"
#include "data/SessionManager.h"
#include "data/records/UserModel.h"
#include "news/weibo/CameraViewController.h"
#include "news/weibo/SendWeiBoViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/TextView.h"
#include "tests/news/NewsScreenFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

namespace {

using State = SendWeiBoViewController::SendState;

// ---- Plain rules

struct TopicCase {
    const char* name;
    QString programme;
    QString topic;
};

class ComposerTopic : public ::testing::TestWithParam<TopicCase> { };

// The last space-separated word is dropped and the rest are joined and wrapped in '#': "A B C"
// gives "AB", so "#AB#". A single word is kept whole ("#新闻联播#"), so the drop happens only when
// there is more than one word.
TEST_P(ComposerTopic, AllWordsButTheLastJoined)
{
    EXPECT_EQ(SendWeiBoViewController::openingTopic(GetParam().programme), GetParam().topic);
}

INSTANTIATE_TEST_SUITE_P(Names, ComposerTopic,
                         ::testing::Values(TopicCase{"OneWord", QStringLiteral("新闻联播"), QStringLiteral("#新闻联播#")},
                                           TopicCase{"ThreeWords", QStringLiteral("A B C"), QStringLiteral("#AB#")},
                                           TopicCase{"TwoWords", QStringLiteral("A B"), QStringLiteral("#A#")},
                                           TopicCase{"EpisodeNumber", QStringLiteral("欢乐 喜剧人 第3期"), QStringLiteral("#欢乐喜剧人#")}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ThumbnailCase {
    const char* name;
    QSizeF photo;
    qreal screenWidth;
    QSizeF thumbnail;
};

class ComposerThumbnail : public ::testing::TestWithParam<ThumbnailCase> { };

// The height is fixed at 45 and the width follows the aspect ratio: 400x300 gives 45/300*400 = 60.
// A panorama of 4000x400 would be 450 wide, which is past 375-60 = 315, so the width is capped at
// 315 and the height shrinks to 315/4000*400 = 31.5.
TEST_P(ComposerThumbnail, FortyFiveHighAndNoWiderThanTheScreenLessSixty)
{
    const QSizeF size = SendWeiBoViewController::thumbnailSize(GetParam().photo, GetParam().screenWidth);
    // The sizes come from division, so they are compared within a tolerance rather than exactly.
    EXPECT_NEAR(size.width(), GetParam().thumbnail.width(), 1e-9);
    EXPECT_NEAR(size.height(), GetParam().thumbnail.height(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Photos, ComposerThumbnail,
                         ::testing::Values(ThumbnailCase{"FourByThree", {400, 300}, 375, {60, 45}},
                                           ThumbnailCase{"Portrait", {300, 600}, 375, {22.5, 45}},
                                           ThumbnailCase{"PanoramaNarrowed", {4000, 400}, 375, {315, 31.5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The composer on screen

class ComposerTest : public corvex::test::NewsScreenFixture {
protected:
    // Passed to every composer and expected back as the "pid" field of the posted review.
    static constexpr quint64 kPid = 8801;

    // The logged-in authId is what the send puts in its "uid" query. Sina stays off until a test
    // calls authorizeSina().
    void SetUp() override
    {
        NewsScreenFixture::SetUp();
        UserModel user;
        user.authId = QStringLiteral("10086");
        SessionManager::sharedSession().setUser(user);
        sharing->setInstalled(SocialPlatform::SinaWeibo, true);
    }

    void TearDown() override
    {
        closeAlerts();
        NewsScreenFixture::TearDown();
    }

    // A Sina credential set up front makes the composer switch Sina on when it opens, with no
    // authorisation step.
    void authorizeSina() { sharing->setAuthorized(SocialPlatform::SinaWeibo, SocialCredential{QStringLiteral("5501"), QStringLiteral("t"), {}}); }

    // The default name yields the topic "#欢乐喜剧人#", which is 7 characters, so a fresh counter reads
    // 140-7 = 133.
    SendWeiBoViewController* open(const QString& name = QStringLiteral("欢乐 喜剧人 第3期"))
    {
        composer = new SendWeiBoViewController(name, 0, kPid, 12);
        // Each run of the done-block adds one to doneRuns; the tests check it was run exactly
        // once, or not at all.
        composer->didFinishedSendWeibosComplete([this] { ++doneRuns; });
        show(composer);
        return composer;
    }

    // Waits until neither send is pending.
    bool settled()
    {
        // The result of the wait is kept, but the clock still moves half a second, so alerts
        // raised by the last report are up before the caller reads them.
        const bool done = waitUntil([this] { return composer->serverState() != State::Pending && composer->sinaState() != State::Pending; });
        advance(0.5);
        return done;
    }

    [[nodiscard]] static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        // Sorted so the comparison does not depend on the order the two sends finished in;
        // ResultCase alerts are written in the same sorted order.
        std::sort(messages.begin(), messages.end());
        return messages;
    }

    corvex::Scoped<SharingClient> sharing;
    corvex::Scoped<ImagePicker> picker;
    SendWeiBoViewController* composer = nullptr;
    int doneRuns = 0;
};

TEST_F(ComposerTest, OpensWithTheTopicAndTheCounter)
{
    open();
    EXPECT_EQ(composer->reviewTextView()->text(), QStringLiteral("#欢乐喜剧人#"));
    EXPECT_EQ(composer->lblReviewCount()->text(), QStringLiteral("还可以输入133字"));
    EXPECT_FALSE(composer->btnShareSina()->isSelected());
    EXPECT_EQ(composer->sinaState(), State::None);
}

TEST_F(ComposerTest, AuthorisedSinaIsSwitchedOnAtOpening)
{
    authorizeSina();
    open();
    EXPECT_TRUE(composer->btnShareSina()->isSelected());
    // With Sina authorised, the Sina state is already Pending at opening, before anything is sent.
    EXPECT_EQ(composer->sinaState(), State::Pending);
}

TEST_F(ComposerTest, TextStopsAtOneHundredFortyCharacters)
{
    open(QStringLiteral("X"));
    TextView* text = composer->reviewTextView();
    // "#X#" is 3 characters and 136 more make 139, leaving one.
    text->insertText(QString(140 - 3 - 1, QLatin1Char('a'))); // "#X#" and one character to go
    EXPECT_EQ(composer->lblReviewCount()->text(), QStringLiteral("还可以输入1字"));
    text->insertText(QStringLiteral("好"));
    EXPECT_EQ(text->text().size(), 140);
    EXPECT_EQ(composer->lblReviewCount()->text(), QStringLiteral("还可以输入0字"));
    // At 140 a further character is refused. The editor widget also stays at 140, so the extra
    // character never shows.
    text->insertText(QStringLiteral("多"));
    EXPECT_EQ(text->text().size(), 140);
    EXPECT_EQ(text->editor()->toPlainText().size(), 140);
    EXPECT_EQ(composer->lblReviewCount()->text(), QStringLiteral("还可以输入0字"));
}

TEST_F(ComposerTest, PasteThatWouldPassTheLimitIsRefusedWhole)
{
    open(QStringLiteral("X"));
    // 3 + 138 = 141 would pass 140, so the whole paste is refused rather than cut short, and the
    // text stays at 3.
    composer->reviewTextView()->insertText(QString(138, QLatin1Char('b')));
    EXPECT_EQ(composer->reviewTextView()->text().size(), 3);
    // Characters outside the basic plane count as two.
    composer->reviewTextView()->insertText(QString::fromUtf8("😀😀"));
    // The two emoji are four UTF-16 units: 3 + 4 = 7, and the counter reads 140-7 = 133.
    EXPECT_EQ(composer->reviewTextView()->text().size(), 7);
    EXPECT_EQ(composer->lblReviewCount()->text(), QStringLiteral("还可以输入133字"));
}

TEST_F(ComposerTest, CounterShowsZeroWhenTheTopicIsTooLong)
{
    // The topic is 152 characters, already past 140; the counter stops at 0 instead of going
    // negative.
    open(QString(150, QLatin1Char('T')));
    EXPECT_EQ(composer->lblReviewCount()->text(), QStringLiteral("还可以输入0字"));
}

TEST_F(ComposerTest, SendingPostsOneMultipartReviewWithThePhoto)
{
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 40));
    // The fake picker hands this 400x300 photo to the composer when the photo button is tapped.
    picker->setFakeResult(photo);
    open();
    EXPECT_TRUE(driver().tap(composer->photoButton()));
    advance(1);
    ASSERT_FALSE(composer->sendImage().isNull());
    composer->reviewTextView()->insertText(QStringLiteral("很好看"));
    EXPECT_TRUE(driver().tap(composer->sendButton()));
    ASSERT_TRUE(settled());

    // The first try is challenged for the server's credential; the answered one carries it.
    QList<StandInRequest> requests = server.requestsFor(QStringLiteral("send_comment"));
    // Drops the first, unauthorised try, which the server challenges, so only the try that was
    // answered is checked.
    requests.removeIf([](const StandInRequest& r) { return r.header("authorization").isEmpty(); });
    ASSERT_EQ(requests.size(), 1);
    const StandInRequest& request = requests.first();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.queryValue(QStringLiteral("uid")), QStringLiteral("10086"));
    EXPECT_EQ(request.fields.value(QStringLiteral("type")), QStringLiteral("1"));
    EXPECT_EQ(request.fields.value(QStringLiteral("content")), QStringLiteral("#欢乐喜剧人#很好看"));
    EXPECT_EQ(request.fields.value(QStringLiteral("pid")), QString::number(kPid));
    ASSERT_EQ(request.files.size(), 1);
    EXPECT_EQ(request.files.first().name, QStringLiteral("pic.jpg"));
    EXPECT_EQ(request.files.first().contentType, QStringLiteral("image/jpeg"));
    // The decoded upload is still 400x300, so the photo is sent at full size and not at thumbnail
    // size.
    EXPECT_EQ(QImage::fromData(request.files.first().content, "JPG").size(), QSize(400, 300));
}

// ---- Results of a send

struct ResultCase {
    const char* name;
    bool serverRefuses;
    bool sinaOn;
    QList<ShareState> sinaReports;
    QStringList alerts; // sorted
    // How many times the done-block ran after the send settled.
    int doneRuns;
};

class ComposerResult : public ComposerTest, public ::testing::WithParamInterface<ResultCase> { };

// The done-block runs when at least one of the two sends got out. SinaPostsServerRefuses still
// runs it once, while BothFail and a refusal with Sina off run it zero times.
TEST_P(ComposerResult, SuccessOnlyWhenSomethingWentOut)
{
    const ResultCase& c = GetParam();
    if (c.serverRefuses) {
        StandInSwitches refuse;
        refuse.refuse = true;
        server.setSwitches(QStringLiteral("send_comment"), refuse);
    }
    if (c.sinaOn)
        authorizeSina();
    // Sina reports are scripted even when Sina is off; they only matter when a share is actually
    // made.
    sharing->setScriptedDirectReports(SocialPlatform::SinaWeibo, c.sinaReports);
    open();
    EXPECT_TRUE(driver().tap(composer->sendButton()));
    ASSERT_TRUE(settled());

    EXPECT_EQ(alertMessages(), c.alerts);
    EXPECT_EQ(doneRuns, c.doneRuns);
    // Whatever the outcome, no spinner overlay is left behind over the screen.
    EXPECT_FALSE(ProgressOverlay::shared().isVisible() && ProgressOverlay::shared().kind() == ProgressOverlay::Kind::Spinner);
}

INSTANTIATE_TEST_SUITE_P(
    Sends, ComposerResult,
    ::testing::Values(
        ResultCase{"ServerAcceptsSinaOff", false, false, {}, {QStringLiteral("评论成功!")}, 1},
        ResultCase{"ServerRefusesSinaOff", true, false, {}, {QStringLiteral("微博发布失败")}, 0},
        ResultCase{"ServerAcceptsSinaCancelled", false, true, {ShareState::Begin, ShareState::Cancel},
                   {QStringLiteral("新浪微博发布失败!"), QStringLiteral("评论成功!")}, 1},
        ResultCase{"BothFail", true, true, {ShareState::Begin, ShareState::Fail},
                   {QStringLiteral("微博发布失败"), QStringLiteral("新浪微博发布失败!")}, 0},
        ResultCase{"SinaPostsServerRefuses", true, true, {ShareState::Begin, ShareState::Success},
                   {QStringLiteral("微博发布失败"), QStringLiteral("评论成功!")}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComposerTest, SinaPostCarriesTheTextAndTheShareNames)
{
    authorizeSina();
    open();
    composer->reviewTextView()->insertText(QStringLiteral("笑出声"));
    EXPECT_TRUE(driver().tap(composer->sendButton()));
    ASSERT_TRUE(settled());
    const auto shares = sharing->directShares();
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares.first().first, SocialPlatform::SinaWeibo);
    EXPECT_EQ(shares.first().second.text, QStringLiteral("#欢乐喜剧人#笑出声 (分享自@岚拓电视)"));
    EXPECT_EQ(shares.first().second.title, QStringLiteral("岚拓电视节目微博分享"));
    EXPECT_EQ(shares.first().second.description, QStringLiteral("岚拓电视微博分享"));
    EXPECT_EQ(doneRuns, 1);
}

// The server refuses throughout, so the done-block never runs. The first share goes out at once,
// the second tap at +100 s is refused, and a third at +130 s is past two minutes and goes out.
TEST_F(ComposerTest, SecondSinaShareWithinTwoMinutesIsRefused)
{
    authorizeSina();
    StandInSwitches refuse;
    refuse.refuse = true;
    server.setSwitches(QStringLiteral("send_comment"), refuse);
    sharing->setScriptedDirectReports(SocialPlatform::SinaWeibo, {ShareState::Begin, ShareState::Fail});
    open();
    EXPECT_TRUE(driver().tap(composer->sendButton()));
    ASSERT_TRUE(settled());
    closeAlerts();

    // 100 s is under the 120 s window, so Sina is not asked to share again.
    advance(100);
    EXPECT_TRUE(driver().tap(composer->sendButton()));
    ASSERT_TRUE(settled());
    EXPECT_EQ(sharing->directShares().size(), 1);
    EXPECT_TRUE(alertMessages().contains(QStringLiteral("请不要在2分钟之内连续分享！")));
    closeAlerts();

    // 100 + 30 = 130 s since the first share, which is past the window.
    advance(30);
    EXPECT_TRUE(driver().tap(composer->sendButton()));
    ASSERT_TRUE(settled());
    EXPECT_EQ(sharing->directShares().size(), 2);
    EXPECT_EQ(doneRuns, 0);
}

TEST_F(ComposerTest, DoneBlockRunsOnceWhateverReportsFollow)
{
    authorizeSina();
    // A share that reports success twice: the composer must not be finished twice.
    sharing->setScriptedDirectReports(SocialPlatform::SinaWeibo, {ShareState::Begin, ShareState::Success, ShareState::Success});
    open();
    EXPECT_TRUE(driver().tap(composer->sendButton()));
    ASSERT_TRUE(settled());
    advance(1);
    EXPECT_EQ(doneRuns, 1);
    // The cancel the user taps after the reports (once what they said is closed).
    closeAlerts();
    // A cancel after a finished send does not run the block a second time.
    ASSERT_TRUE(driver().tap(composer->cancelButton()));
    EXPECT_EQ(doneRuns, 1);
}

TEST_F(ComposerTest, CancelRunsTheDoneBlock)
{
    open();
    EXPECT_TRUE(driver().tap(composer->cancelButton()));
    EXPECT_EQ(doneRuns, 1);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("send_comment")).isEmpty());
}

// The live page lays the composer over its own full-window view, at the size the composer's root
// was made with: no resize follows, so the composer has to have placed its areas itself.
TEST_F(ComposerTest, CancelIsTappableWhenLaidFullWindowOverAPage)
{
    // A bare page as the window root, with no navigation stack, as the live page uses.
    auto* page = new ViewController;
    window()->setRootViewController(page);
    processEvents();
    composer = new SendWeiBoViewController(QStringLiteral("新闻联播"), 0, kPid, 12);
    composer->setParent(page);
    composer->didFinishedSendWeibosComplete([this] { ++doneRuns; });
    // Equal bounds mean setting the frame below triggers no resize, so any layout must already
    // have been done by the composer itself.
    ASSERT_EQ(composer->view()->bounds(), page->view()->bounds()) << "the case where no resize lays it out";
    composer->view()->setFrame(page->view()->bounds());
    page->view()->addSubview(composer->view());
    // The appearance calls are made by hand, because adding a subview does not send them.
    composer->beginAppearanceTransition(true, false);
    composer->endAppearanceTransition();
    advance(1.0);
    EXPECT_FALSE(composer->cancelButton()->frame().isEmpty());
    EXPECT_FALSE(composer->sendButton()->frame().isEmpty());
    EXPECT_TRUE(driver().tap(composer->cancelButton()));
    EXPECT_EQ(doneRuns, 1);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("send_comment")).isEmpty());
}

// On the desktop Escape leaves the composer as its cancel button does, even while the review is
// being typed: the text view does not keep the key.
TEST_F(ComposerTest, EscapeWhileTypingCancelsAsTheCancelButton)
{
    // Laid over a pushed page whose stack shows no bar, as the live page lays it over itself.
    open();
    // Hiding the bar shifts the layout; layoutIfNeeded settles it before the tap targets are
    // computed.
    navigation->setNavigationBarHidden(true);
    advance(1.0);
    composer->view()->layoutIfNeeded();
    ASSERT_TRUE(driver().tap(composer->reviewTextView()));
    driver().typeKeys(QStringLiteral("好看"));
    ASSERT_TRUE(composer->reviewTextView()->text().contains(QStringLiteral("好看")));
    driver().pressKey(Qt::Key_Escape);
    advance(1);
    EXPECT_EQ(doneRuns, 1);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("send_comment")).isEmpty());
    // The root page and the composer are both still on the stack, so Escape ran the done-block
    // without popping anything.
    EXPECT_EQ(navigation->viewControllers().size(), 2); // the cancel button only reports; nothing was popped
}

// ---- Sina switch and photos

TEST_F(ComposerTest, SwitchingSinaOnAuthorisesFirst)
{
    SocialUser user;
    user.uid = QStringLiteral("5501");
    user.nickname = QStringLiteral("电视迷");
    // The scripted user is what authorisation returns, so the first tap ends with the switch
    // selected.
    sharing->setScriptedUser(SocialPlatform::SinaWeibo, user);
    open();
    EXPECT_TRUE(driver().tap(composer->btnShareSina()));
    advance(1);
    EXPECT_TRUE(composer->btnShareSina()->isSelected());
    EXPECT_TRUE(driver().tap(composer->btnShareSina()));
    EXPECT_FALSE(composer->btnShareSina()->isSelected());
}

TEST_F(ComposerTest, FailedAuthorisationLeavesSinaOffAndSaysWhy)
{
    sharing->setScriptedError(SocialPlatform::SinaWeibo, SocialError{-1, QStringLiteral("授权失败")});
    open();
    EXPECT_TRUE(driver().tap(composer->btnShareSina()));
    advance(1);
    EXPECT_FALSE(composer->btnShareSina()->isSelected());
    // The message of the authorisation error is shown as the overlay's status.
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("授权失败"));
}

TEST_F(ComposerTest, PickedPhotoShowsAsThumbnailAndThePickerCloses)
{
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    picker->setFakeResult(photo);
    open();
    EXPECT_TRUE(driver().tap(composer->photoButton()));
    advance(1);
    EXPECT_FALSE(composer->thumbnailView()->isHidden());
    EXPECT_DOUBLE_EQ(composer->thumbnailWidth(), 60);
    EXPECT_DOUBLE_EQ(composer->thumbnailHeight(), 45);
    // After a pick, neither the composer nor the navigation is left presenting the picker.
    EXPECT_EQ(composer->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(ComposerTest, CancelledPickKeepsNoPhoto)
{
    // No result stands for a cancelled pick.
    picker->setFakeResult(std::nullopt);
    open();
    EXPECT_TRUE(driver().tap(composer->photoButton()));
    advance(1);
    EXPECT_TRUE(composer->sendImage().isNull());
    EXPECT_TRUE(composer->thumbnailView()->isHidden());
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(ComposerTest, WithoutCameraNothingIsPresented)
{
    open();
    EXPECT_TRUE(driver().tap(composer->cameraButton()));
    advance(1);
    // The camera button never asks the picker for a pick.
    EXPECT_EQ(picker->picks(), 0);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

// No fake result is set, so the picker presents the desktop's own page with a real file dialog.
TEST_F(ComposerTest, PictureOfThePickerWhileTheLibraryIsOpenAndEscapeLeavesIt)
{
    // The desktop's own picker: a file dialog over the waiting page.
    open();
    EXPECT_TRUE(driver().tap(composer->photoButton()));
    advance(1);
    auto* page = qobject_cast<CameraViewController*>(navigation->presentedViewController());
    ASSERT_NE(page, nullptr);
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            dialog = widget->isVisible() && qobject_cast<QFileDialog*>(widget) ? qobject_cast<QFileDialog*>(widget) : dialog;
        return dialog != nullptr;
    }));
    auto* waiting = qobject_cast<Label*>(driver().findByText(QStringLiteral("正在打开相册…")));
    ASSERT_NE(waiting, nullptr);
    // The waiting text stands whole across the middle of the page.
    const QRect shown(waiting->mapTo(window(), QPoint(0, 0)), waiting->size());
    EXPECT_TRUE(shown.contains(window()->rect().center())) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_GE(shown.width(), QFontMetricsF(waiting->font()).horizontalAdvance(waiting->text()));
    EXPECT_GE(shown.height(), QFontMetricsF(waiting->font()).height());
    // Saves a picture of the window under this name.
    corvex::test::grabPng(window(), QStringLiteral("CameraViewController"));

    // Escape on the dialog cancels the pick, which dismisses the page and keeps no photo.
    QTest::keyClick(dialog, Qt::Key_Escape);
    advance(1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_TRUE(composer->sendImage().isNull());
    EXPECT_TRUE(composer->thumbnailView()->isHidden());
}

TEST_F(ComposerTest, PictureOfTheComposerWithAPhoto)
{
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    picker->setFakeResult(photo);
    authorizeSina();
    open();
    EXPECT_TRUE(driver().tap(composer->photoButton()));
    advance(1);
    // Text and thumbnail are both on screen when the picture is taken, with Sina already switched
    // on.
    composer->reviewTextView()->insertText(QStringLiteral("今晚这期太好笑了，推荐大家看！"));
    advance(0.5);
    corvex::test::grabPng(window(), QStringLiteral("SendWeiBoViewController"));
}

} // namespace
