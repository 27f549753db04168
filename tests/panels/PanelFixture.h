#pragma once

#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "tests/panels/HomeFixture.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// One stored key row: key name, display name (may be empty) and code ("<key> code" when empty).
struct FixtureRow {
    QString key;
    QString name;
    QString code;
};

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

// A remote stored with the given rows in the given order, and a panel on it loaded.
class PanelTest : public HomeTest {
protected:
    std::shared_ptr<RemoteDevice> rows(const QList<FixtureRow>& keyRows)
    {
        auto device = saveRemote(1, QJsonObject{});
        for (const FixtureRow& row : keyRows)
            RemoteControlData::saveDeviceControlData(
                QJsonObject{{QStringLiteral("device_id"), device->device_id()},
                            {QStringLiteral("localDevice_id"), device->localDevice_id()},
                            {QStringLiteral("c_key"), row.key},
                            {QStringLiteral("c_value"), row.code.isEmpty() ? row.key + QStringLiteral(" code") : row.code},
                            {QStringLiteral("key_name"), row.name}});
        return device;
    }
    std::shared_ptr<RemoteDevice> rows(const QStringList& keys)
    {
        QList<FixtureRow> list;
        for (const QString& key : keys)
            list << FixtureRow{key, QString(), QString()};
        return rows(list);
    }

    // A new panel on the remote, shown in the window in place of the one before.
    DescribedPanel* openPanel(const PanelDescription& description, const std::shared_ptr<RemoteDevice>& device)
    {
        panel = showPanel(new DescribedPanel(description), device);
        return panel.data();
    }

    [[nodiscard]] Control* at(const QString& path) const { return panel->controlAtPath(path); }
    // Taps the widget at the path through the window.
    void tap(const QString& path)
    {
        Control* target = at(path);
        ASSERT_TRUE(target) << path.toStdString();
        tapOn(panel, target);
    }

    // Taps a widget of a shown panel as a user does: the key area is slid until the widget lies
    // in view, then the tap goes through the window (so whatever lies on top gets it).
    void tapOn(BaseSubDeviceView* shown, QWidget* target)
    {
        ASSERT_TRUE(shown);
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->isVisibleTo(window())) << target->objectName().toStdString();
        slideIntoView(shown, target);
        driver().tap(target);
    }
    void slideIntoView(BaseSubDeviceView* shown, QWidget* target)
    {
        ScrollView* scroll = shown->scrollView();
        if (!scroll || !scroll->isAncestorOf(target))
            return;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const QRectF inScroll(target->mapTo(scroll, QPoint(0, 0)), target->size());
            if (inScroll.top() >= 0 && inScroll.bottom() <= scroll->height())
                return;
            // A slide of at most a third of the view, without a fling, begun where no key lies:
            // a drag that starts on a key stays with the key.
            const qreal wanted = inScroll.center().y() - scroll->height() / 2;
            const qreal reach = scroll->height() / 3.0;
            const qreal step = std::clamp(wanted, -reach, reach);
            const QPointF start = scroll->mapTo(window(), freeSpot(scroll, step));
            driver().drag(start, start - QPointF(0, step), 20);
            corvex::test::advance(1);
        }
        ADD_FAILURE() << "cannot slide " << target->objectName().toStdString() << " into view";
    }
    // A point of the scroll view with no control under it from which a slide by `step` stays
    // inside the view.
    static QPointF freeSpot(ScrollView* scroll, qreal step)
    {
        const qreal top = std::max<qreal>(4, step + 4);
        const qreal bottom = std::min<qreal>(scroll->height() - 4, scroll->height() - 4 + step);
        for (qreal y = top; y <= bottom; y += 8) {
            for (qreal x : {4.0, scroll->width() - 4.0, scroll->width() / 2.0}) {
                bool onControl = false;
                for (QWidget* w = scroll->childAt(QPointF(x, y).toPoint()); w && w != scroll; w = w->parentWidget())
                    onControl = onControl || qobject_cast<Control*>(w);
                if (!onControl)
                    return {x, y};
            }
        }
        return {4, scroll->height() / 2.0};
    }
    // Taps the extra keys grid's button for the key.
    void tapGridKey(const QString& key)
    {
        ASSERT_TRUE(panel->otherKeysView());
        // The grid tags each key's button with the key's place in its list.
        const qsizetype index = panel->otherKeysView()->keysArray().indexOf(key);
        RDRoundCornerButton* button = nullptr;
        for (RDRoundCornerButton* candidate : panel->otherKeysView()->findChildren<RDRoundCornerButton*>())
            if (candidate->tag() == index)
                button = candidate;
        ASSERT_TRUE(button) << key.toStdString();
        tapOn(panel, button);
    }

    QPointer<DescribedPanel> panel;
};
