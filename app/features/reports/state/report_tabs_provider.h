#pragma once
// Which report tabs the signed-in user may see, by the names their pages are built under, and
// whether the store's insurance settings add the insurance tab. Entries that lead to the
// reports (the back office's rail) ask which of these tabs are built, so a user whose scopes
// reach no built tab is not offered the reports.

#include "data/models/insurance_settings.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider.h"

#include <QtCore/QStringList>

namespace kelvra {

// The screens of the user's tabs, in the host's order. The insurance tab is left out: it
// shares the sales scope, whose sales tab is always listed.
extern const Provider<QStringList> reportTabScreensProvider;

// On only once the settings are read and their "insurance_enabled" is true; off while they
// load and when they failed.
bool reportsInsuranceOn(const AsyncValue<InsuranceSettings> &settings);

} // namespace kelvra
