#pragma once

#include <QtGlobal>

class Button;

// Lays a button's title under its picture, `gap` points apart on a 320-point-wide screen
// (scaled by the screen's width / 320).
void updateButtonTitleAndImageSpace(Button* button, qreal gap);
// Centres a button's picture above its title, `gap` points apart.
void centerImageAndTitle(Button* button, qreal gap);
