/*
 * Tests the photo gallery, opened either by news id (fetched from the server) or from a list of
 * images with a start index. The fixture shows the gallery, jumps its pager by whole page widths,
 * lists which pages currently hold a view, and reads the newest visible alert. The cases cover the
 * "n/m" counter, captions that hide when a picture has none, keeping only the current page and its
 * neighbours loaded, the share button shown only for galleries opened by id, saving to the album
 * (success, a blocked folder, a full disk), double-tap zoom, and a PNG capture.
 */
#include "news/article/LumoPhotoScrollViewController.h"
#include "news/article/LumoPhotoView.h"
#include "news/article/PhotoBrowserDataSource.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "tests/news/NewsScreenFixture.h"
#include "tests/support/NoRoomForWrites.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using corvex::test::advance;

constexpr quint64 kGalleryNews = 30102; // seven pictures, the last without a caption

class PhotoGalleryTest : public corvex::test::NewsScreenFixture {
protected:
    // Waits until the gallery has its fetched news, so photoCount and the share button can be read
    // at once.
    LumoPhotoScrollViewController* showById(quint64 newsId)
    {
        auto* gallery = new LumoPhotoScrollViewController(newsId);
        show(gallery, [gallery] { return gallery->news().has_value(); });
        return gallery;
    }

    // Image i points at 30102_{i+1}.png on the server. Captions are numbered from one, except
    // image 1 (the second picture), which has an empty caption. The caption tests on page 1 rely
    // on that gap.
    LumoPhotoScrollViewController* showPictures(int count, int start = 0)
    {
        QList<ImageModel> list;
        for (int i = 0; i < count; ++i)
            list.append(ImageModel{server.baseUrl() + QStringLiteral("/static/news/30102_%1.png").arg(i + 1),
                                   i == 1 ? QString() : QStringLiteral("第%1张").arg(i + 1)});
        auto* gallery = new LumoPhotoScrollViewController(std::make_shared<PhotoBrowserDataSource>(list), start);
        show(gallery);
        return gallery;
    }

    // Sets the offset directly instead of dragging: page 2 at a 320-wide pager is x = 640. The
    // advance lets the gallery react to the new offset.
    static void scrollTo(LumoPhotoScrollViewController* gallery, int page)
    {
        ScrollView* pager = gallery->pagingScrollView();
        pager->setContentOffset(QPointF(page * pager->bounds().width(), 0));
        advance(0.5);
    }

    // Returns the indices of pageViews entries that are not null, which are the pages currently
    // holding a view.
    static QList<int> loadedPages(LumoPhotoScrollViewController* gallery)
    {
        QList<int> loaded;
        const auto pages = gallery->pageViews();
        for (int i = 0; i < pages.size(); ++i) {
            if (pages[i])
                loaded.append(i);
        }
        return loaded;
    }

    // Joins title and message with '|', so an alert with an empty title reads "|message". No
    // visible alert gives an empty string.
    static QString lastAlertMessage()
    {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? QString() : alerts.last()->title() + QLatin1Char('|') + alerts.last()->message();
    }
};

} // namespace

// At page 0, pages 0 and 1 hold views. At page 2, pages 1 and 2 do and page 0 has been dropped, so
// only the current page and its neighbours stay loaded.
TEST_F(PhotoGalleryTest, ThreePicturesReadOneOfThreeThenThreeOfThreeKeepingOnlyNeighbours)
{
    auto* gallery = showPictures(3);
    EXPECT_EQ(gallery->titleLabel()->text(), QStringLiteral("1/3"));
    EXPECT_EQ(loadedPages(gallery), (QList<int>{0, 1}));
    EXPECT_FALSE(gallery->captionView()->isHidden());
    EXPECT_EQ(gallery->shareButton(), nullptr); // not opened by news id

    scrollTo(gallery, 1);
    EXPECT_TRUE(gallery->captionView()->isHidden()); // the second picture has no caption
    scrollTo(gallery, 2);
    EXPECT_EQ(gallery->titleLabel()->text(), QStringLiteral("3/3"));
    EXPECT_EQ(loadedPages(gallery), (QList<int>{1, 2}));
    EXPECT_FALSE(gallery->captionView()->isHidden());
    EXPECT_EQ(gallery->captionView()->text(), QStringLiteral("第3张"));
}

// The counter reads 1/7. Of all the news_details requests, exactly one carries an authorization
// header.
TEST_F(PhotoGalleryTest, ByNewsIdFetchesTheItemAndSharesItsPhotoLink)
{
    auto* gallery = showById(kGalleryNews);
    EXPECT_EQ(gallery->titleLabel()->text(), QStringLiteral("1/7"));
    EXPECT_EQ(gallery->photoCount(), 7);
    ASSERT_NE(gallery->shareButton(), nullptr);
    EXPECT_TRUE(gallery->shareButton()->isEnabled());
    int answered = 0; // the stand-in challenges each first request for its credential
    for (const auto& request : server.requestsFor(QStringLiteral("news_details")))
        answered += request.header("authorization").isEmpty() ? 0 : 1;
    EXPECT_EQ(answered, 1);

    // Sharing uses the fetched item's title prefixed for a photo set, a page link with id and
    // is_photo=1, and a picture that is not null.
    ASSERT_TRUE(driver().tap(gallery->shareButton()));
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares[0].title, QStringLiteral("图集：春节联欢晚会彩排花絮"));
    EXPECT_EQ(shares[0].webUrl, server.baseUrl() + QStringLiteral("/static/pages/news/30102.html?id=30102&is_photo=1"));
    EXPECT_FALSE(shares[0].image.isNull());
}

