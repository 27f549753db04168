#pragma once

#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "tests/panels/HomeFixture.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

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
    template <typename T>
    void place(View* area, const QString& path)
    {
        View* parent = area;
        const QStringList parts = path.split(QLatin1Char('.'));
        for (int i = 0; i < parts.size() - 1; ++i) {
            View* group = nullptr;
            for (View* child : parent->subviews())
                if (child->name() == parts[i])
                    group = child;
            if (!group) {
                group = new View(QRectF(0, 0, 375, 600));
                group->setName(parts[i]);
                parent->addSubview(group);
            }
            parent = group;
        }
        auto* view = new T(QRectF(20, m_top, 335, 40));
        view->setName(parts.last());
        parent->addSubview(view);
        m_top += 50;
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

    DescribedPanel* openPanel(const PanelDescription& description, const std::shared_ptr<RemoteDevice>& device)
    {
        panel = std::make_unique<DescribedPanel>(description);
        panel->setDevice(device);
        panel->view();
        return panel.get();
    }

    [[nodiscard]] Control* at(const QString& path) const { return panel->controlAtPath(path); }
    void tap(const QString& path) const { at(path)->sendActionsForControlEvents(ControlEvent::TouchUpInside); }

    std::unique_ptr<DescribedPanel> panel;
};
