// Each writer of the platform on a disk that fills up between two writes: the second is
// refused and told to its caller, and the file of the first is there byte for byte. The second
// write is a few kilobytes: more than the disk has left, less than a buffered writer holds until
// its commit, where a commit that answers true on a full disk would pass unseen.
#include "platform/core/AppInfo.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/image/PhotoAlbum.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>

using corvex::test::SmallDisk;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Noise, so that its JPEG takes pages of the disk.
QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate());
    }
    return image;
}

struct WriterCase {
    const char* name;
    // The folder the disk is mounted on, from the test's data root.
    std::function<QString(const QString& dataRoot)> folder;
    // Writes once with room: the file written.
    std::function<QString(const QString& folder)> first;
    // Writes again once the disk is full: true when the failure was told to the caller.
    std::function<bool(const QString& folder)> second;
    // The files in the folder after the refused write, besides the disk's filler.
    QStringList namesAfter;
};

class FullDiskWriter : public corvex::test::AppTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(FullDiskWriter, IsRefusedAndToldAndKeepsTheFileBefore)
{
    const WriterCase& c = GetParam();
    const QStringList lines = SmallDisk::run(c.folder(dataRoot()), [&c](SmallDisk& disk) {
        const QString path = c.first(disk.folder());
        const QByteArray before = contentOf(path);
        disk.fill();
        const bool told = c.second(disk.folder());
        QStringList names = QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QStringLiteral(".filler"));
        return QStringList{QStringLiteral("told %1").arg(told),
                           QStringLiteral("kept %1 of %2 bytes").arg(!before.isEmpty() && contentOf(path) == before).arg(before.size()),
                           names.join(QLatin1Char(','))};
    });
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.at(0).toStdString(), "told 1");
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("kept 1 "))) << lines.at(1).toStdString();
    EXPECT_EQ(lines.at(2).toStdString(), c.namesAfter.join(QLatin1Char(',')).toStdString());
}

QString smallDisk(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("/small-disk");
}

QString documents(const QString&)
{
    return AppInfo::instance().documentsPath();
}

// A reservation's reminder: refused, told as a full disk (the app tells the user), and the
// reminders kept before are still those of the file.
QString firstReminder(const QString&)
{
    LocalNotificationCenter center;
    center.schedule({QStringLiteral("1"), QDateTime::currentDateTime().addDays(1), QStringLiteral("《新闻联播》"), {}});
    return center.filePath();
}

bool secondReminder(const QString&)
{
    int toldFull = 0;
    NotificationCenter::defaultCenter().addObserver(nullptr, QString::fromLatin1(LocalNotificationCenter::kDiskFullNotification),
                                                    [&toldFull](const Notification&) { ++toldFull; });
    LocalNotificationCenter center;
    const bool refused =
        center.schedule({QStringLiteral("2"), QDateTime::currentDateTime().addDays(2), QString(8000, QLatin1Char('x')), {}}).isEmpty();
    return refused && toldFull == 1 && center.scheduled().size() == 1;
}

QString firstPropertyList(const QString& folder)
{
    const QString path = folder + QStringLiteral("/accounts.plist");
    writePropertyListFile(QVariantMap{{QStringLiteral("name"), QStringLiteral("kept")}}, path);
    return path;
}

bool secondPropertyList(const QString& folder)
{
    return !writePropertyListFile(QVariantMap{{QStringLiteral("name"), QString(5000, QLatin1Char('n'))}},
                                  folder + QStringLiteral("/accounts.plist"));
}

QString firstPhoto(const QString& folder)
{
    const QString path = PhotoAlbum(folder).saveImage(noise(40));
    // Named after the time of the save; the test asks for that name in the folder after.
    QFile::rename(path, folder + QStringLiteral("/kept.jpg"));
    return folder + QStringLiteral("/kept.jpg");
}

bool secondPhoto(const QString& folder)
{
    return PhotoAlbum(folder).saveImage(noise(60)).isEmpty();
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FullDiskWriter,
    ::testing::Values(WriterCase{"Reminders", documents, firstReminder, secondReminder, {QString::fromLatin1(LocalNotificationCenter::kFileName)}},
                      WriterCase{"PropertyList", smallDisk, firstPropertyList, secondPropertyList, {QStringLiteral("accounts.plist")}},
                      WriterCase{"PhotoAlbum", smallDisk, firstPhoto, secondPhoto, {QStringLiteral("kept.jpg")}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
