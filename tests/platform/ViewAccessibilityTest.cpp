// What an assistive technology is told of the views and the Qt controls inside them.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

using ViewAccessibilityTest = ScreenViewsFixture;

// What an assistive technology is told of the screen: a view is the plain widget it is to Qt
// (its name, where it is), and a Qt control inside a view (a text field's editor) keeps Qt's own
// account of it.
TEST_F(ViewAccessibilityTest, ViewsAndTheQtControlsInThemKeepTheirAccessibleAccounts)
{
    auto* button = new Button(QRectF(20, 40, 120, 44));
    button->setTitle(QStringLiteral("开关"));
    button->setAccessibleName(QStringLiteral("电源"));
    auto* field = new TextField(QRectF(20, 100, 200, 32));
    canvas()->addSubview(button);
    canvas()->addSubview(field);
    processEvents();

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->role(), QAccessible::Client);
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("电源"));
    EXPECT_EQ(view->rect(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    EXPECT_EQ(view->object(), button);

    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(field->editor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
}

} // namespace
