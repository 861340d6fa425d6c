#include "features/restaurant/staff/state/shift_editor_save.h"

#include "data/api/restaurant/open_shift_api_provider.h"
#include "data/api/restaurant/shift_api_provider.h"
#include "foundation/state/provider_container.h"

#include <memory>
#include <utility>

namespace kelvra {

QCoro::Task<> saveShiftEditorObject(ProviderContainer &container, ShiftEditorSave save)
{
    if (save.mode == ShiftEditorFormMode::openShift) {
        const std::shared_ptr<OpenShiftApi> api = container.read(openShiftApiProvider);
        if (save.editedId) {
            auto updating = api->update(save.restaurantId, *save.editedId, std::move(save.body));
            co_await std::move(updating);
            co_return;
        }
        auto creating = api->create(save.restaurantId, std::move(save.body), save.idempotencyKey);
        co_await std::move(creating);
        co_return;
    }
    const std::shared_ptr<ShiftApi> api = container.read(shiftApiProvider);
    if (save.editedId) {
        auto updating = api->update(*save.editedId, std::move(save.body));
        co_await std::move(updating);
        co_return;
    }
    auto creating = api->create(std::move(save.body), save.idempotencyKey);
    co_await std::move(creating);
}

} // namespace kelvra
