#pragma once

#include <QString>
#include <QUrl>

// The rules of the quiz pages of the content site, as pure functions: the address a quiz page
// is loaded from, and what an in-page command link ("corvex://<command>/...") asks for.
namespace InteractionRules {

// The default quiz page below the web root when the host names no page.
inline constexpr auto kDefaultQuizPath = "mobile.php?mod=interact&code=lgm";

// What the host tells about who and where, for the page address.
struct AddressInputs {
    QString interactionUrl;   // the host's page; empty for the default quiz page
    QString uid;              // the logged-in user's id, "" when logged out
    QString webRoot;          // scheme, host (and port) of the content site, then "/"
    quint64 sectionId = 0;    // the programme section, sent as l_id of the default page
    QString appId;
};

// "scheme://host[:port]/" of the site's address; empty for an address without a host.
[[nodiscard]] QString webRoot(const QUrl& site);

// The page address: the host's page with "&uid=<uid>" after it (or "uid=<uid>" right after a
// trailing "?"), or the default quiz page of the web root with uid, client, l_id and app id.
// `uidAllowed` false (a page outside the content site) keeps the host's page as it is: the
// user's id goes only to the content site.
enum class Uid { Allowed, Withheld };
[[nodiscard]] QString pageAddress(const AddressInputs& inputs, Uid uid = Uid::Allowed);

// One in-page command.
struct Command {
    enum class Kind { Login, Share, SetReturnUrl, Open, Other };
    Kind kind = Kind::Other;
    // Login: the page to open after the login (path without its first "/", "?", query).
    QString gotoUrl;
    // Share: whether the host's share button shows (path "/show") or hides.
    bool showsShareButton = false;
    // SetReturnUrl and Open: the "url" variable, "+" read as space, percent-decoded.
    QString url;
};

// The command of a link of the scheme "corvex" (the link's host names it, in any case).
[[nodiscard]] Command parseCommand(const QUrl& link);

// A query variable of a link's text, percent-decoded as UTF-8; "+" stays as it is unless
// `plusAsSpace`. Missing, or present without a value: empty.
enum class Plus { Kept, AsSpace };
[[nodiscard]] QString variable(const QString& link, const QString& name, Plus plus = Plus::Kept);

} // namespace InteractionRules
