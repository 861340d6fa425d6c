#include "features/orders/ui/new_order_screen.h"

#include "features/orders/state/orders_provider.h"
#include "features/orders/ui/new_order_address_widgets.h"
#include "features/orders/ui/new_order_choosers.h"
#include "features/orders/ui/new_order_line_widgets.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "session/selected_location_notifier.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/customers/customer_dialogs_opener.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kNewOrderWideFrom = 960;
constexpr int kNewOrderMaxWidth = 1280;
constexpr int kNewOrderRightColumn = 380;

QScrollArea *newOrderColumn(const QString &name, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addStretch(1);
    area->setWidget(content);
    return area;
}

QVBoxLayout *newOrderColumnLayout(QScrollArea *area)
{
    return static_cast<QVBoxLayout *>(area->widget()->layout());
}

QLabel *newOrderMutedText(const QString &text, QWidget *parent)
{
    return orderSheetText(text, u"bodySmall"_s, true, parent);
}

// The date (today up to 60 days ahead) and the time of a pickup.
QCoro::Task<std::optional<QDateTime>> askNewOrderPickupTime(QWidget *parent, QDateTime initial,
                                                            QDateTime now)
{
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(u"newOrderPickupTimeDialog"_s);
    dialog->setWindowTitle(u"Pickup time"_s);
    auto *column = new QVBoxLayout(dialog);
    auto *date = new QDateEdit(initial.date(), dialog);
    date->setCalendarPopup(true);
    date->setMinimumDate(now.date());
    date->setMaximumDate(now.addSecs(5184000).date());
    auto *time = new QTimeEdit(QTime(initial.time().hour(), initial.time().minute()), dialog);
    time->setDisplayFormat(u"HH:mm"_s);
    column->addWidget(date);
    column->addWidget(time);
    const OrderDialogButtons buttons =
        addOrderDialogButtons(dialog, column, u"OK"_s, u"newOrderPickupTimeOk"_s);
    QObject::connect(buttons.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    const int result = co_await showModal(dialog);
    if (!dialog)
        co_return std::nullopt;
    const QDateTime chosen(date->date(), QTime(time->time().hour(), time->time().minute()));
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}

} // namespace

