/*
 * Tests a FetchedResultsController over a context backed by a SQLite file in the test's data root.
 * The fixture builds a coordinator for two entities, Item and Other, and one context; controller()
 * makes a controller that fetches Items sorted by rank and reports to the fixture's Listener. The
 * Listener stores a comma-joined snapshot of the names on each call. The tests check that only a
 * successful save touching Items is reported, in rank order and from inside that save, that a
 * nested save is reported too, and that a reset controller or a gone context ends quietly.
 */
#include "platform/store/FetchedResultsController.h"
#include "platform/store/ManagedObjectContext.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// An Item has a string name and an integer rank; the function-local static makes every call return
// the same description.
class Item final : public ManagedObject {
public:
    static EntityDescriptionPtr entityDescription()
    {
        static const auto entity = EntityDescription::make<Item>(
            QStringLiteral("Item"), 1, {{QStringLiteral("name"), AttributeType::String}, {QStringLiteral("rank"), AttributeType::Integer}},
            {});
        return entity;
    }
};

// A second entity, whose saves must never reach a controller that fetches Items.
class Other final : public ManagedObject {
public:
    static EntityDescriptionPtr entityDescription()
    {
        static const auto entity =
            EntityDescription::make<Other>(QStringLiteral("Other"), 1, {{QStringLiteral("name"), AttributeType::String}}, {});
        return entity;
    }
};

// Records what the list held each time it was told, and may save again from inside the call.
class Listener : public FetchedResultsControllerDelegate {
public:
    // Reads fetchedObjects() at call time, so each entry in seen is the list as it stands after
    // that save, e.g. "a,b" for ranks 1 and 2.
    void controllerDidChangeContent(FetchedResultsController* controller) override
    {
        QStringList names;
        for (const auto& object : controller->fetchedObjects())
            names << object->stringValue(QStringLiteral("name"));
        seen << names.join(QLatin1Char(','));
        if (onChange)
            onChange();
    }
    QStringList seen;
    // Runs after the snapshot is appended, so a save made from inside it adds its own entry after
    // the outer one.
    std::function<void()> onChange;
};

class FetchedResultsControllerTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        coordinator = std::make_shared<PersistentStoreCoordinator>(
            std::make_shared<ObjectModel>(QList{Item::entityDescription(), Other::entityDescription()}));
        ASSERT_TRUE(coordinator->addSQLiteStore(QDir(dataRoot()).filePath(QStringLiteral("items.sqlite"))));
        context = std::make_unique<ManagedObjectContext>(coordinator);
    }

    // Inserts into the context only; nothing reaches the store or the controller until save().
    std::shared_ptr<Item> add(const QString& name, int rank)
    {
        auto item = context->insert<Item>();
        item->setString(QStringLiteral("name"), name);
        item->setValue(QStringLiteral("rank"), rank);
        return item;
    }

    // Ascending by rank (true), which the expected "a,b" for ranks 1 and 2 bears out.
    std::unique_ptr<FetchedResultsController> controller()
    {
        auto made = std::make_unique<FetchedResultsController>(
            FetchRequest{QStringLiteral("Item"), {}, {SortDescriptor{QStringLiteral("rank"), true}}, 0, 0}, *context);
        made->setDelegate(&listener);
        return made;
    }

    // Declared before context, so the context is destroyed first and the coordinator outlives it.
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::unique_ptr<ManagedObjectContext> context;
    Listener listener;
};

TEST_F(FetchedResultsControllerTest, TheDelegateHearsInsideTheSaveWithTheNewListInOrder)
{
    add(QStringLiteral("b"), 2);
    ASSERT_TRUE(context->save());
    auto results = controller();
    ASSERT_TRUE(results->performFetch());
    ASSERT_EQ(results->fetchedObjects().size(), 1);

    add(QStringLiteral("a"), 1);
    // Nothing is reported here because add() does not save.
    EXPECT_TRUE(listener.seen.isEmpty()); // unsaved changes are not news
    ASSERT_TRUE(context->save());
    EXPECT_EQ(listener.seen, QStringList{QStringLiteral("a,b")});

    // The front object is "a" (rank 1), so the list left after the delete is "b".
    context->deleteObject(results->fetchedObjects().front());
    ASSERT_TRUE(context->save());
    EXPECT_EQ(listener.seen.last(), QStringLiteral("b"));
}

TEST_F(FetchedResultsControllerTest, SavesOfOtherEntitiesOrOfNothingAndFailedSavesTellNobody)
{
    auto results = controller();
    ASSERT_TRUE(results->performFetch());
    auto other = context->insert<Other>();
    other->setString(QStringLiteral("name"), QStringLiteral("x"));
    ASSERT_TRUE(context->save());
    // A second save with nothing pending must not be reported either.
    ASSERT_TRUE(context->save());
    EXPECT_TRUE(listener.seen.isEmpty());

    // A save the store refuses: nothing changed, nobody hears of it.
    {
        // A second named connection to the store's file adds a trigger that aborts every insert
        // into Item. The block closes it before removeDatabase, which Qt expects once no
        // QSqlDatabase for that name is in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("frc-raw"));
        db.setDatabaseName(coordinator->storePath());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Item BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("frc-raw"));
    add(QStringLiteral("c"), 3);
    EXPECT_FALSE(context->save());
    EXPECT_TRUE(listener.seen.isEmpty());
    // The failed save leaves the fetched list as it was: empty.
    EXPECT_TRUE(results->fetchedObjects().isEmpty());
}

TEST_F(FetchedResultsControllerTest, AnObserverMaySaveAgainAndAGoneControllerIsNotCalled)
{
    auto results = controller();
    ASSERT_TRUE(results->performFetch());
    // Stops the nested save after one pass; without it every save would start another from inside
    // its own callback.
    bool again = true;
    listener.onChange = [&] {
        if (!again)
            return;
        again = false;
        add(QStringLiteral("z"), 9);
        context->save();
    };
    add(QStringLiteral("a"), 1);
    ASSERT_TRUE(context->save());
    EXPECT_EQ(listener.seen, (QStringList{QStringLiteral("a"), QStringLiteral("a,z")}));

    // Once the controller is gone, the save below must not reach the listener, so seen stays at
    // two entries.
    results.reset();
    add(QStringLiteral("q"), 5);
    ASSERT_TRUE(context->save());
    EXPECT_EQ(listener.seen.size(), 2);
}

} // namespace

namespace {

TEST_F(FetchedResultsControllerTest, AControllerOutlivingItsContextKeepsItsListAndEndsQuietly)
{
    add(QStringLiteral("a"), 1);
    ASSERT_TRUE(context->save());
    auto results = controller();
    ASSERT_TRUE(results->performFetch());
    // The context goes while the controller lives: the list already fetched stays, a new fetch
    // returns false, and the later reset must not touch the context.
    context.reset();
    EXPECT_EQ(results->fetchedObjects().size(), 1);
    EXPECT_FALSE(results->performFetch());
    results.reset(); // must not reach the gone context
}

} // namespace
