#include "features/register/ui/pay_later_sheet.h"

#include "features/register/ui/payment_method_icon.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/pending_order.h"
#include "features/register/ui/shipping_method_picker.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace kelvra {

PayLaterSheet::PayLaterSheet(QWidget *parent, QList<SplitPaymentMethod> methods,
                             SplitPaymentMethod selected, const QString &note)
    : BottomSheet(parent)
    , m_methods(std::move(methods))
{
    setObjectName(QStringLiteral("payLaterSheet"));
    setWindowTitle(QStringLiteral("Save as Pending"));
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *title = plainLabel(QStringLiteral("Save as Pending"), content);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    layout->addWidget(title);
    auto *explanation = plainLabel(
        QStringLiteral("Creates the order now and reserves stock. Collect payment later via "
                       "mark-paid or add-transaction."),
        content);
    explanation->setWordWrap(true);
    explanation->setProperty("muted", true);
    layout->addWidget(explanation);
    auto *heading = plainLabel(QStringLiteral("Intended payment method"), content);
    heading->setProperty("textStyle", QStringLiteral("titleSmall"));
    layout->addWidget(heading);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (qsizetype i = 0; i < m_methods.size(); ++i) {
        const SplitPaymentMethod method = m_methods[i];
        auto *chip = makeButton(ButtonKind::outlined, splitPaymentLabel(method), content);
        chip->setObjectName(QStringLiteral("payLaterMethod"));
        chip->setCheckable(true);
        chip->setIcon(lineIcon(paymentMethodIcon(method), colors.primary));
        chip->setAutoDefault(false);
        chip->setChecked(method == selected);
        m_group->addButton(chip, int(i));
        chips->addWidget(chip);
        m_chips << chip;
    }
    chips->addStretch(1);
    layout->addLayout(chips);

    layout->addWidget(plainLabel(QStringLiteral("Note (optional)"), content));
    m_note = new QPlainTextEdit(content);
    m_note->setObjectName(QStringLiteral("payLaterNote"));
    m_note->setAccessibleName(QStringLiteral("Note (optional)"));
    m_note->setPlaceholderText(QStringLiteral("e.g. WhatsApp order — pay on pickup"));
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 2 + 28);
    m_note->setPlainText(note);
    layout->addWidget(m_note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, QStringLiteral("Cancel"), content);
    m_cancel->setAutoDefault(false);
    m_save = makeButton(ButtonKind::filled, QStringLiteral("Save"), content);
    m_save->setObjectName(QStringLiteral("payLaterSave"));
    m_save->setIcon(lineIcon(LineIcon::check, colors.onPrimary));
    m_save->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    setContent(content);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_result = PayLaterChoice{selectedMethod(), m_note->toPlainText()};
        accept();
    });
}

SplitPaymentMethod PayLaterSheet::selectedMethod() const
{
    const int index = m_group->checkedId();
    if (index < 0 || index >= m_methods.size())
        return m_methods.isEmpty() ? SplitPaymentMethod::cash : m_methods.first();
    return m_methods[index];
}

QCoro::Task<void> openSaveAsPendingSheet(QWidget *screen, ProviderContainer &container,
                                         CheckoutModel &model, PayLaterHooks hooks)
{
    QPointer<QWidget> alive(screen);
    const CartState cart = container.read(cartProvider);
    if (cart.items().isEmpty()) {
        model.setErrorMessage(QStringLiteral("Cart is empty."));
        co_return;
    }
    const QList<SplitPaymentMethod> methods = pendingOrderMethods(cart.customer().has_value());
    const CheckoutModel::Sections before = model.sections();
    QPointer<PayLaterSheet> sheet =
        new PayLaterSheet(screen, methods, preselectedPendingMethod(before.pendingMethod, methods),
                          before.pendingNote.value_or(QString()));
    co_await showModal(sheet);
    if (!sheet)
        co_return;
    const std::optional<PayLaterChoice> choice = sheet->result();
    sheet->deleteLater();
    if (!alive || !choice)
        co_return;

    // Offered after "Save": each may be skipped, and the screen may go away meanwhile.
    if (!container.read(cartProvider).customer()) {
        const bool add = co_await confirm(
            screen, QStringLiteral("Add customer?"),
            QStringLiteral("Collect-later orders are easier to find and follow up when a "
                           "customer is attached."),
            QStringLiteral("Add Customer"), QStringLiteral("Skip"));
        if (!alive)
            co_return;
        if (add && hooks.selectCustomer) {
            co_await hooks.selectCustomer();
            if (!alive)
                co_return;
        }
    }
    {
        const CartState now = container.read(cartProvider);
        if (!now.fulfillmentType() && !now.shippingMethod()) {
            const bool choose = co_await confirm(
                screen, QStringLiteral("Choose fulfilment?"),
                QStringLiteral("This pending order does not have pickup or shipping selected "
                               "yet."),
                QStringLiteral("Choose"), QStringLiteral("Skip"));
            if (!alive)
                co_return;
            if (choose) {
                co_await showShippingMethodPicker(screen, container);
                if (!alive)
                    co_return;
            }
        }
    }
    const bool notify = co_await confirm(
        screen, QStringLiteral("Notify customer?"),
        QStringLiteral("Send the customer a notification about this order so they can review "
                       "it and pay."),
        QStringLiteral("Yes, notify"), QStringLiteral("No"));
    if (!alive)
        co_return;

    const QString note = choice->note.trimmed();
    model.updateSections([&](CheckoutModel::Sections &sections) {
        sections.saveAsPending = true;
        sections.pendingMethod = choice->method;
        sections.pendingNote = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
        sections.notifyCustomerOfPending = notify;
    });
    std::exception_ptr escaped;
    try {
        if (hooks.processPayment)
            co_await hooks.processPayment();
    } catch (...) {
        escaped = std::current_exception();
    }
    // Reset whatever happened; the method and note stay for the next attempt.
    if (alive)
        model.updateSections([](CheckoutModel::Sections &sections) {
            sections.saveAsPending = false;
            sections.notifyCustomerOfPending = false;
        });
    if (escaped)
        std::rethrow_exception(escaped);
}

} // namespace kelvra

#include "moc_pay_later_sheet.cpp"
