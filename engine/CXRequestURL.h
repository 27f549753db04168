#pragma once

#include <QList>
#include <QPair>
#include <QString>

// URLs of the server's single endpoint "/dov2012/l4.php": the operation family and name first
// ("?m=live&c=<operation>"), then the operation's parameters in order. Each value is escaped
// on its own as a query component, so a value can never add or change a parameter: "&", "=",
// "?", "#", "+", "%", blanks and every non-ASCII byte become "%XX" (UTF-8, upper-case hex),
// while letters, digits, "-_.!~*'()" and the delimiters ";/:@$," stay as they are.
class CXRequestURL final {
public:
    using Parameters = QList<QPair<QString, QString>>;

    static constexpr auto kEndpointPath = "/dov2012/l4.php";

    // The configured server base URL followed by the endpoint path.
    [[nodiscard]] static QString endpointURL();
    // endpointURL() + "?m=<family>&c=<operation>" + "&<name>=<escaped value>" per parameter.
    [[nodiscard]] static QString operationURL(const QString& family, const QString& operation, const Parameters& parameters = {});
    [[nodiscard]] static QString escapedQueryValue(const QString& value);
};
