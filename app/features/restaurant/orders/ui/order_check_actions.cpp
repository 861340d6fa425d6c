#include "features/restaurant/orders/ui/order_check_actions.h"

#include "features/restaurant/common/ui/document_preview_dialog.h"
#include "features/restaurant/common/ui/email_receipt_dialog.h"
#include "features/restaurant/orders/state/order_check_documents.h"
#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcOrderCheckActions, "kelvra.restaurant.order_check")

// Where a flow says how it went: over the preview it was started from while that is still
// open (it covers the screen), else on the screen.
void orderCheckSay(TableOrderScreen &screen, const QPointer<QWidget> &over, const QString &text,
                   bool error)
{
    if (over && over->isVisible()) {
        SnackBarOptions options;
        if (error)
            options.tone = SnackBarTone::error;
        SnackBar::show(over, text, options);
        return;
    }
    if (error)
        screen.showError(text);
    else
        screen.showMessage(text);
}

QCoro::Task<> printOrderCheckFlow(QPointer<TableOrderScreen> screen, QPointer<QWidget> over)
{
    if (!screen)
        co_return;
    ProviderContainer &container = screen->container();
    const std::shared_ptr<CurrentOrderNotifier> orders = container.notifier(currentOrderProvider);
    auto printing = orders->printCheck();
    const bool printed = co_await std::move(printing);
    if (!screen)
        co_return;
    if (const std::optional<QString> error = container.read(currentOrderProvider).error)
        orderCheckSay(*screen, over, *error, true);
    else if (printed)
        orderCheckSay(*screen, over, u"Check sent to printer"_s, false);
}

QCoro::Task<> printOrderSplitCheckFlow(QPointer<TableOrderScreen> screen, QString checkId)
{
    if (!screen)
        co_return;
    try {
        auto printing = printSplitGuestCheck(screen->container(), std::move(checkId));
        const bool printed = co_await std::move(printing);
        if (screen && printed)
            screen->showMessage(u"Check sent to printer"_s);
    } catch (...) {
        if (screen)
            screen->showError(guestCheckFailureText(std::current_exception()));
    }
}

QCoro::Task<> previewOrderCheckFlow(QPointer<TableOrderScreen> screen)
{
    if (!screen)
        co_return;
    const std::optional<RestaurantOrderModel> order = screen->state().order();
    if (!order)
        co_return;
    const QString number = order->orderNumber();
    try {
        auto loading = loadGuestCheckPdf(screen->container(), order->id());
        const QByteArray pdf = co_await std::move(loading);
        if (!screen)
            co_return;
        const RestaurantDocumentAction print = [screen](QWidget *preview) {
            if (screen)
                startDetached(printOrderCheckFlow(screen, preview), u"[Restaurant] print check"_s);
        };
        auto showing = showRestaurantDocumentPreview(screen, pdf, orderCheckFileName(number),
                                                     u"Check #"_s + number, print);
        co_await std::move(showing);
    } catch (...) {
        qCWarning(lcOrderCheckActions).noquote()
            << u"Check preview failed: "_s + guestCheckFailureLogText(std::current_exception());
        if (screen)
            screen->showError(
                u"Check preview could not be loaded. Check the connection and retry."_s);
    }
}

QCoro::Task<> emailOrderCheckFlow(QPointer<TableOrderScreen> screen)
{
    if (!screen)
        co_return;
    const std::optional<RestaurantOrderModel> order = screen->state().order();
    if (!order)
        co_return;
    // The container outlives every screen, so the send may run on after this one has gone.
    ProviderContainer &container = screen->container();
    const QString orderId = order->id();
    EmailRestaurantReceiptDialog::SendAction send = [&container, orderId](QString address) {
        return emailGuestCheck(container, orderId, std::move(address));
    };
    std::optional<QString> proposed = order->customerEmail();
    if (!proposed || proposed->trimmed().isEmpty())
        proposed = order->guestEmail();
    auto asking =
        showEmailRestaurantReceiptDialog(screen, std::move(send), std::move(proposed), u"check"_s);
    const bool sent = co_await std::move(asking);
    if (sent && screen)
        screen->showMessage(u"Check emailed"_s);
}

} // namespace

void printOrderCheck(TableOrderScreen &screen)
{
    startDetached(printOrderCheckFlow(&screen, nullptr), u"[Restaurant] print check"_s);
}

void printOrderSplitCheck(TableOrderScreen &screen, const QString &checkId)
{
    startDetached(printOrderSplitCheckFlow(&screen, checkId), u"[Restaurant] print split check"_s);
}

void previewOrderCheck(TableOrderScreen &screen)
{
    startDetached(previewOrderCheckFlow(&screen), u"[Restaurant] preview check"_s);
}

void emailOrderCheck(TableOrderScreen &screen)
{
    startDetached(emailOrderCheckFlow(&screen), u"[Restaurant] email check"_s);
}

QString orderCheckFileName(const QString &orderNumber)
{
    return restaurantDocumentFileName(RestaurantDocument::check, orderNumber);
}

} // namespace kelvra
