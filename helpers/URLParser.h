#pragma once

#include <QString>
#include <QStringList>

// Reads the query items of a URL text ("name=value" pieces between "&" after the first "?") and
// answers the value of one name. It works on the raw text: nothing is percent-decoded or checked,
// so the in-page command links of the web pages come back exactly as the page wrote them.
class URLParser final {
public:
    explicit URLParser(const QString& urlString);

    // The value of the first item named `name`; empty (null) when no item has that name or
    // its value is empty.
    [[nodiscard]] QString valueForVariable(const QString& name) const;

    [[nodiscard]] QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    [[nodiscard]] QStringList variables() const { return m_variables; }
    void setVariables(const QStringList& variables) { m_variables = variables; }

private:
    QString m_url;
    QStringList m_variables;
};
