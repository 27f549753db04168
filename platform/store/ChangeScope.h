#pragma once

class ManagedObjectContext;

// One operation's share of a context's pending changes: what is inserted, changed and deleted
// on the context while the scope is open. When a save fails while it is open, the context
// undoes exactly these changes (the operation failed, nothing of it may reach a later save)
// and keeps every other pending change for the next save. A successful save ends the
// operation's share: what it wrote is no longer its to undo.
//
// Scopes nest; a failed save undoes the innermost one. A scope lives on the stack of the code
// that runs the operation, inside the context's lifetime, on the context's thread:
//
//   ChangeScope operation(context);
//   auto remote = context.insert<RemoteDevice>();
//   ...
//   if (!context.save())
//       return nullptr; // the remote and its keys are gone, other screens' edits still pending
class ChangeScope final {
public:
    explicit ChangeScope(ManagedObjectContext& context);
    ~ChangeScope();

    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    ManagedObjectContext& m_context;
};
