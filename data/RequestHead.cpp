/*
 * Supplies the content client's cookie value and cookie domain to the engine's request head
 * through one shared instance.
 */
#include "data/RequestHead.h"

#include "helpers/AppConfigure.h"
#include "helpers/Utils.h"
#include "engine/CXRequestURL.h"
#include "platform/core/AppInfo.h"

namespace {

// A missing value prints "(null)", as a null object does in a format.
QString orNull(const QString& text)
{
    // Only a null string is replaced; an empty one stays empty. For example, a null vendor id
    // gives "(null);model=...".
    return text.isNull() ? QStringLiteral("(null)") : text;
}

} // namespace

RequestHead& RequestHead::shareRequestHead()
{
    // A function-local static: built on first use, then the same object for every caller.
    static RequestHead head; // made once, thread-safe
    return head;
}

QString RequestHead::cookieValue(const QString& timeStamp) const
{
    const AppInfo& info = AppInfo::instance();
    return QStringLiteral("%1;model=%2;time=%3;app=%4;bapp_id=%5;channel=%6")
        .arg(orNull(info.identifierForVendor()), orNull(Utils::hardwareSimpleDescription()), timeStamp,
             orNull(info.displayName()), orNull(AppConfigure::appid()), orNull(AppConfigure::distChannel()));
}

QString RequestHead::cookieDomain() const
{
    return CXRequestURL::endpointURL();
}
