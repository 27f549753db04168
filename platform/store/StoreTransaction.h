#pragma once

#include <QString>

class ManagedObjectContext;

// One user action on a context, written as one commit: every save() made while it is open
// (by the helpers the action calls, each of which saves its own part) only adds to the commit
// that commit() makes, so a store that refuses the write, a process killed halfway or a helper
// that gives up leaves the store as it was before the action, never with a part of it.
//
// When commit() fails, or the transaction ends without commit(), exactly the changes made while
// it was open are undone (other screens' pending edits stay pending), and what was asked to run
// after the commit (ManagedObjectContext::afterCommit) is dropped. Transactions nest: an inner
// one's commit() only hands its changes to the outer one. Lives on the stack of the code that
// runs the action, inside the context's lifetime, on the context's thread:
//
//   StoreTransaction action(context);
//   deleteKeysOf(remote);   // saves, but only into the transaction
//   context.deleteObject(remote);
//   if (!action.commit())
//       return false;       // the keys are back, the remote is still there
class StoreTransaction final {
public:
    explicit StoreTransaction(ManagedObjectContext& context);
    ~StoreTransaction();

    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // Writes the action's changes (and whatever else the context had pending) in one commit;
    // false with the reason in *error when nothing was written. Called once.
    bool commit(QString* error = nullptr);

private:
    ManagedObjectContext& m_context;
    bool m_ended = false;
};
