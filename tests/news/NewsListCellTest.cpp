/*
 * Checks the news list row, NewsListTableViewCell with its NewsItemView, at three levels: pure
 * rules such as the badge text and the column widths per screen width, taken from parameter
 * tables; the frames left after layout; and the pixels of the grabbed widget. The fixture's loader
 * answers every picture at once with a flat colour. useScreenWidth must run before cellFor, which
 * sizes the cell from the screen width and rowHeight, then configures it and lays it out. Each
 * frame a test asserts is therefore the laid-out one. The last test stacks one row of each kind
 * into a page and saves it as a PNG.
 */
#include "data/records/NewsModel.h"
#include "news/list/NewsItemView.h"
#include "news/list/NewsListTableViewCell.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scoped.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/ImageView.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The badge's fill as hasColourIn looks for it. The match is exact, so a blended edge pixel of a
// nearby shade does not count.
const QColor kBadgeRed(190, 2, 1);

// Answers every address at once with a flat picture whose colour comes from the address, so
// rows show distinct pictures without a network.
class FlatPictureLoader final : public ImageUrlLoader {
public:
    // done is called before loadImage returns, so the picture is already set when configureForNews
    // finishes and no event loop turn is needed. The owner argument is ignored.
    void loadImage(const QUrl& url, QObject*, Completion done) override
    {
        QImage image(180, 128, QImage::Format_RGB32);
        // The hue is the address's hash taken modulo 360, with saturation 90 and value 200 fixed.
        // Two addresses can still land on the same hue.
        image.fill(QColor::fromHsv(int(qHash(url.toString()) % 360), 90, 200));
        done(image);
    }
};

// Builds an item with only the fields the row reads for its badge and thumbnail. The thumbnail
// address takes the title's length, so titles of equal length share one picture. With the
// defaults, zero types and no topic, the badge table expects no badge.
NewsModel item(const QString& title, quint64 newsType = 0, quint64 activeType = 0, bool isTopic = false)
{
    NewsModel news;
    news.title = title;
    news.thumb = QStringLiteral("http://pic.example/thumb/%1.jpg").arg(title.size());
    news.newsType = newsType;
    news.activeType = activeType;
    news.isTopic = isTopic;
    return news;
}

// Gives a gallery item of the given picture count under one fixed title. A count of 0 makes the
// gallery item without pictures that AGalleryWithoutPicturesIsAPlainRow checks.
NewsModel gallery(int pictures)
{
    NewsModel news = item(QStringLiteral("春运首日 全国铁路发送旅客超千万人次"));
    news.picModel = NewsModel::NewsPicModelGallery;
    for (int i = 0; i < pictures; ++i)
        news.imageGroup.append(ImageModel{QStringLiteral("http://pic.example/g/%1.jpg").arg(i), QString()});
    return news;
}

