#include "foundation/state/store_scoped_forget.h"

#include <algorithm>
#include <utility>

namespace kelvra {

namespace {

struct RegisteredForgetStep {
    const StoreScopedForget *owner;
    ForgetStage stage;
    int order;
    ForgetStep step;
};

// Function-local, so registrations from other files' static initialisers find it made; never
// destroyed, so a registration torn down after it at exit (another library's statics are
// finalised in their own order) never erases from a vector that is already gone.
std::vector<RegisteredForgetStep> &registeredForgetSteps()
{
    static auto *const steps = new std::vector<RegisteredForgetStep>;
    return *steps;
}

} // namespace

StoreScopedForget::StoreScopedForget(ForgetStage stage, int order, ForgetStep step)
{
    registeredForgetSteps().push_back({this, stage, order, std::move(step)});
}

StoreScopedForget::~StoreScopedForget()
{
    std::erase_if(registeredForgetSteps(),
                  [this](const RegisteredForgetStep &entry) { return entry.owner == this; });
}

std::vector<ForgetStep> StoreScopedForget::steps(ForgetStage stage)
{
    std::vector<const RegisteredForgetStep *> ofStage;
    for (const RegisteredForgetStep &entry : registeredForgetSteps()) {
        if (entry.stage == stage)
            ofStage.push_back(&entry);
    }
    std::stable_sort(ofStage.begin(), ofStage.end(),
                     [](const RegisteredForgetStep *a, const RegisteredForgetStep *b) {
                         return a->order < b->order;
                     });
    std::vector<ForgetStep> result;
    result.reserve(ofStage.size());
    for (const RegisteredForgetStep *entry : ofStage)
        result.push_back(entry->step);
    return result;
}

} // namespace kelvra
