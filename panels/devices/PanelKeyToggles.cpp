/*
 * Holds a panel's two-key toggles and handles their presses. setUp finds each toggle's button by
 * path, decorates it and connects its tap to toggleClicked with the toggle's index. toggleClicked
 * picks a key by the button's selected state or by the power flag, sends that key's code through
 * the panel and flips the state. The panel is both the QObject parent and a QPointer, so methods
 * return early once it is gone.
 */
#include "panels/devices/PanelKeyToggles.h"

#include "panels/devices/BaseSubDeviceView.h"
#include "panels/devices/PanelKeyLook.h"
#include "platform/ui/Button.h"

PanelKeyToggles::PanelKeyToggles(BaseSubDeviceView* panel, QList<KeyToggle> toggles)
    : QObject(panel), m_panel(panel), m_toggles(std::move(toggles))
{
}

void PanelKeyToggles::setUp()
{
    if (!m_panel)
        return;
    for (int i = 0; i < m_toggles.size(); ++i) {
        const KeyToggle& toggle = m_toggles.at(i);
        // Paths that do not lead to a Button are skipped silently.
        auto* button = qobject_cast<Button*>(m_panel->controlAtPath(toggle.path));
        if (!button)
            continue;
        // The same image serves both the normal and the highlighted state.
        decoratePanelKey(button, toggle.image, toggle.image, toggle.title, toggle.titlePlacement);
        button->addTarget(ControlEvent::TouchUpInside,
                          [this, i](Control* sender) { toggleClicked(i, qobject_cast<Button*>(sender)); });
    }
}

QString PanelKeyToggles::codeWithFallback(const QString& key, const QString& fallback) const
{
    const QString code = m_panel->remoteDatasForkey(key);
    // An empty code falls back to the other key, e.g. with no "pause" stored the "play" code is
    // sent.
    return code.isEmpty() ? m_panel->remoteDatasForkey(fallback) : code;
}

void PanelKeyToggles::toggleClicked(int index, Button* button)
{
    if (!m_panel || index < 0 || index >= m_toggles.size() || !button)
        return;
    const KeyToggle& toggle = m_toggles.at(index);
    switch (toggle.kind) {
    case ToggleKind::SelectedState: {
        // Unselected sends the first key and selects, e.g. play; selected sends the second and
        // deselects.
        const bool selected = button->isSelected();
        const QString& key = selected ? toggle.secondKey : toggle.firstKey;
        const QString& other = selected ? toggle.firstKey : toggle.secondKey;
        m_panel->sendSinleRemoteCMD(codeWithFallback(key, other));
        button->setSelected(!selected);
        break;
    }
    case ToggleKind::PowerFlag: {
        // Off sends the power key; on sends the off key, or the power key where there is none.
        const QString code = m_isPowerOn ? codeWithFallback(toggle.secondKey, toggle.firstKey)
                                         : m_panel->remoteDatasForkey(toggle.firstKey);
        m_panel->sendSinleRemoteCMD(code);
        // The flag flips even when the code sent was empty.
        m_isPowerOn = !m_isPowerOn;
        break;
    }
    }
}

void PanelKeyToggles::disableWhenBothKeysAreEmpty(const QStringList& emptyKeys) const
{
    if (!m_panel)
        return;
    for (const KeyToggle& toggle : m_toggles) {
        // Power toggles are never disabled here, whatever keys are empty.
        if (toggle.kind != ToggleKind::SelectedState)
            continue;
        if (emptyKeys.contains(toggle.firstKey) && emptyKeys.contains(toggle.secondKey)) {
            if (Control* button = m_panel->controlAtPath(toggle.path))
                button->setEnabled(false);
        }
    }
}
