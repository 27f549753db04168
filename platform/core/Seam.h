#pragma once

#include "platform/core/ApplicationEnd.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace corvex {

// One of the app's shared instances that can be replaced: the audio output, the clock, the
// configuration... A class with one declares `static corvex::Seam<Class>& seam();`, and the
// app reads the instance through it. The entry point and tests replace it only through
// corvex::Scoped, which takes its instance out again when it goes out of scope.
//
// The instance in use is the one installed last that is still installed; before any, the
// seam's own. Where that one is empty, get() makes it with the maker given at construction and
// keeps it there; a seam without maker then answers null. The seam's own instance is let go when
// the application object ends (see ApplicationEnd), not after main returned: what it holds may
// need Qt. Safe from any thread.
template <class T>
class Seam final {
public:
    using Value = T;
    using Maker = std::function<std::shared_ptr<T>()>;
    using Token = std::uint64_t;

    Seam() = default;
    explicit Seam(Maker makeDefault)
        : m_makeDefault(std::move(makeDefault))
    {
    }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    [[nodiscard]] std::shared_ptr<T> get()
    {
        std::lock_guard lock(m_mutex);
        std::shared_ptr<T>& current = m_installed.empty() ? m_own : m_installed.back().second;
        if (!current && m_makeDefault) {
            current = m_makeDefault();
            if (&current == &m_own && current)
                ApplicationEnd::add([this] { dropOwn(); });
        }
        return current;
    }

    // Called by Scoped: puts value in use until removed with the token handed back.
    [[nodiscard]] Token install(std::shared_ptr<T> value)
    {
        std::lock_guard lock(m_mutex);
        const Token token = ++m_lastToken;
        m_installed.emplace_back(token, std::move(value));
        return token;
    }

    // Takes the installation out, wherever it is in the order; hands back its instance (the
    // default made for it, if any), so the caller destroys it outside the lock.
    std::shared_ptr<T> remove(Token token)
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_installed.begin(), m_installed.end(),
                                     [token](const auto& entry) { return entry.first == token; });
        if (it == m_installed.end())
            return nullptr;
        std::shared_ptr<T> value = std::move(it->second);
        m_installed.erase(it);
        return value;
    }

private:
    void dropOwn()
    {
        std::shared_ptr<T> dropped;
        {
            std::lock_guard lock(m_mutex);
            dropped = std::move(m_own);
        }
        // Destroyed here, outside the lock.
    }

    // Recursive: a default's constructor may read the seam it is made for.
    mutable std::recursive_mutex m_mutex;
    std::shared_ptr<T> m_own;
    std::vector<std::pair<Token, std::shared_ptr<T>>> m_installed;
    Token m_lastToken = 0;
    Maker m_makeDefault;
};

} // namespace corvex
