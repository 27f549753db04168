#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text of a QR code that imports remotes: a link whose path is "/irs" followed by up to 11
// components alternating a code-set id of the IR code library and the name of the remote of the
// code set before it (at most 6 ids and 5 names; what follows is ignored). Scheme and host are
// not looked at. The path is split at "/" before each component is decoded, so an escaped "/"
// stays inside its component. Ids must be digits, and there must be at least one; names are cut
// to kMaxNameLength characters as the user sees them, never inside one.
class QRImportLink final {
public:
    static constexpr auto kMarker = "irs";
    static constexpr int kMaxComponents = 11;
    static constexpr int kMaxNameLength = 32;

    // Nothing when the text is no such link.
    [[nodiscard]] static std::optional<QRImportLink> parse(const QString& text);
    // The path components of the text made URL-safe, the first of an absolute path being "/";
    // nothing when it is no URL.
    [[nodiscard]] static std::optional<QStringList> pathComponents(const QString& text);

    [[nodiscard]] const QStringList& codesets() const { return m_codesets; }
    [[nodiscard]] const QStringList& names() const { return m_names; }

private:
    QStringList m_codesets;
    QStringList m_names;
};
