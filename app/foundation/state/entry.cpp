#include "foundation/state/entry.h"

#include "foundation/state/ref.h"

namespace kelvra::detail {

Entry::Entry(const ProviderBase &provider)
    : providerId(provider.id())
    , name(provider.name())
    , tags(provider.options().tags)
    , autoDispose(provider.options().autoDispose)
{}

Entry::~Entry() = default;

} // namespace kelvra::detail
