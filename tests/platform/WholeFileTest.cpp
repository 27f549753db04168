// The one writer of every file, on a disk with no room left: the old file survives byte for
// byte, nothing is left beside it, and the caller hears it was a full disk.
#include "platform/core/WholeFile.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using corvex::test::SmallDisk;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString outcomeName(const WholeFile::Result& result)
{
    switch (result.outcome) {
    case WholeFile::Outcome::Written:
        return QStringLiteral("written");
    case WholeFile::Outcome::DiskFull:
        return QStringLiteral("disk full");
    case WholeFile::Outcome::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

// What the folder holds besides the filler of the full disk.
QString entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral(".filler"));
    return names.join(QLatin1Char(','));
}

class WholeFileTest : public corvex::test::AppTest {
protected:
    QString disk() const { return dataRoot() + QStringLiteral("/small-disk"); }
};

// The old file is larger than a page and the new one larger still, so the refusal comes in the
// middle of the bytes, after some of them were taken.
TEST_F(WholeFileTest, AFullDiskLeavesTheOldFileByteForByteAndIsToldAsFull)
{
    const QByteArray before = QByteArray(6000, 'a') + "end of the old file";
    const QByteArray after(200 * 1024, 'b');
    const QStringList lines = SmallDisk::run(disk(), [&](SmallDisk& small) {
        const QString path = small.folder() + QStringLiteral("/kept.json");
        QStringList seen;
        seen << QStringLiteral("first %1").arg(outcomeName(WholeFile::write(path, before)));
        small.fill();
        const WholeFile::Result refused = WholeFile::write(path, after);
        seen << QStringLiteral("second %1, told %2").arg(outcomeName(refused)).arg(!refused.error.isEmpty());
        seen << QStringLiteral("kept %1").arg(contentOf(path) == before);
        seen << QStringLiteral("beside it: %1").arg(entriesOf(small.folder()));
        small.release();
        seen << QStringLiteral("with room %1, now %2").arg(outcomeName(WholeFile::write(path, after))).arg(contentOf(path) == after);
        return seen;
    });
    EXPECT_EQ(lines.join(u'|').toStdString(), (QStringList{QStringLiteral("first written"), QStringLiteral("second disk full, told 1"),
                                  QStringLiteral("kept 1"), QStringLiteral("beside it: kept.json"),
                                  QStringLiteral("with room written, now 1")}).join(u'|').toStdString());
}

// A file written or appended to for the first time on a full disk is not left behind empty.
TEST_F(WholeFileTest, ANewFileOnAFullDiskIsNotMadeAtAll)
{
    const QStringList lines = SmallDisk::run(disk(), [](SmallDisk& small) {
        const QString path = small.folder() + QStringLiteral("/new.json");
        const QString journal = small.folder() + QStringLiteral("/new.journal");
        small.fill();
        QStringList seen;
        seen << outcomeName(WholeFile::write(path, QByteArray(5000, 'n')));
        seen << outcomeName(WholeFile::append(journal, QByteArray(5000, 'j')));
        seen << QStringLiteral("beside it: %1").arg(entriesOf(small.folder()));
        return seen;
    });
    EXPECT_EQ(lines.join(u'|').toStdString(), "disk full|disk full|beside it: ");
}

// A line that does not fit is taken back off the end: the journal holds its earlier lines only,
// without half a line a later reading would count as damage.
TEST_F(WholeFileTest, AnAppendTheDiskCannotTakeIsTakenBackWhole)
{
    const QByteArray first = "{\"user\":\"first\"}\n";
    const QByteArray line = QByteArray(20000, 'x') + '\n';
    const QStringList lines = SmallDisk::run(disk(), [&](SmallDisk& small) {
        const QString path = small.folder() + QStringLiteral("/accounts.journal");
        QStringList seen;
        seen << outcomeName(WholeFile::append(path, first));
        small.fill();
        seen << outcomeName(WholeFile::append(path, line));
        seen << QStringLiteral("kept %1 (%2 bytes)").arg(contentOf(path) == first).arg(QFileInfo(path).size());
        small.release();
        seen << outcomeName(WholeFile::append(path, line));
        seen << QStringLiteral("now %1").arg(contentOf(path) == first + line);
        return seen;
    });
    EXPECT_EQ(lines.join(u'|').toStdString(), (QStringList{QStringLiteral("written"), QStringLiteral("disk full"),
                                  QStringLiteral("kept 1 (%1 bytes)").arg(first.size()), QStringLiteral("written"),
                                  QStringLiteral("now 1")}).join(u'|').toStdString());
}

// Not a full disk: a file where the folder should be. Told as a failure of another kind.
TEST_F(WholeFileTest, AFolderThatCannotBeMadeIsAFailureNotAFullDisk)
{
    const QString blocker = dataRoot() + QStringLiteral("/blocked");
    ASSERT_TRUE(WholeFile::write(blocker, "a file").written());
    const WholeFile::Result result = WholeFile::write(blocker + QStringLiteral("/inside/file.json"), "{}");
    EXPECT_EQ(outcomeName(result), QStringLiteral("failed"));
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(contentOf(blocker), QByteArray("a file"));
}

// A link is written through: the file it leads to changes, the link stays a link.
TEST_F(WholeFileTest, ALinkIsWrittenThroughAndStaysALink)
{
    const QString target = dataRoot() + QStringLiteral("/elsewhere/real.json");
    const QString link = dataRoot() + QStringLiteral("/linked.json");
    ASSERT_TRUE(WholeFile::write(target, "old").written());
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(WholeFile::write(link, "new").written());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(target), QByteArray("new"));
}

struct ReadersCase {
    const char* name;
    WholeFile::Readers readers;
    QFile::Permissions before; // none: no file before
    QFile::Permissions expected;
};

class WholeFileReaders : public WholeFileTest, public ::testing::WithParamInterface<ReadersCase> {};

TEST_P(WholeFileReaders, AreTheOwnerAloneOrAsTheFileBefore)
{
    const ReadersCase& c = GetParam();
    const QString path = dataRoot() + QStringLiteral("/readers.txt");
    if (c.before != QFile::Permissions()) {
        ASSERT_TRUE(WholeFile::write(path, "before").written());
        ASSERT_TRUE(QFile::setPermissions(path, c.before));
    }
    ASSERT_TRUE(WholeFile::write(path, "after", c.readers).written());
    constexpr QFile::Permissions kUnixBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                             | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & kUnixBits, c.expected);
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kShared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

INSTANTIATE_TEST_SUITE_P(Files, WholeFileReaders,
                         ::testing::Values(ReadersCase{"OwnerOverAShared", WholeFile::Readers::Owner, kShared, kOwnerOnly},
                                           ReadersCase{"AsBeforeKeepsShared", WholeFile::Readers::AsBefore, kShared, kShared},
                                           ReadersCase{"AsBeforeKeepsOwnerOnly", WholeFile::Readers::AsBefore, kOwnerOnly, kOwnerOnly},
                                           ReadersCase{"OwnerForANewFile", WholeFile::Readers::Owner, {}, kOwnerOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
