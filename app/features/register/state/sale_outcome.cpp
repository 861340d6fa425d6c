#include "features/register/state/sale_outcome.h"

#include "data/api/failure_sentence.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/sale_receipt.h"
#include "features/register/state/sale_submission_ui.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/format/formatting.h"
#include "services/multi_window/multi_window_service.h"

#include <QtCore/QUuid>

using namespace Qt::StringLiterals;

namespace kelvra {

const QString kSaleUncertainOutcomeMessage =
    u"The sale may already be recorded. Complete it again to retry the same sale; it will not "
    u"be recorded twice."_s;

QString saleErrorMessage(std::exception_ptr failure)
{
    static const FailureSentences saleFailureSentences{
        .statuses = {{{401}, u"Session expired. Please log in again."_s},
                     {{422}, u"Invalid payment details. Please check and try again."_s},
                     {{500, 502, 503}, u"Server error. Please try again later."_s}},
        .connection = u"Unable to connect. Please check your internet connection."_s,
        .timeout = u"Connection timed out. Please try again."_s,
        .generic = u"Payment failed. Please try again."_s,
    };
    return failureSentence(failure, {.table = &saleFailureSentences});
}

SaleOutcomeView saleOutcomeView(const SaleOutcome &outcome, const ReceiptSettingsModel &settings)
{
    SaleOutcomeView view;
    view.title = outcome.isPending ? u"Order Saved (Pending)"_s : u"Payment Successful!"_s;
    view.offlineBadge = outcome.isOffline;
    view.orderLine = u"Order "_s + outcome.orderNumber;
    if (outcome.changeCents > 0)
        view.changeDue = formatMoneyCents(outcome.changeCents, outcome.currency);
    const bool digital = settings.digitalReceiptEnabled();
    view.emailEnabled = digital && settings.emailEnabled();
    view.textEnabled = digital && settings.smsEnabled();
    view.channelsHint = !digital || !settings.emailEnabled() || !settings.smsEnabled();
    view.proofUpload = !outcome.isOffline && outcome.transferTotal.has_value();
    return view;
}

QString saleReceiptRequestId(CheckoutModel &model, const QString &orderId, const QString &channel)
{
    const QString key = orderId + u':' + channel;
    if (const auto held = model.sections().receiptRequestIds.constFind(key);
        held != model.sections().receiptRequestIds.constEnd())
        return *held;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    model.updateSections(
        [&key, &id](CheckoutModel::Sections &s) { s.receiptRequestIds.insert(key, id); });
    return id;
}

void setSaleDisplayMode(ProviderContainer &container, const QString &mode)
{
    const std::shared_ptr<MultiWindowService> display = container.read(multiWindowServiceProvider);
    if (display)
        display->tasks().start(display->setCustomerDisplayMode(mode),
                               u"[SaleSubmission] display mode"_s);
}

QCoro::Task<> presentSaleOutcome(ProviderContainer &container, std::shared_ptr<SaleSubmissionUi> ui,
                                 SaleOutcome outcome)
{
    const std::optional<ReceiptData> receipt = outcome.receipt;
    if (!ui || !ui->isShown()) {
        // The screen went while the sale was being recorded: the receipt still prints.
        if (receipt)
            startDetached(autoPrintSaleReceipt(container, *receipt, {}),
                          u"[SaleSubmission] auto print"_s);
        co_return;
    }
    setSaleDisplayMode(container, u"success"_s);
    // The outcome is on screen before the printer is asked; the printer never holds it up.
    auto showing = ui->showOutcome(std::move(outcome));
    if (receipt)
        startDetached(autoPrintSaleReceipt(container, *receipt, ui),
                      u"[SaleSubmission] auto print"_s);
    co_await std::move(showing);
}

} // namespace kelvra