NewOrderScreen::NewOrderScreen(ProviderContainer &container, Router &router,
                               std::optional<QString> productId, std::optional<QString> variantId,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_controller(std::make_unique<NewOrderController>(container, *container.read(clockProvider)))
{
    setObjectName(u"newOrderScreen"_s);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    auto *bar = new AppBar(this, AppBarOptions{.margins = {8, 8, 16, 8}, .themed = false});
    QToolButton *back =
        bar->addButton(AppBarButton{.objectName = u"newOrderBack"_s, .toolTip = u"Back"_s});
    connect(back, &QToolButton::clicked, this, [this] { leave(); });
    bar->addTitle(u"New order"_s, AppBarTitle{.themed = false, .textStyle = u"titleLarge"_s});
    m_root->addWidget(bar);

    // The route checks the right itself: a typed address must not open the entry.
    if (!m_controller->canCreate()) {
        buildRefusal();
        return;
    }
    // Leaving while the create request runs would lose its answer, and a second entry of the
    // same order would be another order: the rail and the back button wait for it too.
    m_router.setLeaveGuard(this, [this] { return !m_controller->isSubmitting(); });
    m_controller->onMessage = [this](QString text) { snack(text); };
    m_controller->onChanged = [this] { sync(); };
    m_controller->askSaveAddress = [this](CustomerModel customer) {
        return askSaveAddress(std::move(customer));
    };
    build();
    m_locations = m_container.listen(
        locationsProvider,
        [this](const AsyncValue<QList<LocationModel>> *, const AsyncValue<QList<LocationModel>> &) {
            syncLocations();
        },
        true);
    syncLocations();
    sync();
    arrange();
    if (hasText(productId)) {
        QTimer::singleShot(0, this, [this, id = *productId, variantId] {
            m_tasks.start(seedPreselectedLine(id, variantId), u"new order preselected line"_s);
        });
    }
}

NewOrderScreen::~NewOrderScreen()
{
    m_locations.close();
    m_tasks.end();
}

void NewOrderScreen::buildRefusal()
{
    m_refusal = orderSheetText(u"You do not have permission to create orders."_s, u"titleMedium"_s,
                               true, this);
    m_refusal->setObjectName(u"newOrderRefusal"_s);
    m_refusal->setAlignment(Qt::AlignCenter);
    m_root->addWidget(m_refusal, 1);
}

void NewOrderScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

QList<QScrollArea *> NewOrderScreen::visibleColumns() const
{
    QList<QScrollArea *> shown;
    for (QScrollArea *area : {m_left, m_right, m_single}) {
        if (area && area->isVisibleTo(const_cast<NewOrderScreen *>(this)))
            shown << area;
    }
    return shown;
}

void NewOrderScreen::build()
{
    NewOrderController &c = *m_controller;
    m_channel = new NewOrderSectionCard(LineIcon::chat, u"Order channel"_s,
                                        u"Where did the order come in?"_s, this);
    m_channels = new NewOrderChips(m_channel);
    m_channel->body()->addWidget(m_channels);
    connect(m_channels, &NewOrderChips::chosen, this,
            [this](int value) { m_controller->setChannel(OrderSourceChannel(value)); });

    m_fulfilledFrom = new NewOrderSectionCard(LineIcon::warehouse, u"Fulfilled from"_s, {}, this);
    m_origin = new NewOrderLocationDropdown(u"Fulfilled from"_s, LineIcon::warehouse, false,
                                            m_fulfilledFrom);
    m_fulfilledFrom->body()->addWidget(m_origin);
    m_fulfilledFrom->body()->addWidget(newOrderMutedText(
        u"Stock will be reserved at this store. Change it if this order is being fulfilled "
        u"from another branch."_s,
        m_fulfilledFrom));
    connect(m_origin, &NewOrderLocationDropdown::chosen, this,
            [this](const QString &id) { m_tasks.start(chooseOrigin(id), u"new order origin"_s); });

    m_customerSection = new NewOrderSectionCard(LineIcon::person, u"Customer"_s,
                                                u"Optional — leave blank for a walk-in."_s, this);
    m_customer = new NewOrderCustomerCard(m_customerSection);
    m_phone = new QLineEdit(m_customerSection);
    m_phone->setObjectName(u"newOrderPhone"_s);
    m_phone->setPlaceholderText(u"Contact phone"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = new QLineEdit(m_customerSection);
    m_email->setObjectName(u"newOrderEmail"_s);
    m_email->setPlaceholderText(u"Contact email (optional)"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_customerSection->body()->addWidget(m_customer);
    m_customerSection->body()->addWidget(m_phone);
    m_customerSection->body()->addWidget(m_email);
    connect(m_customer, &NewOrderCustomerCard::pickRequested, this,
            [this] { m_tasks.start(pickCustomer(), u"new order customer"_s); });
    connect(m_customer, &NewOrderCustomerCard::clearRequested, this,
            [this] { m_controller->clearCustomer(); });
    connect(m_phone, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_controller->setPhone(text); });
    connect(m_email, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_controller->setEmail(text); });

    m_items = new NewOrderSectionCard(LineIcon::shoppingBag, u"Items"_s, c.itemsSubtitle(), this);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(8);
    m_items->body()->addLayout(m_lines);
    auto *itemButtons = new QHBoxLayout;
    m_addProduct =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, appliedTheme().colors().primary),
                   u"Add product"_s, m_items);
    m_addProduct->setObjectName(u"newOrderAddProduct"_s);
    m_customItem =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::edit, appliedTheme().colors().primary),
                   u"Custom item"_s, m_items);
    m_customItem->setObjectName(u"newOrderCustomItem"_s);
    itemButtons->addWidget(m_addProduct, 1);
    itemButtons->addWidget(m_customItem, 1);
    m_items->body()->addLayout(itemButtons);
    connect(m_addProduct, &QPushButton::clicked, this,
            [this] { m_tasks.start(addProduct(), u"new order add product"_s); });
    connect(m_customItem, &QPushButton::clicked, this,
            [this] { m_tasks.start(addCustomItem(), u"new order custom item"_s); });

    m_fulfilment = new NewOrderSectionCard(LineIcon::localShipping, u"Fulfilment"_s, {}, this);
    m_fulfilmentPicker = new NewOrderFulfilmentPicker(m_fulfilment);
    m_shippingAddress = newOrderShippingAddressCard(m_fulfilment);
    m_shippingMethod = new NewOrderShippingMethodCard(m_fulfilment);
    m_pickupLocation = new NewOrderLocationDropdown(u"Pickup location"_s, LineIcon::storefront,
                                                    true, m_fulfilment);
    m_pickupTime = new NewOrderPickupCard(m_fulfilment);
    for (QWidget *part :
         std::initializer_list<QWidget *>{m_fulfilmentPicker, m_shippingAddress, m_shippingMethod,
                                          m_pickupLocation, m_pickupTime})
        m_fulfilment->body()->addWidget(part);
    connect(m_fulfilmentPicker, &NewOrderFulfilmentPicker::chosen, this,
            [this](NewOrderFulfilment mode) {
                const AsyncValue<QList<LocationModel>> locations =
                    m_container.read(locationsProvider);
                std::optional<QList<LocationModel>> loaded;
                if (!locations.isLoading() && !locations.hasError() && locations.valueOrNull())
                    loaded = *locations.valueOrNull();
                m_controller->setFulfilment(mode, loaded);
            });
    connect(m_shippingAddress, &NewOrderAddressCard::editRequested, this,
            [this] { m_tasks.start(editShippingAddress(), u"new order shipping address"_s); });
    connect(m_shippingAddress, &NewOrderAddressCard::clearRequested, this,
            [this] { m_controller->setShippingAddress(std::nullopt); });
    connect(m_shippingAddress, &NewOrderAddressCard::pickSavedRequested, this,
            [this] { m_tasks.start(pickSavedAddress(false), u"new order saved address"_s); });
    connect(m_shippingMethod, &NewOrderShippingMethodCard::pickRequested, this,
            [this] { m_tasks.start(pickShippingMethod(), u"new order shipping method"_s); });
    connect(m_shippingMethod, &NewOrderShippingMethodCard::removeRequested, this,
            [this] { m_controller->setShippingMethod(std::nullopt); });
    connect(m_pickupLocation, &NewOrderLocationDropdown::chosen, this,
            [this](const QString &id) { m_controller->setPickupLocation(id); });
    connect(m_pickupTime, &NewOrderPickupCard::pickRequested, this,
            [this] { m_tasks.start(pickPickupTime(), u"new order pickup time"_s); });
    connect(m_pickupTime, &NewOrderPickupCard::clearRequested, this,
            [this] { m_controller->setPickupAt(std::nullopt); });

    m_billingSection =
        new NewOrderSectionCard(LineIcon::longReceipt, u"Billing address"_s, {}, this);
    m_billing = new NewOrderBillingSection(m_billingSection);
    m_billingSection->body()->addWidget(m_billing);
    connect(m_billing, &NewOrderBillingSection::sameChanged, this,
            [this](bool same) { m_controller->setBillingSameAsShipping(same); });
    connect(m_billing->card(), &NewOrderAddressCard::editRequested, this,
            [this] { m_tasks.start(editBillingAddress(), u"new order billing address"_s); });
    connect(m_billing->card(), &NewOrderAddressCard::clearRequested, this,
            [this] { m_controller->setBillingAddress(std::nullopt); });
    connect(m_billing->card(), &NewOrderAddressCard::pickSavedRequested, this,
            [this] { m_tasks.start(pickSavedAddress(true), u"new order saved billing"_s); });

    m_discountSection = new NewOrderSectionCard(LineIcon::offer, u"Discounts"_s, {}, this);
    m_discounts = new NewOrderDiscountsSection(m_discountSection);
    m_discountSection->body()->addWidget(m_discounts);
    connect(m_discounts, &NewOrderDiscountsSection::skipChanged, this,
            [this](bool skip) { m_controller->setSkipAutomaticDiscounts(skip); });
    connect(m_discounts, &NewOrderDiscountsSection::manualEdited, this,
            [this](const QString &text) { m_controller->setManualDiscountText(text); });
    connect(m_discounts, &NewOrderDiscountsSection::codeEdited, this,
            [this](const QString &text) { m_controller->setDiscountCode(text); });

    m_payment = new NewOrderSectionCard(LineIcon::payments, u"Payment"_s, {}, this);
    m_payments = new NewOrderChips(m_payment);
    m_payment->body()->addWidget(m_payments);
    m_codPanel = new QFrame(m_payment);
    m_codPanel->setProperty("card", true);
    {
        auto *row = new QHBoxLayout(m_codPanel);
        row->addWidget(orderIconSquare(LineIcon::localShipping, kOrderSheetOrange, 32, m_codPanel));
        auto *texts = new QVBoxLayout;
        texts->addWidget(
            orderSheetText(u"Courier collects on delivery"_s, u"bodyLarge"_s, false, m_codPanel));
        texts->addWidget(newOrderMutedText(
            u"Order will be created as pending. Money is captured when the courier marks the "
            u"shipment as delivered."_s,
            m_codPanel));
        row->addLayout(texts, 1);
    }
    m_amountLabel = orderSheetText(QString(), u"labelMedium"_s, true, m_payment);
    m_amount = new QLineEdit(m_payment);
    m_amount->setObjectName(u"newOrderAmount"_s);
    applyAmountFilter(m_amount);
    m_reference = new QLineEdit(m_payment);
    m_reference->setObjectName(u"newOrderReference"_s);
    m_reference->setPlaceholderText(u"Reference (optional)"_s);
    for (QWidget *part :
         std::initializer_list<QWidget *>{m_codPanel, m_amountLabel, m_amount, m_reference})
        m_payment->body()->addWidget(part);
    connect(m_payments, &NewOrderChips::chosen, this,
            [this](int value) { m_controller->setPaymentMode(NewOrderPayment(value)); });
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_controller->setAmountText(text); });
    connect(m_reference, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_controller->setReference(text); });

    m_noteSection = new NewOrderSectionCard(LineIcon::note, u"Note"_s, {}, this);
    m_note = new QPlainTextEdit(m_noteSection);
    m_note->setObjectName(u"newOrderNote"_s);
    m_note->setPlaceholderText(u"Any special instructions from the customer or delivery notes…"_s);
    m_note->setMinimumHeight(3 * m_note->fontMetrics().lineSpacing() + 16);
    m_note->setMaximumHeight(6 * m_note->fontMetrics().lineSpacing() + 16);
    m_noteSection->body()->addWidget(m_note);
    connect(m_note, &QPlainTextEdit::textChanged, this,
            [this] { m_controller->setNote(m_note->toPlainText()); });

    m_notifications =
        new NewOrderSectionCard(LineIcon::bell, u"Customer notifications"_s, {}, this);
    m_sendConfirmation = new QCheckBox(u"Send order confirmation"_s, m_notifications);
    m_notifications->body()->addWidget(m_sendConfirmation);
    m_notifications->body()->addWidget(newOrderMutedText(
        u"Emails / SMSs the customer using the store notification settings. Requires an email "
        u"or phone."_s,
        m_notifications));
    connect(m_sendConfirmation, &QCheckBox::toggled, this,
            [this](bool on) { m_controller->setSendConfirmation(on); });

    m_totals = new NewOrderTotalsCard(this);
    m_submit =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::check, appliedTheme().colors().onPrimary),
                   QString(), this);
    m_submit->setObjectName(u"newOrderSubmit"_s);
    m_submit->setMinimumHeight(48);
    m_saving = new ProgressRing(18, 2.0, appliedTheme().colors().onPrimary, m_submit);
    m_saving->hide();
    connect(m_submit, &QPushButton::clicked, this,
            [this] { m_tasks.start(submit(), u"new order submit"_s); });

    // Both arrangements exist; a resize across 960 px moves the sections between them.
    m_columns = new QWidget(this);
    auto *columns = new QHBoxLayout(m_columns);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    m_left = newOrderColumn(u"newOrderLeftColumn"_s, m_columns);
    m_right = newOrderColumn(u"newOrderRightColumn"_s, m_columns);
    m_right->setFixedWidth(kNewOrderRightColumn);
    columns->addStretch(0);
    columns->addWidget(m_left, 1);
    columns->addWidget(m_right);
    columns->addStretch(0);
    m_single = newOrderColumn(u"newOrderSingleColumn"_s, this);
    m_submitBar = new QFrame(this);
    m_submitBar->setObjectName(u"newOrderSubmitBar"_s);
    m_submitBar->setProperty("card", true);
    auto *barLayout = new QHBoxLayout(m_submitBar);
    barLayout->setContentsMargins(16, 8, 16, 8);
    m_root->addWidget(m_columns, 1);
    m_root->addWidget(m_single, 1);
    m_root->addWidget(m_submitBar);
}

