#pragma once
// A busy flag that a second caller finds set: re-entry is refused rather than queued.

#include <memory>
#include <optional>

namespace kelvra {

class BusyFlag {
public:
    class Guard {
    public:
        Guard(Guard &&other) noexcept
            : m_flag(std::move(other.m_flag))
        {}
        Guard &operator=(Guard &&) = delete;
        ~Guard()
        {
            if (auto flag = m_flag.lock())
                *flag = false;
        }

    private:
        friend class BusyFlag;
        explicit Guard(std::weak_ptr<bool> flag)
            : m_flag(std::move(flag))
        {}
        std::weak_ptr<bool> m_flag;
    };

    bool isBusy() const { return *m_busy; }

    // A guard when the flag was free (it is now set until the guard ends), nothing when busy.
    std::optional<Guard> tryAcquire()
    {
        if (*m_busy)
            return std::nullopt;
        *m_busy = true;
        return Guard(m_busy);
    }

private:
    std::shared_ptr<bool> m_busy = std::make_shared<bool>(false);
};

} // namespace kelvra
