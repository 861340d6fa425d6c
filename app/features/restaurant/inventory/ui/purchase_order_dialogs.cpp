#include "features/restaurant/inventory/ui/purchase_order_dialogs.h"

#include "data/models/micros_field.h"
#include "features/restaurant/inventory/state/restaurant_inventory_forms.h"
#include "features/restaurant/inventory/state/restaurant_inventory_provider.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QLabel *purchaseOrderErrorLabel(const QString &name, QWidget *parent)
{
    QLabel *label = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    label->setObjectName(name);
    label->setProperty("error", true);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void purchaseOrderShowError(QLabel *label, const std::optional<QString> &error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

QPushButton *purchaseOrderDialogButtons(QDialog *dialog, QVBoxLayout *column, const QString &label,
                                        const QString &prefix)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(prefix + u"Cancel"_s);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *confirm = makeButton(ButtonKind::filled, label, dialog);
    confirm->setObjectName(prefix + u"Confirm"_s);
    confirm->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    return confirm;
}

// A field with its message under it, in a form row labelled `label`.
QLineEdit *purchaseOrderField(QFormLayout *form, const QString &label, const QString &name,
                              const QString &text, QLabel **error, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(name);
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(field);
    *error = purchaseOrderErrorLabel(name + u"Error"_s, cell);
    column->addWidget(*error);
    form->addRow(label, cell);
    return field;
}

QString purchaseOrderNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

PurchaseOrderReceiptDialog::PurchaseOrderReceiptDialog(QList<PurchaseOrderLine> lines,
                                                       QWidget *parent)
    : QDialog(parent)
    , m_lines(std::move(lines))
{
    setObjectName(u"purchaseOrderReceiptDialog"_s);
    setWindowTitle(u"Receive Purchase Order"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Receive Purchase Order"_s, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const PurchaseOrderLine &line = m_lines.at(i);
        auto *label = plainLabel(line.receiptName + u" - Total received ("_s +
                                     line.unit.value_or(QString()) + u")"_s,
                                 this);
        QLabel *error = nullptr;
        auto *cell = new QWidget(this);
        auto *cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        auto *fieldRow = new QHBoxLayout;
        auto *field = new QLineEdit(purchaseOrderNumberText(line.quantityReceived), cell);
        field->setObjectName(u"purchaseOrderReceipt%1"_s.arg(i));
        fieldRow->addWidget(field, 1);
        fieldRow->addWidget(plainLabel(u"/ "_s + line.quantityOrderedText, cell));
        cellColumn->addLayout(fieldRow);
        error = purchaseOrderErrorLabel(field->objectName() + u"Error"_s, cell);
        cellColumn->addWidget(error);
        form->addRow(label, cell);
        m_labels.append(label);
        m_fields.append(field);
        m_errors.append(error);
    }
    column->addLayout(form);
    m_record =
        purchaseOrderDialogButtons(this, column, u"Record Receipt"_s, u"purchaseOrderReceipt"_s);
    connect(m_record, &QPushButton::clicked, this, &PurchaseOrderReceiptDialog::check);
}

void PurchaseOrderReceiptDialog::check()
{
    bool valid = true;
    QStringList texts;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> error =
            purchaseOrderReceiptError(m_fields.at(i)->text(), m_lines.at(i));
        purchaseOrderShowError(m_errors.at(i), error);
        valid = valid && !error;
        texts.append(m_fields.at(i)->text());
    }
    if (!valid)
        return;
    m_receipt = purchaseOrderReceiptLines(m_lines, texts);
    accept();
}

