#include "server/StandInWebPages.h"

#include <QUrl>

namespace {

// The head leaves html and body open for kTail to close; %1 is its only placeholder, the title.
constexpr auto kHead = "<!DOCTYPE html><html><head><meta charset='utf-8'>"
                       "<meta name='viewport' content='width=device-width'><title>%1</title></head>"
                       "<body style='font-family:sans-serif;padding:12px'>";
constexpr auto kTail = "</body></html>";

QString page(const QString& title, const QString& body)
{
    // The title is put into the head before the body is appended, so percent signs in a body, such
    // as those of encoded links, are never read as placeholders.
    return QString::fromLatin1(kHead).arg(title) + body + QString::fromLatin1(kTail);
}

} // namespace

QByteArray StandInWebPages::demoPage(const QString& base)
{
    // The who-am-I address travels inside the open link's url query, so it is percent-encoded
    // whole: the "?" and "=" of "?from=open" become escapes and cannot be taken for the outer
    // link's own query.
    const QString open = QString::fromLatin1(QUrl::toPercentEncoding(base + QString::fromLatin1(StandInWebPages::kWhoAmILink)));
    // %1 takes the base address as it is (the share url and the login path), %2 the encoded
    // who-am-I address; the inner frame loads by a relative path from the same site.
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
    // The frame's share link carries placeholder values only; the page's text says that commands
    // from an inner page are not run.
    return page(QStringLiteral("内嵌页"),
                QStringLiteral("<p>内嵌页面的命令不会被执行：</p>"
                               "<a href='corvex://share?title=T&content=C&url=U'>内嵌分享</a>"))
        .toUtf8();
}

QByteArray StandInWebPages::whoAmIPage(const QString& uid, const QString& client)
{
    // Escaping keeps the values as text: a uid of "<b>" shows literally instead of starting bold
    // text.
    const QString body = QStringLiteral("<h2>我的身份</h2><p>uid：%1</p><p>client：%2</p>")
                             .arg(uid.toHtmlEscaped(), client.toHtmlEscaped());
    return page(QStringLiteral("我的身份"), body).toUtf8();
}

QByteArray StandInWebPages::storePage(const QString& version, const QString& releaseNotes)
{
    const QString body = QStringLiteral("<h2>CorVexTV</h2><p>版本 %1</p><h3>新内容</h3><p>%2</p><p>（应用商店的替身页面）</p>")
                             .arg(version.toHtmlEscaped(), releaseNotes.toHtmlEscaped());
    return page(QStringLiteral("CorVexTV - 应用商店"), body).toUtf8();
}

QByteArray StandInWebPages::attributionPage(const QString& partner)
{
    // Only letters, digits, "-" and "_" reach the page: the value becomes part of a script.
    QString safe;
    // Anything else is dropped: "ab c<1>" becomes "abc1"; isLetterOrNumber also lets non-Latin
    // letters through.
    for (const QChar c : partner) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            safe.append(c);
    }
    // An empty partner, or one whose every character was dropped, answers with "undefined".
    if (safe.isEmpty())
        safe = QStringLiteral("undefined");
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>auth</title></head><body>"
                          "<script>window.location.href = \"zappomaticus:?x=%1\";</script></body></html>")
        .arg(safe)
        .toUtf8();
}

QByteArray StandInWebPages::helpPage()
{
    const QString body = QStringLiteral(
        "<h2>使用帮助</h2>"
        "<h3>一、连接岚拓控键</h3><p>把岚拓控键插入手机的耳机孔，在弹出的选择框里选择控键的型号。</p>"
        "<h3>二、添加遥控器</h3><p>在首页点“添加遥控器”，选择设备类型和品牌，按提示试按几个键，能控制电器就保存。</p>"
        "<h3>三、一键换台</h3><p>在节目单里点节目图标，手机会把频道号发给机顶盒。如果换到的频道不对，请在这个机顶盒遥控器的“遥控设置”里点“更新频道表”。</p>"
        "<h3>四、按键没有反应</h3><p>请把手机音量调到最大，并让控键对准电器的接收窗口，距离不超过五米。</p>");
    return page(QStringLiteral("使用帮助"), body).toUtf8();
}

QByteArray StandInWebPages::feedbackPage(const QString& uid)
{
    // An empty uid shows a guest label instead of a blank; any other uid is escaped.
    const QString who = uid.isEmpty() ? QStringLiteral("游客") : uid.toHtmlEscaped();
    // The form has no action, so it posts back to the page's own address with the fields content
    // (required) and contact.
    const QString body = QStringLiteral(
        "<h2>用户反馈</h2><p>反馈账号：%1</p>"
        "<form method='post'><p><textarea name='content' rows='6' style='width:100%' required placeholder='请描述你遇到的问题或建议'></textarea></p>"
        "<p><input name='contact' type='text' style='width:100%' placeholder='手机号或QQ（选填）'></p>"
        "<p><button>提交反馈</button></p></form>")
                             .arg(who);
    return page(QStringLiteral("用户反馈"), body).toUtf8();
}

QByteArray StandInWebPages::feedbackThanksPage()
{
    return page(QStringLiteral("用户反馈"), QStringLiteral("<h2>感谢您的反馈</h2><p>我们已收到，会尽快处理。</p>")).toUtf8();
}

// Both values are compared exactly and case-sensitively: mod=Mall or a missing code gets the short
// notice page under the same title.
QByteArray StandInWebPages::mallPage(const QString& mod, const QString& code)
{
    // (the quiz of mod=interact is served by quizPage)
    if (mod != QLatin1String("mall") || code != QLatin1String("mallindex"))
        return page(QStringLiteral("在线商城"), QStringLiteral("<p>页面不存在</p>")).toUtf8();
    const QString body = QStringLiteral(
        "<h2>在线商城</h2>"
        "<ul><li>岚拓控键 标准版 ￥39.00</li><li>岚拓控键 增强版（带学习功能） ￥69.00</li>"
        "<li>耳机孔转接头 ￥9.90</li></ul><p>全场满99元包邮。</p>");
    return page(QStringLiteral("在线商城"), body).toUtf8();
}

