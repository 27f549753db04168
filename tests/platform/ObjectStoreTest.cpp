/*
 * Tests an SQLite-backed object store. A coordinator built from an object model opens a store
 * file, and contexts over it insert, fetch, change, delete and save Note objects. openStack builds
 * each connection. Some tests open several stacks on one file, write to it through a separate Qt
 * SQL connection, or hold its write lock from another thread, to act as another program. The cases
 * cover values and nil across reopening, pending changes seen by fetches, and failed saves undone
 * by ChangeScope and StoreTransaction. They also cover busy locks, read-only and newer-version
 * stores, damaged or emptied stores rebuilt, predicates that agree in SQL and in memory, and kept
 * fetches that must follow every later change.
 */
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/StoreTransaction.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// An entity with one attribute of each stored type; entityDescription answers with v1, the model
// openStack uses unless it is given another.
class Note final : public ManagedObject {
public:
    static EntityDescriptionPtr entityDescription() { return v1(); }
    static EntityDescriptionPtr v1()
    {
        // A static local, so every call returns the same description: version 1, five attributes
        // and an index on title.
        static const auto entity = EntityDescription::make<Note>(QStringLiteral("Note"), 1,
                                                                  {{QStringLiteral("title"), AttributeType::String},
                                                                   {QStringLiteral("rank"), AttributeType::Integer},
                                                                   {QStringLiteral("score"), AttributeType::Double},
                                                                   {QStringLiteral("done"), AttributeType::Bool},
                                                                   {QStringLiteral("when"), AttributeType::Date}},
                                                                  {{QStringLiteral("title")}});
        return entity;
    }
    // A later version of the same entity: one more attribute and one more index.
    static EntityDescriptionPtr v2()
    {
        // The same entity name at version 2; a file written with it carries the higher version,
        // which the NewerStore cases rely on.
        static const auto entity = EntityDescription::make<Note>(QStringLiteral("Note"), 2,
                                                                  {{QStringLiteral("title"), AttributeType::String},
                                                                   {QStringLiteral("rank"), AttributeType::Integer},
                                                                   {QStringLiteral("score"), AttributeType::Double},
                                                                   {QStringLiteral("done"), AttributeType::Bool},
                                                                   {QStringLiteral("when"), AttributeType::Date},
                                                                   {QStringLiteral("order"), AttributeType::Integer}},
                                                                  {{QStringLiteral("title")}, {QStringLiteral("order")}});
        return entity;
    }
    // A null title reads back through stringValue; the tests tell null from empty with isNil, not
    // with this getter.
    QString title() const { return stringValue(QStringLiteral("title")); }
};

// opened records whether addSQLiteStore succeeded: a Stack is returned either way, and its context
// exists even when no store was added.
struct Stack {
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::unique_ptr<ManagedObjectContext> context;
    bool opened = false;
};

// Each call builds its own coordinator, so two calls on one path are two separate connections to
// the same file. busyMs becomes the busy timeout; the tests pass 0 and 50 to make a held lock fail
// quickly.
Stack openStack(const QString& path, EntityDescriptionPtr entity = Note::v1(), int busyMs = 2000)
{
    Stack stack;
    stack.coordinator = std::make_shared<PersistentStoreCoordinator>(std::make_shared<ObjectModel>(QList{entity}));
    stack.coordinator->setBusyTimeoutMs(busyMs);
    // The context is made after the store is added, whether or not adding it worked, so tests can
    // use a context that has no store.
    stack.opened = stack.coordinator->addSQLiteStore(path);
    stack.context = std::make_unique<ManagedObjectContext>(stack.coordinator);
    return stack;
}

std::shared_ptr<Note> addNote(ManagedObjectContext& context, const QString& title, const QVariant& rank = {})
{
    auto note = context.insert<Note>();
    note->setString(QStringLiteral("title"), title);
    // With no rank given, the default QVariant is set, and the tests read that back as nil.
    note->setValue(QStringLiteral("rank"), rank);
    return note;
}

// Titles in fetch order; with no predicate and no sort that order is insertion order, saved rows
// first.
QStringList titles(ManagedObjectContext& context, const Predicate& predicate = {}, const QList<SortDescriptor>& sort = {})
{
    QStringList list;
    for (const auto& note : context.fetch<Note>(predicate, sort))
        list << note->title();
    return list;
}

// Runs SQL on a connection of its own, as a third party would.
void rawSql(const QString& path, const QString& sql)
{
    {
        // The inner block destroys query and db before removeDatabase below, so the named
        // connection is no longer in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        // An ASSERT in a void helper returns from the helper only; the calling test is marked
        // failed and goes on.
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// Another program's write to the store file, outside this process: the store reads the file's
// version once per turn of the event loop, so it is seen from the next turn on (this process's
// own commits are seen at once: the cases of another stack).
void anotherProgramWrites(const QString& path, const QString& sql)
{
    // Running the event loop after the write puts the next read in a later turn, the first one in
    // which the store looks at the file's version again.
    rawSql(path, sql);
    corvex::test::processEvents();
}

} // namespace

class ObjectStoreTest : public corvex::test::AppTest {
protected:
    QString path() const { return dataRoot() + QStringLiteral("/Documents/store.sqlite"); }
};

TEST_F(ObjectStoreTest, ValuesSurviveAReopenWithNilAndEmptyKeptApart)
{
    // Compared exactly after reopening, so the date must keep its milliseconds through the store.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123);
    {
        auto stack = openStack(path());
        ASSERT_TRUE(stack.opened);
        // Text outside Latin-1, to show strings go in and come out unchanged.
        auto full = addNote(*stack.context, QStringLiteral("全"), 7);
        full->setValue(QStringLiteral("score"), 2.5);
        full->setValue(QStringLiteral("done"), true);
        full->setValue(QStringLiteral("when"), when);
        // An empty title and a null title make two different notes: the first must read back as
        // not nil, the second as nil in both title and rank.
        addNote(*stack.context, QStringLiteral(""));
        addNote(*stack.context, QString());
        ASSERT_TRUE(stack.context->save());
    }
    // Opened after the first stack has ended, so it sees only what save wrote to the file.
    auto stack = openStack(path());
    const auto notes = stack.context->fetch<Note>();
    // Fetch order is insertion order here, so the three notes are, in turn, the full one, the
    // empty-titled one and the null-titled one.
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[0]->title(), QStringLiteral("全"));
    EXPECT_EQ(notes[0]->integerValue(QStringLiteral("rank")), 7);
    EXPECT_DOUBLE_EQ(notes[0]->doubleValue(QStringLiteral("score")), 2.5);
    EXPECT_TRUE(notes[0]->boolValue(QStringLiteral("done")));
    EXPECT_EQ(notes[0]->dateValue(QStringLiteral("when")), when);
    EXPECT_FALSE(notes[1]->isNil(QStringLiteral("title")));
    EXPECT_TRUE(notes[1]->title().isEmpty());
    EXPECT_TRUE(notes[2]->isNil(QStringLiteral("title")));
    EXPECT_TRUE(notes[2]->isNil(QStringLiteral("rank")));
}

TEST_F(ObjectStoreTest, PendingChangesShowInTheOwnContextAndReachTheOtherStackOnlyOnSave)
{
    auto a = openStack(path());
    // Two stacks on one file: b sees only what a has saved.
    auto b = openStack(path());
    ASSERT_TRUE(a.opened && b.opened);
    auto kept = addNote(*a.context, QStringLiteral("kept"), 1);
    auto gone = addNote(*a.context, QStringLiteral("gone"), 2);
    ASSERT_TRUE(a.context->save());

    // Three pending changes in a: an insert, the delete of a saved note and the update of another.
    addNote(*a.context, QStringLiteral("new"), 3);
    a.context->deleteObject(gone);
    kept->setValue(QStringLiteral("rank"), 10);

    // a's own fetch merges its pending changes into the saved rows: gone is left out and new
    // follows the saved notes.
    EXPECT_EQ(titles(*a.context), (QStringList{"kept", "new"}));
    // The predicate is judged on kept's pending rank 10, not its saved 1, so the rank-1 query
    // finds nothing in a.
    EXPECT_EQ(titles(*a.context, Predicate::equal(QStringLiteral("rank"), 10)), QStringList{"kept"});
    EXPECT_TRUE(titles(*a.context, Predicate::equal(QStringLiteral("rank"), 1)).isEmpty());

    // b still reads the file as last saved: gone is there, and kept still has rank 1.
    EXPECT_EQ(titles(*b.context), (QStringList{"kept", "gone"}));
    EXPECT_EQ(titles(*b.context, Predicate::equal(QStringLiteral("rank"), 1)), QStringList{"kept"});

    ASSERT_TRUE(a.context->save());
    // b's very next fetch sees a's save, without any event-loop turn, since both stacks are in
    // this process.
    EXPECT_EQ(titles(*b.context), (QStringList{"kept", "new"}));
    EXPECT_EQ(titles(*b.context, Predicate::equal(QStringLiteral("rank"), 10)), QStringList{"kept"});
    EXPECT_FALSE(a.context->hasChanges());
}

