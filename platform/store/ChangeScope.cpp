/*
 * Registers this scope with its context when built and unregisters it when destroyed.
 */
#include "platform/store/ChangeScope.h"

#include "platform/store/ManagedObjectContext.h"

ChangeScope::ChangeScope(ManagedObjectContext& context)
    : m_context(context)
{
    m_context.openScope(this);
}

ChangeScope::~ChangeScope()
{
    m_context.closeScope(this);
}
