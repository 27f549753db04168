#pragma once

#include "panels/devices/PanelDescription.h"

#include <QList>
#include <QObject>
#include <QPointer>

class BaseSubDeviceView;
class Button;

// The two-key buttons of a panel, outside its key table: play/pause (by the button's selected
// state, each key falling back to the other) and power/poweroff (by an in-memory flag, off when
// the panel is made, poweroff falling back to power). Each press looks its code up and sends it
// through the panel, so the panel's "_r" alternation applies.
class PanelKeyToggles final : public QObject {
    Q_OBJECT

public:
    PanelKeyToggles(BaseSubDeviceView* panel, QList<KeyToggle> toggles);

    // Decorates and wires the buttons of the panel's key area.
    void setUp();
    void toggleClicked(int index, Button* button);
    [[nodiscard]] bool isPowerOn() const { return m_isPowerOn; }
    // The selected-state toggles whose two keys are both among the empty keys are disabled.
    void disableWhenBothKeysAreEmpty(const QStringList& emptyKeys) const;

private:
    [[nodiscard]] QString codeWithFallback(const QString& key, const QString& fallback) const;

    QPointer<BaseSubDeviceView> m_panel;
    QList<KeyToggle> m_toggles;
    bool m_isPowerOn = false;
};
