/*
 * Maps names to maker functions in three tables: scenes keyed by storyboard and identifier,
 * controller nibs, and view nibs. Registration inserts a maker under its key. Each request looks
 * the key up and calls the stored maker, returning null when nothing is registered. clear empties
 * all three tables.
 */
#include "platform/SceneRegistry.h"

#include "platform/View.h"
#include "platform/ViewController.h"

namespace {

QString sceneKey(const QString& storyboard, const QString& identifier)
{
    // Joined with "/": "Main" and "Camera" give "Main/Camera".
    return storyboard + QLatin1Char('/') + identifier;
}

} // namespace

SceneRegistry& SceneRegistry::instance()
{
    // A function-local static, created on the first call.
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::registerScene(const QString& storyboard, const QString& identifier, ControllerMaker maker)
{
    m_scenes.insert(sceneKey(storyboard, identifier), std::move(maker));
}

void SceneRegistry::registerNib(const QString& nibName, ControllerMaker maker)
{
    m_nibs.insert(nibName, std::move(maker));
}

void SceneRegistry::registerViewNib(const QString& nibName, ViewMaker maker)
{
    m_viewNibs.insert(nibName, std::move(maker));
}

ViewController* SceneRegistry::instantiateScene(const QString& storyboard, const QString& identifier) const
{
    const auto it = m_scenes.constFind(sceneKey(storyboard, identifier));
    // An unregistered scene gives null rather than failing.
    return it == m_scenes.cend() ? nullptr : (*it)();
}

ViewController* SceneRegistry::controllerFromNib(const QString& nibName) const
{
    const auto it = m_nibs.constFind(nibName);
    return it == m_nibs.cend() ? nullptr : (*it)();
}

View* SceneRegistry::viewFromNib(const QString& nibName) const
{
    const auto it = m_viewNibs.constFind(nibName);
    // The maker is called on every request, not once.
    return it == m_viewNibs.cend() ? nullptr : (*it)();
}

bool SceneRegistry::hasScene(const QString& storyboard, const QString& identifier) const
{
    return m_scenes.contains(sceneKey(storyboard, identifier));
}

bool SceneRegistry::hasNib(const QString& nibName) const
{
    return m_nibs.contains(nibName);
}

bool SceneRegistry::hasViewNib(const QString& nibName) const
{
    return m_viewNibs.contains(nibName);
}

void SceneRegistry::clear()
{
    m_scenes.clear();
    m_nibs.clear();
    m_viewNibs.clear();
}
