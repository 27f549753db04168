// The splash advert's record on a disk that fills up: the record kept before is still the one
// read back, whole, and the write says it failed.
#include "helpers/HomePicture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HomePictureTest : public corvex::test::AppTest {};

TEST_F(HomePictureTest, ARecordAFullDiskCannotTakeLeavesTheOneBefore)
{
    const QStringList lines = corvex::test::SmallDisk::run(HomePicture::Dir(), [](corvex::test::SmallDisk& disk) {
        QStringList seen;
        const HomePicture kept(QUrl(QStringLiteral("http://127.0.0.1/ad/kept.jpg")), QUrl(QStringLiteral("http://127.0.0.1/ad/kept")));
        seen << QStringLiteral("first %1").arg(kept.archive());
        QFile file(HomePicture::ArchiveURL());
        const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        disk.fill();
        // A link long enough to need pages of its own.
        const HomePicture next(QUrl(QStringLiteral("http://127.0.0.1/ad/next.jpg")),
                               QUrl(QStringLiteral("http://127.0.0.1/ad/") + QString(3000, QLatin1Char('n'))));
        seen << QStringLiteral("second %1").arg(next.archive());
        seen << QStringLiteral("kept %1").arg(!before.isEmpty() && file.open(QIODevice::ReadOnly) && file.readAll() == before);
        const auto read = HomePicture::unarchive();
        seen << QStringLiteral("read %1").arg(read ? read->pictureURL().toString() : QStringLiteral("nothing"));
        return seen;
    });
    EXPECT_EQ(lines.join(u'|').toStdString(), (QStringList{QStringLiteral("first 1"), QStringLiteral("second 0"), QStringLiteral("kept 1"),
                                  QStringLiteral("read http://127.0.0.1/ad/kept.jpg")}).join(u'|').toStdString());
}

} // namespace
