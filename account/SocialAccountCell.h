#pragma once

#include "platform/ui/TableViewCell.h"

// A row of the social account list: the platform's 35 x 35 icon centred vertically at the
// left, its margin repeated before the text.
class SocialAccountCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr qreal kIconSide = 35;

    explicit SocialAccountCell(const QString& reuseIdentifier = QString());
    void layoutSubviews() override;
};
