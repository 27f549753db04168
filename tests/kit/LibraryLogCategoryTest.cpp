#include "data/RequestHelper.h"
#include "engine/CorvexUtils.h"
#include "helpers/HomePicture.h"
#include "kit/ImageUtils.h"
#include "platform/core/MultimediaModule.h"
#include "platform/web/WebPageProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A real way of each library to complain, the words it says, and the category that someone
// filtering the log (QT_LOGGING_RULES) must find it under.
struct LogCase {
    const char* name;
    const char* category;
    const char* words;
    std::function<void(const QString& folder)> provoke;
};

void PrintTo(const LogCase& row, std::ostream* out)
{
    *out << row.name;
}

class LibraryLogCategoryTest : public corvex::test::AppTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(LibraryLogCategoryTest, AComplaintGoesToItsLibrarysCategory)
{
    const LogCase& row = GetParam();
    corvex::test::LogCapture capture;
    row.provoke(dataRoot());
    const QStringList categories = capture.categoriesOf(QString::fromLatin1(row.words));
    ASSERT_FALSE(categories.isEmpty()) << "nothing was logged with: " << row.words;
    for (const QString& category : categories)
        EXPECT_EQ(category.toStdString(), row.category);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryLogCategoryTest,
    ::testing::Values(
        LogCase{"PlatformCore", "corvex.platform.core", "multimedia module could not be loaded",
                [](const QString& folder) {
                    MultimediaModule module(QStringList{QDir(folder).filePath(QStringLiteral("libmissing.so"))});
                    EXPECT_FALSE(module.isAvailable());
                }},
        LogCase{"PlatformWeb", "corvex.platform.web", "web page process is only started once",
                [](const QString&) {
                    WebPageProcess process(QStringLiteral("/bin/true"));
                    EXPECT_FALSE(process.start(QUrl(QStringLiteral("ftp://127.0.0.1/page")),
                                               QUrl(QStringLiteral("http://127.0.0.1/")), {}, 1));
                }},
        LogCase{"Engine", "corvex.engine", "log:", [](const QString&) { CorvexUtils().log(QStringLiteral("hello")); }},
        LogCase{"Data", "corvex.data", "not sent",
                [](const QString&) { RequestHelper::shareRequestHelper().requestUserInfosWithUID(QString(), {}); }},
        LogCase{"Kit", "corvex.kit", "Unsupported content mode",
                [](const QString&) {
                    QImage image(4, 4, QImage::Format_ARGB32);
                    image.fill(Qt::red);
                    EXPECT_TRUE(resizedImageWithContentMode(image, ResizeContentMode::ScaleToFill, QSizeF(2, 2)).isNull());
                }},
        LogCase{"Helpers", "corvex.helpers", "could not remove the stored advert",
                [](const QString& folder) {
                    // A folder that holds a file stands for a stored picture that cannot be removed.
                    const QString stuck = QDir(folder).filePath(QStringLiteral("stuck"));
                    ASSERT_TRUE(QDir().mkpath(stuck + QStringLiteral("/inside")));
                    EXPECT_FALSE(HomePicture::deleteFile(stuck));
                }}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

} // namespace
