#include "features/expenses/ui/expenses_screens.h"

#include "features/expenses/ui/expense_categories_screen.h"
#include "features/expenses/ui/expense_detail_screen.h"
#include "features/expenses/ui/expense_editor_screen.h"
#include "features/expenses/ui/expenses_hub_screen.h"
#include "features/expenses/ui/expenses_screen.h"
#include "features/expenses/ui/recurring_expenses_screen.h"
#include "features/expenses/ui/vendors_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

// One block per screen.
void addExpenseScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"ExpensesHubScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new ExpensesHubScreen(container, router);
                       });
    registry.addScreen(u"ExpensesScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new ExpensesScreen(container, router);
                       });
    registry.addScreen(u"RecurringExpensesScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new RecurringExpensesScreen(container);
                       });
    registry.addScreen(u"VendorsScreen"_s, [&container](const RouterPage &, Router &) -> QWidget * {
        return new VendorsScreen(container);
    });
    registry.addScreen(u"ExpenseCategoriesScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new ExpenseCategoriesScreen(container);
                       });
    // "/expenses/new" carries no id, "/expenses/:id/edit" the bill's.
    registry.addScreen(u"ExpenseEditorScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           std::optional<QString> id;
                           const QString given = page.arguments.value(u"id"_s).toString();
                           if (!given.isEmpty())
                               id = given;
                           return new ExpenseEditorScreen(container, router, id);
                       });
    registry.addScreen(u"ExpenseDetailScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new ExpenseDetailScreen(container, router,
                                                          page.arguments.value(u"id"_s).toString());
                       });
}

} // namespace kelvra
