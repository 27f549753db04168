/*
 * Keeps makers for controllers and views, found by storyboard and identifier or by nib name.
 * Scenes live in a local hash keyed "storyboard/identifier". Nib makers are wrapped and handed to
 * NibRegistry, and their names are remembered so that clear can unregister them. instance goes
 * through a Seam whose default builds an empty registry.
 */
#include "platform/ui/SceneRegistry.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {

QString sceneKey(const QString& storyboard, const QString& identifier)
{
    // Storyboard "Main" with identifier "Login" gives "Main/Login".
    return storyboard + QLatin1Char('/') + identifier;
}

} // namespace

corvex::Seam<SceneRegistry>& SceneRegistry::seam()
{
    static corvex::Seam<SceneRegistry> seam([] { return std::make_shared<SceneRegistry>(); });
    return seam;
}

SceneRegistry& SceneRegistry::instance()
{
    return *seam().get();
}

void SceneRegistry::registerScene(const QString& storyboard, const QString& identifier, ControllerMaker maker)
{
    // Registering the same key again replaces the earlier maker.
    m_scenes.insert(sceneKey(storyboard, identifier), std::move(maker));
}

void SceneRegistry::registerNib(const QString& nibName, ControllerMaker maker)
{
    m_nibNames.append(nibName);
    NibRegistry::instance().registerNib(nibName, [maker] {
        // A missing maker, or one that returns null, gives an empty list rather than a list
        // holding null.
        QObject* made = maker ? maker() : nullptr;
        return made ? QList<QObject*>{made} : QList<QObject*>{};
    });
}

void SceneRegistry::registerViewNib(const QString& nibName, ViewMaker maker)
{
    m_nibNames.append(nibName);
    NibRegistry::instance().registerNib(nibName, [maker] {
        QObject* made = maker ? maker() : nullptr;
        return made ? QList<QObject*>{made} : QList<QObject*>{};
    });
}

ViewController* SceneRegistry::instantiateScene(const QString& storyboard, const QString& identifier) const
{
    const auto it = m_scenes.constFind(sceneKey(storyboard, identifier));
    // The maker runs on every call, so each call builds a new controller; an unknown key gives
    // null.
    return it == m_scenes.cend() ? nullptr : (*it)();
}

ViewController* SceneRegistry::controllerFromNib(const QString& nibName) const
{
    return NibRegistry::instance().loadFirst<ViewController>(nibName);
}

View* SceneRegistry::viewFromNib(const QString& nibName) const
{
    return NibRegistry::instance().loadFirst<View>(nibName);
}

void SceneRegistry::clear()
{
    m_scenes.clear();
    // Only nibs registered through this registry are removed from NibRegistry.
    for (const QString& name : std::as_const(m_nibNames))
        NibRegistry::instance().unregisterNib(name);
    m_nibNames.clear();
}
