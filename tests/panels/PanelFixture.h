#pragma once

#include <memory>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "tests/panels/HomeFixture.h"

// One stored key row: key name, display name (may be empty) and code ("<key> code" when empty).
struct FixtureRow {
    QString key;
    QString name;
    QString code;
};

// A panel fed by a description, laying out one plain button per binding path (groups made for
// dotted paths), so a test reaches every bound widget by its path.
class DescribedPanel final : public BaseSubDeviceView {
public:
    using BaseSubDeviceView::BaseSubDeviceView;

protected:
    void buildKeyArea(View* area) override
    {
        qreal top = 0;
        for (const PanelKeyBinding& binding : description().bindings) {
            View* parent = area;
            const QStringList parts = binding.path.split(QLatin1Char('.'));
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
            auto* button = new Button(QRectF(20, top, 100, 40));
            button->setName(parts.last());
            parent->addSubview(button);
            top += 50;
        }
    }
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
