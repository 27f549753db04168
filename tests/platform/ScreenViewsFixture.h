#pragma once

// A screen with a full-window white view to put the views under test on: the fixture of the
// platform's view tests (buttons, boxes, overlays, alerts, tables, collections, sheets).
#include "platform/core/Scoped.h"
#include "platform/core/VirtualClock.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/ScreenTest.h"

#include <QAccessible>
#include <QEvent>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <optional>

class ScreenViewsFixture : public corvex::test::ScreenTest {
protected:
    // A full-window view to put things on.
    View* canvas()
    {
        if (!m_canvas) {
            m_canvas = new View(window()->bounds());
            m_canvas->setBackgroundColor(Qt::white);
            window()->insertSubview(m_canvas, 0);
        }
        return m_canvas;
    }

private:
    View* m_canvas = nullptr;
};
