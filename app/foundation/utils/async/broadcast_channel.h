#pragma once
// A channel of events with any number of listeners. An event reaches the listeners present
// when it is added, each delivery a separate event of the loop after the adding call has
// returned; a listener that comes later gets nothing earlier, and one closed before its
// delivery gets nothing more.

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kelvra {

// Stops the listener it was made for when closed or destroyed; outliving the channel is fine.
class BroadcastListening {
public:
    BroadcastListening() = default;
    explicit BroadcastListening(std::function<void()> close)
        : m_close(std::move(close))
    {}
    BroadcastListening(BroadcastListening &&other) noexcept
        : m_close(std::exchange(other.m_close, nullptr))
    {}
    BroadcastListening &operator=(BroadcastListening &&other) noexcept
    {
        if (this != &other) {
            close();
            m_close = std::exchange(other.m_close, nullptr);
        }
        return *this;
    }
    BroadcastListening(const BroadcastListening &) = delete;
    BroadcastListening &operator=(const BroadcastListening &) = delete;
    ~BroadcastListening() { close(); }

    void close()
    {
        if (auto close = std::exchange(m_close, nullptr))
            close();
    }

private:
    std::function<void()> m_close;
};

template<typename T> class BroadcastChannel {
public:
    using Listener = std::function<void(const T &)>;

    [[nodiscard]] BroadcastListening listen(Listener listener)
    {
        const quint64 id = m_state->nextId++;
        m_state->listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
        return BroadcastListening([weak = std::weak_ptr<State>(m_state), id] {
            if (const auto state = weak.lock())
                state->listeners.erase(id);
        });
    }

    void add(T value)
    {
        std::vector<quint64> present;
        for (const auto &[id, listener] : m_state->listeners)
            present.push_back(id);
        if (present.empty())
            return;
        auto *app = QCoreApplication::instance();
        auto shared = std::make_shared<const T>(std::move(value));
        for (const quint64 id : present) {
            auto deliver = [weak = std::weak_ptr<State>(m_state), id, shared] {
                const auto state = weak.lock();
                if (!state)
                    return;
                const auto found = state->listeners.find(id);
                if (found == state->listeners.end())
                    return;
                // Held here, so a listener that closes itself finishes its call.
                const std::shared_ptr<Listener> listener = found->second;
                (*listener)(*shared);
            };
            if (app)
                QMetaObject::invokeMethod(app, std::move(deliver), Qt::QueuedConnection);
            else
                deliver();
        }
    }

    int listenerCount() const { return static_cast<int>(m_state->listeners.size()); }

private:
    struct State {
        std::map<quint64, std::shared_ptr<Listener>> listeners;
        quint64 nextId = 1;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace kelvra
