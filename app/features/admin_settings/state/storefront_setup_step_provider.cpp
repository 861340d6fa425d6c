#include "features/admin_settings/state/storefront_setup_step_provider.h"

#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const Family<QString, NotifierProvider<StorefrontSetupStepNotifier>> storefrontSetupStepProvider(
    [](Ref &, const QString &) { return std::make_shared<StorefrontSetupStepNotifier>(); },
    ProviderOptions{QStringLiteral("storefrontSetupStepProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

std::optional<int> storefrontSetupStep(ProviderContainer &container, const QString &storeKey)
{
    return container.read(storefrontSetupStepProvider(storeKey));
}

void setStorefrontSetupStep(ProviderContainer &container, const QString &storeKey, int step)
{
    container.notifier(storefrontSetupStepProvider(storeKey))->set(step);
}

namespace {

QCoro::Task<> forgetStorefrontSetupSteps(ProviderContainer *container)
{
    storefrontSetupStepProvider.forEachMember(
        [container](const NotifierProvider<StorefrontSetupStepNotifier> &member) {
            if (container->exists(member))
                container->notifier(member)->set(std::nullopt);
        });
    co_return;
}

const StoreScopedForget kStorefrontSetupStepForget(ForgetStage::holders, 60,
                                                   [](ProviderContainer *container, LifeToken) {
                                                       return forgetStorefrontSetupSteps(container);
                                                   });

} // namespace

} // namespace kelvra
