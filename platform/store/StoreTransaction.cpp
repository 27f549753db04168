/*
 * Ties a transaction's lifetime to its context. The constructor opens it, commit() ends it once,
 * and a destructor that still finds it open abandons it through the context.
 */
#include "platform/store/StoreTransaction.h"

#include "platform/store/ManagedObjectContext.h"

StoreTransaction::StoreTransaction(ManagedObjectContext& context)
    : m_context(context)
{
    m_context.beginTransaction(this);
}

StoreTransaction::~StoreTransaction()
{
    if (!m_ended)
        m_context.abandonTransaction(this);
}

bool StoreTransaction::commit(QString* error)
{
    if (m_ended) {
        if (error)
            *error = QStringLiteral("the transaction has already ended");
        return false;
    }
    // Marked ended before the context commits, so even a failed commit leaves nothing for the
    // destructor to abandon.
    m_ended = true;
    return m_context.commitTransaction(this, error);
}
