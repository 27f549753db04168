#include "kit/CXViewUtils.h"
#include "platform/core/Scoped.h"
#include "platform/ui/NibRegistry.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QPushButton>

namespace {

class NibLoading : public corvex::test::AppTest {
protected:
    corvex::Scoped<NibRegistry> nibs;
};

TEST_F(NibLoading, FindsTheFirstObjectOfTheClassOrNothing)
{
    EXPECT_EQ(cx_loadFromNibNoOwner<QLabel>(), nullptr); // no such layout
    NibRegistry::instance().registerNib(QStringLiteral("QLabel"), [] {
        return QList<QObject*>{new QPushButton, new QLabel(QStringLiteral("first")), new QLabel(QStringLiteral("second"))};
    });
    std::unique_ptr<QLabel> label(cx_loadFromNibNoOwner<QLabel>());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("first"));
    EXPECT_EQ(label->parent(), nullptr);

    NibRegistry::instance().registerNib(QStringLiteral("QLabel"), [] { return QList<QObject*>{new QPushButton}; });
    EXPECT_EQ(cx_loadFromNibNoOwner<QLabel>(), nullptr);

    // A subclass of the wanted class counts.
    NibRegistry::instance().registerNib(QStringLiteral("QAbstractButton"), [] { return QList<QObject*>{new QPushButton}; });
    std::unique_ptr<QAbstractButton> button(cx_loadFromNibNoOwner<QAbstractButton>());
    EXPECT_TRUE(button);
}

} // namespace