void NewOrderScreen::arrange()
{
    if (m_refusal)
        return;
    const bool wide = width() >= kNewOrderWideFrom;
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    const auto place = [](QScrollArea *area, const QList<QWidget *> &parts) {
        QVBoxLayout *column = newOrderColumnLayout(area);
        for (int i = 0; i < parts.size(); ++i)
            column->insertWidget(i, parts[i]);
    };
    if (wide) {
        place(m_left, {m_items, m_customerSection, m_fulfilment, m_billingSection,
                       m_discountSection, m_payment, m_noteSection});
        place(m_right, {m_channel, m_fulfilledFrom, m_notifications, m_totals, m_submit});
    } else {
        place(m_single, {m_channel, m_fulfilledFrom, m_customerSection, m_items, m_fulfilment,
                         m_billingSection, m_discountSection, m_payment, m_noteSection,
                         m_notifications, m_totals});
        m_submitBar->layout()->addWidget(m_submit);
    }
    m_columns->setVisible(wide);
    m_single->setVisible(!wide);
    m_submitBar->setVisible(!wide);
    if (wide) {
        const int side = std::max(0, (width() - kNewOrderMaxWidth) / 2);
        m_columns->layout()->setContentsMargins(side, 0, side, 0);
    }
}

void NewOrderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_refusal && m_columns) {
        arrange();
        const int side = std::max(0, (width() - kNewOrderMaxWidth) / 2);
        m_columns->layout()->setContentsMargins(side, 0, side, 0);
    }
}

