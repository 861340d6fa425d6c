// The back office's quotation screens. Registered with the router at start-up.

#include "features/quotations/ui/quotations_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// One screen a line.
// clang-format off
const QStringList kQuotationsBuiltScreens{
    u"QuotationsScreen"_s,
    u"QuotationEditorScreen"_s,
    u"QuotationDetailScreen"_s,
};
// clang-format on

const ScreenModule kQuotationsScreenModule(u"quotations"_s, kQuotationsBuiltScreens,
                                           [](ScreenRegistry &registry,
                                              ProviderContainer &container) {
                                               addQuotationScreens(registry, container);
                                           });

} // namespace

} // namespace kelvra
