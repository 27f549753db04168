/*
 * Hands the record to the sharing helper, using the default text when the record's own is empty,
 * then reports Cancelled to the completion on the main thread.
 */
#include "guide/reservations/HelperShareSheet.h"

#include "account/ShareHelper.h"
#include "platform/core/Scheduler.h"

#include <QImage>

void HelperShareSheet::showShareSheet(const SheetShareContent& content, Completion done)
{
    const QString text = content.content.isEmpty() ? content.defaultContent : content.content;
    ShareHelper::instance().sharedWithTitle(content.title, text, content.url, QImage::fromData(content.jpeg, "JPEG"));
    Scheduler::instance().runOnMain([done = std::move(done)] {
        if (done)
            done(Outcome::Cancelled);
    });
}
