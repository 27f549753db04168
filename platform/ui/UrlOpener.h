#pragma once

#include <mutex>

#include <QList>
#include <QUrl>

#include "platform/core/Seam.h"

// Opens an address outside the app with the desktop's handler (the web browser, the mail
// program for "mailto:"). Every address handed over is also kept, so tests install a recording
// opener that hands nothing to the desktop.
class UrlOpener final {
public:
    enum class Mode { Desktop, RecordOnly };

    explicit UrlOpener(Mode mode = Mode::Desktop);

    [[nodiscard]] static UrlOpener& instance();
    [[nodiscard]] static corvex::Seam<UrlOpener>& seam();

    // False for an invalid address or when the desktop has no handler for it.
    bool openURL(const QUrl& url);
    [[nodiscard]] QList<QUrl> opened() const;

private:
    Mode m_mode;
    mutable std::mutex m_mutex;
    QList<QUrl> m_opened;
};
