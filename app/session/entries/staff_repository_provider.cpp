#include "session/entries/staff_repository_provider.h"

#include "data/api/restaurant/staff_api_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"

namespace kelvra {

const Provider<std::shared_ptr<StaffRepository>> staffRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<StaffRepository>(ref.watch(staffApiProvider),
                                                 *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("staffRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The kept staff list carries no restaurant id: it must not outlive the store it was read for.
QCoro::Task<> forgetStaffRepository(ProviderContainer *container)
{
    if (container->exists(staffRepositoryProvider))
        container->read(staffRepositoryProvider)->clearCache();
    co_return;
}

const StoreScopedForget kStaffRepositoryForget(ForgetStage::repositories, 30,
                                               [](ProviderContainer *container, LifeToken) {
                                                   return forgetStaffRepository(container);
                                               });

} // namespace

} // namespace kelvra
