#pragma once

#include "guide/reservations/ReminderScheduler.h"
#include "guide/reservations/ShareSheet.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>
#include <vector>

namespace corvex::test {

// Records every sheet the guide opens and answers with the outcome it is told.
class RecordingShareSheet final : public ShareSheet {
public:
    void showShareSheet(const SheetShareContent& content, Completion done) override
    {
        shown.push_back(content);
        if (done)
            done(outcome);
    }
    std::vector<SheetShareContent> shown;
    Outcome outcome = Outcome::Success;
};

// Sets the virtual clock's wall time to a Beijing wall-clock moment.
inline void setBeijingNow(const QString& text)
{
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Scheduler::instance().setVirtualWallStart(
        QDateTime(at.date(), at.time(), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch());
}

} // namespace corvex::test
