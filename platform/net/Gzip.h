#pragma once

#include <QByteArray>

#include <optional>

// The one gzip coder of the app and its stand-in server: answers coded with gzip are inflated
// by the HTTP client, and the stand-in codes its enciphered answers the same way.
class Gzip final {
public:
    Gzip() = delete;

    // The data as one gzip member (default level); empty when zlib fails.
    [[nodiscard]] static QByteArray compress(const QByteArray& data);
    // The data of a gzip (or zlib) stream; nothing when it is not valid or ends before its end
    // mark. An empty input inflates to empty data.
    [[nodiscard]] static std::optional<QByteArray> inflate(const QByteArray& coded);
    // Same, but stops with nothing (and *tooLarge true) once the data would pass limit bytes,
    // without ever holding more than that.
    [[nodiscard]] static std::optional<QByteArray> inflate(const QByteArray& coded, qsizetype limit, bool* tooLarge);
};
