#include "ui_common/page_state_view.h"

#include "foundation/state/async_value.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;

namespace {

using Names = AsyncValue<QStringList>;

PageState stateOf(const Names &value)
{
    return pageStateOf(value, [](const QStringList &names) { return names.isEmpty(); });
}

std::exception_ptr failure()
{
    return std::make_exception_ptr(std::runtime_error("offline"));
}

} // namespace

TEST(PageStateOf, AFailureWinsThenLoadingWithoutAValueThenTheValueDecides)
{
    const Names some = Names::data({QStringLiteral("Aisha")});
    const Names none = Names::data({});
    struct Case {
        const char *name;
        Names value;
        PageState expected;
    };
    const Case cases[] = {
        {"first load", Names::loading(), PageState::loading},
        {"reload keeps the list", some.asLoadingWithPrevious(), PageState::list},
        {"reload keeps the empty text", none.asLoadingWithPrevious(), PageState::empty},
        {"failure", Names::error(failure()), PageState::error},
        {"failure after a list", some.withError(failure()), PageState::error},
        {"reload after a failure", some.withError(failure()).asLoadingWithPrevious(),
         PageState::list},
        {"empty", none, PageState::empty},
        {"list", some, PageState::list},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stateOf(c.value), c.expected) << c.name;
}

TEST(PageStateView, ShowsThePageOfEachStateAndSharedPagesStayUntilNoStateUsesThem)
{
    PageStateView view;
    ASSERT_NE(view.busyBar(), nullptr);
    EXPECT_EQ(view.state(), PageState::loading);
    EXPECT_EQ(view.currentWidget(), view.page(PageState::loading));
    EXPECT_TRUE(view.page(PageState::loading)->isAncestorOf(view.busyBar()));

    // No page yet for a failure: the state is taken, the page shown stays.
    view.setState(PageState::error);
    EXPECT_EQ(view.state(), PageState::error);
    EXPECT_EQ(view.currentWidget(), view.page(PageState::loading));

    auto *error = new QLabel(QStringLiteral("Failed"));
    auto *scroll = new QLabel(QStringLiteral("List"));
    view.setPage(PageState::error, error); // the current state's page shows at once
    EXPECT_EQ(view.currentWidget(), error);
    view.setPage(PageState::empty, scroll);
    view.setPage(PageState::list, scroll);
    EXPECT_EQ(view.count(), 3);

    const std::pair<PageState, QWidget *> steps[] = {
        {PageState::list, scroll},  {PageState::loading, view.page(PageState::loading)},
        {PageState::empty, scroll}, {PageState::error, error},
        {PageState::list, scroll},
    };
    for (const auto &[state, page] : steps) {
        view.setState(state);
        EXPECT_EQ(view.state(), state);
        EXPECT_EQ(view.currentWidget(), page);
    }

    // The shared page goes only when the last state that shows it gets another.
    QPointer<QWidget> shared(scroll);
    auto *list = new QLabel(QStringLiteral("New list"));
    view.setPage(PageState::list, list);
    EXPECT_EQ(view.currentWidget(), list);
    EXPECT_TRUE(shared);
    view.setPage(PageState::empty, new QLabel(QStringLiteral("Nothing")));
    EXPECT_FALSE(shared);
    EXPECT_EQ(view.count(), 4);
}
