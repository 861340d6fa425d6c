#pragma once
// The steps the clear-all runs to forget what belongs to the selected store or user. Each
// repository or holder that keeps such things registers its own step beside its
// kStoreScopedTag, so the clear-all names none of them and a new cache is forgotten by
// registering, not by editing the clear-all:
//
//   const StoreScopedForget kCustomerMemoryForget(
//       ForgetStage::repositories, 30, [](ProviderContainer *container, LifeToken) {
//           return forgetCustomerMemory(container); // a coroutine of the repository's file
//       });

#include "foundation/state/life_token.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace kelvra {

class ProviderContainer;

// The clear-all runs the stages in this order and stops at the first one that fails.
enum class ForgetStage {
    // One after another: what repositories and services hold in memory, together with the
    // device copies they clear themselves.
    repositories,
    // Started at once and all awaited: tables, cache entries and secure-storage entries that
    // no holder writes back. The first failure in step order is raised once all have ended.
    localCopies,
    // One after another: what the session chose (the till session, the selected location).
    selection,
    // One after another, last: holders that keep their entry and save their empty state.
    holders,
};

// Runs on the UI thread and may read (and so build) entries of `container`. `life` is the
// clear-all's: a step that awaits more than once checks it before going on.
using ForgetStep = std::function<QCoro::Task<>(ProviderContainer *container, LifeToken life)>;

// Registers a step while it lives; made at static-initialisation time, it lives for the
// program. Within a stage steps run by rising `order` (equal orders in registration order).
class StoreScopedForget {
public:
    StoreScopedForget(ForgetStage stage, int order, ForgetStep step);
    ~StoreScopedForget();
    StoreScopedForget(const StoreScopedForget &) = delete;
    StoreScopedForget &operator=(const StoreScopedForget &) = delete;

    // The steps of `stage` registered now, in the order they run.
    static std::vector<ForgetStep> steps(ForgetStage stage);
};

} // namespace kelvra
