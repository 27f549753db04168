// Text typed into a text field.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

using TextFieldTest = ScreenViewsFixture;

TEST_F(TextFieldTest, TextFieldTakesTypedText)
{
    auto* field = new TextField(QRectF(10, 100, 200, 40));
    field->setPlaceholder(QStringLiteral("请输入"));
    canvas()->addSubview(field);
    int changes = 0;
    field->addTarget(ControlEvent::EditingChanged, [&](Control*) { ++changes; });
    // type is called on ScreenDriver itself, with the field passed in.
    corvex::test::ScreenDriver::type(field, QStringLiteral("频道42"));
    EXPECT_EQ(field->text(), "频道42");
    // The whole four-character string arrives as one edit, so EditingChanged fires once rather
    // than once per character.
    EXPECT_EQ(changes, 1);
}

} // namespace