TEST_F(ObjectStoreTest, TwoStacksSaveInTurnWithoutWaitingForEachOther)
{
    // No busy timeout at all: a write transaction left open by either stack would fail the other.
    auto a = openStack(path(), Note::v1(), 0);
    auto b = openStack(path(), Note::v1(), 0);
    // Each round a finds 2i notes and adds one, then b finds 2i+1 and adds one. With i = 2, a
    // finds 4 and b finds 5, leaving six notes in the order a0, b0, a1, b1, a2, b2.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(titles(*a.context).size(), 2 * i);
        addNote(*a.context, QStringLiteral("a%1").arg(i));
        ASSERT_TRUE(a.context->save());
        EXPECT_EQ(titles(*b.context).size(), 2 * i + 1);
        addNote(*b.context, QStringLiteral("b%1").arg(i));
        ASSERT_TRUE(b.context->save());
    }
    EXPECT_EQ(titles(*a.context), (QStringList{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

// A trigger that refuses to store a note titled "boom", as a full disk or a locked file would.
void refuseBoom(const QString& path)
{
    // Created over a separate connection after a save has made the Note table. Inserting a note
    // titled boom aborts the statement with the text refused, which the tests then expect inside
    // the save's error.
    rawSql(path, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Note WHEN NEW.title = 'boom' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
}

TEST_F(ObjectStoreTest, AFailedSaveUndoesOnlyTheFailedOperationsChanges)
{
    auto stack = openStack(path());
    auto saved = addNote(*stack.context, QStringLiteral("saved"), 1);
    auto dropped = addNote(*stack.context, QStringLiteral("dropped"), 2);
    ASSERT_TRUE(stack.context->save());
    // Installed after the first save, so saved and dropped are already in the file and only later
    // inserts can be refused.
    refuseBoom(path());

    // Another screen's edits, pending.
    saved->setValue(QStringLiteral("rank"), 99);
    // draft is inserted before the scope opens. Together with saved's rank 99 it is an edit the
    // failing operation must leave alone.
    auto draft = addNote(*stack.context, QStringLiteral("draft"));
    QString error;
    {
        // Every change made while this scope lives belongs to the operation, so a failed save can
        // take back just these and nothing made before.
        const ChangeScope operation(*stack.context);
        addNote(*stack.context, QStringLiteral("first half"));
        auto boom = addNote(*stack.context, QStringLiteral("boom"));
        // Changes to objects that exist outside the scope still count: this rename and draft's
        // rank 5 are undone, while saved's earlier rank 99 is kept.
        saved->setString(QStringLiteral("title"), QStringLiteral("renamed"));
        draft->setValue(QStringLiteral("rank"), 5);
        stack.context->deleteObject(dropped);
        // The delete of draft, an object inserted outside the scope, is undone too: draft comes
        // back as a pending insert whose rank is nil again.
        stack.context->deleteObject(draft);
        // The boom insert makes this whole save fail, and the scope's changes are taken back right
        // away, before the scope ends.
        EXPECT_FALSE(stack.context->save(&error));
        // An insert the failed operation made is detached from the context, which shows as a null
        // managedObjectContext.
        EXPECT_EQ(boom->managedObjectContext(), nullptr);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("refused")));

    // The operation's inserts, change and deletes are gone; the other screen's edits are not.
    EXPECT_TRUE(stack.context->hasChanges());
    // saved keeps its saved title and its pending rank 99: only the rename made inside the scope
    // is undone.
    EXPECT_EQ(saved->title(), QStringLiteral("saved"));
    EXPECT_EQ(saved->integerValue(QStringLiteral("rank")), 99);
    EXPECT_TRUE(draft->isInserted());
    EXPECT_TRUE(draft->isNil(QStringLiteral("rank")));
    // The delete of dropped is undone, and nothing else was done to it, so it has no changes left.
    EXPECT_FALSE(dropped->hasChanges());
    EXPECT_EQ(titles(*stack.context), (QStringList{"saved", "dropped", "draft"}));

    // With boom gone, the edits left pending save cleanly, and a fresh stack finds rank 99 on the
    // first note.
    ASSERT_TRUE(stack.context->save());
    auto other = openStack(path());
    EXPECT_EQ(titles(*other.context), (QStringList{"saved", "dropped", "draft"}));
    EXPECT_EQ(other.context->fetch<Note>().first()->integerValue(QStringLiteral("rank")), 99);
}

TEST_F(ObjectStoreTest, WhatAnOperationSavedStaysWhenItsLaterSaveFails)
{
    auto stack = openStack(path());
    ASSERT_TRUE(stack.context->save());
    refuseBoom(path());
    std::shared_ptr<Note> first;
    std::shared_ptr<Note> inner;
    {
        const ChangeScope outer(*stack.context);
        first = addNote(*stack.context, QStringLiteral("first"), 1);
        // Saved inside outer: first's insert is now in the file, so a later failure of outer
        // cannot take it back.
        ASSERT_TRUE(stack.context->save());
        // This rank change is the outer operation's own pending change.
        first->setValue(QStringLiteral("rank"), 2);
        {
            // When the nested scope's save fails, only its own inserts are undone: inner is
            // detached, and first keeps the outer scope's rank 2.
            const ChangeScope nested(*stack.context);
            inner = addNote(*stack.context, QStringLiteral("inner"));
            addNote(*stack.context, QStringLiteral("boom"));
            EXPECT_FALSE(stack.context->save());
        }
        // The nested operation failed; the outer one's own pending change is still there.
        EXPECT_EQ(inner->managedObjectContext(), nullptr);
        EXPECT_EQ(first->integerValue(QStringLiteral("rank")), 2);
        // A second boom, now inside the outer scope, fails outer's save. Outer then undoes its
        // rank 2, back to the saved 1, and detaches boom, so nothing is left pending.
        addNote(*stack.context, QStringLiteral("boom"));
        EXPECT_FALSE(stack.context->save());
    }
    // Written before the failure, so not the outer operation's to take back.
    EXPECT_FALSE(first->hasChanges());
    EXPECT_EQ(first->integerValue(QStringLiteral("rank")), 1);
    EXPECT_FALSE(stack.context->hasChanges());
    // A new stack on the file finds only first.
    EXPECT_EQ(titles(*openStack(path()).context), QStringList{"first"});
}

TEST_F(ObjectStoreTest, ATransactionWritesItsSavesAsOneCommitOrNoneOfThem)
{
    auto stack = openStack(path());
    auto saved = addNote(*stack.context, QStringLiteral("saved"), 1);
    ASSERT_TRUE(stack.context->save());
    refuseBoom(path());
    saved->setValue(QStringLiteral("rank"), 99); // another screen's edit, pending

    QStringList ran;
    std::shared_ptr<Note> part;
    {
        // While the transaction lives, this context's saves join it and write nothing another
        // stack can read until the commit.
        StoreTransaction action(*stack.context);
        part = addNote(*stack.context, QStringLiteral("part"));
        // A helper's own save only joins the action: the other stack sees nothing yet.
        EXPECT_TRUE(stack.context->save());
        // After a save inside the transaction, part still counts as inserted, because nothing has
        // been committed yet.
        EXPECT_TRUE(part->isInserted());
        EXPECT_EQ(titles(*openStack(path()).context), QStringList{"saved"});
        // afterCommit blocks wait for a commit; this one must never run, because the commit below
        // fails.
        stack.context->afterCommit([&ran] { ran << QStringLiteral("after"); });
        {
            // A ChangeScope inside the transaction: its save succeeds because it only joins the
            // transaction, and the trigger fires at the commit.
            const ChangeScope helper(*stack.context);
            addNote(*stack.context, QStringLiteral("boom"));
            EXPECT_TRUE(stack.context->save());
        }
        QString error;
        // The commit writes every joined save at once. The trigger aborts it, every save made
        // inside the transaction is taken back, and the error carries the trigger's text.
        EXPECT_FALSE(action.commit(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("refused")));
    }
    // Neither part was written or stays pending; the other screen's edit waits for its save.
    EXPECT_EQ(part->managedObjectContext(), nullptr);
    // part is detached, and the rows read as the file holds them. saved's rank 99, made before the
    // transaction, stays pending.
    EXPECT_EQ(titles(*stack.context), QStringList{"saved"});
    EXPECT_EQ(saved->integerValue(QStringLiteral("rank")), 99);
    // The afterCommit callbacks of a failed commit are dropped, not run.
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(titles(*openStack(path()).context), QStringList{"saved"});

    {
        // Ended without commit (the action gave up): undone as well.
        StoreTransaction action(*stack.context);
        addNote(*stack.context, QStringLiteral("given up"));
        // The save succeeds only because it joins the transaction; the destructor below then ends
        // the transaction without a commit.
        EXPECT_TRUE(stack.context->save());
    }
    // Ending the transaction without a commit undid the joined save, just as a failed commit does.
    EXPECT_EQ(titles(*stack.context), QStringList{"saved"});

    {
        StoreTransaction action(*stack.context);
        addNote(*stack.context, QStringLiteral("one"));
        {
            // A nested transaction's commit hands its work to the outer one: nothing reaches the
            // file, and its afterCommit block waits.
            StoreTransaction inner(*stack.context);
            addNote(*stack.context, QStringLiteral("two"));
            stack.context->afterCommit([&ran] { ran << QStringLiteral("inner"); });
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(titles(*openStack(path()).context), QStringList{"saved"});
        EXPECT_TRUE(ran.isEmpty());
        // The outer commit writes one and two together, then runs the inner's callback.
        EXPECT_TRUE(action.commit());
    }
    EXPECT_EQ(ran, QStringList{"inner"});
    // saved's rank 99, pending since before the first transaction, was written by this commit as
    // well, as the last check shows.
    EXPECT_FALSE(stack.context->hasChanges());
    EXPECT_EQ(titles(*openStack(path()).context), (QStringList{"saved", "one", "two"}));
    EXPECT_EQ(openStack(path()).context->fetch<Note>().first()->integerValue(QStringLiteral("rank")), 99);
}

TEST_F(ObjectStoreTest, WithoutAnOperationAFailedSaveKeepsEveryChangePending)
{
    auto stack = openStack(path());
    auto saved = addNote(*stack.context, QStringLiteral("saved"), 1);
    ASSERT_TRUE(stack.context->save());
    refuseBoom(path());

    saved->setValue(QStringLiteral("rank"), 99);
    auto boom = addNote(*stack.context, QStringLiteral("boom"));
    // With no ChangeScope the failed save undoes nothing: the rank edit and the boom insert both
    // stay pending.
    EXPECT_FALSE(stack.context->save());
    EXPECT_EQ(saved->integerValue(QStringLiteral("rank")), 99);
    EXPECT_TRUE(boom->isInserted());

    // Deleting an object that was only inserted removes it from the pending work, so the next save
    // writes the rank change alone.
    stack.context->deleteObject(boom);
    ASSERT_TRUE(stack.context->save());
    auto other = openStack(path());
    EXPECT_EQ(titles(*other.context, Predicate::equal(QStringLiteral("rank"), 99)), QStringList{"saved"});
    EXPECT_EQ(titles(*other.context).size(), 1);
}

TEST_F(ObjectStoreTest, InsertionOrderIsTheDefaultAndBreaksSortTies)
{
    auto stack = openStack(path());
    addNote(*stack.context, QStringLiteral("s1"), 2);
    // s2 has a nil rank.
    addNote(*stack.context, QStringLiteral("s2"));
    ASSERT_TRUE(stack.context->save());
    addNote(*stack.context, QStringLiteral("p1"), 1);
    addNote(*stack.context, QStringLiteral("p2"), 2);

    EXPECT_EQ(titles(*stack.context), (QStringList{"s1", "s2", "p1", "p2"}));
    // Ascending by rank puts nil first: s2, then p1 with rank 1, then the rank-2 notes in
    // insertion order, saved s1 before pending p2.
    EXPECT_EQ(titles(*stack.context, {}, {{QStringLiteral("rank"), true}}), (QStringList{"s2", "p1", "s1", "p2"}));
    // Descending keeps ties in insertion order (s1 before p2) and puts nil last.
    EXPECT_EQ(titles(*stack.context, {}, {{QStringLiteral("rank"), false}}), (QStringList{"s1", "p2", "p1", "s2"}));
    ASSERT_TRUE(stack.context->save());
    EXPECT_EQ(titles(*stack.context), (QStringList{"s1", "s2", "p1", "p2"}));
    // A limit of 1 with no sort takes the first note inserted.
    EXPECT_EQ(stack.context->fetch<Note>({}, {}, 1).first()->title(), QStringLiteral("s1"));
}

TEST_F(ObjectStoreTest, OneObjectPerRowAndOtherStacksSavesAreTakenIn)
{
    auto a = openStack(path());
    auto b = openStack(path());
    auto note = addNote(*a.context, QStringLiteral("x"), 1);
    ASSERT_TRUE(a.context->save());
    // Fetching a saved row gives back the very object this context inserted, compared by pointer,
    // not another object for the row.
    EXPECT_EQ(a.context->fetch<Note>().first().get(), note.get());

    // b's context has an object of its own for that row, so b's changes do not show on note until
    // a fetches again.
    auto theirs = b.context->fetch<Note>().first();
    theirs->setValue(QStringLiteral("rank"), 5);
    theirs->setValue(QStringLiteral("score"), 1.5);
    ASSERT_TRUE(b.context->save());

    // A pending title change in a, made after b's save.
    note->setString(QStringLiteral("title"), QStringLiteral("mine"));
    // Fetching again merges b's saved rank into a's object and keeps a's pending title.
    const auto again = a.context->fetch<Note>().first();
    EXPECT_EQ(again->integerValue(QStringLiteral("rank")), 5);
    EXPECT_EQ(again->title(), QStringLiteral("mine"));
    // a's save must not write back the rank and score it read before b saved: the file keeps b's 5
    // and 1.5 along with a's title.
    ASSERT_TRUE(a.context->save());

    const auto seen = openStack(path()).context->fetch<Note>().first();
    EXPECT_EQ(seen->title(), QStringLiteral("mine"));
    EXPECT_EQ(seen->integerValue(QStringLiteral("rank")), 5);
    EXPECT_DOUBLE_EQ(seen->doubleValue(QStringLiteral("score")), 1.5);
}

TEST_F(ObjectStoreTest, AddedAttributesMigrateAndAnOlderStackStillOpensTheFile)
{
    {
        auto old = openStack(path(), Note::v1());
        addNote(*old.context, QStringLiteral("before"), 1);
        ASSERT_TRUE(old.context->save());
    }
    {
        // Opening with v2 adds the order column to the existing table; the old row reads nil
        // there.
        auto newer = openStack(path(), Note::v2());
        ASSERT_TRUE(newer.opened);
        const auto notes = newer.context->fetch<Note>();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes.first()->isNil(QStringLiteral("order")));
        notes.first()->setValue(QStringLiteral("order"), 4);
        ASSERT_TRUE(newer.context->save());
    }
    // A v1 stack still opens the file after v2 has written to it, and reads its rows.
    auto old = openStack(path(), Note::v1());
    ASSERT_TRUE(old.opened);
    EXPECT_EQ(titles(*old.context), QStringList{"before"});
    auto newer = openStack(path(), Note::v2());
    EXPECT_EQ(newer.context->fetch<Note>(Predicate::equal(QStringLiteral("order"), 4)).size(), 1);
}

TEST_F(ObjectStoreTest, ValuesNeverBecomeSql)
{
    // Text with SQL quotes and a statement end, which must be stored and matched as plain text.
    const QString hostile = QStringLiteral("x'); DROP TABLE \"Note\"; --");
    auto stack = openStack(path());
    addNote(*stack.context, hostile);
    ASSERT_TRUE(stack.context->save());
    // Matched by equality from a fresh stack and by contains from this one; both give the exact
    // text, and the table is still there to read.
    EXPECT_EQ(titles(*openStack(path()).context, Predicate::equal(QStringLiteral("title"), hostile)), QStringList{hostile});
    EXPECT_EQ(titles(*stack.context, Predicate::contains(QStringLiteral("title"), QStringLiteral("DROP"))),
              QStringList{hostile});
}

TEST_F(ObjectStoreTest, WithoutAStoreFetchesAndSavesFailQuietly)
{
    // A folder at the store's path makes addSQLiteStore fail.
    QDir().mkpath(path()); // a folder where the file should be
    auto stack = openStack(path());
    EXPECT_FALSE(stack.opened);
    bool ok = true;
    // The fetch without a store gives an empty list and reports the failure through ok.
    EXPECT_TRUE(stack.context->executeFetchRequest({QStringLiteral("Note"), {}, {}, 0, 0}, &ok).isEmpty());
    EXPECT_FALSE(ok);
    auto pending = addNote(*stack.context, QStringLiteral("pending"));
    std::shared_ptr<Note> lost;
    {
        const ChangeScope operation(*stack.context);
        lost = addNote(*stack.context, QStringLiteral("lost"));
        // The save fails: only the scope's insert is detached, and the insert made before the
        // scope stays pending.
        EXPECT_FALSE(stack.context->save());
    }
    EXPECT_EQ(lost->managedObjectContext(), nullptr);
    EXPECT_TRUE(pending->isInserted());
}

TEST_F(ObjectStoreTest, StoreFileJournalAndFoldersAreOwnerOnly)
{
    // Neither folder exists yet, so the store must create both levels and set their modes itself.
    const QString folder = dataRoot() + QStringLiteral("/Fresh/Documents");
    const QString file = folder + QStringLiteral("/store.sqlite");
    {
        auto stack = openStack(file);
        ASSERT_TRUE(stack.opened);
        addNote(*stack.context, QStringLiteral("a"));
        ASSERT_TRUE(stack.context->save());
        // The journal exists while the store is open.
        for (const QString& path : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
            // Only the permission bits are compared: 0600 is read and write for the owner alone.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << path.toStdString();
        }
    }
    for (const QString& path : {folder, dataRoot() + QStringLiteral("/Fresh")}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // 0700 on each folder level: the owner may list, write and enter, and no one else may.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << path.toStdString();
    }
}

namespace {

// A third program holding the store's write lock on a thread of its own, until released.
class LockHolder final {
public:
    // The constructor returns only after the thread has tried to take the lock, so locked() is
    // settled by then. A negative releaseAfterMs holds the lock until release; any other value
    // holds it at most that long.
    explicit LockHolder(const QString& path, int releaseAfterMs = -1)
    {
        m_thread = std::thread([this, path, releaseAfterMs] {
            {
                // A connection name of its own, added and removed on this thread alone.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
                db.setDatabaseName(path);
                db.open();
                QSqlQuery query(db);
                // BEGIN IMMEDIATE takes SQLite's write lock at once, so other connections' writes
                // wait or fail while the lock is held.
                m_locked = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                m_ready = true;
                std::unique_lock lock(m_mutex);
                // The predicate wait returns at once if release came first, and it ignores
                // spurious wake-ups.
                if (releaseAfterMs < 0)
                    m_release.wait(lock, [this] { return m_released; });
                else
                    m_release.wait_for(lock, std::chrono::milliseconds(releaseAfterMs), [this] { return m_released; });
                // The rollback ends the transaction and frees the lock before the connection goes.
                query.exec(QStringLiteral("ROLLBACK"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        });
        // A busy wait on the atomic flag the thread sets once its lock attempt is done.
        while (!m_ready)
            std::this_thread::yield();
    }
    // The destructor releases, and so joins the thread, even when a test stops early.
    ~LockHolder() { release(); }
    // Callable twice: the flag is simply set again, and the join happens only while the thread is
    // still joinable.
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    [[nodiscard]] bool locked() const { return m_locked; }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_release;
    // Guarded by m_mutex; the two atomics are read by the constructing thread without it.
    bool m_released = false;
    std::atomic<bool> m_ready = false;
    std::atomic<bool> m_locked = false;
};

} // namespace

TEST_F(ObjectStoreTest, ASaveThatStaysLockedReportsFailureAndNothingUnsavedIsThere)
{
    // A 50 ms busy timeout, so the blocked save gives up soon.
    auto stack = openStack(path(), Note::v1(), 50);
    ASSERT_TRUE(stack.opened);
    // The holder keeps the lock until release, for the whole of the save below.
    LockHolder holder(path());
    ASSERT_TRUE(holder.locked());
    addNote(*stack.context, QStringLiteral("blocked"));
    QString error;
    // The save fails while the lock is held throughout, and the error names the lock.
    EXPECT_FALSE(stack.context->save(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("locked"))) << error.toStdString();
    holder.release();

    auto other = openStack(path());
    // Nothing of the failed save reached the file.
    EXPECT_TRUE(titles(*other.context).isEmpty());
    // Still pending, so the next save writes it.
    ASSERT_TRUE(stack.context->save());
    auto again = openStack(path());
    EXPECT_EQ(titles(*again.context), QStringList{QStringLiteral("blocked")});
}

TEST_F(ObjectStoreTest, ASaveSucceedsWhenTheLockIsReleasedWithinTheRetries)
{
    auto stack = openStack(path(), Note::v1(), 50);
    ASSERT_TRUE(stack.opened);
    // The holder lets go by itself at 200 ms at the latest, while the save is still retrying.
    LockHolder holder(path(), 200); // longer than the busy time-out, shorter than the retries
    ASSERT_TRUE(holder.locked());
    addNote(*stack.context, QStringLiteral("late"));
    QString error;
    // The save outlasts its 50 ms busy timeout by retrying, so a lock freed at 200 ms lets it
    // through.
    EXPECT_TRUE(stack.context->save(&error)) << error.toStdString();
    holder.release();
    auto other = openStack(path());
    EXPECT_EQ(titles(*other.context), QStringList{QStringLiteral("late")});
}

TEST_F(ObjectStoreTest, AReadOnlyStoreIsReadAndRefusesWritesWithAReason)
{
    {
        auto stack = openStack(path());
        addNote(*stack.context, QStringLiteral("kept"));
        ASSERT_TRUE(stack.context->save());
    }
    // The file is made readable by the owner only, so the next opening cannot write it.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner));
    // The file's bytes before the opening, to show that neither the opening nor the refused save
    // changes any of them.
    const QByteArray before = [&] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        auto stack = openStack(path());
        ASSERT_TRUE(stack.opened);
        EXPECT_TRUE(stack.coordinator->isReadOnly());
        EXPECT_EQ(titles(*stack.context), QStringList{QStringLiteral("kept")});
        addNote(*stack.context, QStringLiteral("new"));
        QString error;
        EXPECT_FALSE(stack.context->save(&error));
        // The refused save's error says why: the store is read-only.
        EXPECT_TRUE(error.contains(QStringLiteral("read-only"))) << error.toStdString();
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// A store a newer version of the app wrote (a higher model version, or a column this version does
// not know, which the newer one may require filled) is read, never written: not its tables, not
// a row, not a byte of the file.
struct NewerStoreCase {
    const char* name;
    // The two signs of a newer writer: a higher model version, or an added NOT NULL column this
    // version cannot fill.
    enum class Newer { ModelVersion, UnknownRequiredColumn } newer;
};

class NewerStore : public ObjectStoreTest, public ::testing::WithParamInterface<NewerStoreCase> {};

TEST_P(NewerStore, IsOpenedForReadingOnlyAndNotWritten)
{
    // ModelVersion writes with v2 and reopens with v1; the other case writes with v1 and then adds
    // a NOT NULL column by hand.
    const bool byVersion = GetParam().newer == NewerStoreCase::Newer::ModelVersion;
    {
        auto writer = openStack(path(), byVersion ? Note::v2() : Note::v1());
        addNote(*writer.context, QStringLiteral("kept"), 1);
        ASSERT_TRUE(writer.context->save());
    }
    if (!byVersion)
        rawSql(path(), QStringLiteral("ALTER TABLE \"Note\" ADD COLUMN \"owner\" INTEGER NOT NULL DEFAULT 7"));
    // A lambda, so the same read can be taken both before and after the older stack has had the
    // file.
    const auto bytes = [this] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    {
        auto older = openStack(path(), Note::v1());
        ASSERT_TRUE(older.opened);
        // Both flags are set: the rows are read, but any save is refused.
        EXPECT_TRUE(older.coordinator->isWrittenByNewerVersion());
        EXPECT_TRUE(older.coordinator->isReadOnly());
        EXPECT_EQ(titles(*older.context), QStringList{QStringLiteral("kept")});
        addNote(*older.context, QStringLiteral("new"), 2);
        EXPECT_FALSE(older.context->save());
    }
    EXPECT_EQ(bytes(), before) << "this version wrote a newer version's store";
}

// A column no model of this version knows that may stay empty (an older model's) is no sign of a
// newer version: the store is written as before.
TEST_F(ObjectStoreTest, AnUnknownColumnThatMayStayEmptyLeavesTheStoreWritable)
{
    {
        auto writer = openStack(path());
        addNote(*writer.context, QStringLiteral("kept"), 1);
        ASSERT_TRUE(writer.context->save());
    }
    // A nullable column known to neither v1 nor v2; unlike the NOT NULL column above, it leaves
    // the store writable.
    rawSql(path(), QStringLiteral("ALTER TABLE \"Note\" ADD COLUMN \"retired\" TEXT"));
    auto stack = openStack(path());
    ASSERT_TRUE(stack.opened);
    EXPECT_FALSE(stack.coordinator->isReadOnly());
    addNote(*stack.context, QStringLiteral("new"), 2);
    EXPECT_TRUE(stack.context->save());
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Written, NewerStore,
                         ::testing::Values(NewerStoreCase{"ModelVersion", NewerStoreCase::Newer::ModelVersion},
                                           NewerStoreCase{"UnknownRequiredColumn", NewerStoreCase::Newer::UnknownRequiredColumn}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store damaged inside, where SQLite's opening does not look: 8 KB of garbage over pages in
// the middle of the file.
class DamagedInsideTest : public ObjectStoreTest {
protected:
    // Enough notes that damageAMiddlePage's check of a file over 32 pages of 4096 bytes can hold.
    static constexpr int kNotes = 2000;

    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        // The observer is added to the default center before any store opens. It records the
        // posted object of every rebuild, which is the moved-aside path.
        NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(PersistentStoreCoordinator::kStoreRebuiltNotification),
                                                        [this](const Notification& told) { rebuilt << told.object.toString(); });
        auto stack = openStack(path());
        for (int i = 0; i < kNotes; ++i)
            addNote(*stack.context, QStringLiteral("note %1 ").arg(i, 4, 10, QLatin1Char('0')).leftJustified(60, QLatin1Char('.')), i);
        ASSERT_TRUE(stack.context->save());
    }

    void damageAMiddlePage() const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 32 * 4096);
        // The offset is half the file rounded down to a multiple of 4096: a file of 40 such pages
        // is hit from page 20, and 8192 bytes cover two pages.
        ASSERT_TRUE(file.seek((file.size() / 2 / 4096) * 4096));
        ASSERT_EQ(file.write(QByteArray(8192, '\x5a')), 8192);
    }

    // A -open file beside the store is what the next opening takes as the sign of an unclean end.
    void markAnUncleanEnd() const
    {
        QFile marker(path() + QStringLiteral("-open"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }

    QStringList rebuilt;
};

TEST_F(DamagedInsideTest, AfterAnUncleanEndItIsCheckedKeptAsideAndRebuiltFromWhatCanBeRead)
{
    damageAMiddlePage();
    markAnUncleanEnd();
    auto stack = openStack(path());
    ASSERT_TRUE(stack.opened);
    // The damaged file was moved aside, and the notification named that path once.
    const QString aside = stack.coordinator->movedAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(QFileInfo(aside).isFile());
    EXPECT_EQ(rebuilt, QStringList{aside});

    bool ok = false;
    const auto notes = stack.context->fetch<Note>({}, {}, 0, &ok);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(notes.isEmpty());
    // Fewer notes than were written, as the damaged pages are lost, but the first note is still
    // there.
    EXPECT_LT(notes.size(), kNotes);
    EXPECT_TRUE(notes.first()->title().startsWith(QStringLiteral("note 0000")));
    // The rebuilt store takes saves, and passes the check a next unclean start makes.
    addNote(*stack.context, QStringLiteral("after"));
    EXPECT_TRUE(stack.context->save());
    // Assigning an empty Stack ends this one cleanly, so the unclean-end mark has to be made again
    // by hand.
    stack = {};
    markAnUncleanEnd();
    // The rebuilt store passes the check: nothing more is moved aside, and there is no second
    // notification.
    EXPECT_TRUE(openStack(path()).coordinator->movedAsidePath().isEmpty());
    EXPECT_EQ(rebuilt.size(), 1);
}

TEST_F(DamagedInsideTest, AMalformedReadRebuildsItForEveryStackOnTheFile)
{
    damageAMiddlePage();
    auto first = openStack(path());
    auto second = openStack(path());
    ASSERT_TRUE(first.opened && second.opened);
    EXPECT_TRUE(first.coordinator->movedAsidePath().isEmpty()); // a clean end: not checked at opening

    bool ok = false;
    // This read hits the damaged pages. The store is rebuilt there and then, and the fetch still
    // succeeds with what could be read.
    const auto notes = first.context->fetch<Note>({}, {}, 0, &ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(notes.isEmpty());
    ASSERT_FALSE(first.coordinator->movedAsidePath().isEmpty());
    EXPECT_EQ(rebuilt.size(), 1);

    // The other stack opens the rebuilt file, sees the same rows, and its saves reach the first.
    EXPECT_EQ(second.context->fetch<Note>({}, {}, 0, &ok).size(), notes.size());
    EXPECT_TRUE(ok);
    addNote(*second.context, QStringLiteral("from the second"));
    ASSERT_TRUE(second.context->save());
    EXPECT_EQ(first.context->fetch<Note>(Predicate::equal(QStringLiteral("title"), QStringLiteral("from the second"))).size(), 1);
    // Still one rebuild for the file, though two stacks had it open.
    EXPECT_EQ(rebuilt.size(), 1);
}

TEST_F(DamagedInsideTest, AnIntactStoreLeftOpenIsCheckedAndKeptAsItIs)
{
    // The mark beside an intact store: it is checked, nothing is moved aside, and all 2000 notes
    // are read.
    markAnUncleanEnd();
    {
        auto stack = openStack(path());
        EXPECT_TRUE(stack.coordinator->movedAsidePath().isEmpty());
        EXPECT_EQ(stack.context->fetch<Note>().size(), kNotes);
        // The mark stays while this stack has the store open.
        EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral("-open")));
    }
    // Closed cleanly: the next start has nothing to check.
    EXPECT_FALSE(QFileInfo::exists(path() + QStringLiteral("-open")));
    EXPECT_TRUE(rebuilt.isEmpty());
}

// Read-only media, or a folder of another owner: the store's journal files cannot be made beside
// it, whether the file itself may be written or not. What it holds is read all the same.
class UnwritableFolderTest : public corvex::test::AppTest, public ::testing::WithParamInterface<bool> {
protected:
    QString path() const { return dataRoot() + QStringLiteral("/Documents/store.sqlite"); }
    QString folder() const { return QFileInfo(path()).path(); }
    // The folder may not be written. Root may write anywhere: for root, a link in the "-shm"
    // file's place (which SQLite never follows) bars that file the same way.
    void barJournalFiles()
    {
        // The link points at a name that does not exist in the folder.
        ASSERT_TRUE(QFile::link(folder() + QStringLiteral("/nowhere"), path() + QStringLiteral("-shm")));
        // The folder may be listed and entered, not written, so no new file can be made in it.
        ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
    }
    // Write permission and the link are given back before the base TearDown, or the folder would
    // stay unwritable after the test.
    void TearDown() override
    {
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path() + QStringLiteral("-shm"));
        AppTest::TearDown();
    }
};

TEST_P(UnwritableFolderTest, TheStoreIsReadAndSavesFailWithAReason)
{
    const bool fileWritable = GetParam();
    {
        auto stack = openStack(path());
        addNote(*stack.context, QStringLiteral("kept"));
        ASSERT_TRUE(stack.context->save());
    }
    // The first stack closed cleanly, so no -wal is left and every row is in the store file
    // itself.
    ASSERT_FALSE(QFileInfo::exists(path() + QStringLiteral("-wal"))) << "closed cleanly";
    barJournalFiles();
    if (!fileWritable) {
        ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner));
    }

    auto stack = openStack(path());
    ASSERT_TRUE(stack.opened);
    // Read-only in both cases: the parameter decides only whether the file itself is writable.
    EXPECT_TRUE(stack.coordinator->isReadOnly());
    EXPECT_EQ(titles(*stack.context), QStringList{QStringLiteral("kept")});
    addNote(*stack.context, QStringLiteral("new"));
    QString error;
    EXPECT_FALSE(stack.context->save(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("read-only"))) << error.toStdString();
}

// true is named Writable and false ReadOnly, after the store file's own permission.
INSTANTIATE_TEST_SUITE_P(StoreFile, UnwritableFolderTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Writable" : "ReadOnly"); });

TEST_F(ObjectStoreTest, AFileThatIsNoDatabaseIsMovedAsideAndAFreshStoreMade)
{
    // 8 KB of bytes from a fixed formula, so the moved-aside file can be compared with them
    // exactly.
    QByteArray garbage(8192, Qt::Uninitialized);
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    QDir().mkpath(QFileInfo(path()).path());
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    auto stack = openStack(path());
    ASSERT_TRUE(stack.opened);
    const QString aside = stack.coordinator->movedAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    // The moved-aside name is the store path followed by .broken- and more.
    EXPECT_TRUE(aside.startsWith(path() + QStringLiteral(".broken-")));
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    addNote(*stack.context, QStringLiteral("fresh"));
    ASSERT_TRUE(stack.context->save());
    auto other = openStack(path());
    EXPECT_EQ(titles(*other.context), QStringList{QStringLiteral("fresh")});
    // The fresh store opens again with nothing moved aside.
    EXPECT_TRUE(other.coordinator->movedAsidePath().isEmpty());
}

// A kill leaves a store's latest commits in its write-ahead log, the store file holding little
// more than its first page. Emptied then (a copy, a sync tool, a full disk), or cut shorter than
// SQLite's header, or gone, the file would open as an empty store and SQLite would delete the
// log: both are kept aside as they were, and the notes are read back from the log.
struct EmptiedCase {
    const char* name;
    qint64 storeBytes; // what is left of the store file; -1: none at all
};

class EmptiedBesideLogTest : public ObjectStoreTest, public ::testing::WithParamInterface<EmptiedCase> {
protected:
    // Notes that are expected to sit in the log and not in the store file, as the asserts below
    // check.
    static constexpr int kNotes = 300;

    // EXPECT rather than ASSERT, since this helper returns a value; a failed open gives an empty
    // array.
    QByteArray readAll(const QString& file) const
    {
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly)) << file.toStdString();
        return read.readAll();
    }

    QStringList rebuilt;
};

TEST_P(EmptiedBesideLogTest, TheLogIsKeptAsideAndItsNotesReadIntoAFreshStoreTellingOnce)
{
    NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(PersistentStoreCoordinator::kStoreRebuiltNotification),
                                                    [this](const Notification& told) { rebuilt << told.object.toString(); });
    QByteArray store;
    QByteArray log;
    {
        auto stack = openStack(path());
        for (int i = 0; i < kNotes; ++i)
            addNote(*stack.context, QStringLiteral("note %1").arg(i, 3, 10, QLatin1Char('0')), i);
        ASSERT_TRUE(stack.context->save());
        // What a kill leaves: the files as they are while the store is open.
        store = readAll(path());
        log = readAll(path() + QStringLiteral("-wal"));
    }
    // Unless the log holds over 32 KB and the store file at most two pages, the case would not
    // test reading from the log.
    ASSERT_GT(log.size(), 32 * 1024) << "the notes are not in the log";
    ASSERT_LE(store.size(), 2 * 4096) << "the notes are in the store file itself";
    // Every file of the store goes, -open included, before the pieces the case needs are written
    // back.
    for (const char* suffix : {"", "-wal", "-shm", "-open"})
        QFile::remove(path() + QLatin1String(suffix));
    const qint64 left = GetParam().storeBytes;
    // For 0 an empty file is made, for 60 the store's first 60 bytes, and for -1 no file at all.
    if (left >= 0) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(store.left(left));
    }
    {
        // The log goes back whole in every case.
        QFile file(path() + QStringLiteral("-wal"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(log), log.size());
    }

    auto stack = openStack(path());
    ASSERT_TRUE(stack.opened);
    bool ok = false;
    // Sorted by rank, so the last note has rank 299 and the title note 299.
    const auto notes = stack.context->fetch<Note>({}, {SortDescriptor{QStringLiteral("rank"), true}}, 0, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(notes.size(), kNotes);
    EXPECT_EQ(notes.last()->title(), QStringLiteral("note %1").arg(kNotes - 1));
    const QString aside = stack.coordinator->movedAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(stack.coordinator->wasRebuilt());
    EXPECT_EQ(rebuilt, QStringList{aside});
    // firstOpening records the same kept copy.
    EXPECT_EQ(stack.coordinator->firstOpening().keptCopy, aside);
    // The kept store file is the file as it was cut: empty for 0 and for -1, the first 60 bytes
    // for 60.
    EXPECT_EQ(readAll(aside), store.left(std::max<qint64>(left, 0)));
    EXPECT_EQ(readAll(aside + QStringLiteral("-wal")), log) << "the kept log is not the one found";
    EXPECT_FALSE(QFileInfo::exists(aside + QStringLiteral(".salvage"))) << "the reading copy was left behind";

    // The fresh store takes saves; another stack and a later start find it whole, told nothing more.
    addNote(*stack.context, QStringLiteral("after"));
    ASSERT_TRUE(stack.context->save());
    auto other = openStack(path());
    EXPECT_EQ(other.context->fetch<Note>().size(), kNotes + 1);
    // Both stacks end before a later start, which must find the store whole and move nothing
    // aside.
    other = {};
    stack = {};
    auto later = openStack(path());
    EXPECT_EQ(later.context->fetch<Note>().size(), kNotes + 1);
    EXPECT_TRUE(later.coordinator->movedAsidePath().isEmpty());
    EXPECT_EQ(rebuilt.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(StoreFile, EmptiedBesideLogTest,
                         ::testing::Values(EmptiedCase{"Empty", 0}, EmptiedCase{"ShorterThanItsHeader", 60},
                                           EmptiedCase{"Gone", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store file that is empty with nothing in its log (a store made and never written) is an
// ordinary new store: nothing is set aside.
TEST_F(ObjectStoreTest, AnEmptyStoreBesideAnEmptyLogIsNoDamage)
{
    // A zero-length store file and a zero-length log, made by opening each for writing.
    QDir().mkpath(QFileInfo(path()).path());
    for (const char* suffix : {"", "-wal"}) {
        QFile file(path() + QLatin1String(suffix));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto stack = openStack(path());
    ASSERT_TRUE(stack.opened);
    EXPECT_TRUE(stack.coordinator->movedAsidePath().isEmpty());
    EXPECT_FALSE(stack.coordinator->wasRebuilt());
    // The first opening found no tables, so the file is treated as a new store.
    EXPECT_TRUE(stack.coordinator->firstOpening().tables.isEmpty());
}

// The same predicate must select the same rows in SQL (saved rows) and in memory (pending ones).
struct PredicateCase {
    const char* name;
    Predicate predicate;
    QStringList expected;
};

// gtest uses this PrintTo to print a parameter, so a failure shows the case's name.
void PrintTo(const PredicateCase& row, std::ostream* os)
{
    *os << row.name;
}

class PredicateTest : public ObjectStoreTest, public ::testing::WithParamInterface<PredicateCase> {};

TEST_P(PredicateTest, SavedAndPendingRowsAgree)
{
    // The same five notes, one with a nil rank and one with a null title, go into a saved store
    // and into a context that never saves. One set is matched in SQL, the other in memory.
    const auto fill = [](ManagedObjectContext& context) {
        addNote(context, QStringLiteral("one"), 1);
        addNote(context, QStringLiteral("two"), 2);
        addNote(context, QStringLiteral("three"), 3);
        addNote(context, QStringLiteral("nil rank"));
        addNote(context, QString(), 5);
    };
    auto saved = openStack(path());
    fill(*saved.context);
    ASSERT_TRUE(saved.context->save());
    // A file of its own, so the pending notes meet no saved rows.
    auto pending = openStack(dataRoot() + QStringLiteral("/Documents/empty.sqlite"));
    fill(*pending.context);

    EXPECT_EQ(titles(*saved.context, GetParam().predicate), GetParam().expected) << "saved rows";
    EXPECT_EQ(titles(*pending.context, GetParam().predicate), GetParam().expected) << "pending rows";
}

const QString kRank = QStringLiteral("rank");
const QString kTitle = QStringLiteral("title");

// Nil matches no comparison: notEqual(rank, 2) and the negation of equal(rank, 1) both leave out
// the nil-rank note. Text that reads as a number compares as one, so "3" matches rank 3. Text that
// does not read as a number matches nothing, and inside in() it is skipped. notEqual against a
// null title leaves out the null-titled note only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PredicateTest,
    ::testing::Values(
        PredicateCase{"All", Predicate(), {"one", "two", "three", "nil rank", ""}},
        PredicateCase{"EqualNumber", Predicate::equal(kRank, 2), {"two"}},
        PredicateCase{"EqualNumberGivenAsText", Predicate::equal(kRank, QStringLiteral("3")), {"three"}},
        PredicateCase{"EqualNil", Predicate::equal(kRank, QVariant()), {"nil rank"}},
        PredicateCase{"NotEqualSkipsNil", Predicate::notEqual(kRank, 2), {"one", "three", ""}},
        PredicateCase{"NotEqualNil", Predicate::notEqual(kTitle, QString()), {"one", "two", "three", "nil rank"}},
        PredicateCase{"Less", Predicate::less(kRank, 3), {"one", "two"}},
        PredicateCase{"GreaterOrEqual", Predicate::greaterOrEqual(kRank, 3), {"three", ""}},
        PredicateCase{"In", Predicate::in(kRank, {1, QStringLiteral("3"), QStringLiteral("x")}), {"one", "three"}},
        PredicateCase{"InNothingReadable", Predicate::in(kRank, {QStringLiteral("x")}), {}},
        PredicateCase{"UnreadableValueMatchesNothing", Predicate::equal(kRank, QStringLiteral("abc")), {}},
        PredicateCase{"Contains", Predicate::contains(kTitle, QStringLiteral("o")), {"one", "two"}},
        PredicateCase{"And", Predicate::greater(kRank, 1) && Predicate::contains(kTitle, QStringLiteral("t")),
                      {"two", "three"}},
        PredicateCase{"Or", Predicate::equal(kRank, 1) || Predicate::equal(kTitle, QStringLiteral("nil rank")),
                      {"one", "nil rank"}},
        PredicateCase{"NotLeavesUnknownOut", !Predicate::equal(kRank, 1), {"two", "three", ""}}),
    [](const ::testing::TestParamInfo<PredicateCase>& info) { return std::string(info.param.name); });

// A kept read must give what a fresh read gives after any change that could alter its answer,
// made in this context (saved or not) or by another connection to the same file.
struct KeptFetchCase {
    const char* name;
    // Runs before the first kept read (pending changes it will see).
    std::function<void(Stack& own)> before;
    // The change made between the two kept reads.
    std::function<void(Stack& own, const QString& path)> change;
    QStringList expected;
};

void PrintTo(const KeptFetchCase& row, std::ostream* os)
{
    *os << row.name;
}

class KeptFetchTest : public ObjectStoreTest, public ::testing::WithParamInterface<KeptFetchCase> {};

TEST_P(KeptFetchTest, AKeptReadShowsEveryChangeMadeSince)
{
    // Three saved notes; c's rank 0 keeps it out of ranked until a change brings it in.
    auto own = openStack(path());
    addNote(*own.context, QStringLiteral("a"), 1);
    addNote(*own.context, QStringLiteral("b"), 2);
    addNote(*own.context, QStringLiteral("c"), 0);
    ASSERT_TRUE(own.context->save());
    // A case may leave pending changes before the first kept read, so a later rollback has
    // something to drop.
    if (GetParam().before)
        GetParam().before(own);

    const Predicate ranked = Predicate::greaterOrEqual(QStringLiteral("rank"), 1);
    const QList<SortDescriptor> byTitle{{QStringLiteral("title"), true}};
    // The same request each time, so the later calls may answer from what was kept; ok must be
    // true each time.
    const auto keptTitles = [&] {
        QStringList list;
        bool ok = false;
        for (const auto& note : own.context->fetchKept<Note>(ranked, byTitle, 0, &ok))
            list << note->title();
        EXPECT_TRUE(ok);
        return list;
    };
    const QStringList first = keptTitles();
    // The first kept read must agree with an ordinary fetch of the same request.
    EXPECT_EQ(first, titles(*own.context, ranked, byTitle)) << "the first kept read";
    EXPECT_EQ(keptTitles(), first) << "nothing changed";

    // The change comes between two kept reads of the same request; the second must match what a
    // fresh fetch gives.
    GetParam().change(own, path());
    EXPECT_EQ(keptTitles(), GetParam().expected);
    EXPECT_EQ(titles(*own.context, ranked, byTitle), GetParam().expected) << "a fresh read";
}

// The context keeps an unchanged object only while someone holds it: the caller does.
std::shared_ptr<Note> noteTitled(ManagedObjectContext& context, const QString& title)
{
    // Null when no note has the title.
    const auto notes = context.fetch<Note>(Predicate::equal(QStringLiteral("title"), title));
    return notes.isEmpty() ? nullptr : notes.first();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptFetchTest,
    ::testing::Values(
        KeptFetchCase{"OwnPendingInsert", {},
                      [](Stack& own, const QString&) { addNote(*own.context, QStringLiteral("d"), 3); },
                      {"a", "b", "d"}},
        KeptFetchCase{"OwnPendingValueLeavesThePredicate", {},
                      [](Stack& own, const QString&) {
                          // Rank 0 takes a out of ranked, leaving only b.
                          noteTitled(*own.context, QStringLiteral("a"))->setValue(QStringLiteral("rank"), 0);
                      },
                      {"b"}},
        KeptFetchCase{"OwnPendingValueEntersThePredicate", {},
                      [](Stack& own, const QString&) {
                          // Rank 9 brings c into ranked; sorted by title it comes after b.
                          noteTitled(*own.context, QStringLiteral("c"))->setValue(QStringLiteral("rank"), 9);
                      },
                      {"a", "b", "c"}},
        KeptFetchCase{"OwnPendingDelete", {},
                      [](Stack& own, const QString&) {
                          // b's delete is only pending, yet the kept read must drop it at once.
                          own.context->deleteObject(own.context->fetch<Note>(Predicate::equal(QStringLiteral("title"),
                                                                                              QStringLiteral("b")))
                                                        .first());
                      },
                      {"a"}},
        KeptFetchCase{"OwnRollbackDropsAPendingInsert",
                      [](Stack& own) { addNote(*own.context, QStringLiteral("d"), 3); },
                      [](Stack& own, const QString&) { own.context->rollback(); }, {"a", "b"}},
        KeptFetchCase{"OtherStackSavesAnInsert", {},
                      [](Stack&, const QString& path) {
                          // A stack in this process saves, so the next kept read must take the
                          // insert in without an event-loop turn.
                          auto other = openStack(path);
                          addNote(*other.context, QStringLiteral("e"), 5);
                          ASSERT_TRUE(other.context->save());
                      },
                      {"a", "b", "e"}},
        KeptFetchCase{"OtherStackRenames", {},
                      [](Stack&, const QString& path) {
                          auto other = openStack(path);
                          const auto note = noteTitled(*other.context, QStringLiteral("a"));
                          // The rename to z moves the note to the end of the title order.
                          note->setString(QStringLiteral("title"), QStringLiteral("z"));
                          ASSERT_TRUE(other.context->save());
                      },
                      {"b", "z"}},
        KeptFetchCase{"ThirdPartyDeletesByHand", {},
                      [](Stack&, const QString& path) { anotherProgramWrites(path, QStringLiteral("DELETE FROM Note WHERE title = 'b'")); },
                      {"a"}},
        KeptFetchCase{"TheStoreIsOpenedOnAnotherFile", {},
                      [](Stack& own, const QString& path) {
                          // After addSQLiteStore on other.sqlite, reads give that file's rows
                          // only, and the kept answer from the first file must not be given again.
                          const QString other = QFileInfo(path).absolutePath() + QStringLiteral("/other.sqlite");
                          {
                              auto stack = openStack(other);
                              addNote(*stack.context, QStringLiteral("x"), 4);
                              ASSERT_TRUE(stack.context->save());
                          }
                          ASSERT_TRUE(own.coordinator->addSQLiteStore(other));
                      },
                      {"x"}}),
    [](const ::testing::TestParamInfo<KeptFetchCase>& info) { return std::string(info.param.name); });

// A kept answer that can no longer be given holds its objects no longer: after a change of its
// entity in this context at once, after another connection's commit from the next kept read of
// anything. Kept, each screen's stale answers (a remote's key rows) stayed until pushed out.
struct StaleAnswerCase {
    const char* name;
    std::function<void(Stack& own, const QString& path)> change;
    // Whether the first answer's objects must still be alive after the change and one more kept
    // read.
    bool stillHeld;
};

void PrintTo(const StaleAnswerCase& row, std::ostream* os)
{
    *os << row.name;
}

class StaleKeptAnswerTest : public ObjectStoreTest, public ::testing::WithParamInterface<StaleAnswerCase> {};

TEST_P(StaleKeptAnswerTest, HoldsItsObjectsOnlyWhileItCouldBeGivenAgain)
{
    auto own = openStack(path());
    addNote(*own.context, QStringLiteral("a"), 1);
    addNote(*own.context, QStringLiteral("b"), 2);
    ASSERT_TRUE(own.context->save());

    // The answer's objects, held by nothing but the kept answer once the list is gone.
    std::vector<std::weak_ptr<Note>> answer;
    // The list fetchKept returns is a temporary; the weak pointers show whether anything still
    // holds its two notes once the list is gone.
    for (const auto& note : own.context->fetchKept<Note>(Predicate::greaterOrEqual(QStringLiteral("rank"), 1)))
        answer.push_back(note);
    ASSERT_EQ(answer.size(), 2u);

    GetParam().change(own, path());
    // What the next screen reads: another request, kept too.
    bool ok = false;
    // An unrelated kept request that matches no note: it is the next kept read after which a stale
    // answer must no longer hold its objects.
    EXPECT_TRUE(own.context->fetchKept<Note>(Predicate::equal(QStringLiteral("title"), QStringLiteral("none")), {}, 0, &ok).isEmpty());
    EXPECT_TRUE(ok);
    for (const auto& note : answer)
        EXPECT_EQ(!note.expired(), GetParam().stillHeld);
}

// A bare event-loop turn and another program's plain SELECT keep the answer. A pending insert,
// another stack's save and another program's delete make it stale.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaleKeptAnswerTest,
    ::testing::Values(
        StaleAnswerCase{"NothingChanged", [](Stack&, const QString&) {}, true},
        StaleAnswerCase{"ANewTurnWithoutAChange", [](Stack&, const QString&) { corvex::test::processEvents(); }, true},
        StaleAnswerCase{"AnotherProgramOnlyReads",
                        [](Stack&, const QString& path) { anotherProgramWrites(path, QStringLiteral("SELECT count(*) FROM Note")); },
                        true},
        StaleAnswerCase{"OwnPendingInsert",
                        [](Stack& own, const QString&) { addNote(*own.context, QStringLiteral("c"), 3); }, false},
        StaleAnswerCase{"OtherStackSavesAnInsert",
                        [](Stack&, const QString& path) {
                            auto other = openStack(path);
                            addNote(*other.context, QStringLiteral("e"), 5);
                            ASSERT_TRUE(other.context->save());
                        },
                        false},
        StaleAnswerCase{"ThirdPartyDeletesByHand",
                        [](Stack&, const QString& path) { anotherProgramWrites(path, QStringLiteral("DELETE FROM Note WHERE title = 'b'")); },
                        false}),
    [](const ::testing::TestParamInfo<StaleAnswerCase>& info) { return std::string(info.param.name); });

// Two requests that differ in one part only are kept side by side: each must give its own
// answer, the one a fresh read gives, before and after any change that reaches the store.
namespace {

const QString kRankKey = QStringLiteral("rank");
const QString kTitleKey = QStringLiteral("title");

// A request on Note's entity name; as the fetches here show, a limit of 0 sets no limit, and an
// offset of 0 starts at the first row.
FetchRequest noteRequest(const Predicate& predicate, const QList<SortDescriptor>& sort = {}, int limit = 0, int offset = 0)
{
    return {Note::entityDescription()->name(), predicate, sort, limit, offset};
}

// The notes of an answer by rank, every rank being given once in the fixture.
QList<int> ranksOf(const QList<ManagedObjectPtr>& objects)
{
    // A nil rank would read as 0 here; every note in the fixture has a rank, so a list of ranks
    // names the notes.
    QList<int> ranks;
    for (const auto& object : objects)
        ranks << object->value(kRankKey).toInt();
    return ranks;
}

std::shared_ptr<Note> noteRanked(ManagedObjectContext& context, int rank)
{
    // Null when no note has that rank.
    const auto notes = context.fetch<Note>(Predicate::equal(kRankKey, rank));
    return notes.isEmpty() ? nullptr : notes.first();
}

struct RequestPair {
    const char* name;
    FetchRequest first;
    FetchRequest second;
};

struct StoreChange {
    const char* name;
    std::function<void(Stack& own, const QString& path)> apply;
};

void PrintTo(const RequestPair& row, std::ostream* os)
{
    *os << row.name;
}

void PrintTo(const StoreChange& row, std::ostream* os)
{
    *os << row.name;
}

const QList<SortDescriptor> kByRankDown{{kRankKey, false}};

// Each pair differs in one part only. With the fixture's ranks 1, 2, 0, 3, 4 sorted descending,
// limit 1 gives [4] and limit 2 gives [4, 3], while offset 1 with limit 2 gives [3, 2]. The empty
// title is rank 3 and the null title rank 4.
const RequestPair kRequestPairs[] = {
    {"PredicateValue", noteRequest(Predicate::greaterOrEqual(kRankKey, 1)), noteRequest(Predicate::greaterOrEqual(kRankKey, 2))},
    {"PredicateOperator", noteRequest(Predicate::greater(kRankKey, 1)), noteRequest(Predicate::greaterOrEqual(kRankKey, 1))},
    {"NilAgainstEmptyText", noteRequest(Predicate::equal(kTitleKey, QString())),
     noteRequest(Predicate::equal(kTitleKey, QStringLiteral("")))},
    {"SortDirection", noteRequest({}, {{kTitleKey, true}}), noteRequest({}, {{kTitleKey, false}})},
    {"SortKey", noteRequest({}, {{kTitleKey, true}}), noteRequest({}, {{kRankKey, true}})},
    {"Limit", noteRequest({}, kByRankDown, 1), noteRequest({}, kByRankDown, 2)},
    {"Offset", noteRequest({}, kByRankDown, 2, 0), noteRequest({}, kByRankDown, 2, 1)},
};

// Each change moves the top of the ranks (3 and 4) or adds a note above them.
const StoreChange kStoreChanges[] = {
    {"OwnPendingInsert", [](Stack& own, const QString&) { addNote(*own.context, QStringLiteral("d"), 5); }},
    {"OwnSavedUpdate",
     [](Stack& own, const QString&) {
         // Rank 4 becomes 9 and is saved at once, so the file changes as well.
         noteRanked(*own.context, 4)->setValue(kRankKey, 9);
         ASSERT_TRUE(own.context->save());
     }},
    {"OwnPendingDelete", [](Stack& own, const QString&) { own.context->deleteObject(noteRanked(*own.context, 3)); }},
    {"OtherStackInsert",
     [](Stack&, const QString& path) {
         auto other = openStack(path);
         addNote(*other.context, QStringLiteral("d"), 5);
         ASSERT_TRUE(other.context->save());
     }},
    {"OtherStackUpdate",
     [](Stack&, const QString& path) {
         auto other = openStack(path);
         noteRanked(*other.context, 4)->setValue(kRankKey, 9);
         ASSERT_TRUE(other.context->save());
     }},
    {"OtherStackDelete",
     [](Stack&, const QString& path) {
         auto other = openStack(path);
         other.context->deleteObject(noteRanked(*other.context, 3));
         ASSERT_TRUE(other.context->save());
     }},
    {"AnotherProgramInserts",
     [](Stack&, const QString& path) { anotherProgramWrites(path, QStringLiteral("INSERT INTO Note (title, rank) VALUES ('d', 5)")); }},
    {"AnotherProgramUpdates",
     [](Stack&, const QString& path) { anotherProgramWrites(path, QStringLiteral("UPDATE Note SET rank = 9 WHERE rank = 4")); }},
    {"AnotherProgramDeletes",
     [](Stack&, const QString& path) { anotherProgramWrites(path, QStringLiteral("DELETE FROM Note WHERE rank = 3")); }},
};

} // namespace

class KeptRequestPairTest : public ObjectStoreTest,
                            public ::testing::WithParamInterface<std::tuple<RequestPair, StoreChange>> {};

TEST_P(KeptRequestPairTest, EachRequestKeepsItsOwnAnswerThroughTheChange)
{
    const auto& [pair, change] = GetParam();
    auto own = openStack(path());
    addNote(*own.context, QStringLiteral("a"), 1);
    addNote(*own.context, QStringLiteral("b"), 2);
    addNote(*own.context, QStringLiteral("c"), 0);
    addNote(*own.context, QStringLiteral(""), 3);
    addNote(*own.context, QString(), 4);
    ASSERT_TRUE(own.context->save());

    // fresh uses an ordinary request and kept the kept form, both reduced to lists of ranks for
    // comparison.
    const auto fresh = [&](const FetchRequest& request) { return ranksOf(own.context->executeFetchRequest(request)); };
    const auto kept = [&](const FetchRequest& request) {
        bool ok = false;
        const auto ranks = ranksOf(own.context->executeKeptFetchRequest(request, &ok));
        EXPECT_TRUE(ok);
        return ranks;
    };
    ASSERT_NE(fresh(pair.first), fresh(pair.second)) << "the fixture must tell the two requests apart";

    // One after the other twice: the second read of each is the kept one.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(kept(pair.first), fresh(pair.first)) << "before the change, round " << round;
        EXPECT_EQ(kept(pair.second), fresh(pair.second)) << "before the change, round " << round;
    }
    // For another program's changes, anotherProgramWrites has already run the event loop, so the
    // reads that follow are in a later turn.
    change.apply(own, path());
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(kept(pair.first), fresh(pair.first)) << "after the change, round " << round;
        EXPECT_EQ(kept(pair.second), fresh(pair.second)) << "after the change, round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, KeptRequestPairTest,
                         ::testing::Combine(::testing::ValuesIn(kRequestPairs), ::testing::ValuesIn(kStoreChanges)),
                         [](const ::testing::TestParamInfo<KeptRequestPairTest::ParamType>& info) {
                             // The test's name joins both case names, as in
                             // Limit_OtherStackDelete.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Another program's commits reach a kept read from the next turn even when its WAL file is
// emptied by a checkpoint in between: the same update written again after a restart of the WAL
// (as many frames as before, at the same place) is another commit all the same.
TEST_F(ObjectStoreTest, AnotherProgramsCommitsAcrossCheckpointsAreSeenFromTheNextTurn)
{
    auto own = openStack(path());
    addNote(*own.context, QStringLiteral("a"), 1);
    addNote(*own.context, QStringLiteral("b"), 2);
    ASSERT_TRUE(own.context->save());

    // Notes with a rank of 1 or more, sorted by title.
    const FetchRequest request = noteRequest(Predicate::greaterOrEqual(kRankKey, 1), {{kTitleKey, true}});
    const auto keptTitles = [&] {
        QStringList list;
        for (const auto& object : own.context->executeKeptFetchRequest(request))
            list << object->stringValue(kTitleKey);
        return list;
    };
    ASSERT_EQ(keptTitles(), (QStringList{"a", "b"}));

    // Each step runs on another connection and then turns the event loop. The checkpoints change
    // no rows, so the answer stays as it was. The fifth update repeats the first after a TRUNCATE
    // checkpoint, yet must still be seen. The last step sets b's rank to 0, so only y is left.
    const struct {
        const char* sql;
        QStringList expected;
    } steps[] = {
        {"UPDATE Note SET title = 'x' WHERE rank = 1", {"b", "x"}},
        {"PRAGMA wal_checkpoint(TRUNCATE)", {"b", "x"}},
        {"UPDATE Note SET title = 'a' WHERE rank = 1", {"a", "b"}},
        {"PRAGMA wal_checkpoint(TRUNCATE)", {"a", "b"}},
        {"UPDATE Note SET title = 'x' WHERE rank = 1", {"b", "x"}},
        {"PRAGMA wal_checkpoint(RESTART)", {"b", "x"}},
        {"UPDATE Note SET title = 'y' WHERE rank = 1", {"b", "y"}},
        {"UPDATE Note SET rank = 0 WHERE title = 'b'", {"y"}},
    };
    for (const auto& step : steps) {
        anotherProgramWrites(path(), QString::fromLatin1(step.sql));
        // The first read after the turn must already show the step; the second, in the same turn,
        // must give the same answer.
        EXPECT_EQ(keptTitles(), step.expected) << step.sql;
        EXPECT_EQ(keptTitles(), step.expected) << step.sql << ", read again in the same turn";
    }
}