QImage render(QWidget* widget)
{
    // Converting to RGB32 gives every grab one pixel format, so pixelColor and pixel compare like
    // with like.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool hasColourIn(const QImage& image, const QRectF& rect, const QColor& colour)
{
    // toAlignedRect rounds the fractional rectangle outward to whole pixels. Intersecting with the
    // image keeps both loops inside it, and a rectangle wholly outside gives an empty area and
    // false.
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

class NewsListCellTest : public corvex::test::AppTest {
protected:
    // The height stays 667, and only the width varies between tests. Call this before cellFor,
    // which reads the screen width.
    void useScreenWidth(qreal width) { AppInfo::instance().setScreenSize(QSizeF(width, 667)); }

    std::unique_ptr<NewsListTableViewCell> cellFor(const NewsModel& news)
    {
        auto cell = std::make_unique<NewsListTableViewCell>();
        // The frame comes first: its width is the screen's and its height is rowHeight for this
        // item. That way configureForNews and layoutSubviews work on the row's final size.
        cell->setFrame(QRectF(0, 0, AppInfo::instance().screenSize().width(), NewsListTableViewCell::rowHeight(news)));
        cell->configureForNews(news);
        // Layout is run directly, so the subview frames the tests assert are settled without
        // waiting for a layout pass.
        cell->layoutSubviews();
        return cell;
    }

    // Each test of the fixture holds its own FlatPictureLoader through corvex::Scoped for the
    // test's lifetime.
    corvex::Scoped<ImageUrlLoader> m_loader{std::make_shared<FlatPictureLoader>()};
};

} // namespace

struct BadgeRow {
    const char* name;
    bool isTopic;
    quint64 activeType;
    quint64 newsType;
    // The expected badge as UTF-8. An empty string means the row shows no badge.
    const char* badge;
};

class NewsBadge : public ::testing::TestWithParam<BadgeRow> {};

// The rows below set a precedence. A topic wins first. Then the activity type decides: 1 gives
// Q&A, 2 a vote, 3 a lottery. Then the news type: 3 gives audio, 2 video. A news type of 1,
// pictures, and all zeros give nothing. An unknown activity of 9 falls through to the news type.
TEST_P(NewsBadge, FirstRuleThatAppliesWins)
{
    const BadgeRow& row = GetParam();
    NewsModel news;
    news.isTopic = row.isTopic;
    news.activeType = row.activeType;
    news.newsType = row.newsType;
    EXPECT_EQ(NewsListTableViewCell::badgeText(news), QString::fromUtf8(row.badge));
}

// The lambda turns each row's name into the test's name, so a failure names the rule it broke.
INSTANTIATE_TEST_SUITE_P(
    Rows, NewsBadge,
    ::testing::Values(BadgeRow{"TopicBeatsVideo", true, 0, 2, "专题"},
                      BadgeRow{"TopicBeatsActivity", true, 2, 0, "专题"},
                      BadgeRow{"QuestionAndAnswer", false, 1, 0, "问答"},
                      BadgeRow{"VoteBeatsVideo", false, 2, 2, "投票"},
                      BadgeRow{"Lottery", false, 3, 3, "抽奖"},
                      BadgeRow{"Audio", false, 0, 3, "音频"},
                      BadgeRow{"Video", false, 0, 2, "视频"},
                      BadgeRow{"PicturesHaveNoBadge", false, 0, 1, ""},
                      BadgeRow{"UnknownActivityFallsThrough", false, 9, 2, "视频"},
                      BadgeRow{"Plain", false, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Widths of a row

struct RowWidthCase {
    const char* name;
    qreal screenWidth;
    qreal picture;
    qreal title;
    qreal content;
    qreal badge;
};

class NewsRowWidths : public ::testing::TestWithParam<RowWidthCase> {};

// The widths scale linearly from the 320 column. At 375 the factor is 375/320 = 1.171875, so the
// picture is 90 × 1.171875 = 105.46875. At 414 it is 1.29375, giving 116.4375.
TEST_P(NewsRowWidths, ScaleFromTheNarrowScreen)
{
    const RowWidthCase& c = GetParam();
    EXPECT_DOUBLE_EQ(NewsItemView::pictureWidth(c.screenWidth), c.picture);
    EXPECT_DOUBLE_EQ(NewsItemView::titleWidth(c.screenWidth), c.title);
    EXPECT_DOUBLE_EQ(NewsItemView::contentWidth(c.screenWidth), c.content);
    EXPECT_DOUBLE_EQ(NewsItemView::badgeWidth(c.screenWidth), c.badge);
    // Three pictures of a group fit beside each other with room to spare at every width.
    EXPECT_LT(3 * NewsItemView::pictureWidth(c.screenWidth), c.screenWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, NewsRowWidths,
                         ::testing::Values(RowWidthCase{"W320", 320, 90, 220, 210, 30},
                                           RowWidthCase{"W375", 375, 105.46875, 257.8125, 246.09375, 35.15625},
                                           RowWidthCase{"W414", 414, 116.4375, 284.625, 271.6875, 38.8125}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewsListCellTest, PictureGroupAt320DrawsEveryPictureAtItsShare)
{
    useScreenWidth(320);
    const auto cell = cellFor(gallery(4));
    const QList<ImageView*> pictures = cell->itemView()->pictureViews();
    ASSERT_EQ(pictures.size(), 4);
    // The step between pictures is 103, a 90-wide picture plus a 13 gap. At that step the fourth
    // would start at 321, just past the 320 row.
    EXPECT_DOUBLE_EQ(pictures[0]->frame().x(), 12);
    EXPECT_DOUBLE_EQ(pictures[1]->frame().x(), 115);
    EXPECT_DOUBLE_EQ(pictures[2]->frame().x(), 218);
    EXPECT_GT(pictures[3]->frame().x(), 320); // the fourth lies beyond the row
    // At 320 a picture is the pictureWidth(320) of 90 wide and 64 high, and it sits 34 down, below
    // the title.
    EXPECT_EQ(pictures[0]->frame().size(), QSizeF(90, 64));
    EXPECT_DOUBLE_EQ(pictures[0]->frame().y(), 34);
    EXPECT_TRUE(cell->itemView()->thumbView()->isHidden());
}

TEST_F(NewsListCellTest, ReusedRowShowsOnlyTheNewItemsPictures)
{
    useScreenWidth(375);
    const auto cell = cellFor(gallery(4));
    // The same cell is reconfigured without a new frame or layout. Only the picture count is
    // checked, since the frame still has the first item's height.
    cell->configureForNews(gallery(2));
    EXPECT_EQ(cell->itemView()->pictureViews().size(), 2);

    cell->configureForNews(item(QStringLiteral("plain")));
    EXPECT_TRUE(cell->itemView()->pictureViews().isEmpty());
    EXPECT_FALSE(cell->itemView()->thumbView()->isHidden());
    // A plain item's content reads empty after a gallery. Nothing left from the earlier
    // configuration shows through.
    EXPECT_TRUE(cell->itemView()->content().isEmpty());
}

TEST_F(NewsListCellTest, PicturesOnlyForTheGalleryMode)
{
    useScreenWidth(375);
    NewsModel news = gallery(3);
    // Any mode other than the gallery's, here 1, ignores the three pictures of imageGroup and
    // shows only the thumbnail.
    news.picModel = 1;
    const auto cell = cellFor(news);
    EXPECT_TRUE(cell->itemView()->pictureViews().isEmpty());
    EXPECT_FALSE(cell->itemView()->thumbView()->isHidden());
    // At width 375 the thumbnail is 70 × 52.5, a 4:3 box inset 12 from the left and 9 from the
    // top.
    EXPECT_EQ(cell->itemView()->thumbView()->frame(), QRectF(12, 9, 70, 52.5));
}

// A gallery item whose list entry came without its pictures is shown as a plain row, at the
// plain height: a tall row showing only the thumbnail left a gap under it.
TEST_F(NewsListCellTest, AGalleryWithoutPicturesIsAPlainRow)
{
    useScreenWidth(375);
    const NewsModel bare = gallery(0);
    EXPECT_EQ(NewsListTableViewCell::rowHeight(bare), NewsListTableViewCell::PlainRowHeight);
    EXPECT_EQ(NewsListTableViewCell::rowHeight(gallery(3)), NewsListTableViewCell::PictureGroupRowHeight);
    const auto cell = cellFor(bare);
    EXPECT_TRUE(cell->itemView()->pictureViews().isEmpty());
    EXPECT_FALSE(cell->itemView()->thumbView()->isHidden());
    EXPECT_EQ(cell->itemView()->thumbView()->frame(), QRectF(12, 9, 70, 52.5));
    // The thumbnail's bottom is 9 + 52.5 = 61.5. With a 9 margin below it, the plain row must be
    // at least 70.5 high.
    EXPECT_LE(cell->itemView()->thumbView()->frame().bottom() + 9, cell->frame().height());
}

TEST_F(NewsListCellTest, BadgeIsRedOnlyWhenThereIsOne)
{
    useScreenWidth(320);
    const auto plain = cellFor(item(QStringLiteral("无标记的新闻")));
    const QRectF badge = plain->itemView()->badgeRect();
    // At 320 the badge is badgeWidth(320) = 30 wide and sits 10 from the right edge: x = 280, y =
    // 47, 15 high. The same rectangle is reused for the topic row at the same width.
    EXPECT_EQ(badge, QRectF(320 - 30 - 10, 47, 30, 15));
    EXPECT_FALSE(hasColourIn(render(plain.get()), badge, kBadgeRed));

    const auto topic = cellFor(item(QStringLiteral("专题新闻"), 2, 0, true));
    // The topic rule gives the topic badge, the same text NewsBadge expects for isTopic.
    EXPECT_EQ(topic->itemView()->newsType(), QStringLiteral("专题"));
    EXPECT_TRUE(hasColourIn(render(topic.get()), badge, kBadgeRed));
}

// Whether a row of the image between y0 and y1, inside the title's columns, has title ink.
bool hasInk(const QImage& image, qreal y0, qreal y1)
{
    // Scans only the columns 90 to 289 of the title. A pixel counts as ink when its grey level is
    // below 80. y0 is truncated and y1 is excluded.
    for (int y = int(y0); y < int(y1); ++y)
        for (int x = 90; x < 90 + 200; ++x)
            if (qGray(image.pixel(x, y)) < 80)
                return true;
    return false;
}

TEST_F(NewsListCellTest, LongTitleWrapsByCharacterAndDropsWhatDoesNotFit)
{
    useScreenWidth(320);
    const auto shortRow = cellFor(item(QStringLiteral("晚间新闻")));
    const auto longRow = cellFor(item(QStringLiteral("国务院常务会议部署进一步促进消费的措施推动服务消费提质扩容更好满足群众多样化需求")));
    const QImage one = render(shortRow.get());
    const QImage many = render(longRow.get());
    // The title box starts at y 7 and is 50 high; a second line lies in its lower half.
    EXPECT_TRUE(hasInk(many, 7, 28));
    // The short title has no ink in the lower half, so the ink the long title puts there comes
    // from a wrapped second line.
    EXPECT_FALSE(hasInk(one, 32, 57));
    EXPECT_TRUE(hasInk(many, 32, 57));
    // A third line would start below the box: nothing is drawn there.
    EXPECT_FALSE(hasInk(many, 60, 69));
}

TEST_F(NewsListCellTest, RowsOfEachKindPng)
{
    useScreenWidth(375);
    View page(QRectF(0, 0, 375, 667));
    page.setBackgroundColor(QColor(240, 240, 240));
    // A long title with no summary set, so the row draws only title text.
    NewsModel summaryLess = item(QStringLiteral("国务院常务会议部署进一步促进消费的措施，推动服务消费提质扩容，"
                                                "更好满足群众多样化需求"));
    const QList<NewsModel> rows{
        summaryLess,
        item(QStringLiteral("探访冰雪大世界：游客体验冰滑梯"), NewsModel::NewsTypeVideo),
        item(QStringLiteral("专题：两会聚焦"), NewsModel::NewsTypeVideo, 0, true),
        item(QStringLiteral("你最期待哪部春节档电影？"), 0, NewsModel::NewsActivityVote),
        gallery(3),
        item(QStringLiteral("晚间新闻播报"), NewsModel::NewsTypeAudio),
        item(QStringLiteral("有奖竞猜：冬奥会金牌数"), 0, NewsModel::NewsActivityLottery),
    };
    // Rows are stacked by their own rowHeight, so each kind shows at its real height, one under
    // another.
    qreal y = 0;
    for (const NewsModel& news : rows) {
        auto* cell = new NewsListTableViewCell();
        const qreal h = NewsListTableViewCell::rowHeight(news);
        cell->setFrame(QRectF(0, y, 375, h));
        cell->configureForNews(news);
        cell->layoutSubviews();
        page.addSubview(cell);
        y += h;
    }
    const QString path = corvex::test::grabPng(&page, QStringLiteral("NewsListTableViewCell"));
    // A null image would mean grabPng's file is missing or unreadable.
    EXPECT_FALSE(QImage(path).isNull());
}