PurchaseOrderHeaderDialog::PurchaseOrderHeaderDialog(const PurchaseOrderDetails &order,
                                                     const QList<InventorySupplier> &suppliers,
                                                     QDate today, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"purchaseOrderHeaderDialog"_s);
    setWindowTitle(u"Purchase Order Details"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Purchase Order Details"_s, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    auto *supplierCell = new QWidget(this);
    auto *supplierColumn = new QVBoxLayout(supplierCell);
    supplierColumn->setContentsMargins(0, 0, 0, 0);
    m_supplier = new QComboBox(supplierCell);
    m_supplier->setObjectName(u"purchaseOrderHeaderSupplier"_s);
    for (const InventorySupplier &supplier : suppliers)
        m_supplier->addItem(inventoryDisplayName(supplier.name), supplier.id);
    m_supplier->setCurrentIndex(m_supplier->findData(order.supplierId));
    supplierColumn->addWidget(m_supplier);
    m_supplierError = purchaseOrderErrorLabel(u"purchaseOrderHeaderSupplierError"_s, supplierCell);
    supplierColumn->addWidget(m_supplierError);
    form->addRow(u"Supplier"_s, supplierCell);

    auto *dateRow = new QWidget(this);
    auto *dateLine = new QHBoxLayout(dateRow);
    dateLine->setContentsMargins(0, 0, 0, 0);
    m_date = new QLineEdit(order.expectedDate.value_or(QString()), dateRow);
    m_date->setObjectName(u"purchaseOrderHeaderDate"_s);
    m_date->setReadOnly(true);
    dateLine->addWidget(m_date, 1);
    m_pickDate = new QToolButton(dateRow);
    m_pickDate->setObjectName(u"purchaseOrderHeaderPickDate"_s);
    m_pickDate->setToolTip(u"Choose date"_s);
    m_pickDate->setIcon(
        QIcon(lineIconPixmap(LineIcon::dateRange, appliedTheme().colors().onSurfaceVariant)));
    dateLine->addWidget(m_pickDate);
    form->addRow(u"Expected date"_s, dateRow);
    connect(m_pickDate, &QToolButton::clicked, this, [this, today] {
        const auto picking = [](QPointer<PurchaseOrderHeaderDialog> dialog,
                                QDate today) -> QCoro::Task<> {
            const QDate shown = QDate::fromString(dialog->m_date->text(), Qt::ISODate);
            auto asking = filePicker().pickDate(dialog, shown.isValid() ? shown : today,
                                                QDate(2020, 1, 1), QDate(2100, 1, 1));
            const std::optional<QDate> picked = co_await std::move(asking);
            if (dialog && picked)
                dialog->m_date->setText(picked->toString(Qt::ISODate));
        };
        m_tasks.start(picking(QPointer<PurchaseOrderHeaderDialog>(this), today),
                      u"purchase order date"_s);
    });
    m_tax = purchaseOrderField(form, u"Tax"_s, u"purchaseOrderHeaderTax"_s,
                               purchaseOrderTotalText(order.taxCents), &m_taxError, this);
    m_shipping =
        purchaseOrderField(form, u"Shipping"_s, u"purchaseOrderHeaderShipping"_s,
                           purchaseOrderTotalText(order.shippingCents), &m_shippingError, this);
    m_notes = new QLineEdit(order.notes.value_or(QString()), this);
    m_notes->setObjectName(u"purchaseOrderHeaderNotes"_s);
    form->addRow(u"Notes"_s, m_notes);
    column->addLayout(form);
    m_save = purchaseOrderDialogButtons(this, column, u"Save"_s, u"purchaseOrderHeader"_s);
    connect(m_save, &QPushButton::clicked, this, &PurchaseOrderHeaderDialog::check);
}

void PurchaseOrderHeaderDialog::check()
{
    const QString supplier = m_supplier->currentData().toString();
    const std::optional<QString> supplierError =
        supplier.isEmpty() ? std::optional<QString>(u"Required"_s) : std::nullopt;
    const std::optional<QString> taxError = purchaseOrderLineError(m_tax->text(), 0);
    const std::optional<QString> shippingError = purchaseOrderLineError(m_shipping->text(), 0);
    purchaseOrderShowError(m_supplierError, supplierError);
    purchaseOrderShowError(m_taxError, taxError);
    purchaseOrderShowError(m_shippingError, shippingError);
    if (supplierError || taxError || shippingError)
        return;
    m_fields = purchaseOrderHeaderFields(supplier, m_tax->text(), m_shipping->text(),
                                         m_date->text(), m_notes->text());
    accept();
}