void NewOrderScreen::syncLocations()
{
    const AsyncValue<QList<LocationModel>> value = m_container.read(locationsProvider);
    NewOrderLocationDropdown::Source source;
    source.loading = value.isLoading();
    if (value.hasError() && !value.isLoading())
        source.error = describe(value.error());
    if (const QList<LocationModel> *list = value.valueOrNull())
        source.locations = *list;
    m_origin->setSource(source, m_controller->originLocationId());
    m_pickupLocation->setSource(source, m_controller->pickupLocationId());
}

void NewOrderScreen::syncLines()
{
    const NewOrderController &c = *m_controller;
    QStringList keys;
    for (int i = 0; i < c.lines().size(); ++i)
        keys << u"line-"_s + QString::number(i) + u'-' + c.lines()[i].variantId + u'-' +
                    c.lines()[i].title;
    const QString joined = keys.join(u'\n');
    if (joined == m_shownLineKeys) {
        for (int i = 0; i < m_lines->count(); ++i) {
            if (auto *tile = qobject_cast<NewOrderLineTile *>(m_lines->itemAt(i)->widget()))
                tile->setLine(c.lines().value(i));
        }
        return;
    }
    m_shownLineKeys = joined;
    while (QLayoutItem *item = m_lines->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater(); // it may be the sender of the removal
        }
        delete item;
    }
    const auto money = [this](qint64 cents) { return m_controller->moneyCents(cents); };
    for (int i = 0; i < c.lines().size(); ++i) {
        auto *tile = new NewOrderLineTile(c.lines()[i], money, c.canEditPrice(), m_items);
        tile->setObjectName(keys[i]);
        connect(tile, &NewOrderLineTile::qtyChanged, this,
                [this, i](double qty) { m_controller->setLineQty(i, qty); });
        connect(tile, &NewOrderLineTile::priceChanged, this,
                [this, i](qint64 priceCents) { m_controller->setLinePrice(i, priceCents); });
        connect(tile, &NewOrderLineTile::removeRequested, this,
                [this, i] { m_controller->removeLine(i); });
        m_lines->addWidget(tile);
    }
}

