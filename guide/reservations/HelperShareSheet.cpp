#include "guide/reservations/HelperShareSheet.h"

#include "account/ShareHelper.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/SharingClient.h"

#include <QImage>

namespace {

SocialPlatform socialPlatform(SharePlatform platform)
{
    switch (platform) {
    case SharePlatform::WeChatSession: return SocialPlatform::WeChatSession;
    case SharePlatform::WeChatTimeline: return SocialPlatform::WeChatTimeline;
    case SharePlatform::QQ: return SocialPlatform::QQ;
    case SharePlatform::SinaWeibo: return SocialPlatform::SinaWeibo;
    case SharePlatform::Mail: return SocialPlatform::Mail;
    case SharePlatform::Sms: return SocialPlatform::SMS;
    }
    return SocialPlatform::WeChatSession;
}

ShareContent variantOf(const SharePlatformUnit& unit, const QImage& picture)
{
    ShareContent variant;
    variant.mediaType = ShareHelper::kMediaTypeWebPage;
    variant.title = unit.title;
    variant.url = unit.url;
    if (unit.attachesImage)
        variant.image = picture;
    if (unit.platform == SharePlatform::Mail) {
        variant.mailSubject = unit.subject;
        variant.mailBody = unit.content;
        variant.mailBodyIsHtml = unit.isHtml;
    } else {
        variant.text = unit.content;
    }
    return variant;
}

} // namespace

void HelperShareSheet::showShareSheet(const SheetShareContent& content, Completion done)
{
    ShareContent share;
    share.text = content.content;
    share.defaultText = content.defaultContent;
    share.image = QImage::fromData(content.jpeg, "JPEG");
    share.title = content.title;
    share.url = content.url;
    share.description = content.description;
    share.mediaType = ShareHelper::kMediaTypeWebPage;
    for (const SharePlatformUnit& unit : content.units)
        share.variants.insert(int(socialPlatform(unit.platform)), variantOf(unit, share.image));
    QList<SocialPlatform> platforms;
    for (const SharePlatform platform : content.platforms)
        platforms << socialPlatform(platform);
    ShareHelper::instance().showSheet(platforms, share);
    Scheduler::instance().runOnMain([done = std::move(done)] {
        if (done)
            done(Outcome::Cancelled);
    });
}
