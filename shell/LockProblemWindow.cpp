/*
 * Builds the critical box a start shows when the data folder's lock file stops it, with words
 * chosen by the claim and the lock file's path filled in.
 */
#include "shell/LockProblemWindow.h"

#include <QMessageBox>

namespace {

constexpr auto kTitle = "无法启动";
constexpr auto kDamagedWords = "数据文件夹中的锁文件已损坏：\n%1\n请删除它后重新启动。";
constexpr auto kUnusableWords = "无法打开数据文件夹中的锁文件：\n%1\n请检查这个文件和它所在文件夹的权限（它可能由其他用户创建），然后重新启动。";

} // namespace

QString LockProblemWindow::words(SingleInstance::Claim claim, const QString& lockPath)
{
    switch (claim) {
    case SingleInstance::Claim::Damaged:
        return QString::fromUtf8(kDamagedWords).arg(lockPath);
    case SingleInstance::Claim::Unusable:
        // Each text has one %1 placeholder, which arg fills with lockPath.
        return QString::fromUtf8(kUnusableWords).arg(lockPath);
    default:
        return {};
    }
}

QMessageBox* LockProblemWindow::make(SingleInstance::Claim claim, const QString& lockPath, const QString& details)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QString::fromUtf8(kTitle), words(claim, lockPath), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("lockProblem"));
    box->setDetailedText(details);
    // Qt deletes the box once the user closes it, so the caller that shows it must not delete it
    // too.
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}
