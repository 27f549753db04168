#include "server/StandInWebPages.h"

#include <QUrl>

namespace {

constexpr auto kHead = "<!DOCTYPE html><html><head><meta charset='utf-8'>"
                       "<meta name='viewport' content='width=device-width'><title>%1</title></head>"
                       "<body style='font-family:sans-serif;padding:12px'>";
constexpr auto kTail = "</body></html>";

QString page(const QString& title, const QString& body)
{
    return QString::fromLatin1(kHead).arg(title) + body + QString::fromLatin1(kTail);
}

} // namespace

QByteArray StandInWebPages::demoPage(const QString& base)
{
    const QString open = QString::fromLatin1(QUrl::toPercentEncoding(base + QStringLiteral("/web/whoami.html")));
    const QString body = QStringLiteral(
        "<h2>遥控器使用帮助</h2><p>把手机的耳机口对准空调，点按电源键即可。</p>"
        "<p><a href='corvex://share?title=%E4%B8%87%E8%83%BD%E9%81%A5%E6%8E%A7&content=%E6%89%8B%E6%9C%BA%E5%8F%98%E9%81%A5%E6%8E%A7&url=%1/web/demo.html'>分享给朋友</a></p>"
        "<p><a href='corvex://open?url=%2'>查看我的身份</a></p>"
        "<p><a href='corvex://login/%1/web/demo.html?from=login'>登录后继续</a></p>"
        "<iframe src='/web/frame.html' style='width:100%;height:80px;border:1px solid #ddd'></iframe>")
                             .arg(base, open);
    return page(QStringLiteral("使用帮助"), body).toUtf8();
}

QByteArray StandInWebPages::framePage()
{
    return page(QStringLiteral("内嵌页"),
                QStringLiteral("<p>内嵌页面的命令不会被执行：</p>"
                               "<a href='corvex://share?title=T&content=C&url=U'>内嵌分享</a>"))
        .toUtf8();
}

QByteArray StandInWebPages::whoAmIPage(const QString& uid, const QString& client)
{
    const QString body = QStringLiteral("<h2>我的身份</h2><p>uid：%1</p><p>client：%2</p>")
                             .arg(uid.toHtmlEscaped(), client.toHtmlEscaped());
    return page(QStringLiteral("我的身份"), body).toUtf8();
}

QByteArray StandInWebPages::attributionPage(const QString& partner)
{
    // Only letters, digits, "-" and "_" reach the page: the value becomes part of a script.
    QString safe;
    for (const QChar c : partner) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            safe.append(c);
    }
    if (safe.isEmpty())
        safe = QStringLiteral("undefined");
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>auth</title></head><body>"
                          "<script>window.location.href = \"zappomaticus:?x=%1\";</script></body></html>")
        .arg(safe)
        .toUtf8();
}
