// The back office's expense screens. Registered with the router at start-up.

#include "features/expenses/ui/expenses_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// One screen a line.
// clang-format off
const QStringList kExpensesBuiltScreens{
    u"ExpensesHubScreen"_s,
    u"ExpensesScreen"_s,
    u"ExpenseDetailScreen"_s,
    u"ExpenseEditorScreen"_s,
    u"ExpenseCategoriesScreen"_s,
    u"VendorsScreen"_s,
    u"RecurringExpensesScreen"_s,
};
// clang-format on

const ScreenModule kExpensesScreenModule(u"expenses"_s, kExpensesBuiltScreens,
                                         [](ScreenRegistry &registry,
                                            ProviderContainer &container) {
                                             addExpenseScreens(registry, container);
                                         });

} // namespace

} // namespace kelvra