void NewOrderScreen::sync()
{
    if (m_refusal)
        return;
    const NewOrderController &c = *m_controller;
    m_channels->setOptions(newOrderChannelOptions(), int(c.channel()));
    m_customer->setCustomer(c.customer());
    if (m_phone->text() != c.phone())
        m_phone->setText(c.phone());
    if (m_email->text() != c.email())
        m_email->setText(c.email());
    m_items->setSubtitle(c.itemsSubtitle());
    syncLines();

    const bool shipping = c.fulfilment() == NewOrderFulfilment::shipping;
    const bool pickup = c.fulfilment() == NewOrderFulfilment::pickup;
    m_fulfilmentPicker->setMode(c.fulfilment());
    const int saved = c.customer() ? int(c.customer()->addresses().size()) : 0;
    m_shippingAddress->setVisible(shipping);
    m_shippingAddress->setAddress(c.shippingAddress(), saved >= 2);
    m_shippingMethod->setVisible(shipping);
    m_shippingMethod->setValues(c.shippingMethod(), c.currencyCode(),
                                c.shippingAddress() && !c.lines().isEmpty());
    m_origin->select(c.originLocationId());
    m_pickupLocation->select(c.pickupLocationId());
    m_pickupLocation->setVisible(pickup);
    m_pickupTime->setVisible(pickup);
    m_pickupTime->setPickupAt(c.pickupAt());
    m_billing->setValues(c.billingSameAsShipping(), c.shippingAddress().has_value(),
                         c.billingAddress(), saved >= 1);
    m_discounts->setValues(c.skipAutomaticDiscounts(), c.currencyCode());

    m_payments->setOptions(newOrderPaymentOptions(c.offeredPayments()), int(c.paymentMode()));
    const bool takesAmount = newOrderPaymentTakesAmount(c.paymentMode());
    m_codPanel->setVisible(c.paymentMode() == NewOrderPayment::cod);
    m_amountLabel->setVisible(takesAmount);
    m_amountLabel->setText(u"Amount received ("_s + c.currencyCode() + u')');
    m_amount->setVisible(takesAmount);
    if (m_amount->text() != c.amountText())
        m_amount->setText(c.amountText());
    m_reference->setVisible(takesAmount && c.paymentMode() != NewOrderPayment::cash);
    {
        const QSignalBlocker block(m_sendConfirmation);
        m_sendConfirmation->setChecked(c.sendConfirmation());
    }

    const TaxSummary tax = c.taxSummary();
    NewOrderTotals totals;
    totals.subtotal = c.subtotalCents();
    totals.automaticDiscount = c.automaticDiscountCents();
    totals.manualDiscount = c.manualDiscountCents();
    totals.shipping = c.shippingCents();
    if (c.shippingMethod())
        totals.shippingLabel = c.shippingMethod()->title();
    totals.tax = tax.taxCents;
    totals.taxLabel = tax.taxLabel;
    totals.total = tax.totalCents;
    totals.busy = c.isPreviewLoading() || c.isTaxLoading();
    m_totals->setTotals(totals, [this](qint64 cents) { return m_controller->moneyCents(cents); });

    m_submit->setText(c.submitLabel());
    m_submit->setEnabled(c.canSubmit());
    m_saving->setVisible(c.isSubmitting());
    m_submit->setIcon(
        c.isSubmitting() ? QIcon() : lineIcon(LineIcon::check, appliedTheme().colors().onPrimary));
}

