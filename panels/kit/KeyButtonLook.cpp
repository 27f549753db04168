/*
 * Applies a KeyButtonLook to a fade button in a fixed order: background pictures per state, the
 * faded disabled title, the font, then the width and height constraints. keyScreenWidth() gives
 * the screen width that the looks' sizes are computed from.
 */
#include "panels/kit/KeyButtonLook.h"

#include "kit/CXFadeButton.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"

#include <QColor>
#include <QPixmap>

namespace {

// Alpha of the white title in the disabled state, used only when the look asks for WhiteFaded.
constexpr qreal kDisabledTitleAlpha = 0.3;

} // namespace

void applyKeyButtonLook(CXFadeButton* button, const KeyButtonLook& look)
{
    // Most states share a picture (one pressed look for three states): each name is looked up
    // once, as every look-up checks the picture's file.
    QString lastName;
    QPixmap lastPicture;
    for (const auto& [state, name] : look.backgrounds) {
        // Only consecutive entries share a look-up: a name that comes back after a different one
        // is looked up again.
        if (name != lastName) {
            lastName = name;
            lastPicture = ImageView::imageNamed(name);
        }
        button->setBackgroundImage(lastPicture, state);
    }
    if (look.disabledTitle == KeyButtonLook::DisabledTitle::WhiteFaded) {
        QColor faded(Qt::white);
        faded.setAlphaF(kDisabledTitleAlpha);
        button->setTitleColor(faded, ControlState::Disabled);
    }
    if (look.fontSize)
        button->setTitleFont(systemFont(*look.fontSize));
    if (look.width)
        Layout::width(button, *look.width);
    switch (look.heightRule) {
    case KeyButtonLook::HeightRule::EqualsWidth:
        // Height is the width times 1, so the key stays square when its width changes.
        Layout::heightFromWidth(button, 1);
        break;
    case KeyButtonLook::HeightRule::Fixed:
        Layout::height(button, look.height);
        break;
    case KeyButtonLook::HeightRule::None:
        break;
    }
}

qreal keyScreenWidth()
{
    return AppInfo::instance().screenSize().width();
}
