#pragma once

#include "panels/devices/BaseSubDeviceView.h"

#include <QList>
#include <QString>

// The key panel of smart light bulbs (device type 8): a top row (mode, 4 h and 8 h timers,
// multicolour), a brightness rocker between an on and an off key, four main and twelve further
// colour keys, then the remote's other keys. Unlike the other panels it hides every key the
// remote has no row for, and a missing brightness key hides the whole rocker.
class LightsViewController final : public BaseSubDeviceView {
    Q_OBJECT

public:
    static constexpr auto kClassName = "LightsViewController";

    // One colour key: its outlet and its colour as six lowercase hex digits; it sends "c_" + hex.
    struct ColorKey {
        QString outlet;
        QString hex;
    };

    explicit LightsViewController(QObject* parent = nullptr);

    [[nodiscard]] static PanelDescription panelDescription();
    // The four main colours first, then the twelve further ones.
    [[nodiscard]] static const QList<ColorKey>& colorKeys();

protected:
    void buildKeyArea(View* area) override;
};