// ---- actions --------------------------------------------------------------------------------

bool NewOrderScreen::leave()
{
    if (m_controller->isSubmitting())
        return false; // the create request decides; leaving would lose its answer
    m_router.pop();
    return true;
}

QCoro::Task<> NewOrderScreen::addProduct()
{
    QPointer<NewOrderScreen> self = this;
    auto money = [this](qint64 cents) { return m_controller->moneyCents(cents); };
    std::optional<NewOrderLine> line =
        co_await askNewOrderProduct(this, m_container, *m_container.read(clockProvider),
                                    m_controller->orderLocationId(), money);
    if (self && line)
        m_controller->addLine(*line);
}

QCoro::Task<> NewOrderScreen::addCustomItem()
{
    QPointer<NewOrderScreen> self = this;
    std::optional<NewOrderLine> line = co_await NewOrderCustomLineDialog::ask(this);
    if (self && line)
        m_controller->addLine(*line);
}

QCoro::Task<> NewOrderScreen::pickCustomer()
{
    QPointer<NewOrderScreen> self = this;
    const CustomerDialogsOpener opener = m_container.read(customerDialogsOpenerProvider);
    if (!opener.searchCustomer)
        co_return;
    std::optional<CustomerModel> customer = co_await opener.searchCustomer(this);
    if (self && customer)
        m_controller->setCustomer(*customer);
}

