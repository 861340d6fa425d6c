#include "features/reports/state/report_tabs_provider.h"

#include "features/auth/state/auth_provider.h"
#include "features/reports/state/report_format.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

const Provider<QStringList> reportTabScreensProvider(
    [](Ref &ref) {
        QStringList screens;
        for (const ReportTabEntry &entry : reportTabsFor(ref.watch(authProvider), false))
            screens << entry.screen;
        return screens;
    },
    ProviderOptions{u"reportTabScreensProvider"_s});

bool reportsInsuranceOn(const AsyncValue<InsuranceSettings> &settings)
{
    return settings.hasValue() && !settings.hasError() && settings.value().enabled;
}

} // namespace kelvra
