#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

// One programme row of a schedule: the start time in its column, a thin separator, the title,
// the state ("已播出", "正在播出") and a 50-point reserve button, off or on.
class EpgTabCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kOrderOffImage = "btnOrderOff";
    static constexpr auto kOrderOnImage = "btnOrderOn";

    explicit EpgTabCell(const QString& reuseIdentifier = QString());

    [[nodiscard]] Label* time() const { return m_time; }
    [[nodiscard]] View* lineView() const { return m_lineView; }
    [[nodiscard]] Label* title() const { return m_title; }
    [[nodiscard]] Label* live() const { return m_live; }
    [[nodiscard]] Button* btnOrder() const { return m_btnOrder; }

    // The schedule's light look for row `row`: grey separator, every other row shaded.
    void applyLightStyle(int row);

    void layoutSubviews() override;

    // The width of the time column on a screen w points wide.
    [[nodiscard]] static qreal timeColumnWidth(qreal w);

private:
    QPointer<Label> m_time;
    QPointer<View> m_lineView;
    QPointer<Label> m_title;
    QPointer<Label> m_live;
    QPointer<Button> m_btnOrder;
};
