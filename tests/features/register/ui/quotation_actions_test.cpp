// Saving the cart as a quotation off screen against the demo quotation routes: the saved
// message and dialog, "Share PDF" handing over "Q-1.pdf", "View" only with its screen and
// after the cart is on the device, and nothing at all once the register has gone away.

#include "features/register/ui/quotation_actions.h"

#include "data/api/endpoints/quotations_api.h"
#include "data/repositories/quotations_repository.h"
#include "features/navigation/state/app_router.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/router/router.h"
#include "support/demo_routes.h"
#include "support/register_dialog_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class QuotationActionsTest : public RegisterDialogFixture {
protected:
    QuotationActionsTest()
    {
        registerDemoQuotationRoutes(backend);
        auto repository =
            std::make_shared<QuotationsRepository>(std::make_shared<QuotationsApi>(client));
        container.overrideProvider(quotationsRepositoryProvider,
                                   [repository](Ref &) { return repository; });
        container.overrideProvider(routerProvider, [this](Ref &) { return router; });
        useBuiltScreens(BuiltScreens::ofThisBuild());
        window.resize(1100, 800);
        window.show();
        cart->addItemDirectly(dialogLine("a", "1", 2.0, 3));
    }

    void useBuiltScreens(BuiltScreens built)
    {
        container.overrideProvider(builtScreensProvider, [built](Ref &) { return built; });
    }

    QuotationActions actions()
    {
        return QuotationActions(container, &window,
                                [this](QByteArray bytes, QString name) -> QCoro::Task<> {
                                    shared << name;
                                    sharedBytes = bytes;
                                    co_return;
                                });
    }

    QuotationSavedDialog *savedDialog()
    {
        QuotationSavedDialog *found = nullptr;
        waitUntil([&] {
            found = window.findChild<QuotationSavedDialog *>();
            return found && found->isVisible();
        });
        return found;
    }

    QString message() const
    {
        const auto bars = window.findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }

    QWidget window;
    std::shared_ptr<Router> router =
        std::shared_ptr<Router>(makeAppRouter({}, {}, QStringLiteral("/")));
    QStringList shared;
    QByteArray sharedBytes;
};

} // namespace

TEST_F(QuotationActionsTest, SavedThenSharedAsQ1PdfWithTheCartKept)
{
    const CartState before = cart->state();
    QuotationActions saving = actions();
    auto running = saving._saveCartAsQuotation(cart->state());
    QuotationSavedDialog *dialog = savedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(message(), "Quotation Q-1 saved");
    EXPECT_TRUE(shownTexts(dialog).contains(
        "Quotation Q-1 was saved. Continue selling to hold or checkout the current cart, or "
        "share the PDF now."));
    EXPECT_NE(dialog->viewButton(), nullptr) << "the quotation's page is built";
    dialog->adjustSize();
    EXPECT_FALSE(saveSnapshot(dialog, QStringLiteral("dialog_quotation_saved")).isEmpty());

    const RecordedRequest post = backend.requests("POST", "/api/v1/quotations").value(0);
    EXPECT_FALSE(post.header("idempotency-key").isEmpty());
    EXPECT_EQ(post.json()["customer_name"], "Walk-in customer");

    dialog->shareButton()->click();
    await(std::move(running));
    EXPECT_EQ(shared, QStringList{"Q-1.pdf"});
    EXPECT_TRUE(sharedBytes.startsWith("%PDF"));
    EXPECT_EQ(cart->state(), before);
}

TEST_F(QuotationActionsTest, ViewOpensTheQuotationOnceItsScreenIsBuilt)
{
    useBuiltScreens(BuiltScreens::everything());
    QuotationActions saving = actions();
    auto running = saving._saveCartAsQuotation(cart->state());
    QuotationSavedDialog *dialog = savedDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->viewButton(), nullptr);
    dialog->viewButton()->click();
    await(std::move(running));
    EXPECT_EQ(router->location(), "/quotations/qt_1");
    EXPECT_FALSE(
        await(database->cacheDao().get(QStringLiteral("persisted_cart"))).value_or("").isEmpty())
        << "the cart was written before the register went";
}

TEST_F(QuotationActionsTest, LeavingTheRegisterWhileSavingShowsNothing)
{
    QuotationActions saving = actions();
    auto running = saving._saveCartAsQuotation(cart->state());
    window.hide();
    await(std::move(running));
    drainEvents();
    EXPECT_EQ(backend.count("POST", "/api/v1/quotations"), 1);
    EXPECT_EQ(window.findChild<QuotationSavedDialog *>(), nullptr);
    EXPECT_NE(message(), "Quotation Q-1 saved");

    QuotationActions empty = actions();
    window.show();
    await(empty._saveCartAsQuotation(CartState()));
    EXPECT_EQ(backend.count("POST", "/api/v1/quotations"), 1) << "an empty cart sends nothing";
}
