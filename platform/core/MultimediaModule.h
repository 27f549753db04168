#pragma once

#include "platform/core/ModuleEntry.h"
#include "platform/core/Seam.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <mutex>

class QLibrary;

// Qt Multimedia, and PulseAudio with it (about twenty libraries and their start-up links), is a
// module of its own, libcorvex_multimedia.so, loaded when the sound device, a stream player or
// the camera is first needed: the window's first picture never waits for it. The module is
// looked for next to the program, one folder up (the test binaries), and in ../lib/corvex (an
// installed app); CORVEX_MULTIMEDIA_MODULE names another file. What it makes (an audio output,
// a route, a player, a camera input) each floor asks for by its entry point's name, with its
// own types; a run whose module cannot be loaded goes on without sound device, streams and
// camera, each saying so. Safe from any thread.
class MultimediaModule final {
public:
    static constexpr auto kFileName = "libcorvex_multimedia.so";
    static constexpr auto kPathVariable = "CORVEX_MULTIMEDIA_MODULE";

    // The files tried, in order (the first that loads is kept).
    explicit MultimediaModule(QStringList candidatePaths);
    ~MultimediaModule();
    MultimediaModule(const MultimediaModule&) = delete;
    MultimediaModule& operator=(const MultimediaModule&) = delete;

    // The module of the app; tests install one that cannot be found.
    [[nodiscard]] static corvex::Seam<MultimediaModule>& seam();
    [[nodiscard]] static std::shared_ptr<MultimediaModule> shared();
    // Next to the program, one folder up, ../lib/corvex; or the file the variable names.
    [[nodiscard]] static QStringList defaultCandidatePaths();

    // Loads the module on the first call; false (with a warning, once) when it cannot.
    [[nodiscard]] bool isAvailable();
    [[nodiscard]] bool isLoaded() const;
    // Why the module could not be loaded (empty while loaded or not yet tried).
    [[nodiscard]] QString problem() const;
    // An entry point as its floor declares it, loading the module first; null when there is none.
    template <class Function>
    [[nodiscard]] Function* entry(ModuleEntry<Function> point)
    {
        return reinterpret_cast<Function*>(resolve(point.name));
    }

private:
    [[nodiscard]] QFunctionPointer resolve(const char* name);
    void load();

    const QStringList m_candidates;
    mutable std::mutex m_mutex;
    bool m_tried = false;
    // The module's code stays mapped for the whole run (it is never unloaded: the players and
    // outputs it made may outlive this object); the handle itself goes with this object.
    std::unique_ptr<QLibrary> m_library;
    QString m_problem;
};
