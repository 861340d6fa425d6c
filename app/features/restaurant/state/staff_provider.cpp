#include "features/restaurant/state/staff_provider.h"

#include "data/api/restaurant/staff_api.h"
#include "data/api/restaurant/staff_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

StaffNotifier::StaffNotifier(std::shared_ptr<StaffApi> api)
    : Notifier<StaffState>(StaffState{})
    , m_api(std::move(api))
{}

QCoro::Task<> StaffNotifier::loadStaff()
{
    const LifeToken life = lifeToken();
    StaffState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto api = m_api;
    std::optional<QList<RestaurantStaffModel>> staff;
    std::exception_ptr failure;
    try {
        auto reading = api->getStaff();
        staff = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    StaffState done = state();
    done.isLoading = false;
    if (failure)
        done.error = userMessage(failure); // the list as last loaded stays
    else
        done.staff = std::move(*staff);
    setState(std::move(done));
}

const NotifierProvider<StaffNotifier> staffProvider(
    [](Ref &ref) { return std::make_shared<StaffNotifier>(ref.watch(staffApiProvider)); },
    ProviderOptions{u"staffProvider"_s, false, QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
