#pragma once

#include "panels/devices/BaseSubDeviceView.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>

// A panel fed by a description, laying out one plain button per binding and toggle path, a grid
// per function row and a pad view (groups made for dotted paths), so a test reaches every widget
// of the description by its path.
class DescribedPanel final : public BaseSubDeviceView {
public:
    using BaseSubDeviceView::BaseSubDeviceView;

protected:
    void buildKeyArea(View* area) override
    {
        for (const PanelKeyBinding& binding : description().bindings)
            place<Button>(area, binding.path);
        for (const KeyToggle& toggle : description().toggles)
            place<Button>(area, toggle.path);
        for (const FunctionRow& row : description().functionRows)
            place<ZPOtherKeysView>(area, row.path);
        if (!description().padPath.isEmpty())
            place<View>(area, description().padPath);
    }

private:
    // Each widget gets a band of its own; a group spans the bands of its widgets only, so it
    // never lies over a sibling a tap should reach.
    template <typename T>
    void place(View* area, const QString& path)
    {
        constexpr qreal kBand = 50;
        View* parent = area;
        qreal parentTop = 0; // the parent's top in the area
        QList<std::pair<View*, qreal>> groups;
        const QStringList parts = path.split(QLatin1Char('.'));
        for (int i = 0; i < parts.size() - 1; ++i) {
            View* group = nullptr;
            for (View* child : parent->subviews())
                if (child->name() == parts[i])
                    group = child;
            if (!group) {
                group = new View(QRectF(0, m_top - parentTop, 375, 0));
                group->setName(parts[i]);
                parent->addSubview(group);
            }
            parentTop += group->frame().top();
            groups.append({group, parentTop});
            parent = group;
        }
        auto* view = new T(QRectF(20, m_top - parentTop, 335, 40));
        view->setName(parts.last());
        parent->addSubview(view);
        m_top += kBand;
        for (const auto& [group, top] : groups) {
            QRectF frame = group->frame();
            frame.setHeight(m_top - top);
            group->setFrame(frame);
        }
    }

    qreal m_top = 0;
};
