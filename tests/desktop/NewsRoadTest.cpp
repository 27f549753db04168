// News on a real desktop: a programme's 资讯 (a channel's detail while its news programme is on
// air: the app and a stand-in of its own on a clock the road sets to that evening), a category,
// an article scrolled by the wheel, and the category editor's drags between its sections.
#include "tests/desktop/DesktopRoads.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>

namespace roads {

namespace {

const QString kBox = QStringLiteral("客厅机顶盒");
const QString kOperator = QStringLiteral("华数电视");
const QString kLiveTab = QStringLiteral("频道遥控");
// CCTV-1 airs its own news programme, whose detail has news, from 19:00 to 19:31 Beijing time.
const QString kNewsChannel = QStringLiteral("CCTV-1 综合");
const QTime kOnAir(19, 5);
const QString kNewsTab = QStringLiteral("bar_资讯");
// The category whose list pages through many articles.
const QString kCategory = QStringLiteral("评论");
const QString kFirstCategory = QStringLiteral("要闻");
// The first two categories are fixed in the editor; the last one moves.
const QString kMovableCategory = QStringLiteral("视频");
const QString kMoreSection = QStringLiteral("titleLabel2");
const QString kMoreTitle = QStringLiteral("更多频道");
constexpr int kWheelNotches = 3;

std::optional<ShownView> editorCell(const DesktopApp& app, const QString& text)
{
    std::optional<ShownView> found;
    for (const ShownView& view : app.views()) {
        if (view.name == QLatin1String("label") && view.text == text)
            found = view;
    }
    return found;
}

} // namespace

class NewsRoad : public DesktopRoads {};

TEST_F(NewsRoad, AProgrammesNewsCategoryArticleByTheWheelAndTheCategoryEditorsDrags)
{
    ASSERT_TRUE(QFileInfo::exists(kFakeClockLibrary)) << "no libfaketime (scripts/install-deps installs it)";
    const QString root = laterStartDataRoot(QStringLiteral("news"));
    ASSERT_FALSE(root.isEmpty());

    // This evening in Beijing, for the app and a stand-in of its own: the guide's programmes
    // are the stand-in's, the app's clock follows the stand-in's.
    const QDate today = QDateTime::currentDateTime().toTimeZone(QTimeZone("Asia/Shanghai")).date();
    const QDateTime evening(today, kOnAir, QTimeZone("Asia/Shanghai"));
    const QProcessEnvironment clock = fakeClockFrom(evening);
    StandInProcess server(outputPath(QStringLiteral("news-server.log")));
    ASSERT_TRUE(server.start(clock)) << "the stand-in did not start on the evening's clock";
    const QString config = writeConfig(server.baseUrl(), m_root.filePath(QStringLiteral("news-config.json")));
    ASSERT_FALSE(config.isEmpty());
    DesktopApp& app = startApp(root, QStringLiteral("news"), {}, clock, &server, config);
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));

    // The box's live list on its operator: the news channel's row opens its programme.
    const auto box = app.waitForText(kBox);
    ASSERT_TRUE(box);
    ASSERT_TRUE(app.tap(*box));
    const auto provider = tapUntil(app, hasText(kLiveTab), hasText(kOperator));
    ASSERT_TRUE(provider) << "no operator to choose";
    ASSERT_TRUE(app.tap(*provider));
    ASSERT_TRUE(tapUntil(app, hasName(QStringLiteral("category1")), hasNameAndText(QStringLiteral("titleLabel"), kNewsChannel)))
        << "no " << kNewsChannel.toStdString() << " under 央视";
    const auto channel = app.waitFor(hasNameAndText(QStringLiteral("titleLabel"), kNewsChannel));
    ASSERT_TRUE(channel);
    const auto news = tapUntil(app, hasNameAndText(QStringLiteral("titleLabel"), kNewsChannel), hasName(kNewsTab));
    ASSERT_TRUE(news) << "the programme on air has no news";
    // A tap while the detail still slides in can land where its tab was a moment before: tap
    // again until the categories show.
    ASSERT_TRUE(tapUntil(app, hasName(kNewsTab), hasText(kFirstCategory))) << "no news categories";

    // A category: its list asked for (the page opens on another one) and shown.
    const auto lists = [&server] { return server.requestLines().filter(QStringLiteral("c=news_list")).size(); };
    qsizetype listsBefore = lists();
    const auto firstCategory = app.waitFor(hasText(kFirstCategory));
    ASSERT_TRUE(firstCategory);
    ASSERT_TRUE(app.tap(*firstCategory));
    ProgressWait asked = app.progressWait();
    while (lists() <= listsBefore && asked.goesOn())
        QThread::msleep(50);
    EXPECT_GT(lists(), listsBefore) << "a tap on " << kFirstCategory.toStdString() << " asks for no list";
    const auto category = tapUntil(app, hasText(kCategory), hasName(QStringLiteral("itemView")));
    ASSERT_TRUE(category) << "the category " << kCategory.toStdString() << " shows no articles";
    lookAt(QStringLiteral("news-category"));

    // An article, scrolled by the wheel.
    std::optional<ShownView> first;
    for (const ShownView& view : app.views()) {
        if (view.name == QLatin1String("itemView") && (!first || view.place.top() < first->place.top()))
            first = view;
    }
    ASSERT_TRUE(first);
    ASSERT_TRUE(app.tap(*first));
    const auto heading = app.waitForName(QStringLiteral("bodyTitleLabel"));
    ASSERT_TRUE(heading) << "no article";
    ASSERT_TRUE(app.waitUntilGone(hasName(QStringLiteral("progressOverlay")))) << "the article does not load";
    const auto before = app.waitForName(QStringLiteral("bodyTitleLabel"));
    ASSERT_TRUE(before);
    // The body's page grows as its pictures come in, and until the article has taken its new
    // height the page scrolls itself and keeps the wheel: a user turns the wheel again.
    const auto scrolled = [&](const ShownView& view) { return view.name == QLatin1String("bodyTitleLabel") && view.place.top() < before->place.top(); };
    std::optional<ShownView> wheeled;
    ProgressWait turning = app.progressWait();
    while (!wheeled && turning.goesOn()) {
        ASSERT_TRUE(app.wheel(QPoint(kWindowWidth / 2, before->place.bottom() + 60), kWheelNotches));
        wheeled = app.waitFor(scrolled, 2000);
    }
    EXPECT_TRUE(wheeled) << "the wheel does not scroll the article: " << turning.why().toStdString();
    lookAt(QStringLiteral("news-article-wheeled"));
    const auto back = app.waitForName(QStringLiteral("backButton"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(app.tap(*back));

    // The category editor: the programme's first categories are fixed and stay put; its last one
    // is dragged down into 更多频道 and back up into its own place.
    const auto editor = tapUntil(app, hasName(QStringLiteral("cateConfigButton")), hasName(kMoreSection));
    ASSERT_TRUE(editor) << "no category editor";
    const auto fixedCell = editorCell(app, kFirstCategory);
    const auto moved = editorCell(app, kMovableCategory);
    const auto more = app.waitForName(kMoreSection);
    ASSERT_TRUE(fixedCell && moved && more);
    lookAt(QStringLiteral("news-editor"));
    // A fixed category stays where it is when dragged down; the X server hands the drags over in
    // order, so once the next drag shows, this one has been seen too.
    const QPoint belowTheTitle(more->place.center().x(), more->place.bottom() + 40);
    ASSERT_TRUE(app.swipe(fixedCell->place.center(), belowTheTitle));
    ASSERT_TRUE(app.swipe(moved->place.center(), belowTheTitle));
    const auto below = app.waitFor([&](const ShownView& view) { return view.name == QLatin1String("label") && view.text == kMovableCategory && view.place.top() > more->place.bottom(); }, 3000);
    EXPECT_TRUE(below) << "a drag does not move " << kMovableCategory.toStdString() << " into " << kMoreTitle.toStdString();
    lookAt(QStringLiteral("news-editor-dragged"));
    if (below) {
        ASSERT_TRUE(app.swipe(below->place.center(), moved->place.center()));
        EXPECT_TRUE(app.waitFor([&](const ShownView& view) { return view.name == QLatin1String("label") && view.text == kMovableCategory && view.place == moved->place; }, 3000))
            << "a drag does not move " << kMovableCategory.toStdString() << " back among the subscribed categories";
        lookAt(QStringLiteral("news-editor-dragged-back"));
    }
    const auto fixedAfter = editorCell(app, kFirstCategory);
    ASSERT_TRUE(fixedAfter);
    EXPECT_EQ(fixedAfter->place, fixedCell->place) << "the fixed category " << kFirstCategory.toStdString() << " moved";
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0);
}

} // namespace roads
