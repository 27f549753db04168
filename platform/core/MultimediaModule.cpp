#include "platform/core/MultimediaModule.h"

#include "platform/core/CoreLog.h"
#include "platform/core/ModuleFiles.h"

#include <QDebug>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Named in every module, so a file that answers to it is the module and not another library.
constexpr auto kCheckEntry = "corvex_multimedia_make_audio_output";

} // namespace

MultimediaModule::MultimediaModule(QStringList candidatePaths)
    : m_candidates(std::move(candidatePaths))
{
}

// The handle goes, the library stays loaded (it was loaded not to be unloaded): players and
// outputs it made may still be in use.
MultimediaModule::~MultimediaModule() = default;

corvex::Seam<MultimediaModule>& MultimediaModule::seam()
{
    static corvex::Seam<MultimediaModule> seam([] { return std::make_shared<MultimediaModule>(defaultCandidatePaths()); });
    return seam;
}

std::shared_ptr<MultimediaModule> MultimediaModule::shared()
{
    return seam().get();
}

QStringList MultimediaModule::defaultCandidatePaths()
{
    return ModuleFiles::candidates(kFileName, kPathVariable);
}

bool MultimediaModule::isAvailable()
{
    const std::lock_guard lock(m_mutex);
    load();
    return m_library != nullptr;
}

bool MultimediaModule::isLoaded() const
{
    const std::lock_guard lock(m_mutex);
    return m_library != nullptr;
}

QString MultimediaModule::problem() const
{
    const std::lock_guard lock(m_mutex);
    return m_problem;
}

QFunctionPointer MultimediaModule::resolve(const char* name)
{
    const std::lock_guard lock(m_mutex);
    load();
    return m_library ? m_library->resolve(name) : nullptr;
}

void MultimediaModule::load()
{
    if (m_tried)
        return;
    m_tried = true;
    QStringList problems;
    for (const QString& path : m_candidates) {
        if (!QFileInfo::exists(path)) {
            problems << path + QStringLiteral(": no such file");
            continue;
        }
        auto library = std::make_unique<QLibrary>(QFileInfo(path).absoluteFilePath());
        // Every symbol bound now: a module that does not fit the program fails here, cleanly,
        // not at its first call.
        library->setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
        if (!library->load() || !library->resolve(kCheckEntry)) {
            problems << path + QStringLiteral(": ") + library->errorString();
            continue;
        }
        m_library = std::move(library);
        return;
    }
    m_problem = problems.join(QStringLiteral("; "));
    qCWarning(lcPlatformCore).noquote() << "The multimedia module could not be loaded: no sound device, streams or camera."
                         << m_problem;
}
