#pragma once

#include "platform/core/Scheduler.h"
#include "platform/core/Seam.h"

#include <QObject>
#include <QPointer>
#include <QString>

class View;

// The one progress and status overlay of the app: a spinner with a status text until
// dismissed, or an info, success or error icon with a text that hides by itself. Style, mask
// and minimum display time are settings that apply to every later show until changed; the mask
// holds the screen only under a spinner (work under way): a message that only tells lets every
// touch through while it shows, whatever mask is set. A new show replaces what shows; there is
// never more than one overlay.
class ProgressOverlay final : public QObject {
    Q_OBJECT

public:
    enum class Style { Light = 0, Dark = 1 };
    // None: touches pass to the screen below; Clear: an invisible mask takes every touch while
    // the spinner shows.
    enum class MaskType { None = 1, Clear = 2 };
    enum class Kind { Nothing, Spinner, Info, Success, Error };

    static constexpr double kDefaultMinimumDisplayTime = 5.0;

    // The installed overlay; made on first use.
    [[nodiscard]] static ProgressOverlay& shared();
    [[nodiscard]] static corvex::Seam<ProgressOverlay>& seam();

    ProgressOverlay() = default;
    // Takes its view away with it.
    ~ProgressOverlay() override;

    void setDefaultStyle(Style style) { m_style = style; }
    void setDefaultMaskType(MaskType mask) { m_mask = mask; }
    void setMinimumDismissTimeInterval(double seconds) { m_minimum = seconds; }
    // The overlay shows over the app's own windows (there is no extension host here).
    void clearExtensionView() { ++m_extensionClears; }

    void show(const QString& status);
    void showInfo(const QString& status);
    // A detail, in smaller type under the status, says what the success was about.
    void showSuccess(const QString& status, const QString& detail = QString());
    void showError(const QString& status);
    void dismiss();

    // How long a message stays: the longer of the minimum and 0.5 s plus 0.06 s per character.
    [[nodiscard]] static double displayDuration(const QString& text, double minimum);

    [[nodiscard]] bool isVisible() const { return m_kind != Kind::Nothing; }
    // Counts the shows: whoever showed the overlay can tell whether a later show replaced theirs.
    [[nodiscard]] quint64 showCount() const { return m_showCount; }
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QString detail() const { return m_detail; }
    // The style and mask of what shows now.
    [[nodiscard]] Style shownStyle() const { return m_shownStyle; }
    [[nodiscard]] bool blocksTouches() const { return isVisible() && m_shownMask == MaskType::Clear; }
    // When the current message hides by itself (scheduler time), or -1.
    [[nodiscard]] double hideTime() const { return m_hideAt; }
    [[nodiscard]] View* overlayView() const;

private:
    void present(Kind kind, const QString& status, const QString& detail = QString());

    QPointer<View> m_view;
    QString m_status;
    QString m_detail;
    Kind m_kind = Kind::Nothing;
    Style m_style = Style::Light;
    MaskType m_mask = MaskType::None;
    Style m_shownStyle = Style::Light;
    MaskType m_shownMask = MaskType::None;
    double m_minimum = kDefaultMinimumDisplayTime;
    double m_hideAt = -1;
    Scheduler::TaskId m_hideTask = 0;
    int m_extensionClears = 0;
    quint64 m_showCount = 0;
};
