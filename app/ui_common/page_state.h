#pragma once
// Which of its four faces a body that loads a list shows (see PageStateView).

namespace kelvra {

enum class PageState { loading, error, empty, list };

// The state of a body that shows one AsyncValue: a failure first, then loading while no
// value has arrived, then empty or list by the value. A reload shows the previous value.
template<typename AsyncValueT, typename IsEmpty>
PageState pageStateOf(const AsyncValueT &value, IsEmpty isEmpty)
{
    if (value.hasError())
        return PageState::error;
    const auto *data = value.valueOrNull();
    if (!data)
        return PageState::loading;
    return isEmpty(*data) ? PageState::empty : PageState::list;
}

} // namespace kelvra