QList<InventoryIngredient>
PurchaseOrderLineDialog::offeredIngredients(const QList<InventoryIngredient> &all,
                                            const std::optional<PurchaseOrderLine> &line)
{
    QList<InventoryIngredient> offered;
    for (const InventoryIngredient &ingredient : all)
        if (ingredient.active || (line && ingredient.id == line->ingredientId))
            offered.append(ingredient);
    return offered;
}

PurchaseOrderLineDialog::PurchaseOrderLineDialog(QList<InventoryIngredient> offered,
                                                 std::optional<PurchaseOrderLine> existing,
                                                 QWidget *parent)
    : QDialog(parent)
    , m_offered(std::move(offered))
    , m_existing(std::move(existing))
{
    setObjectName(u"purchaseOrderLineDialog"_s);
    setWindowTitle(u"Purchase Order Item"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Purchase Order Item"_s, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_ingredient = new QComboBox(this);
    m_ingredient->setObjectName(u"purchaseOrderLineIngredient"_s);
    int start = 0;
    for (qsizetype i = 0; i < m_offered.size(); ++i) {
        m_ingredient->addItem(inventoryDisplayName(m_offered.at(i).name), m_offered.at(i).id);
        if (m_existing && m_offered.at(i).id == m_existing->ingredientId)
            start = static_cast<int>(i);
    }
    m_ingredient->setCurrentIndex(start);
    m_ingredient->setEnabled(!m_existing);
    form->addRow(u"Ingredient"_s, m_ingredient);
    const InventoryIngredient &selected = m_offered.at(start);
    m_quantityLabel = plainLabel(QString(), this);
    auto *quantityCell = new QWidget(this);
    auto *quantityColumn = new QVBoxLayout(quantityCell);
    quantityColumn->setContentsMargins(0, 0, 0, 0);
    m_quantity = new QLineEdit(m_existing ? m_existing->quantityOrderedText : u"1"_s, quantityCell);
    m_quantity->setObjectName(u"purchaseOrderLineQuantity"_s);
    quantityColumn->addWidget(m_quantity);
    m_quantityError = purchaseOrderErrorLabel(u"purchaseOrderLineQuantityError"_s, quantityCell);
    quantityColumn->addWidget(m_quantityError);
    form->addRow(m_quantityLabel, quantityCell);
    m_price = purchaseOrderField(
        form, u"Unit price"_s, u"purchaseOrderLinePrice"_s,
        m_existing ? m_existing->unitPriceText
                   : purchaseOrderPriceText(purchaseOrderPurchasePriceMicros(selected)),
        &m_priceError, this);
    column->addLayout(form);
    m_quantityLabel->setText(u"Quantity ("_s + unit() + u")"_s);
    m_save = purchaseOrderDialogButtons(this, column, m_existing ? u"Save Item"_s : u"Add Item"_s,
                                        u"purchaseOrderLine"_s);
    connect(m_save, &QPushButton::clicked, this, &PurchaseOrderLineDialog::check);
    connect(m_ingredient, &QComboBox::currentIndexChanged, this, &PurchaseOrderLineDialog::chosen);
}

void PurchaseOrderLineDialog::chosen(int index)
{
    if (index < 0 || index >= m_offered.size())
        return;
    m_price->setText(purchaseOrderPriceText(purchaseOrderPurchasePriceMicros(m_offered.at(index))));
    m_quantityLabel->setText(u"Quantity ("_s + unit() + u")"_s);
}

QString PurchaseOrderLineDialog::ingredientId() const
{
    return m_ingredient->currentData().toString();
}

double PurchaseOrderLineDialog::quantity() const
{
    return purchaseOrderNumber(m_quantity->text()).value_or(0);
}

std::int64_t PurchaseOrderLineDialog::unitPriceMicros() const
{
    return purchaseOrderUnitPriceMicros(m_price->text()).value_or(0);
}

QString PurchaseOrderLineDialog::unit() const
{
    if (m_existing && m_existing->unit)
        return *m_existing->unit;
    const int index = m_ingredient->currentIndex();
    return index >= 0 && index < m_offered.size() ? purchaseOrderUnit(m_offered.at(index))
                                                  : QString();
}

void PurchaseOrderLineDialog::check()
{
    const std::optional<QString> quantityError = purchaseOrderLineError(m_quantity->text(), 0.001);
    const std::optional<QString> priceError = purchaseOrderLinePriceError(m_price->text());
    purchaseOrderShowError(m_quantityError, quantityError);
    purchaseOrderShowError(m_priceError, priceError);
    if (!quantityError && !priceError)
        accept();
}

PurchaseOrderDetailsDialog::PurchaseOrderDetailsDialog(
    PurchaseOrderDetails order, std::shared_ptr<RestaurantInventoryNotifier> holder,
    std::function<QDate()> today, QWidget *parent)
    : QDialog(parent)
    , m_order(std::move(order))
    , m_holder(std::move(holder))
    , m_today(std::move(today))
{
    setObjectName(u"purchaseOrderDetailsDialog"_s);
    resize(520, 560);
    auto *column = new QVBoxLayout(this);
    m_title = styledPlainLabel(QString(), u"titleLarge"_s, this);
    m_title->setObjectName(u"purchaseOrderDetailsTitle"_s);
    column->addWidget(m_title);
    m_header = plainLabel(QString(), this);
    m_header->setObjectName(u"purchaseOrderDetailsHeader"_s);
    column->addWidget(m_header);
    m_error = purchaseOrderErrorLabel(u"purchaseOrderDetailsError"_s, this);
    column->addWidget(m_error);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"purchaseOrderDetailsProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    column->addWidget(m_progress);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_lines = new QWidget(scroll);
    m_lineColumn = new QVBoxLayout(m_lines);
    m_lineColumn->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_lines);
    column->addWidget(scroll, 1);
    m_total = styledPlainLabel(QString(), u"titleMedium"_s, this);
    m_total->setObjectName(u"purchaseOrderDetailsTotal"_s);
    column->addWidget(m_total);
    m_notes = plainLabel(QString(), this);
    m_notes->setObjectName(u"purchaseOrderDetailsNotes"_s);
    m_notes->setWordWrap(true);
    column->addWidget(m_notes);
    m_steps = new QWidget(this);
    new QHBoxLayout(m_steps);
    m_steps->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_steps);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    m_close->setObjectName(u"purchaseOrderDetailsClose"_s);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    closeRow->addWidget(m_close);
    column->addLayout(closeRow);
    present();
}

