#pragma once

#include <QByteArray>
#include <QString>

// The stand-in's own web site, for trying the in-app browser by hand: a demo page with the
// page commands ("corvex://share", "open", "login") and an inner frame that sends one, and a
// page that shows the `uid` and "client" values its request carried.
class StandInWebPages final {
public:
    static constexpr auto kDemoPath = "/web/demo.html";
    static constexpr auto kFramePath = "/web/frame.html";
    static constexpr auto kWhoAmIPath = "/web/whoami.html";
    static constexpr auto kAttributionPath = "/iosauth.html";

    // The HTML of the demo page; `base` is the site's address ("http://127.0.0.1:<port>").
    [[nodiscard]] static QByteArray demoPage(const QString& base);
    [[nodiscard]] static QByteArray framePage();
    // The values are shown as text, never as markup.
    [[nodiscard]] static QByteArray whoAmIPage(const QString& uid, const QString& client);
    // The first launch's attribution page: it answers at once through the app's URL scheme with
    // "zappomaticus:?x=<partner>" ("undefined" when the installation came from no partner).
    [[nodiscard]] static QByteArray attributionPage(const QString& partner);
};
