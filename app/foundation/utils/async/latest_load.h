#pragma once
// The bookkeeping of a holder that loads from a server: only the latest load lands, an action
// under way lands unless the holder was forgotten meanwhile (the clear-all, a store change),
// and an error shown is cleared in one step. A holder keeps one LatestLoad, takes a ticket
// before it awaits and asks the ticket afterwards.

#include <cstdint>
#include <optional>
#include <utility>

namespace kelvra {

class LatestLoad {
public:
    struct Ticket {
        std::uint64_t load = 0;
        std::uint64_t forgets = 0;
    };

    // A new load: every earlier one is overtaken.
    Ticket begin() { return Ticket{++m_loads, m_forgets}; }
    // An action (a save, a punch): it does not overtake the loads.
    Ticket action() const { return Ticket{m_loads, m_forgets}; }

    // The load's answer may land: no later load began and nothing was forgotten.
    bool isLatest(const Ticket &ticket) const
    {
        return ticket.load == m_loads && ticket.forgets == m_forgets;
    }
    // The action's outcome may land: nothing was forgotten since it began.
    bool isRemembered(const Ticket &ticket) const { return ticket.forgets == m_forgets; }

    // Whatever is under way lands nowhere.
    void forget()
    {
        ++m_loads;
        ++m_forgets;
    }

private:
    std::uint64_t m_loads = 0;
    std::uint64_t m_forgets = 0;
};

// The state with its error cleared, or none when it shows no error (no redraw is due):
//     if (auto next = withoutError(state(), &ShiftsState::error)) setState(std::move(*next));
template<class State, class Error>
std::optional<State> withoutError(const State &state, std::optional<Error> State::*error)
{
    if (!(state.*error))
        return std::nullopt;
    State next = state;
    (next.*error).reset();
    return next;
}

} // namespace kelvra
