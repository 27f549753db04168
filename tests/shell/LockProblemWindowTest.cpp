// The window a start shows when the data folder's lock file stops it.
#include "shell/LockProblemWindow.h"
#include "tests/support/TestSupport.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LockProblemCase {
    const char* name;
    SingleInstance::Claim claim;
    const char* words; // what the user reads first
};

std::ostream& operator<<(std::ostream& out, const LockProblemCase& row)
{
    return out << row.name;
}

class LockProblemWindowTest : public corvex::test::AppTest, public ::testing::WithParamInterface<LockProblemCase> {};

// It says in the app's words what is wrong and where, keeps the system's account as details,
// and closes with the keyboard.
TEST_P(LockProblemWindowTest, SaysWhatIsWrongWithThePathAndClosesWithEnter)
{
    const QString path = QStringLiteral("/media/card/CorVexTV/.instance.lock");
    QPointer<QMessageBox> window = LockProblemWindow::make(GetParam().claim, path, QStringLiteral("Permission denied"));
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->text().startsWith(QString::fromUtf8(GetParam().words))) << window->text().toStdString();
    EXPECT_TRUE(window->text().contains(path));
    EXPECT_FALSE(window->text().contains(QStringLiteral("handed over"), Qt::CaseInsensitive));
    EXPECT_EQ(window->detailedText(), QStringLiteral("Permission denied"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(corvex::test::waitUntil([&] { return !window || !window->isVisible(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Claims, LockProblemWindowTest,
                         ::testing::Values(LockProblemCase{"Damaged", SingleInstance::Claim::Damaged, "数据文件夹中的锁文件已损坏"},
                                           LockProblemCase{"Unusable", SingleInstance::Claim::Unusable, "无法打开数据文件夹中的锁文件"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
