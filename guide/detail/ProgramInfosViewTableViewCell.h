#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

// One later broadcast of the programme on the information page: the channel's icon and name,
// the start with its week day above the name, and the reservation toggle on the right
// (selected = reserved).
class ProgramInfosViewTableViewCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kOrderOffImage = "btnOrderOff.png";
    static constexpr auto kOrderOnImage = "btnOrderOn.png";
    static constexpr qreal kIconSide = 20;

    explicit ProgramInfosViewTableViewCell(const QString& reuseIdentifier = QString());

    [[nodiscard]] ImageView* channelIcon() const { return m_channelIcon; }
    [[nodiscard]] Label* channelName() const { return m_channelName; }
    [[nodiscard]] Label* startDatetime() const { return m_startDatetime; }
    [[nodiscard]] Button* btnOrder() const { return m_btnOrder; }

    // The toggle's side on a screen w points wide (its centre lies that far left of the edge).
    [[nodiscard]] static qreal toggleSide(qreal w) { return w / 10; }

    void layoutSubviews() override;

private:
    void createUI();

    QPointer<ImageView> m_channelIcon;
    QPointer<Label> m_channelName;
    QPointer<Label> m_startDatetime;
    QPointer<Button> m_btnOrder;
};
