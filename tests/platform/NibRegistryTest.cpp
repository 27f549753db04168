// Layouts with an owner: the builder gets the loading object and fills it while it builds.
#include "platform/ui/NibRegistry.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both tests register a builder under this one name.
const QString kNib = QStringLiteral("NibRegistryTestOwned");

class NibRegistryTest : public corvex::test::AppTest {
protected:
    corvex::Scoped<NibRegistry> nibs;
};

TEST_F(NibRegistryTest, OwnedBuilderFillsTheOwner)
{
    // The owned builder gets the owner that was passed to loadFirst, or null. It sets the owner's
    // "outlet" property to the subview it made, then returns the top-level objects.
    NibRegistry::instance().registerNib(kNib, NibRegistry::OwnedBuilder([](QObject* owner) {
        auto* content = new View(QRectF(0, 0, 10, 10));
        auto* outlet = new View();
        outlet->setName(QStringLiteral("outlet"));
        content->addSubview(outlet);
        if (owner)
            owner->setProperty("outlet", QVariant::fromValue<QObject*>(outlet));
        return QList<QObject*>{content, new QObject()};
    }));
    View owner;
    // unique_ptr takes the returned view, so the test owns it and the subviews under it.
    std::unique_ptr<View> content(NibRegistry::instance().loadFirst<View>(kNib, &owner));
    ASSERT_NE(content, nullptr);
    auto* outlet = owner.property("outlet").value<QObject*>();
    // The owner's outlet must be the very subview inside this content, found again by the name set
    // in the builder.
    EXPECT_EQ(outlet, content->findChild<View*>(QStringLiteral("outlet")));

    // Without an owner the same layout builds and fills nothing.
    std::unique_ptr<View> bare(NibRegistry::instance().loadFirst<View>(kNib));
    ASSERT_NE(bare, nullptr);
    // Without an owner the builder gets null, so the first owner's outlet still points at the
    // first content's subview.
    EXPECT_EQ(owner.property("outlet").value<QObject*>(), outlet);
}

TEST_F(NibRegistryTest, BuilderWithoutOwnerStillWorksWithAnOwnerGiven)
{
    // A builder that takes no owner: loading with an owner must still call it and give back its 5
    // by 5 view.
    NibRegistry::instance().registerNib(kNib, [] { return QList<QObject*>{new View(QRectF(0, 0, 5, 5))}; });
    View owner;
    std::unique_ptr<View> content(NibRegistry::instance().loadFirst<View>(kNib, &owner));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->frame().size(), QSizeF(5, 5));
}

} // namespace