PurchaseOrderDetailsDialog::~PurchaseOrderDetailsDialog()
{
    m_tasks.end();
}

QAbstractButton *PurchaseOrderDetailsDialog::stepButton(PurchaseOrderStep step) const
{
    const auto found = m_stepButtons.find(step);
    return found == m_stepButtons.end() ? nullptr : found->second;
}

QLabel *PurchaseOrderDetailsDialog::lineTitle(int line) const
{
    return m_lineRows.at(line).title;
}

QLabel *PurchaseOrderDetailsDialog::lineSubtitle(int line) const
{
    return m_lineRows.at(line).subtitle;
}

QToolButton *PurchaseOrderDetailsDialog::lineEdit(int line) const
{
    return m_lineRows.at(line).edit;
}

QToolButton *PurchaseOrderDetailsDialog::lineRemove(int line) const
{
    return m_lineRows.at(line).remove;
}

void PurchaseOrderDetailsDialog::present()
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool draft = m_order.status == u"draft"_s;
    m_title->setText(m_order.poNumber.value_or(u"Purchase Order"_s));
    setWindowTitle(m_title->text());
    m_header->setText(m_order.supplierName + u" - "_s + m_order.status);
    while (QLayoutItem *item = m_lineColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_lineRows.clear();
    for (qsizetype i = 0; i < m_order.lines.size(); ++i) {
        const PurchaseOrderLine &line = m_order.lines.at(i);
        auto *row = new QWidget(m_lines);
        auto *rowLine = new QHBoxLayout(row);
        rowLine->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        LineRow shown;
        shown.title = styledPlainLabel(line.name, u"titleSmall"_s, row);
        shown.subtitle = plainLabel(purchaseOrderLineSubtitle(line), row);
        shown.subtitle->setProperty("muted", true);
        texts->addWidget(shown.title);
        texts->addWidget(shown.subtitle);
        rowLine->addLayout(texts, 1);
        if (draft) {
            shown.edit = new QToolButton(row);
            shown.edit->setObjectName(u"purchaseOrderLineEdit%1"_s.arg(i));
            shown.edit->setToolTip(u"Edit line"_s);
            shown.edit->setIcon(QIcon(lineIconPixmap(LineIcon::edit, colors.primary)));
            connect(shown.edit, &QToolButton::clicked, this,
                    [this, i] { editLine(static_cast<int>(i)); });
            shown.remove = new QToolButton(row);
            shown.remove->setObjectName(u"purchaseOrderLineRemove%1"_s.arg(i));
            shown.remove->setToolTip(u"Remove line"_s);
            shown.remove->setIcon(QIcon(lineIconPixmap(LineIcon::bin, colors.error)));
            connect(shown.remove, &QToolButton::clicked, this,
                    [this, i] { removeLine(static_cast<int>(i)); });
            rowLine->addWidget(shown.edit);
            rowLine->addWidget(shown.remove);
        }
        m_lineColumn->addWidget(row);
        m_lineRows.append(shown);
    }
    m_lineColumn->addStretch(1);
    m_total->setText(u"Total "_s + purchaseOrderTotalText(m_order.totalCents));
    m_notes->setText(m_order.notes.value_or(QString()));
    m_notes->setVisible(m_order.notes.has_value());

    for (auto &[step, button] : m_stepButtons)
        delete button;
    m_stepButtons.clear();
    auto *stepRow = static_cast<QHBoxLayout *>(m_steps->layout());
    for (const PurchaseOrderStep step : purchaseOrderSteps(m_order)) {
        QAbstractButton *button = nullptr;
        switch (step) {
        case PurchaseOrderStep::addItem:
            button = makeButton(ButtonKind::outlined, u"Add Item"_s, m_steps);
            break;
        case PurchaseOrderStep::editDetails:
            button = makeButton(ButtonKind::outlined, u"Edit Details"_s, m_steps);
            break;
        case PurchaseOrderStep::submit:
            button = makeButton(ButtonKind::filled, u"Submit"_s, m_steps);
            break;
        case PurchaseOrderStep::confirm:
            button = makeButton(ButtonKind::filled, u"Confirm Order"_s, m_steps);
            break;
        case PurchaseOrderStep::receive:
            button = makeButton(ButtonKind::filled, u"Receive"_s, m_steps);
            break;
        case PurchaseOrderStep::cancel:
            button = makeButton(ButtonKind::text, u"Cancel Order"_s, m_steps);
            button->setProperty("danger", true);
            break;
        case PurchaseOrderStep::remove: {
            auto *icon = new QToolButton(m_steps);
            icon->setToolTip(u"Delete draft"_s);
            icon->setIcon(QIcon(lineIconPixmap(LineIcon::bin, colors.error)));
            button = icon;
            break;
        }
        }
        button->setObjectName(u"purchaseOrderStep%1"_s.arg(static_cast<int>(step)));
        connect(button, &QAbstractButton::clicked, this, [this, step] { runStep(step); });
        stepRow->addWidget(button);
        m_stepButtons.emplace(step, button);
    }
    setBusy(m_busy);
}

void PurchaseOrderDetailsDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_progress->setVisible(busy);
    for (auto &[step, button] : m_stepButtons)
        button->setEnabled(!busy);
    for (const LineRow &row : m_lineRows) {
        if (row.edit)
            row.edit->setEnabled(!busy);
        if (row.remove)
            row.remove->setEnabled(!busy);
    }
    m_close->setEnabled(!busy);
}

void PurchaseOrderDetailsDialog::mutate(Change change)
{
    const auto changing = [](QPointer<PurchaseOrderDetailsDialog> dialog,
                             std::shared_ptr<RestaurantInventoryNotifier> holder,
                             Change change) -> QCoro::Task<> {
        dialog->setBusy(true);
        purchaseOrderShowError(dialog->m_error, std::nullopt);
        const QString id = dialog->m_order.id;
        try {
            auto running = change(*holder);
            const RestaurantInventoryWrite outcome = co_await std::move(running);
            if (!dialog)
                co_return;
            if (outcome == RestaurantInventoryWrite::saved) {
                auto reading = holder->purchaseOrder(id);
                PurchaseOrderDetails fresh = co_await std::move(reading);
                if (!dialog)
                    co_return;
                dialog->m_order = std::move(fresh);
                dialog->present();
            } else {
                purchaseOrderShowError(dialog->m_error,
                                       holder->state().error.value_or(u"Update failed"_s));
            }
        } catch (...) {
            if (dialog)
                purchaseOrderShowError(dialog->m_error,
                                       u"Purchase order could not be refreshed. Retry."_s);
        }
        if (dialog)
            dialog->setBusy(false);
    };
    m_tasks.start(changing(QPointer<PurchaseOrderDetailsDialog>(this), m_holder, std::move(change)),
                  u"purchase order change"_s);
}

