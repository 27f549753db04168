/*
 * Helpers for the interactive web pages. They build a page address, either from the given
 * interaction address or from the site root, quiz path, uid, section and app id. They read a query
 * variable out of a link. They map a command link's host to a Command kind with its fields.
 */
#include "news/interact/InteractionRules.h"

#include "helpers/URLParser.h"

namespace {

constexpr auto kUidFormat = "%1&uid=%2";
constexpr auto kUidAfterMarkFormat = "%1uid=%2";
constexpr auto kDefaultFormat = "%1%2&uid=%3&client=iOS&l_id=%4&appid=%5";
constexpr auto kLogin = "login";
constexpr auto kShare = "share";
constexpr auto kSetReturnUrl = "setReturnUrl";
constexpr auto kOpen = "open";
constexpr auto kShowPath = "show";
constexpr auto kUrlVariable = "url";

bool isCommand(const QString& host, const char* name)
{
    return host.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

namespace InteractionRules {

QString webRoot(const QUrl& site)
{
    // Without a host there is no root, and the result is empty. Otherwise scheme, host and port
    // are kept, and path, query and fragment are dropped; a port of -1 is left out.
    if (site.host().isEmpty())
        return QString();
    QUrl root;
    root.setScheme(site.scheme());
    root.setHost(site.host());
    root.setPort(site.port());
    root.setPath(QStringLiteral("/"));
    return root.toString();
}

QString pageAddress(const AddressInputs& inputs, Uid uid)
{
    if (!inputs.interactionUrl.isEmpty()) {
        if (uid == Uid::Withheld)
            return inputs.interactionUrl;
        // Example: with uid "42", an address ending in "?" gains "uid=42", while one ending in
        // "?a=1" gains "&uid=42".
        const char* format = inputs.interactionUrl.endsWith(QLatin1Char('?')) ? kUidAfterMarkFormat : kUidFormat;
        return QString::fromLatin1(format).arg(inputs.interactionUrl, inputs.uid);
    }
    return QString::fromLatin1(kDefaultFormat)
        .arg(inputs.webRoot, QString::fromLatin1(kDefaultQuizPath), inputs.uid, QString::number(inputs.sectionId),
             inputs.appId);
}

QString variable(const QString& link, const QString& name, Plus plus)
{
    QString value = URLParser(link).valueForVariable(name);
    // The plus is replaced before percent-decoding, so an encoded plus stays literal. For example,
    // "a+b%2Bc" becomes "a b+c".
    if (plus == Plus::AsSpace)
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(value.toUtf8());
}

Command parseCommand(const QUrl& link)
{
    Command command;
    const QString host = link.host();
    const QString whole = link.toString(QUrl::FullyEncoded);
    const QString path = link.path(QUrl::FullyEncoded).mid(1);
    // Hosts match without regard to case. An unknown host leaves the Command default-constructed.
    if (isCommand(host, kLogin)) {
        command.kind = Command::Kind::Login;
        // Example: path "/news/1" with query "x=2" gives "news/1?x=2".
        command.gotoUrl = path + QLatin1Char('?') + link.query(QUrl::FullyEncoded);
    } else if (isCommand(host, kShare)) {
        command.kind = Command::Kind::Share;
        // True only when the path, without its leading slash, is exactly "show".
        command.showsShareButton = path == QLatin1String(kShowPath);
    } else if (isCommand(host, kSetReturnUrl)) {
        command.kind = Command::Kind::SetReturnUrl;
        command.url = variable(whole, QString::fromLatin1(kUrlVariable), Plus::AsSpace);
    } else if (isCommand(host, kOpen)) {
        command.kind = Command::Kind::Open;
        command.url = variable(whole, QString::fromLatin1(kUrlVariable), Plus::AsSpace);
    }
    return command;
}

} // namespace InteractionRules
