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
    // The address the pages' "open" links name. The app appends "&uid=..." to a page it opens
    // for the maker's site, so the address carries a query of its own.
    static constexpr auto kWhoAmILink = "/web/whoami.html?from=open";
    static constexpr auto kAttributionPath = "/iosauth.html";
    // The maker's pages the drawer's menu opens, and the download page shares point at.
    static constexpr auto kHelpPath = "/help/all/ios/1002/10100.html";
    static constexpr auto kFeedbackPath = "/help/all/ios/1002/feedback.html";
    static constexpr auto kMallPath = "/mobile.php"; // with mod=mall&code=mallindex
    static constexpr auto kDownloadPath = "/dcorvex";
    // The quiz page lives at kMallPath with mod=interact&code=lgm; this one carries the same
    // command links but is meant to be opened on a host name outside the app's list.
    static constexpr auto kQuizElsewherePath = "/web/quiz-elsewhere.html";
    // The accessory's shop page, opened from the connection guide.
    static constexpr auto kShopPath = "/s.html";
    // The app store's page of the app, which the update offer's "更新" opens: "/us/app/id<store id>".
    static constexpr auto kStorePagePattern = R"(/us/app/id([0-9]+))";
    // A programme's share page: "/share/pgm/<programme id>".
    static constexpr auto kProgrammeSharePattern = R"(/share/pgm/([0-9]+))";

    // The HTML of the demo page; `base` is the site's address ("http://127.0.0.1:<port>").
    [[nodiscard]] static QByteArray demoPage(const QString& base);
    [[nodiscard]] static QByteArray framePage();
    // The values are shown as text, never as markup.
    [[nodiscard]] static QByteArray whoAmIPage(const QString& uid, const QString& client);
    // The first launch's attribution page: it answers at once through the app's URL scheme with
    // "zappomaticus:?x=<partner>" ("undefined" when the installation came from no partner).
    [[nodiscard]] static QByteArray attributionPage(const QString& partner);
    [[nodiscard]] static QByteArray helpPage();
    // The store's page of the app: its name, the version the store offers and what is new in it
    // (shown as text).
    [[nodiscard]] static QByteArray storePage(const QString& version, const QString& releaseNotes);
    // The feedback form names the user it will answer (shown as text).
    [[nodiscard]] static QByteArray feedbackPage(const QString& uid);
    // What a sent feedback form is answered with.
    [[nodiscard]] static QByteArray feedbackThanksPage();
    // The mall's front page for mod=mall&code=mallindex; any other query: a short notice.
    [[nodiscard]] static QByteArray mallPage(const QString& mod, const QString& code);
    [[nodiscard]] static QByteArray downloadPage();
    // The quiz "猜猜今晚谁夺冠？": holds the `uid`, `l_id` and "client" it received (as hidden
    // text, for the page's script) and the four command links (login, share, setReturnUrl, open);
    // the login link shows only to a visitor without a session. `base` as for demoPage.
    [[nodiscard]] static QByteArray quizPage(const QString& base, const QString& uid, const QString& sectionId,
                                             const QString& client);
    // The same links on a page that names itself as being elsewhere.
    [[nodiscard]] static QByteArray quizElsewherePage(const QString& base);
    [[nodiscard]] static QByteArray shopPage();
    // The programme's name, its picture and what it is about (names shown as text).
    [[nodiscard]] static QByteArray programmeSharePage(const QString& name, const QString& picture, const QString& about);
};
