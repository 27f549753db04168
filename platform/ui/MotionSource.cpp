/*
 * Keeps the one object that shakes go to and delivers them to it. becomeFirstResponder takes over
 * from whoever held the place, and resign lets go only for that holder. The guarded pointer
 * forgets a responder that is destroyed. shake sends began and then ended, and a window's shortcut
 * calls it on the shared instance.
 */
#include "platform/ui/MotionSource.h"

#include <QKeySequence>
#include <QObject>
#include <QShortcut>
#include <QWidget>

MotionSource& MotionSource::instance()
{
    return *seam().get();
}

corvex::Seam<MotionSource>& MotionSource::seam()
{
    static corvex::Seam<MotionSource> seam([] { return std::make_shared<MotionSource>(); });
    return seam;
}

bool MotionSource::becomeFirstResponder(QObject* responder)
{
    // Checked once on entry; firstResponder casts again on each read, so a stored object that is
    // not a MotionResponder would read as none.
    if (!dynamic_cast<MotionResponder*>(responder))
        return false;
    m_firstResponder = responder;
    return true;
}

bool MotionSource::resignFirstResponder(QObject* responder)
{
    if (!responder || m_firstResponder != responder)
        return false;
    m_firstResponder = nullptr;
    return true;
}

MotionResponder* MotionSource::firstResponder() const
{
    return dynamic_cast<MotionResponder*>(m_firstResponder.data());
}

bool MotionSource::shake()
{
    MotionResponder* responder = firstResponder();
    if (!responder)
        return false;
    responder->motionBegan(MotionSubtype::Shake);
    // The responder may have resigned (or gone) while it handled the start.
    if (MotionResponder* still = firstResponder(); still == responder)
        still->motionEnded(MotionSubtype::Shake);
    return true;
}

void MotionSource::installShortcut(QWidget* window)
{
    if (!window)
        return;
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(kShakeShortcut)), window);
    shortcut->setContext(Qt::ApplicationShortcut);
    // instance() is looked up at each press, so the shake goes to whichever instance the seam
    // gives at that moment; ApplicationShortcut lets it fire while any of the app's windows is
    // active.
    QObject::connect(shortcut, &QShortcut::activated, window, [] { MotionSource::instance().shake(); });
}
