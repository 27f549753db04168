#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

// The title of the guide's module pages: the page's current name and a round dot, green while
// the IR accessory is connected and light grey while it is not.
class RCWIFITitleView final : public View {
    Q_OBJECT

public:
    static constexpr auto kNibName = "RCWIFITitleView";

    explicit RCWIFITitleView(const QRectF& frame = QRectF());
    [[nodiscard]] static RCWIFITitleView* makeFromNib();

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    void setTitleLabel(Label* label) { m_titleLabel = label; }
    [[nodiscard]] View* statusIconView() const { return m_statusIconView; }
    // Keeps the dot and rounds it for the screen: radius (h x W / 320) / 2.
    void setStatusIconView(View* view);

    void setStatusOn(bool on);
    [[nodiscard]] bool statusOn() const { return m_statusOn; }
    void setTitleWithCategoryName(const QString& name);

    void layoutSubviews() override;

    static const QColor kOnColor;
    static const QColor kOffColor;

private:
    QPointer<Label> m_titleLabel;
    QPointer<View> m_statusIconView;
    bool m_statusOn = false;
};
