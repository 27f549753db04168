#pragma once

#include "platform/ui/TableViewCell.h"

class Label;
class Switch;

// A menu row with a title and a switch (layout "SwitchCell").
class SwitchCell final : public TableViewCell {
    Q_OBJECT

public:
    explicit SwitchCell(const QString& reuseIdentifier = QString());
    [[nodiscard]] Switch* switcher() const { return m_switcher; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }

private:
    Switch* m_switcher = nullptr;
    Label* m_titleLabel = nullptr;
};