void PurchaseOrderDetailsDialog::runStep(PurchaseOrderStep step)
{
    if (m_busy)
        return;
    const QString id = m_order.id;
    switch (step) {
    case PurchaseOrderStep::submit:
    case PurchaseOrderStep::confirm: {
        const QString action = step == PurchaseOrderStep::submit ? u"submit"_s : u"confirm"_s;
        mutate([id, action](RestaurantInventoryNotifier &holder) {
            return holder.purchaseOrderAction(id, action);
        });
        return;
    }
    case PurchaseOrderStep::addItem:
        editLine(-1);
        return;
    default:
        break;
    }
    const auto asking = [](QPointer<PurchaseOrderDetailsDialog> dialog, PurchaseOrderStep step,
                           QString id) -> QCoro::Task<> {
        const auto holder = dialog->m_holder;
        if (step == PurchaseOrderStep::receive) {
            HeldDialog receipt(new PurchaseOrderReceiptDialog(dialog->m_order.lines, dialog));
            // One key per receipt: a receipt sent again after no answer is booked once.
            const QString key = newIdempotencyKey();
            const int result = co_await showModal(receipt.get());
            if (!dialog || !receipt || result != QDialog::Accepted)
                co_return;
            const Json lines = receipt->receipt();
            dialog->mutate([id, lines, key](RestaurantInventoryNotifier &holder) {
                return holder.receivePurchaseOrder(id, lines, key);
            });
        } else if (step == PurchaseOrderStep::editDetails) {
            HeldDialog header(new PurchaseOrderHeaderDialog(
                dialog->m_order, holder->state().suppliers, dialog->m_today(), dialog));
            const int result = co_await showModal(header.get());
            if (!dialog || !header || result != QDialog::Accepted)
                co_return;
            const Json fields = header->fields();
            dialog->mutate([id, fields](RestaurantInventoryNotifier &holder) {
                return holder.updatePurchaseOrder(id, fields);
            });
        } else if (step == PurchaseOrderStep::cancel) {
            const bool yes = co_await confirm(dialog, u"Cancel this purchase order?"_s, QString(),
                                              u"Confirm"_s, u"Cancel"_s, true);
            if (!dialog || !yes)
                co_return;
            dialog->mutate([id](RestaurantInventoryNotifier &holder) {
                return holder.purchaseOrderAction(id, u"cancel"_s);
            });
        } else if (step == PurchaseOrderStep::remove) {
            const bool yes = co_await confirm(dialog, u"Delete this draft?"_s, QString(),
                                              u"Confirm"_s, u"Cancel"_s, true);
            if (!dialog || !yes)
                co_return;
            auto deleting = holder->purchaseOrderAction(id, u"delete"_s);
            const RestaurantInventoryWrite outcome = co_await std::move(deleting);
            if (!dialog)
                co_return;
            if (outcome == RestaurantInventoryWrite::saved) {
                dialog->accept();
                co_return;
            }
            // The hub's banner stands behind this dialog: the failure is said here too.
            purchaseOrderShowError(dialog->m_error,
                                   holder->state().error.value_or(u"Update failed"_s));
        }
    };
    m_tasks.start(asking(QPointer<PurchaseOrderDetailsDialog>(this), step, id),
                  u"purchase order step"_s);
}

