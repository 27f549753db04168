/*
 * Serves the help pages from a fixed table of name, title and body, wrapping the chosen entry in
 * one shared HTML frame. page() looks a name up in the table. missingPage() gives the body that
 * the server sends with its 404.
 */
#include "server/StandInHelpPages.h"

namespace {

// Each string is UTF-8, and the body is HTML that is inserted into the page as it stands.
struct HelpPage {
    const char* name;
    const char* title;
    const char* body;
};

// What each help page says, in the words of the maker's support site.
const HelpPage kPages[] = {
    {"10200", "连接岚拓控键", "<p>把岚拓控键插入手机耳机孔，在弹出的窗口中选择控键的型号。</p><p>请把手机音量调到最大。</p>"},
    {"10300", "选择遥控配件", "<p>请选择与您手中控键外观一致的配件。</p><p>不确定型号时，可查看控键背面的标签。</p>"},
    {"10400", "选择设备类型", "<p>选择要遥控的家电类型，例如电视机、空调或机顶盒。</p><p>机顶盒可用于换台、看电视。</p>"},
    {"10500", "选择电视运营商", "<p>运营商决定了节目单里的频道和换台用的频道号。</p>"
                             "<p>定位到所在城市后选择您家的有线电视或IPTV运营商；定位不准时，可在“全部城市”中按省份和城市选择。</p>"},
    {"10600", "选择品牌", "<p>常用品牌排在最前面，其余品牌按拼音首字母排列。</p><p>点右侧字母可快速跳转。</p>"},
    {"10700", "机顶盒匹配帮助", "<p>把控键对准机顶盒，点击测试按钮，看机顶盒是否开关机。</p>"},
    {"10701", "电视机匹配帮助", "<p>把控键对准电视机，点击电源键，看电视是否开关机；没有反应请试下一套方案。</p>"},
    {"10702", "空调匹配帮助", "<p>把控键对准空调，测试会依次发送“制冷26度”和“关机”，听到空调“嘀”声即匹配成功。</p>"},
    {"10703", "DVD播放机匹配帮助", "<p>把控键对准DVD播放机，点击测试按钮，看是否开关机。</p>"},
    {"10704", "音响设备匹配帮助", "<p>把控键对准音响，点击测试按钮，看音响是否有反应。</p>"},
    {"10705", "投影仪匹配帮助", "<p>把控键对准投影仪的接收窗口，点击测试按钮。</p>"},
    {"10706", "IPTV机顶盒匹配帮助", "<p>把控键对准IPTV机顶盒，点击测试按钮，看是否开关机。</p>"},
    {"10707", "互联网机顶盒匹配帮助", "<p>把控键对准盒子，点击测试按钮，看盒子是否有反应。</p>"},
    {"10708", "卫星电视匹配帮助", "<p>把控键对准卫星接收机，点击测试按钮，看是否开关机。</p>"},
    {"10709", "风扇匹配帮助", "<p>把控键对准风扇，点击测试按钮，看风扇是否启动或停止。</p>"},
    {"10710", "智能灯泡匹配帮助", "<p>把控键对准灯泡，点击测试按钮，看灯是否亮起或熄灭。</p>"},
    {"10711", "扫地机匹配帮助", "<p>把控键对准扫地机，点击测试按钮，看扫地机是否开始清扫。</p>"},
    {"10712", "空气净化器匹配帮助", "<p>把控键对准净化器，点击测试按钮，看净化器是否开关机。</p>"},
    {"10713", "照相机匹配帮助", "<p>把控键对准照相机的遥控接收窗口，点击快门键，看相机是否拍照。</p>"},
    {"10800", "机顶盒使用帮助",
     "<h3>一键换台</h3><p>在“节目遥控”或“热门栏目”里点节目，再点“换台”，手机会把频道号发给机顶盒。</p>"
     "<h3>换到的频道不对</h3><p>频道号随运营商而定。请在本遥控器的“遥控设置”里确认“电视运营商”，"
     "再点“更新频道表”下载运营商的默认频道表；个别频道可在“频道管理”里改频道号。</p>"
     "<h3>换台太快或漏键</h3><p>在“遥控设置”里把“遥控指令间隔”调大一些，再点测试。</p>"},
    {"feedback", "反馈遥控器", "<p>没有找到能用的遥控方案？请告诉我们家电的品牌和型号，我们会尽快补充。</p>"
                              "<form method='post'><p>品牌：<input name='brand' required></p><p>型号：<input name='model'></p>"
                              "<p><input type='submit' value='提交反馈'></p></form>"},
};

// The title fills both %1 places, the <title> and the heading. A multi-argument arg() substitutes
// in one pass, so a "%2" inside a title is not replaced again. Neither argument is escaped, so
// each body's markup reaches the page unchanged.
QByteArray html(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'>"
                          "<meta name='viewport' content='width=device-width'><title>%1</title></head>"
                          "<body style='font-family:sans-serif;padding:12px'><h2>%1</h2>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

} // namespace

// A linear, case-sensitive search of the table in order. Names have to match exactly, so "10700"
// is found but " 10700" and "10700.html" are not.
std::optional<QByteArray> StandInHelpPages::page(const QString& name)
{
    for (const HelpPage& entry : kPages) {
        if (name == QLatin1String(entry.name))
            return html(QString::fromUtf8(entry.title), QString::fromUtf8(entry.body));
    }
    return std::nullopt;
}

// Sent with status 404 by the server's help routes for any name that page() does not know.
QByteArray StandInHelpPages::missingPage()
{
    return html(QStringLiteral("页面不存在"), QStringLiteral("<p>您要找的帮助页面不存在。</p>"));
}
