#pragma once
// Which of its four faces a body that loads a list shows.

namespace kelvra {

enum class PageState { loading, error, empty, list };

// A list's face from its holder's state: its rows whenever it has any, so a reload or a failed
// next page keeps them; else a ring while it loads, else the failure, else the empty page.
constexpr PageState listPageState(bool hasRows, bool loading, bool failed)
{
    if (hasRows)
        return PageState::list;
    if (loading)
        return PageState::loading;
    return failed ? PageState::error : PageState::empty;
}

} // namespace kelvra