// With no pictures the counter stays "0/0", even after a scroll past the end. The caption is
// hidden and the save button is disabled, so tapping it raises no alert.
TEST_F(PhotoGalleryTest, EmptyGalleryReadsZeroOfZeroAndOffersNothing)
{
    auto* gallery = showPictures(0);
    EXPECT_EQ(gallery->titleLabel()->text(), QStringLiteral("0/0"));
    EXPECT_TRUE(gallery->captionView()->isHidden());
    EXPECT_FALSE(gallery->saveButton()->isEnabled());
    ASSERT_TRUE(driver().tap(gallery->saveButton())); // taken by the disabled button, which does nothing
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    scrollTo(gallery, 1);
    EXPECT_EQ(gallery->titleLabel()->text(), QStringLiteral("0/0"));
}

// One tap writes exactly one file into the album folder. The file must read back as a 320×240
// JPEG, and the success alert has an empty title.
TEST_F(PhotoGalleryTest, SaveWritesAJpegIntoTheAlbum)
{
    auto* gallery = showPictures(2);
    ASSERT_TRUE(driver().tap(gallery->saveButton()));
    EXPECT_EQ(lastAlertMessage(), QStringLiteral("|图片保存成功！"));
    const QStringList files = QDir(albumFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QImageReader reader(albumFolder() + QLatin1Char('/') + files.first());
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(320, 240));
}

// A plain file is created at the album folder's path, so the folder cannot be used. The alert must
// be the one asking for album access.
TEST_F(PhotoGalleryTest, UnwritableAlbumIsReported)
{
    QFile blocker(albumFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    auto* gallery = showPictures(2);
    ASSERT_TRUE(driver().tap(gallery->saveButton()));
    EXPECT_TRUE(lastAlertMessage().startsWith(QStringLiteral("无法访问相册|请在iPhone的\"设置-隐私-照片\"中允许")))
        << lastAlertMessage().toStdString();
}

// A disk with no room for the picture: the user is told to make room, not to allow the album,
// and no empty picture is left in it.
TEST_F(PhotoGalleryTest, ASaveTheDiskHasNoRoomForIsToldAsAFullDisk)
{
    // The folder is made first, so the failure can only come from the disk. The block ends the
    // no-room state before the checks run.
    auto* gallery = showPictures(2);
    ASSERT_TRUE(QDir().mkpath(albumFolder()));
    {
        const corvex::test::NoRoomForWrites full;
        ASSERT_TRUE(driver().tap(gallery->saveButton()));
    }
    EXPECT_EQ(lastAlertMessage(), QStringLiteral("保存失败|存储空间已满：图片未能保存，请清理空间后再试。"));
    // Hidden files are listed too, so a partly written temporary file would also fail the check.
    EXPECT_TRUE(QDir(albumFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Two taps at the same point 0.1 s apart zoom the first page to 5×. The tapped point must then
// land at the page's centre within 1 pt. For example, on a 320-wide page the image's x is 160 −
// 100·5 = −340.
TEST_F(PhotoGalleryTest, DoubleTapZoomsAroundThePointAndAPageChangeUnzooms)
{
    auto* gallery = showPictures(3);
    LumoPhotoView* first = gallery->pageViews().at(0);
    ASSERT_NE(first, nullptr);
    const QPointF point(100, 200);
    driver().tapAt(first, point);
    advance(0.1);
    driver().tapAt(first, point);
    advance(0.5);
    EXPECT_TRUE(first->isZoomed());
    EXPECT_DOUBLE_EQ(first->zoomScale(), 5);
    // The fifth of the page around the tapped point fills the page: the point comes to its centre.
    const QRectF zoomed = first->imageView()->frame();
    EXPECT_NEAR(zoomed.x() + point.x() * 5, first->bounds().width() / 2, 1);
    EXPECT_NEAR(zoomed.y() + point.y() * 5, first->bounds().height() / 2, 1);

    // Scrolling to page 1 unzooms page 0 straight away. After the animation time, its image fills
    // the page's bounds again.
    scrollTo(gallery, 1); // the first page is now a neighbour and is unzoomed
    EXPECT_FALSE(first->isZoomed());
    advance(0.5);
    EXPECT_EQ(first->imageView()->frame(), first->bounds());
}

// Captures the third picture of the fetched gallery as a PNG.
TEST_F(PhotoGalleryTest, GalleryPng)
{
    auto* gallery = showById(kGalleryNews);
    scrollTo(gallery, 2);
    const QString path = corvex::test::grabPng(window(), QStringLiteral("LumoPhotoScrollViewController"));
    EXPECT_FALSE(QImage(path).isNull());
}
