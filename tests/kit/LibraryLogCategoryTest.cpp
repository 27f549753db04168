/*
 * Checks that each library's warnings reach the Qt logging category named for it. Each parameter
 * row provokes one real complaint while a CategoryCapture records every message with its category.
 * The test then asserts that every captured message containing the row's words came from the row's
 * category. A row whose words are never logged fails, so a silenced or reworded message is caught
 * too.
 */
#include "data/RequestHelper.h"
#include "engine/CorvexUtils.h"
#include "helpers/HomePicture.h"
#include "kit/ImageUtils.h"
#include "platform/core/MultimediaModule.h"
#include "platform/web/WebPageProcess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What was logged while it lives: each message with the category it went to.
class CategoryCapture final {
public:
    CategoryCapture()
    {
        // Clearing first drops messages left by an earlier capture, since the list is static and
        // shared by all instances.
        s_messages.clear();
        // The previous handler is kept so the destructor can put it back, and later tests log
        // normally again.
        m_previous = qInstallMessageHandler(&CategoryCapture::handle);
    }
    ~CategoryCapture() { qInstallMessageHandler(m_previous); }
    // A copy would restore the saved handler a second time on its own destruction.
    CategoryCapture(const CategoryCapture&) = delete;
    CategoryCapture& operator=(const CategoryCapture&) = delete;

    // The categories of the messages that contain `text`, in order.
    [[nodiscard]] QStringList categoriesOf(const QString& text) const
    {
        QStringList categories;
        for (const auto& [category, message] : std::as_const(s_messages))
            if (message.contains(text))
                categories.append(category);
        return categories;
    }

private:
    // qInstallMessageHandler takes a plain function pointer, so the handler is static and writes
    // to static storage. A message without a category is recorded under "", which fails any row it
    // matches.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        s_messages.append({QString::fromLatin1(context.category ? context.category : ""), message});
    }

    static inline QList<QPair<QString, QString>> s_messages;
    QtMessageHandler m_previous = nullptr;
};

// A real way of each library to complain, the words it says, and the category that someone
// filtering the log (QT_LOGGING_RULES) must find it under.
struct LogCase {
    const char* name;
    const char* category;
    const char* words;
    std::function<void(const QString& folder)> provoke;
};

// gtest prints only the row's name, not the raw bytes of a struct holding a std::function.
void PrintTo(const LogCase& row, std::ostream* out)
{
    *out << row.name;
}

class LibraryLogCategoryTest : public corvex::test::AppTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(LibraryLogCategoryTest, AComplaintGoesToItsLibrarysCategory)
{
    const LogCase& row = GetParam();
    CategoryCapture capture;
    row.provoke(dataRoot());
    const QStringList categories = capture.categoriesOf(QString::fromLatin1(row.words));
    // Asserting here stops a row whose complaint was never logged from passing with no category
    // checked.
    ASSERT_FALSE(categories.isEmpty()) << "nothing was logged with: " << row.words;
    // Every matching message is checked, not just the first, so a duplicate sent to a wrong
    // category still fails.
    for (const QString& category : categories)
        EXPECT_EQ(category.toStdString(), row.category);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryLogCategoryTest,
    ::testing::Values(
        LogCase{"PlatformCore", "corvex.platform.core", "multimedia module could not be loaded",
                [](const QString& folder) {
                    // The library path points at a file that does not exist in the data folder, so
                    // the module must report itself unavailable.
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
                    // ScaleToFill is the mode the kit rejects: it returns a null image and logs
                    // "Unsupported content mode".
                    EXPECT_TRUE(resizedImageWithContentMode(image, ResizeContentMode::ScaleToFill, QSizeF(2, 2)).isNull());
                }},
        LogCase{"Helpers", "corvex.helpers", "could not remove the stored advert",
                [](const QString& folder) {
                    // A folder that holds a file stands for a stored picture that cannot be removed.
                    const QString stuck = QDir(folder).filePath(QStringLiteral("stuck"));
                    // mkpath creates both "stuck" and "stuck/inside", so deleteFile faces a
                    // non-empty folder and is expected to fail.
                    ASSERT_TRUE(QDir().mkpath(stuck + QStringLiteral("/inside")));
                    EXPECT_FALSE(HomePicture::deleteFile(stuck));
                }}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

} // namespace
