#include "features/register/state/sale_receipt.h"

#include "data/models/money.h"
#include "features/register/state/cart_receipt.h"
#include "features/register/state/sale_snapshot.h"
#include "features/register/state/sale_submission_ui.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

// The submission's own category: a receipt that does not print is part of the sale's story.
Q_LOGGING_CATEGORY(lcSaleReceipt, "kelvra.SaleSubmission")

namespace kelvra {

namespace {

const QString kSaleThankYou = u"Thank you for your purchase!"_s;

QString saleStoreAddressText(const StoreModel &store)
{
    if (!store.address())
        return {};
    const StoreAddress &address = *store.address();
    QStringList parts;
    for (const std::optional<QString> &part :
         {address.address1(), address.address2(), address.city(), address.province(), address.zip(),
          address.country()}) {
        if (part && !part->trimmed().isEmpty())
            parts << part->trimmed();
    }
    return parts.join(u", "_s);
}

std::optional<QString> saleReceiptNonEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

ReceiptData saleReceipt(const SaleSnapshot &sale, const QString &orderNumber, bool offline,
                        const Clock &clock)
{
    ReceiptCartSale receipt;
    const std::optional<StoreModel> &store = sale.auth.selectedStore();
    receipt.orderNumber = orderNumber;
    receipt.storeName = store ? store->name() : u"Kelvra POS"_s;
    if (receipt.storeName.isEmpty())
        receipt.storeName = u"Kelvra POS"_s;
    if (store) {
        receipt.storeAddress = saleReceiptNonEmpty(saleStoreAddressText(*store));
        receipt.storePhone = store->phone();
        if (!hasText(receipt.storePhone) && store->address())
            receipt.storePhone = store->address()->phone();
        receipt.storeEmail = store->email();
    }
    receipt.items = sale.cart.items();
    receipt.subtotal = sale.money(sale.cart.subtotalCents());
    receipt.taxRate = sale.tax.taxCents > 0 && sale.tax.subtotalCents > 0
                          ? double(sale.tax.taxCents) / double(sale.tax.subtotalCents)
                          : 0;
    receipt.taxAmount = sale.tax.taxAmount(sale.currency);
    receipt.taxLabel = sale.tax.taxLabel;
    receipt.pricesIncludeTax = sale.tax.taxesIncluded;
    receipt.total = sale.tax.total(sale.currency);
    if (const Money discount = sale.discount(); discount.cents() > 0)
        receipt.discountAmount = discount;
    receipt.discountCode = sale.cart.discountCode();
    receipt.paymentMethod = sale.byAmount().getPaymentMethodDisplay();
    const Money creditLegs = sale.money(sale.payments.creditCents());
    receipt.amountPaid = sale.money(sale.settlement.amountPaidCents) + sale.giftCardPaid() +
                         sale.storeCreditPaid() - creditLegs;
    if (sale.settlement.changeCents > 0)
        receipt.changeAmount = sale.money(sale.settlement.changeCents);
    if (sale.giftCard) {
        receipt.giftCardCode = sale.giftCard->code;
        receipt.giftCardAmount = sale.giftCardPaid();
    }
    if (sale.storeCredit)
        receipt.storeCreditAmount = sale.storeCreditPaid();
    if (creditLegs.cents() > 0)
        receipt.creditAmount = creditLegs;
    if (sale.sections.creditSummary) {
        receipt.creditBalance = sale.rounded(sale.sections.creditSummary->creditUsed());
        receipt.creditLimit = sale.rounded(sale.sections.creditSummary->creditLimit());
        receipt.availableCredit = sale.rounded(sale.sections.creditSummary->availableCredit());
    } else if (sale.storeCredit) {
        receipt.creditBalance = sale.money(
            subtractCents(sale.storeCredit->balance.cents(), sale.storeCredit->amount.cents()));
    }
    if (sale.tip.cents() > 0)
        receipt.tipAmount = sale.tip;
    receipt.tipPercent = sale.tipPercent;
    receipt.customer = sale.cart.customer();
    if (sale.auth.staff())
        receipt.staffName = sale.auth.staff()->name();
    receipt.note = sale.cart.note();
    receipt.currency = sale.currency;
    receipt.thankYouMessage = offline ? kSaleThankYou + u" (Offline)"_s : kSaleThankYou;
    return receiptDataFromCart(receipt, clock);
}

QCoro::Task<> autoPrintSaleReceipt(ProviderContainer &container, ReceiptData receipt,
                                   std::weak_ptr<SaleSubmissionUi> weakUi)
{
    const auto notify = [weakUi](const QString &text) {
        if (const std::shared_ptr<SaleSubmissionUi> ui = weakUi.lock(); ui && ui->isShown())
            ui->showNotice(text, SaleNoticeTone::failure);
    };
    try {
        ThermalReceiptPrinterPort port(container);
        auto loading = port.ensureSettingsLoaded();
        co_await std::move(loading);
    } catch (...) {
        const QString text = describe(std::current_exception());
        qCWarning(lcSaleReceipt).noquote()
            << "Could not initialize automatic receipt printing: " + text;
        notify(u"Sale saved, but printer settings could not load: "_s + text);
        co_return;
    }
    const std::shared_ptr<ReceiptSettingsNotifier> holder =
        container.notifier(receiptSettingsProvider);
    auto fetching = holder->fetchFromApi();
    co_await std::move(fetching);
    if (container.notifier(receiptSettingsProvider) != holder) {
        qCInfo(lcSaleReceipt) << "Automatic receipt cancelled because the selected store changed.";
        notify(u"Sale saved, but printing was cancelled because the store changed."_s);
        co_return;
    }
    const ReceiptSettingsModel settings = holder->state().receipt;
    const ReceiptResolvedBranding branding = holder->state().resolved;
    const std::shared_ptr<ThermalPrinterNotifier> printer =
        container.notifier(thermalPrinterProvider);
    if (!container.read(autoPrintEnabledProvider) || !settings.autoPrint() ||
        !printer->state().config)
        co_return;
    auto printing = printer->printReceipt(std::move(receipt), branding, settings);
    const bool printed = co_await std::move(printing);
    if (!printed)
        notify(u"Sale saved, but the receipt could not print: "_s +
               printer->state().error.value_or(u"Printer unavailable"_s) +
               u". Check the printer before retrying."_s);
}

} // namespace kelvra