void PurchaseOrderDetailsDialog::editLine(int line)
{
    if (m_busy)
        return;
    std::optional<PurchaseOrderLine> existing;
    if (line >= 0 && line < m_order.lines.size())
        existing = m_order.lines.at(line);
    const QList<InventoryIngredient> offered =
        PurchaseOrderLineDialog::offeredIngredients(m_holder->state().ingredients, existing);
    if (offered.isEmpty())
        return;
    const auto editing = [](QPointer<PurchaseOrderDetailsDialog> dialog,
                            QList<InventoryIngredient> offered,
                            std::optional<PurchaseOrderLine> existing) -> QCoro::Task<> {
        HeldDialog lineDialog(new PurchaseOrderLineDialog(offered, existing, dialog));
        const int result = co_await showModal(lineDialog.get());
        if (!dialog || !lineDialog || result != QDialog::Accepted)
            co_return;
        const QString id = dialog->m_order.id;
        const QString ingredientId = lineDialog->ingredientId();
        const double quantity = lineDialog->quantity();
        const std::int64_t price = lineDialog->unitPriceMicros();
        const QString unit = lineDialog->unit();
        if (existing) {
            Json fields = Json::object();
            fields["ingredient_id"] = ingredientId.toStdString();
            fields["quantity_ordered"] = RestaurantInventoryApi::quantityJson(quantity);
            fields["unit_price"] = field::microsToReal(price);
            fields["unit"] = unit.toStdString();
            const QString itemId = existing->id;
            dialog->mutate([id, itemId, fields](RestaurantInventoryNotifier &holder) {
                return holder.updatePurchaseOrderItem(id, itemId, fields);
            });
        } else {
            dialog->mutate(
                [id, ingredientId, quantity, price, unit](RestaurantInventoryNotifier &holder) {
                    return holder.addPurchaseOrderItem(id, ingredientId, quantity, price, unit);
                });
        }
    };
    m_tasks.start(editing(QPointer<PurchaseOrderDetailsDialog>(this), offered, existing),
                  u"purchase order line"_s);
}

void PurchaseOrderDetailsDialog::removeLine(int line)
{
    if (m_busy || line < 0 || line >= m_order.lines.size())
        return;
    const QString id = m_order.id;
    const QString itemId = m_order.lines.at(line).id;
    mutate([id, itemId](RestaurantInventoryNotifier &holder) {
        return holder.removePurchaseOrderItem(id, itemId);
    });
}

} // namespace kelvra

#include "moc_purchase_order_dialogs.cpp"
