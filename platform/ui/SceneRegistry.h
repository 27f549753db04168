#pragma once

#include "platform/core/Seam.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class View;
class ViewController;

// Screens and views built in code under the names their layout files would have: a screen
// "made from the nib X" or "the scene Y of the storyboard Z" is one call here. Nibs live in the
// layout registry (NibRegistry), so a nib registered there is found here too. Each subsystem
// registers its own makers at start-up; an unknown name gives null.
class SceneRegistry final {
public:
    using ControllerMaker = std::function<ViewController*()>;
    using ViewMaker = std::function<View*()>;

    SceneRegistry() = default;

    // The installed registry (empty until something registers).
    [[nodiscard]] static SceneRegistry& instance();
    [[nodiscard]] static corvex::Seam<SceneRegistry>& seam();

    void registerScene(const QString& storyboard, const QString& identifier, ControllerMaker maker);
    void registerNib(const QString& nibName, ControllerMaker maker);
    void registerViewNib(const QString& nibName, ViewMaker maker);

    [[nodiscard]] ViewController* instantiateScene(const QString& storyboard, const QString& identifier) const;
    [[nodiscard]] ViewController* controllerFromNib(const QString& nibName) const;
    // The first top-level view of a view nib (cells, title views).
    [[nodiscard]] View* viewFromNib(const QString& nibName) const;
    // Every registered scene as "<storyboard>/<identifier>".
    [[nodiscard]] QStringList sceneNames() const { return m_scenes.keys(); }

    template <class T>
    [[nodiscard]] T* scene(const QString& storyboard, const QString& identifier) const
    {
        return qobject_cast<T*>(instantiateScene(storyboard, identifier));
    }
    template <class T>
    [[nodiscard]] T* nib(const QString& nibName) const
    {
        return qobject_cast<T*>(controllerFromNib(nibName));
    }

    void clear();

private:

    QHash<QString, ControllerMaker> m_scenes;
    QStringList m_nibNames;
};
