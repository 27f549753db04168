#pragma once

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutRow.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// The autoresizing mask bits, as the platform numbers them: how a view follows a change of its
// superview's size when no constraint places it.
namespace AutoresizingMask {
constexpr unsigned None = 0;
constexpr unsigned FlexibleLeftMargin = 1u << 0;
constexpr unsigned FlexibleWidth = 1u << 1;
constexpr unsigned FlexibleRightMargin = 1u << 2;
constexpr unsigned FlexibleTopMargin = 1u << 3;
constexpr unsigned FlexibleHeight = 1u << 4;
constexpr unsigned FlexibleBottomMargin = 1u << 5;
// 18: the content view of a nib-backed group follows its owner.
constexpr unsigned FlexibleSize = FlexibleWidth | FlexibleHeight;
} // namespace AutoresizingMask

// The layout data one view carries: the constraints that size and place it, the rows it spreads
// across itself (as a container) and its autoresizing mask. Plain data; Layout resolves it.
class ViewLayout final {
public:
    ViewLayout() = default;
    ViewLayout(const ViewLayout&) = delete;
    ViewLayout& operator=(const ViewLayout&) = delete;

    [[nodiscard]] QList<LayoutConstraint*> constraints() const;
    // The same constraints as held, in the order they were added: the resolver reads them at
    // every layout of every container, so it takes them by reference rather than as a list.
    [[nodiscard]] const std::vector<std::unique_ptr<LayoutConstraint>>& held() const { return m_constraints; }
    LayoutConstraint* add(std::unique_ptr<LayoutConstraint> constraint);
    void remove(const LayoutConstraint* constraint);
    [[nodiscard]] LayoutConstraint* named(const QString& identifier) const;

    [[nodiscard]] const QList<LayoutRow>& rows() const { return m_rows; }
    void addRow(const LayoutRow& row) { m_rows.append(row); }

    [[nodiscard]] unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }

private:
    std::vector<std::unique_ptr<LayoutConstraint>> m_constraints;
    QList<LayoutRow> m_rows;
    unsigned m_autoresizingMask = AutoresizingMask::None;
};
