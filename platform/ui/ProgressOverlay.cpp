/*
 * Holds the app's single overlay state and draws it. present records the kind, the texts, and the
 * style and mask in force. It puts one lazily made full-window view over the key window and, for
 * anything but a spinner, schedules a dismiss after a time grown from the text length. dismiss
 * cancels that timer, clears the state and hides the view. The state changes even when there is no
 * key window, so isVisible and kind follow the calls made. The view lays out a panel around a
 * drawn icon and up to two centred labels.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// In points, the panel is at least 100 square. Text wraps at 240 less both paddings (208), and
// each label shown adds its gap above it.
constexpr qreal kPanelMinimum = 100;
constexpr qreal kPanelMaximumWidth = 240;
constexpr qreal kIconSize = 28;
constexpr qreal kPadding = 16;
constexpr qreal kTextGap = 8;
constexpr qreal kStatusFontSize = 15;
constexpr qreal kDetailFontSize = 13;

// The full-window layer: an invisible mask (taking touches or not) with the panel in the middle.
class OverlayView final : public View {
public:
    OverlayView()
    {
        m_label = makeLabel(kStatusFontSize);
        m_detailLabel = makeLabel(kDetailFontSize);
        m_detailLabel->setName(QStringLiteral("progressOverlayDetail"));
    }

    // blocks sets whether the view takes user interaction. It lays out at once so the panel fits
    // the new texts before it repaints.
    void configure(ProgressOverlay::Kind kind, const QString& status, const QString& detail, bool dark, bool blocks)
    {
        m_kind = kind;
        m_dark = dark;
        setUserInteractionEnabled(blocks);
        m_label->setText(status);
        m_label->setTextColor(dark ? Qt::white : Qt::black);
        m_detailLabel->setText(detail);
        m_detailLabel->setTextColor(dark ? QColor(Qt::white) : QColor(0x55, 0x55, 0x55));
        m_detailLabel->setHidden(detail.isEmpty());
        layoutSubviews();
        update();
    }

    void layoutSubviews() override
    {
        const QRectF all = bounds();
        qreal textWidth = 0;
        qreal textHeight = 0;
        // An empty text keeps its height at 0 and adds no gap. Example: status 20 high and detail
        // 16 high give texts 8+20+8+16=52 and height max(100, 32+28+52)=112.
        if (!m_label->text().isEmpty()) {
            const QSizeF size = m_label->textSize(kPanelMaximumWidth - 2 * kPadding);
            textWidth = size.width();
            textHeight = size.height();
        }
        qreal detailHeight = 0;
        if (!m_detailLabel->text().isEmpty()) {
            const QSizeF size = m_detailLabel->textSize(kPanelMaximumWidth - 2 * kPadding);
            textWidth = std::max(textWidth, size.width());
            detailHeight = size.height();
        }
        const qreal texts = (textHeight > 0 ? kTextGap + textHeight : 0) + (detailHeight > 0 ? kTextGap + detailHeight : 0);
        const qreal width = std::max(kPanelMinimum, textWidth + 2 * kPadding);
        const qreal height = std::max(kPanelMinimum, kPadding * 2 + kIconSize + texts);
        m_panel = QRectF(all.center().x() - width / 2, all.center().y() - height / 2, width, height);
        // With no text, the icon is centred in the panel; otherwise it heads the stack under the
        // top padding.
        const qreal iconTop = texts > 0 ? m_panel.top() + kPadding : m_panel.center().y() - kIconSize / 2;
        m_icon = QRectF(m_panel.center().x() - kIconSize / 2, iconTop, kIconSize, kIconSize);
        const qreal textLeft = m_panel.left() + kPadding;
        // The labels span the panel's inner width, so centred text stays centred even when the
        // panel grew past the text to its 100 minimum.
        const qreal textWidthShown = m_panel.width() - 2 * kPadding;
        m_label->setFrame(QRectF(textLeft, m_icon.bottom() + kTextGap, textWidthShown, textHeight));
        m_detailLabel->setFrame(QRectF(textLeft, m_label->frame().bottom() + kTextGap, textWidthShown, detailHeight));
    }

protected:
    void touchesBegan(const QPointF&) override {} // the mask keeps the touch

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor panel = m_dark ? QColor(0, 0, 0, 204) : QColor(255, 255, 255, 242);
        const QColor ink = m_dark ? QColor(Qt::white) : QColor(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.setBrush(panel);
        painter.drawRoundedRect(m_panel, 14, 14);
        QPen pen(ink, 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF icon = m_icon;
        switch (m_kind) {
        case ProgressOverlay::Kind::Spinner:
            // There are twelve ticks, 30 degrees apart, each running from radius 7 to 13 around
            // the icon centre. Their alpha rises from 0.25 to 1 along the turn.
            for (int i = 0; i < 12; ++i) {
                QColor tick = ink;
                tick.setAlphaF(0.25 + 0.75 * i / 11.0);
                painter.setPen(QPen(tick, 2.5, Qt::SolidLine, Qt::RoundCap));
                const double a = i * M_PI / 6;
                const QPointF c = icon.center();
                painter.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 7, c + QPointF(std::cos(a), std::sin(a)) * 13);
            }
            break;
        case ProgressOverlay::Kind::Info:
            // The info icon is a circle inset by 1, a stem from 12 below the top to 7 above the
            // bottom, and a dot 7.5 below the top.
            painter.drawEllipse(icon.adjusted(1, 1, -1, -1));
            painter.drawLine(QPointF(icon.center().x(), icon.top() + 12), QPointF(icon.center().x(), icon.bottom() - 7));
            painter.drawPoint(QPointF(icon.center().x(), icon.top() + 7.5));
            break;
        case ProgressOverlay::Kind::Success: {
            QPainterPath tick;
            tick.moveTo(icon.left() + 4, icon.center().y());
            tick.lineTo(icon.left() + 11, icon.bottom() - 6);
            tick.lineTo(icon.right() - 3, icon.top() + 6);
            painter.drawPath(tick);
            break;
        }
        case ProgressOverlay::Kind::Error:
            painter.drawLine(icon.topLeft() + QPointF(5, 5), icon.bottomRight() - QPointF(5, 5));
            painter.drawLine(icon.topRight() + QPointF(-5, 5), icon.bottomLeft() + QPointF(5, -5));
            break;
        case ProgressOverlay::Kind::Nothing:
            break;
        }
    }

private:
    Label* makeLabel(qreal fontSize)
    {
        auto* label = new Label();
        label->setFont(systemFont(fontSize));
        label->setTextAlignment(Qt::AlignHCenter);
        label->setNumberOfLines(0);
        label->setUserInteractionEnabled(false);
        addSubview(label);
        return label;
    }

    Label* m_label = nullptr;
    Label* m_detailLabel = nullptr;
    QRectF m_panel;
    QRectF m_icon;
    ProgressOverlay::Kind m_kind = ProgressOverlay::Kind::Nothing;
    bool m_dark = false;
};

} // namespace

// One process-wide seam makes the instance on its first get; shared() returns whatever the seam
// yields.
corvex::Seam<ProgressOverlay>& ProgressOverlay::seam()
{
    static corvex::Seam<ProgressOverlay> seam([] { return std::make_shared<ProgressOverlay>(); });
    return seam;
}

ProgressOverlay& ProgressOverlay::shared()
{
    return *seam().get();
}

// Dismisses first, so the view leaves its window's overlays, then deletes the view. QPointer's
// data() is null if the view was already destroyed, and deleting null does nothing.
ProgressOverlay::~ProgressOverlay()
{
    dismiss();
    delete m_view.data();
}

// Example: a 25-character text gives 0.5+1.5=2 s, so the default 5 s minimum wins; 100 characters
// give 6.5 s.
double ProgressOverlay::displayDuration(const QString& text, double minimum)
{
    return std::max(minimum, 0.5 + 0.06 * double(text.size()));
}

View* ProgressOverlay::overlayView() const
{
    return m_view;
}

void ProgressOverlay::show(const QString& status)
{
    present(Kind::Spinner, status);
}

void ProgressOverlay::showInfo(const QString& status)
{
    present(Kind::Info, status);
}

void ProgressOverlay::showSuccess(const QString& status, const QString& detail)
{
    present(Kind::Success, status, detail);
}

void ProgressOverlay::showError(const QString& status)
{
    present(Kind::Error, status);
}

void ProgressOverlay::present(Kind kind, const QString& status, const QString& detail)
{
    // Counted first, so every show moves showCount, whether or not a window draws it.
    ++m_showCount;
    // An earlier message's pending hide is cancelled so it cannot dismiss this one; hideTime reads
    // -1 until a new one is set.
    Scheduler::instance().cancel(m_hideTask);
    m_hideTask = 0;
    m_hideAt = -1;
    m_kind = kind;
    m_status = status;
    m_detail = detail;
    // The settings are copied as they stand, so a later setDefault call only changes the next
    // show.
    m_shownStyle = m_style;
    // Only work under way holds the screen; a message that only tells stays for seconds and
    // must not eat the taps of a user who has read it.
    m_shownMask = kind == Kind::Spinner ? m_mask : MaskType::None;
    // With no key window, the state still changes and a non-spinner still gets its timer, but
    // nothing is drawn.
    Window* window = Application::shared().keyWindow();
    if (window) {
        if (!m_view) {
            m_view = new OverlayView();
            m_view->setName(QStringLiteral("progressOverlay"));
        }
        // addOverlay runs on every show, and the frame is taken from the window's current bounds
        // each time.
        window->addOverlay(m_view);
        m_view->setFrame(window->bounds());
        static_cast<OverlayView*>(m_view.data())
            ->configure(kind, status, detail, m_style == Style::Dark, m_shownMask == MaskType::Clear);
        m_view->setHidden(false);
    }
    // A spinner has no timer; it stays until dismiss or another show.
    if (kind == Kind::Spinner)
        return;
    // The detail is read too: it lengthens the time the message stays.
    const double duration = displayDuration(detail.isEmpty() ? status : status + detail, m_minimum);
    m_hideAt = Scheduler::instance().now() + duration;
    QPointer<ProgressOverlay> self(this);
    // The task clears its own id before dismissing, so dismiss does not cancel the task that is
    // running it. QPointer skips the work if the overlay was destroyed.
    m_hideTask = Scheduler::instance().after(duration, [self] {
        if (self) {
            self->m_hideTask = 0;
            self->dismiss();
        }
    });
}

void ProgressOverlay::dismiss()
{
    Scheduler::instance().cancel(m_hideTask);
    m_hideTask = 0;
    m_hideAt = -1;
    m_kind = Kind::Nothing;
    m_status.clear();
    m_detail.clear();
    // The view is kept for reuse: it is taken out of its window and hidden, not deleted.
    if (m_view) {
        if (Window* window = m_view->hostWindow())
            window->removeOverlay(m_view);
        m_view->setHidden(true);
    }
}
