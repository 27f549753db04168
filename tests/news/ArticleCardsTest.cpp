/*
 * Tests the advert card and the activity card against a SizedPictureLoader, which hands out
 * pictures of set sizes or fails them and counts the requests made for each address. The fixture
 * builds that loader and keeps it in a corvex::Scoped<ImageUrlLoader> for the test's life. Each
 * test first gives the picture a size or marks it failing. It then builds a card, sets the card's
 * address and handler, and draws the card so that its download completes. The checks cover the
 * card's frame, the picture, tag and title geometry, how often the handler ran and how many
 * requests went out.
 */
#include "news/article/ActivityView.h"
#include "news/article/AdView.h"
#include "platform/core/Scoped.h"
#include "platform/ui/ImageView.h"
#include "tests/news/NewsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPicture = QStringLiteral("http://pic.example/card.png");

class ArticleCardsTest : public corvex::test::AppTest {
protected:
    // Draws the card and lets the download it started run.
    static void drawAndSettle(QWidget* card)
    {
        static_cast<void>(card->grab());
        corvex::test::advance(0);
    }

    std::shared_ptr<corvex::test::SizedPictureLoader> m_pictures = std::make_shared<corvex::test::SizedPictureLoader>();
    // Members initialise in declaration order, so m_pictures already exists when it is handed to
    // the loader here.
    corvex::Scoped<ImageUrlLoader> m_loader{m_pictures};
};

// One activity-card layout case, with the card's type, its tag, the size of the arriving picture
// and the geometry expected afterwards.
struct CardRow {
    const char* name;
    quint64 type;
    const char* tag;
    QSize picture; // empty: the picture fails
    qreal cardHeight;
    qreal pictureHeight;
    qreal tagY;
    qreal titleY;
    qreal titleX; // negative: not checked
};

class ActivityCardLayout : public ArticleCardsTest, public ::testing::WithParamInterface<CardRow> {};

} // namespace

TEST_F(ArticleCardsTest, AdvertTakesThePicturesProportionsAndTellsTheArticle)
{
    m_pictures->setSize(kPicture, QSize(560, 140));
    AdView card(QRectF(20, 500, 280, 70));
    card.setImageUrl(kPicture);
    int handled = 0;
    card.setHandler([&] { ++handled; });
    drawAndSettle(&card);
    EXPECT_TRUE(card.isLoad());
    EXPECT_DOUBLE_EQ(card.frame().height(), 72);
    // 535 is the centre of the made frame (500 + 70 / 2), so a height of 72 puts the top at 499.
    EXPECT_DOUBLE_EQ(card.frame().center().y(), 535); // resized about its centre
    EXPECT_EQ(handled, 1);
    // A second draw after the picture arrived must not ask for it again.
    drawAndSettle(&card);
    EXPECT_EQ(m_pictures->requestsFor(kPicture), 1);
}

TEST_F(ArticleCardsTest, FailedAdvertPictureKeepsTheCardAndIsNotAskedAgain)
{
    m_pictures->setFailing(kPicture);
    AdView card(QRectF(20, 500, 280, 70));
    card.setImageUrl(kPicture);
    int handled = 0;
    card.setHandler([&] { ++handled; });
    // Three draws still make only one request: a failed picture is not fetched again.
    for (int i = 0; i < 3; ++i)
        drawAndSettle(&card);
    EXPECT_FALSE(card.isLoad());
    EXPECT_EQ(card.frame(), QRectF(20, 500, 280, 70));
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(m_pictures->requestsFor(kPicture), 1);
}

TEST_P(ActivityCardLayout, TagAndTitleFollowThePicture)
{
    const CardRow& row = GetParam();
    if (row.picture.isEmpty())
        m_pictures->setFailing(kPicture);
    else
        m_pictures->setSize(kPicture, row.picture);
    // Picture cards are made 136 high and the other types 70; the PictureFails row keeps 136,
    // while an arriving picture takes the card to 166.
    const qreal madeHeight = row.type == ActivityView::PictureCard ? 136 : 70;
    ActivityView card(QRectF(20, 400, 280, madeHeight));
    card.setType(row.type);
    card.setTagName(QString::fromUtf8(row.tag));
    card.setTitle(QStringLiteral("猜灯谜赢年货"));
    card.setImageUrl(kPicture);
    int handled = 0;
    card.setHandler([&] { ++handled; });
    drawAndSettle(&card);

    EXPECT_DOUBLE_EQ(card.frame().height(), row.cardHeight);
    EXPECT_DOUBLE_EQ(card.pictureView()->frame().height(), row.pictureHeight);
    EXPECT_DOUBLE_EQ(card.tagRect().y(), row.tagY);
    EXPECT_DOUBLE_EQ(card.titleRect().y(), row.titleY);
    // Only the EmptyTagStartsTheTitleAt20 row checks x, expecting the title at 20 when there is no
    // tag.
    if (row.titleX >= 0) {
        EXPECT_DOUBLE_EQ(card.titleRect().x(), row.titleX);
    }
    // The handler runs once for a picture card and never for the other types.
    EXPECT_EQ(handled, row.type == ActivityView::PictureCard ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ActivityCardLayout,
    ::testing::Values(CardRow{"PictureArrives", 1, "抽奖", QSize(600, 300), 166, 140, 145, 143, -1},
                      CardRow{"PictureFails", 1, "抽奖", QSize(), 136, 109, 114, 112, -1},
                      CardRow{"EmptyTagStartsTheTitleAt20", 3, "", QSize(600, 300), 70, 52, 9, 7, 20},
                      CardRow{"OtherTypeDrawsTagAndTitleOnly", 3, "投票", QSize(600, 300), 70, 52, 9, 7, -1},
                      CardRow{"TextCardKeepsItsThumbnail", 2, "问答", QSize(600, 300), 70, 52, 9, 7, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArticleCardsTest, OtherTypesFetchNoPicture)
{
    ActivityView card(QRectF(20, 400, 280, 70));
    card.setType(3);
    card.setTagName(QStringLiteral("投票"));
    card.setImageUrl(kPicture);
    drawAndSettle(&card);
    // A type-3 card issues no request at all and leaves its picture view empty.
    EXPECT_TRUE(m_pictures->requests().isEmpty());
    EXPECT_TRUE(card.pictureView()->image().isNull());
}
