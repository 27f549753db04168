#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace corvex {

// Installs an instance in T's seam (T::seam(), see Seam.h) for as long as this object lives;
// afterwards the seam gives what it gave before. The one way the entry point and tests replace
// a shared instance:
//
//     corvex::Scoped<RecordingAudioOutput> output;              // a new T, made here
//     corvex::Scoped<AudioRoute> route(std::make_shared<TestAudioRoute>());
//     corvex::Scoped<UserDefaults> defaults(nullptr);           // the seam's default, made on
//                                                               // first use, dropped at the end
//
// T may be a subclass of the seam's class. Scopes may end in any order: each takes out only
// its own instance.
template <class T>
class [[nodiscard]] Scoped final {
public:
    using SeamType = std::remove_reference_t<decltype(T::seam())>;
    using SeamValue = typename SeamType::Value;

    Scoped()
        requires std::is_default_constructible_v<T>
        : Scoped(std::make_shared<T>())
    {
    }
    explicit Scoped(std::shared_ptr<T> value)
        : m_value(value)
        , m_token(T::seam().install(std::shared_ptr<SeamValue>(std::move(value))))
    {
    }
    explicit Scoped(std::nullptr_t)
        : Scoped(std::shared_ptr<T>())
    {
    }
    ~Scoped()
    {
        // Destroyed here, outside the seam's lock.
        const std::shared_ptr<SeamValue> removed = T::seam().remove(m_token);
    }

    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

    // The installed instance (null when the seam's default was asked for).
    [[nodiscard]] const std::shared_ptr<T>& get() const { return m_value; }
    [[nodiscard]] T* operator->() const { return m_value.get(); }
    [[nodiscard]] T& operator*() const { return *m_value; }

private:
    std::shared_ptr<T> m_value;
    typename SeamType::Token m_token;
};

} // namespace corvex
