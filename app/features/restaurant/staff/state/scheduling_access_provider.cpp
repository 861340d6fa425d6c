#include "features/restaurant/staff/state/scheduling_access_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/staff_api.h"
#include "data/api/restaurant/staff_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/json.h"
#include "session/auth_state.h"
#include "session/entries/restaurant_context_provider.h"
#include "session/entries/staff_repository_provider.h"
#include "session/session_context.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Who acts: the signed-in user and staff member, and nothing else of the session.
using SchedulingActor = std::pair<QString, QString>;

SchedulingActor schedulingActorOf(const AuthState &auth)
{
    return {auth.user() ? auth.user()->id() : QString(),
            auth.staff() ? auth.staff()->id() : QString()};
}

QCoro::Task<bool> schedulingManagerOf(Ref &ref)
{
    ref.watchSelect(sessionContextProvider, schedulingActorOf);
    const std::optional<QString> restaurant = ref.watch(selectedRestaurantIdProvider);
    const std::shared_ptr<StaffApi> api = ref.watch(staffApiProvider);
    if (!restaurant)
        throw std::logic_error(schedulingSelectRestaurantMessage().toStdString());
    auto asking = api->currentStaff();
    const RestaurantStaffModel acting = co_await std::move(asking);
    co_return acting.status() == StaffStatus::active &&
        (acting.role() == RestaurantStaffRole::owner ||
         acting.role() == RestaurantStaffRole::manager);
}

QCoro::Task<QList<RestaurantStaffModel>> schedulingStaffOf(Ref &ref)
{
    const std::optional<QString> restaurant = ref.watch(selectedRestaurantIdProvider);
    // The staff page's five-minute list, inactive members included.
    const std::shared_ptr<StaffRepository> staff = ref.watch(staffRepositoryProvider);
    if (!restaurant)
        throw std::logic_error(schedulingSelectRestaurantMessage().toStdString());
    auto listing = staff->getStaff();
    co_return co_await std::move(listing);
}

} // namespace

const FutureProvider<bool>
    schedulingManagerProvider(schedulingManagerOf,
                              ProviderOptions{u"schedulingManagerProvider"_s, false,
                                              QStringList{QString::fromLatin1(kStoreScopedTag)}});

const FutureProvider<QList<RestaurantStaffModel>>
    schedulingStaffProvider(schedulingStaffOf,
                            ProviderOptions{u"schedulingStaffProvider"_s, false,
                                            QStringList{QString::fromLatin1(kStoreScopedTag)}});

bool schedulingIsManager(const AsyncValue<bool> &manager)
{
    return manager.hasValue() && !manager.isLoading() && !manager.hasError() && manager.value();
}

} // namespace kelvra
