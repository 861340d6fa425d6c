// The till's session opening and closing, and the back office's session screens. Registered with
// the router at start-up.

#include "features/sessions/ui/session_admin_screens.h"
#include "features/sessions/ui/session_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const ScreenModule kSessionsScreenModule(u"sessions"_s,
                                         {u"PosSessionsListScreen"_s, u"PosSessionDetailScreen"_s,
                                          u"OpenSessionScreen"_s, u"CloseSessionScreen"_s},
                                         [](ScreenRegistry &registry,
                                            ProviderContainer &container) {
                                             addSessionScreens(registry, container);
                                             addSessionAdminScreens(registry, container);
                                         });

} // namespace

} // namespace kelvra