QCoro::Task<> NewOrderScreen::chooseOrigin(QString id)
{
    QPointer<NewOrderScreen> self = this;
    if (m_controller->originChangeNeedsConfirmation(id)) {
        const bool switching = co_await confirm(
            this, u"Change origin location?"_s,
            u"Stock levels differ per store. Switching location will clear the current items "
            u"so you can re-add them against the new location’s inventory."_s,
            u"Switch"_s, u"Cancel"_s);
        if (!self)
            co_return;
        if (!switching) {
            syncLocations(); // the chooser goes back to the kept location
            co_return;
        }
    }
    m_controller->setOriginLocation(id);
    syncLocations();
}

QCoro::Task<> NewOrderScreen::pickShippingMethod()
{
    QPointer<NewOrderScreen> self = this;
    const std::optional<QString> country = m_controller->shippingDestination();
    if (!country)
        co_return;
    const CustomerAddress address = *m_controller->shippingAddress();
    std::optional<SelectedShippingMethod> method = co_await askNewOrderShippingMethod(
        this, m_container, *country, address.provinceCode(),
        centsToDouble(m_controller->subtotalCents()), m_controller->currencyCode(),
        m_controller->shippingMethod());
    if (self && method)
        m_controller->setShippingMethod(method);
}

QCoro::Task<> NewOrderScreen::editShippingAddress()
{
    const std::optional<CustomerModel> customer = m_controller->customer();
    AddressDialogRequest request;
    request.address = m_controller->shippingAddress();
    if (customer) {
        request.defaultFirstName = customer->firstName();
        request.defaultLastName = customer->lastName();
    }
    request.defaultPhone = customer && hasText(customer->phone())
                               ? customer->phone()
                               : std::optional<QString>(m_controller->phone());
    auto typing = typeAddress(std::move(request), false);
    co_await std::move(typing);
}

QCoro::Task<> NewOrderScreen::editBillingAddress()
{
    const std::optional<CustomerModel> customer = m_controller->customer();
    const std::optional<CustomerAddress> billing = m_controller->billingAddress();
    AddressDialogRequest request;
    request.address = billing;
    request.defaultFirstName = billing && hasText(billing->firstName())
                                   ? billing->firstName()
                                   : (customer ? customer->firstName() : std::nullopt);
    request.defaultLastName = billing && hasText(billing->lastName())
                                  ? billing->lastName()
                                  : (customer ? customer->lastName() : std::nullopt);
    if (billing && hasText(billing->phone()))
        request.defaultPhone = billing->phone();
    else if (customer && hasText(customer->phone()))
        request.defaultPhone = customer->phone();
    else
        request.defaultPhone = m_controller->phone();
    auto typing = typeAddress(std::move(request), true);
    co_await std::move(typing);
}

