#pragma once
// The face of a body that shows one AsyncValue (see PageStateView).

#include "foundation/state/page_state.h"

namespace kelvra {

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