QByteArray StandInWebPages::downloadPage()
{
    const QString body = QStringLiteral(
        "<h2>咔哒魔盒</h2><p>让手机秒变遥控器：电视、机顶盒、空调一个手机全搞定。</p>"
        "<p>扫描二维码或在应用商店搜索“咔哒魔盒”下载。</p>");
    return page(QStringLiteral("下载咔哒魔盒"), body).toUtf8();
}

namespace {

// The four in-page commands of the quiz pages, pointing back at the stand-in's own pages. The
// login link is hidden from a visitor who is signed in, but stays in the page for its script.
enum class LoginLink { Shown, Hidden };

// The login link is shown unless asked otherwise; quizElsewherePage relies on that default.
QString quizCommandLinks(const QString& base, LoginLink login = LoginLink::Shown)
{
    // The quiz address always names client=iOS and l_id=0, whatever the page itself received.
    const QString quiz = base + QStringLiteral("/mobile.php?mod=interact&code=lgm&client=iOS&l_id=0");
    // Each share value is percent-encoded on its own, so the "&" and "=" inside the quiz address
    // cannot split the share query.
    const QString shareQuery = QStringLiteral("title=%1&content=%2&url=%3")
                                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("猜猜今晚谁夺冠"))),
                                        QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("快来一起竞猜，赢取好礼！"))),
                                        QString::fromLatin1(QUrl::toPercentEncoding(quiz)));
    const QString encodedQuiz = QString::fromLatin1(QUrl::toPercentEncoding(quiz));
    const QString whoAmI = QString::fromLatin1(QUrl::toPercentEncoding(base + QString::fromLatin1(StandInWebPages::kWhoAmILink)));
    // %5 lands inside the first paragraph's tag, either empty or " hidden". The login link takes
    // the quiz address raw as a path, setReturnUrl takes it encoded. One call with five arguments
    // fills %1 to %5 in a single pass, so the escapes inside the inserted values are not read as
    // placeholders.
    return QStringLiteral("<p%5><a id='login' href='corvex://login/%1'>登录后参与竞猜</a></p>"
                          "<p><a id='share' href='corvex://share/show?%2'>分享给朋友</a></p>"
                          "<p><a id='return' href='corvex://setReturnUrl?url=%3'>设置返回页</a></p>"
                          "<p><a id='open' href='corvex://open?url=%4'>查看我的身份</a></p>")
        .arg(quiz, shareQuery, encodedQuiz, whoAmI, login == LoginLink::Hidden ? QStringLiteral(" hidden") : QString());
}

} // namespace

// Signed in means a uid that is neither empty nor "(null)"; the hidden block still holds the uid
// as received, "(null)" included. Only then is the status line added and the login link hidden.
QByteArray StandInWebPages::quizPage(const QString& base, const QString& uid, const QString& sectionId,
                                     const QString& client)
{
    // The app sends "(null)" for a visitor without a session.
    const bool signedIn = !uid.isEmpty() && uid != QLatin1String("(null)");
    // What the page was given stays in it, hidden, as a quiz's script would read it.
    const QString body = QStringLiteral("<h2>猜猜今晚谁夺冠？</h2>"
                                        "<p>A 北京队 &nbsp; B 上海队 &nbsp; C 广东队</p>"
                                        "<div id='received' hidden><span id='uid'>%1</span><span id='lid'>%2</span>"
                                        "<span id='client'>%3</span></div>")
                             .arg(uid.toHtmlEscaped(), sectionId.toHtmlEscaped(), client.toHtmlEscaped())
        + (signedIn ? QStringLiteral("<p id='status'>已登录，选出你的答案即可参与竞猜。</p>") : QString())
        + quizCommandLinks(base, signedIn ? LoginLink::Hidden : LoginLink::Shown);
    return page(QStringLiteral("互动竞猜"), body).toUtf8();
}

// No received values and the default login link, so this page always offers login.
QByteArray StandInWebPages::quizElsewherePage(const QString& base)
{
    return page(QStringLiteral("别处的页面"), QStringLiteral("<h2>别处的页面</h2>") + quizCommandLinks(base)).toUtf8();
}

QByteArray StandInWebPages::shopPage()
{
    const QString body = QStringLiteral(
        "<h2>岚拓控键</h2><p>插入耳机孔即可把手机变成万能遥控器，支持电视、机顶盒、空调等上千种家电。</p>"
        "<ul><li>标准版 ￥39.00</li><li>增强版（带学习功能） ￥69.00</li></ul><p>下单后48小时内发货。</p>");
    return page(QStringLiteral("购买岚拓控键"), body).toUtf8();
}

// The escaped name serves as both heading and page title, and the escaped picture goes into an img
// src; an empty picture leaves the image out.
QByteArray StandInWebPages::programmeSharePage(const QString& name, const QString& picture, const QString& about)
{
    QString body = QStringLiteral("<h2>%1</h2>").arg(name.toHtmlEscaped());
    if (!picture.isEmpty())
        body += QStringLiteral("<img src='%1' alt='' style='width:100%'>").arg(picture.toHtmlEscaped());
    body += QStringLiteral("<p>%1</p><p>用咔哒魔盒一键换台，精彩节目不错过。</p>").arg(about.toHtmlEscaped());
    return page(name.toHtmlEscaped(), body).toUtf8();
}
