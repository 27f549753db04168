/*
 * Defines a category named corvex.net local to this file, and lock() warns through it.
 */
namespace {

Q_LOGGING_CATEGORY(lcNet, "corvex.net")

}

void lock()
{
    qCWarning(lcNet) << "a second category of the same library";
}