QCoro::Task<> NewOrderScreen::typeAddress(AddressDialogRequest request, bool billing)
{
    QPointer<NewOrderScreen> self = this;
    const CustomerDialogsOpener opener = m_container.read(customerDialogsOpenerProvider);
    if (!opener.editAddress)
        co_return;
    request.confirmLabel = u"Use this address"_s;
    std::optional<CustomerAddress> typed = co_await opener.editAddress(this, request);
    if (!self || !typed)
        co_return;
    const CustomerAddress resolved = co_await m_controller->resolveTypedAddress(*typed);
    if (!self)
        co_return;
    if (billing)
        m_controller->setBillingAddress(resolved);
    else
        m_controller->setShippingAddress(resolved);
}

QCoro::Task<> NewOrderScreen::pickSavedAddress(bool billing)
{
    QPointer<NewOrderScreen> self = this;
    const std::optional<CustomerModel> customer = m_controller->customer();
    if (!customer || customer->addresses().isEmpty())
        co_return;
    std::optional<QString> defaultId;
    if (customer->defaultAddress())
        defaultId = customer->defaultAddress()->id();
    const std::optional<CustomerAddress> current =
        billing ? m_controller->billingAddress() : m_controller->shippingAddress();
    std::optional<QString> currentId;
    if (current)
        currentId = current->id();
    std::optional<CustomerAddress> chosen =
        co_await askNewOrderSavedAddress(this, customer->addresses(), defaultId, currentId);
    if (!self || !chosen)
        co_return;
    if (billing)
        m_controller->setBillingAddress(chosen);
    else
        m_controller->setShippingAddress(chosen);
}

QCoro::Task<std::optional<bool>> NewOrderScreen::askSaveAddress(CustomerModel customer)
{
    const bool save = co_await confirm(this, u"Save address?"_s,
                                       u"Save this address to "_s + customer.displayName() +
                                           u"’s profile so it’s available for future orders?"_s,
                                       u"Save to customer"_s, u"Use just for this order"_s);
    co_return save;
}

QCoro::Task<> NewOrderScreen::pickPickupTime()
{
    QPointer<NewOrderScreen> self = this;
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
    const QDateTime initial = m_controller->pickupAt().value_or(now);
    std::optional<QDateTime> chosen = co_await askNewOrderPickupTime(this, initial, now);
    if (self && chosen)
        m_controller->setPickupAt(chosen);
}

QCoro::Task<> NewOrderScreen::seedPreselectedLine(QString productId,
                                                  std::optional<QString> variantId)
{
    QPointer<NewOrderScreen> self = this;
    const std::optional<ProductModel> product = co_await m_controller->loadProduct(productId);
    if (!self)
        co_return;
    if (!product || product->variants().isEmpty()) {
        snack(u"Could not load the selected product."_s);
        co_return;
    }
    std::optional<VariantModel> variant =
        NewOrderController::preselectedVariant(*product, variantId);
    if (!variant) {
        variant = co_await askNewOrderVariant(
            this, *product, [this](qint64 cents) { return m_controller->moneyCents(cents); },
            [](const VariantModel &) { return true; });
        if (!self || !variant)
            co_return;
    }
    m_controller->addLine(newOrderProductLine(*product, *variant));
}

QCoro::Task<> NewOrderScreen::submit()
{
    QPointer<NewOrderScreen> self = this;
    const std::optional<NewOrderCreated> created = co_await m_controller->submit();
    if (!self || !created)
        co_return;
    m_tasks.start(m_container.notifier(ordersStateProvider)->refresh(), u"new order list"_s);
    QWidget *window = this->window();
    m_router.pop();
    if (window)
        SnackBar::show(window, created->message);
}

} // namespace kelvra

#include "moc_new_order_screen.cpp"
