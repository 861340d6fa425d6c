#pragma once
// The handle of a container listener: closing it (or destroying it) stops the callbacks.
// Outliving the container is harmless.

#include <QtCore/QtGlobal>

#include <memory>

namespace kelvra {

class ProviderContainer;

namespace detail {
class EntryGraph;
}

class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription();

    void close();

private:
    friend class ProviderContainer;
    Subscription(std::weak_ptr<detail::EntryGraph> graph, quint64 entryId, quint64 listenerId);

    std::weak_ptr<detail::EntryGraph> m_graph;
    quint64 m_entryId = 0;
    quint64 m_listenerId = 0;
};

} // namespace kelvra
