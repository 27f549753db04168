// The push payload read into its model: the type and the programme it names.
#include "shell/PushModel.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

// The text "8" is expected to read as type 8, and "42abc" to give programme 42 from its leading
// digits; without push_type the type is 0, "abc" gives programme 0, and with no aps the message is
// empty.
TEST(PushModelTest, ReadsTypeAndProgrammeId)
{
    const PushModel text(QJsonObject{{"push_type", "8"}, {"content_id", "42abc"}});
    EXPECT_EQ(text.type(), 8u);
    EXPECT_EQ(text.programId(), 42);
    const PushModel none(QJsonObject{{"content_id", "abc"}});
    EXPECT_EQ(none.type(), 0u);
    EXPECT_EQ(none.programId(), 0);
    EXPECT_TRUE(none.message().isEmpty());
}

// 1e300 lies past both ranges, so the type is expected to stop at the unsigned maximum and
// content_id at the qint64 maximum written in decimal; -1e300 stops the type at 0 and content_id
// at the qint64 minimum.
TEST(PushModelTest, NumbersPastTheirRangeStayAtItsEnd)
{
    const PushModel huge(QJsonObject{{"push_type", 1e300}, {"content_id", 1e300}});
    EXPECT_EQ(huge.type(), std::numeric_limits<unsigned>::max());
    EXPECT_EQ(huge.content_id(), QString::number(std::numeric_limits<qint64>::max()));
    const PushModel below(QJsonObject{{"push_type", -1e300}, {"content_id", -1e300}});
    EXPECT_EQ(below.type(), 0u);
    EXPECT_EQ(below.content_id(), QString::number(std::numeric_limits<qint64>::min()));
}
