// A sample for the check of comments and throws: two throws, and words about throwing that pass.
#include "panels/NibView.h"

#include <stdexcept>

void NibView::load(const QString& name)
{
    if (name.isEmpty())
        throw std::invalid_argument("no nib name");
    // We never throw through an event handler; throwsAway() is only a name.
    throwsAway(QStringLiteral("throw"));
}

void NibView::reload() noexcept(false)
{
    try {
        load(m_name);
    } catch (...) {
        throw;
    }
}
