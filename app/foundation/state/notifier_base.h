#pragma once
// The part of every Notifier that talks to the container; see notifier.h.

#include "foundation/state/life_token.h"

#include <memory>

namespace kelvra::detail {

class Entry;

class NotifierBase {
public:
    virtual ~NotifierBase();
    NotifierBase(const NotifierBase &) = delete;
    NotifierBase &operator=(const NotifierBase &) = delete;

    // Weak token; capture it before a co_await, check `if (!token) co_return;` after. It turns
    // false when the container disposes the notifier, even if someone still holds it.
    LifeToken lifeToken() const { return LifeToken(m_alive); }

protected:
    NotifierBase();
    // Tells the container the state changed: listeners and dependents follow. `always` makes
    // listeners hear the new value even when it equals the one they last heard.
    void notifyChanged(bool always = false);

private:
    template<typename N> friend class NotifierEntry;
    void attach(Entry &entry);
    void detach();

    Entry *m_entry = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra::detail
