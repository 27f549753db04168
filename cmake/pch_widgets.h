// Lean precompiled header of the screen libraries: the widget-free set plus the widget base.
#pragma once

#include "pch_core.h"

#include <QWidget>