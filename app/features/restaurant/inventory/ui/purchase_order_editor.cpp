#include "features/restaurant/inventory/ui/purchase_order_editor.h"

#include "features/restaurant/inventory/state/restaurant_inventory_forms.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/column_grid_layout.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QFontInfo>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

enum PurchaseOrderOptionRole { optionNameRole = Qt::UserRole + 1, optionIndexRole };

QLabel *purchaseOrderEditorError(const QString &name, QWidget *parent)
{
    QLabel *label = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    label->setObjectName(name);
    label->setProperty("error", true);
    label->setWordWrap(true);
    label->hide();
    return label;
}

// A labelled field with its message under it.
QWidget *purchaseOrderEditorField(const QString &label, const QString &name, const QString &text,
                                  QLabel **labelOut, QLineEdit **field, QLabel **error,
                                  QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    *labelOut = plainLabel(label, cell);
    column->addWidget(*labelOut);
    *field = new QLineEdit(text, cell);
    (*field)->setObjectName(name);
    column->addWidget(*field);
    *error = purchaseOrderEditorError(name + u"Error"_s, cell);
    column->addWidget(*error);
    return cell;
}

// Two fields side by side from 560 wide while the text is scaled at most 1.5 times; else one
// above the other.
QList<ColumnBreakpoint> purchaseOrderPairBreakpoints(double textScale)
{
    if (textScale > 1.5)
        return {};
    return {{560, 2}};
}

QLabel *purchaseOrderSummary(QVBoxLayout *column, const QString &label, const QString &name,
                             bool bold, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    QLabel *title =
        bold ? styledPlainLabel(label, u"titleMedium"_s, parent) : plainLabel(label, parent);
    row->addWidget(title);
    row->addStretch(1);
    QLabel *value = bold ? styledPlainLabel(QString(), u"titleMedium"_s, parent)
                         : plainLabel(QString(), parent);
    value->setObjectName(name);
    row->addWidget(value);
    column->addLayout(row);
    return value;
}

QLabel *purchaseOrderHeading(const QString &text, QWidget *parent)
{
    return styledPlainLabel(text, u"titleSmall"_s, parent);
}

} // namespace

PurchaseOrderEditor::PurchaseOrderEditor(QList<InventorySupplier> suppliers,
                                         QList<InventoryIngredient> ingredients,
                                         std::optional<QString> currency, OnSave onSave,
                                         QDate today, QWidget *parent)
    : QDialog(parent)
    , m_suppliers(std::move(suppliers))
    , m_ingredients(std::move(ingredients))
    , m_currency(std::move(currency))
    , m_onSave(std::move(onSave))
    , m_today(today)
{
    setObjectName(u"purchaseOrderEditor"_s);
    setWindowTitle(u"New Purchase Order"_s);
    const QWidget *window = parent ? parent->window() : nullptr;
    const QSize room = window ? window->size() : QSize(1024, 768);
    if (room.width() >= 700) {
        resize(std::min(980, room.width()), room.height() * 9 / 10);
    } else {
        resize(room);
        setWindowState(Qt::WindowFullScreen);
    }
    const ColorScheme &colors = appliedTheme().colors();

    auto *column = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(styledPlainLabel(u"New Purchase Order"_s, u"titleLarge"_s, this), 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(u"purchaseOrderEditorClose"_s);
    m_close->setToolTip(u"Close"_s);
    m_close->setIcon(QIcon(lineIconPixmap(LineIcon::close, colors.onSurfaceVariant)));
    connect(m_close, &QToolButton::clicked, this, &PurchaseOrderEditor::reject);
    titleRow->addWidget(m_close);
    column->addLayout(titleRow);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"purchaseOrderEditorProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    column->addWidget(m_progress);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(m_scroll);
    auto *body = new QVBoxLayout(form);
    m_error = purchaseOrderEditorError(u"purchaseOrderEditorError"_s, form);
    body->addWidget(m_error);

    body->addWidget(purchaseOrderHeading(u"Supplier and delivery"_s, form));
    body->addWidget(plainLabel(u"Supplier"_s, form));
    m_supplier = new QComboBox(form);
    m_supplier->setObjectName(u"purchaseOrderEditorSupplier"_s);
    for (const InventorySupplier &supplier : m_suppliers)
        m_supplier->addItem(inventoryDisplayName(supplier.name), supplier.id);
    body->addWidget(m_supplier);
    auto *dateRow = new QHBoxLayout;
    m_dateButton =
        makeButton(ButtonKind::outlined, QIcon(lineIconPixmap(LineIcon::dateRange, colors.primary)),
                   u"Set expected delivery"_s, form);
    m_dateButton->setObjectName(u"purchaseOrderEditorDate"_s);
    dateRow->addWidget(m_dateButton);
    m_clearDate = makeButton(ButtonKind::text, u"Clear date"_s, form);
    m_clearDate->setObjectName(u"purchaseOrderEditorClearDate"_s);
    dateRow->addWidget(m_clearDate);
    dateRow->addStretch(1);
    body->addLayout(dateRow);
    connect(m_clearDate, &QPushButton::clicked, this, [this] {
        m_date.reset();
        presentDate();
    });
    connect(m_dateButton, &QPushButton::clicked, this, [this] {
        const auto picking = [](QPointer<PurchaseOrderEditor> editor) -> QCoro::Task<> {
            const QDate today = editor->m_today;
            auto asking = filePicker().pickDate(editor, editor->m_date.value_or(today), today,
                                                QDate(today.year() + 5, 1, 1));
            const std::optional<QDate> picked = co_await std::move(asking);
            if (!editor || !picked)
                co_return;
            editor->m_date = picked;
            editor->presentDate();
        };
        m_tasks.start(picking(QPointer<PurchaseOrderEditor>(this)), u"purchase order day"_s);
    });

    body->addWidget(purchaseOrderHeading(u"Order items"_s, form));
    QLabel *hint = plainLabel(
        u"Search ingredients to add them. Quantities and prices use the purchase unit."_s, form);
    hint->setProperty("muted", true);
    hint->setWordWrap(true);
    body->addWidget(hint);
    m_search = new QLineEdit(form);
    m_search->setObjectName(u"purchaseOrderEditorSearch"_s);
    m_search->setPlaceholderText(u"Search ingredients"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(QIcon(lineIconPixmap(LineIcon::search, colors.onSurfaceVariant)),
                        QLineEdit::LeadingPosition);
    m_options = new QStandardItemModel(this);
    for (qsizetype i = 0; i < m_ingredients.size(); ++i) {
        const InventoryIngredient &ingredient = m_ingredients.at(i);
        const QString name = ingredient.name.value_or(QString());
        auto *item =
            new QStandardItem(name + u"\nPurchase unit: "_s + purchaseOrderUnit(ingredient));
        item->setData(name, optionNameRole);
        item->setData(static_cast<int>(i), optionIndexRole);
        m_options->appendRow(item);
    }
    m_completer = new QCompleter(m_options, this);
    m_completer->setCompletionRole(optionNameRole);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->popup()->setFixedHeight(200);
    m_search->setCompleter(m_completer);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) {
                const int chosen = index.data(optionIndexRole).toInt();
                QTimer::singleShot(0, this, [this, chosen] { chooseIngredient(chosen); });
            });
    body->addWidget(m_search);
    m_noLines = plainLabel(u"No items added. Search above to build this order."_s, form);
    m_noLines->setObjectName(u"purchaseOrderEditorNoLines"_s);
    m_noLines->setProperty("muted", true);
    body->addWidget(m_noLines);
    m_lineColumn = new QVBoxLayout;
    body->addLayout(m_lineColumn);

    body->addWidget(purchaseOrderHeading(u"Charges and notes"_s, form));
    const QString suffix = purchaseOrderCurrencySuffix(m_currency);
    QLabel *shippingLabel = nullptr;
    QWidget *tax = purchaseOrderEditorField(u"Tax amount"_s + suffix, u"purchaseOrderEditorTax"_s,
                                            u"0"_s, &m_taxLabel, &m_tax, &m_taxError, form);
    QWidget *shipping =
        purchaseOrderEditorField(u"Shipping"_s + suffix, u"purchaseOrderEditorShipping"_s, u"0"_s,
                                 &shippingLabel, &m_shipping, &m_shippingError, form);
    m_chargesPair = pair(tax, shipping);
    body->addLayout(m_chargesPair);
    connect(m_tax, &QLineEdit::textChanged, this, &PurchaseOrderEditor::presentTotals);
    connect(m_shipping, &QLineEdit::textChanged, this, &PurchaseOrderEditor::presentTotals);
    body->addWidget(plainLabel(u"Notes (optional)"_s, form));
    m_notes = new QPlainTextEdit(form);
    m_notes->setObjectName(u"purchaseOrderEditorNotes"_s);
    const int lineHeight = m_notes->fontMetrics().lineSpacing();
    m_notes->setMinimumHeight(lineHeight * 2 + 12);
    m_notes->setMaximumHeight(lineHeight * 4 + 12);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_notes->toPlainText();
        if (text.size() > 1000) {
            const QSignalBlocker quiet(m_notes);
            m_notes->setPlainText(text.left(1000));
            m_notes->moveCursor(QTextCursor::End);
        }
    });
    body->addWidget(m_notes);
    m_subtotal =
        purchaseOrderSummary(body, u"Subtotal"_s, u"purchaseOrderEditorSubtotal"_s, false, form);
    m_taxTotal =
        purchaseOrderSummary(body, u"Tax"_s, u"purchaseOrderEditorTaxTotal"_s, false, form);
    m_shippingTotal = purchaseOrderSummary(body, u"Shipping charge"_s,
                                           u"purchaseOrderEditorShippingTotal"_s, false, form);
    auto *rule = new QFrame(form);
    rule->setFrameShape(QFrame::HLine);
    body->addWidget(rule);
    m_grandTotal = purchaseOrderSummary(body, u"Grand total"_s, u"purchaseOrderEditorGrandTotal"_s,
                                        true, form);
    QLabel *note = plainLabel(
        u"Saving creates a draft only. Stock is not updated until items are received."_s, form);
    note->setProperty("muted", true);
    note->setWordWrap(true);
    body->addWidget(note);
    body->addStretch(1);
    m_scroll->setWidget(form);
    column->addWidget(m_scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"purchaseOrderEditorCancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, &PurchaseOrderEditor::reject);
    buttons->addWidget(m_cancel);
    m_save = makeButton(ButtonKind::filled, QIcon(lineIconPixmap(LineIcon::save, colors.onPrimary)),
                        u"Save Draft"_s, this);
    m_save->setObjectName(u"purchaseOrderEditorSave"_s);
    connect(m_save, &QPushButton::clicked, this, &PurchaseOrderEditor::save);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    presentDate();
    presentTotals();
}

PurchaseOrderEditor::~PurchaseOrderEditor()
{
    m_tasks.end();
}

QLabel *PurchaseOrderEditor::fieldError(QLineEdit *field) const
{
    if (field == m_tax)
        return m_taxError;
    if (field == m_shipping)
        return m_shippingError;
    for (const Line &line : m_lines) {
        if (field == line.quantity)
            return line.quantityError;
        if (field == line.price)
            return line.priceError;
    }
    return nullptr;
}

double PurchaseOrderEditor::textScale() const
{
    return QFontInfo(font()).pixelSize() / 14.0;
}

ColumnGridLayout *PurchaseOrderEditor::pair(QWidget *first, QWidget *second) const
{
    auto *pair = new ColumnGridLayout(purchaseOrderPairBreakpoints(textScale()), 12);
    pair->addWidget(first);
    pair->addWidget(second);
    return pair;
}

void PurchaseOrderEditor::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The form may not be built yet.
    if (event->type() != QEvent::FontChange || !m_chargesPair)
        return;
    const QList<ColumnBreakpoint> breakpoints = purchaseOrderPairBreakpoints(textScale());
    m_chargesPair->setBreakpoints(breakpoints);
    for (const Line &line : m_lines)
        line.pair->setBreakpoints(breakpoints);
}

QString PurchaseOrderEditor::money(std::int64_t cents) const
{
    return purchaseOrderMoneyText(cents, m_currency);
}

void PurchaseOrderEditor::chooseIngredient(int ingredient)
{
    if (m_saving || ingredient < 0 || ingredient >= m_ingredients.size())
        return;
    addLine(m_ingredients.at(ingredient));
    showError(std::nullopt);
    m_search->clear();
    m_search->clearFocus();
}

void PurchaseOrderEditor::addLine(const InventoryIngredient &ingredient)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QString unit = purchaseOrderUnit(ingredient);
    const QString name = ingredient.name.value_or(QString());
    Line line;
    line.ingredient = ingredient;
    line.card = new QFrame(m_lineColumn->parentWidget());
    line.card->setProperty("card", true);
    auto *card = new QVBoxLayout(line.card);
    auto *head = new QHBoxLayout;
    head->addWidget(styledPlainLabel(name, u"titleSmall"_s, line.card), 1);
    line.remove = new QToolButton(line.card);
    line.remove->setToolTip(u"Remove "_s + name);
    line.remove->setIcon(QIcon(lineIconPixmap(LineIcon::bin, colors.error)));
    head->addWidget(line.remove);
    card->addLayout(head);
    const int index = static_cast<int>(m_lines.size());
    QWidget *quantity = purchaseOrderEditorField(
        u"Quantity ("_s + unit + u")"_s, u"purchaseOrderEditorQuantity%1"_s.arg(index), u"1"_s,
        &line.quantityLabel, &line.quantity, &line.quantityError, line.card);
    QWidget *price = purchaseOrderEditorField(
        u"Price per "_s + unit + purchaseOrderCurrencySuffix(m_currency),
        u"purchaseOrderEditorPrice%1"_s.arg(index),
        purchaseOrderPriceText(purchaseOrderPurchasePriceMicros(ingredient)), &line.priceLabel,
        &line.price, &line.priceError, line.card);
    line.pair = pair(quantity, price);
    card->addLayout(line.pair);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(plainLabel(u"Line total"_s, line.card));
    totalRow->addStretch(1);
    line.total = plainLabel(QString(), line.card);
    totalRow->addWidget(line.total);
    card->addLayout(totalRow);
    connect(line.quantity, &QLineEdit::textChanged, this, &PurchaseOrderEditor::presentTotals);
    connect(line.price, &QLineEdit::textChanged, this, &PurchaseOrderEditor::presentTotals);
    QWidget *cardWidget = line.card;
    connect(line.remove, &QToolButton::clicked, this,
            [this, cardWidget] { removeLine(cardWidget); });
    m_lineColumn->addWidget(line.card);
    m_lines.append(line);
    presentTotals();
}

void PurchaseOrderEditor::removeLine(QWidget *card)
{
    if (m_saving)
        return;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).card != card)
            continue;
        m_lines.removeAt(i);
        card->hide();
        // Its fields go once the press that removed them has finished.
        card->deleteLater();
        break;
    }
    presentTotals();
}

void PurchaseOrderEditor::presentTotals()
{
    std::int64_t subtotal = 0;
    for (const Line &line : m_lines) {
        const std::int64_t total =
            purchaseOrderLineCents(line.quantity->text(), line.price->text());
        line.total->setText(money(total));
        subtotal = addCents(subtotal, total);
    }
    const std::int64_t tax = purchaseOrderCents(m_tax->text());
    const std::int64_t shipping = purchaseOrderCents(m_shipping->text());
    m_subtotal->setText(money(subtotal));
    m_taxTotal->setText(money(tax));
    m_shippingTotal->setText(money(shipping));
    m_grandTotal->setText(money(addCents(addCents(subtotal, tax), shipping)));
    m_noLines->setVisible(m_lines.isEmpty());
}

void PurchaseOrderEditor::presentDate()
{
    m_dateButton->setText(m_date ? u"Delivery: "_s +
                                       QLocale(QLocale::English).toString(*m_date, u"MMM d, yyyy"_s)
                                 : u"Set expected delivery"_s);
    m_clearDate->setVisible(m_date.has_value());
}

void PurchaseOrderEditor::showError(const std::optional<QString> &error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void PurchaseOrderEditor::setSaving(bool saving)
{
    m_saving = saving;
    m_progress->setVisible(saving);
    m_save->setText(saving ? u"Saving..."_s : u"Save Draft"_s);
    m_save->setEnabled(!saving);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_cancel, m_close, m_supplier, m_dateButton, m_clearDate,
                                          m_search, m_tax, m_shipping, m_notes})
        widget->setEnabled(!saving);
    for (const Line &line : m_lines) {
        line.quantity->setEnabled(!saving);
        line.price->setEnabled(!saving);
        line.remove->setEnabled(!saving);
    }
}

bool PurchaseOrderEditor::checkFields()
{
    bool valid = true;
    const auto show = [&valid](QLabel *error, const std::optional<QString> &message) {
        error->setText(message.value_or(QString()));
        error->setVisible(message.has_value());
        valid = valid && !message;
    };
    for (const Line &line : m_lines) {
        show(line.quantityError, purchaseOrderFieldError(line.quantity->text(), true));
        show(line.priceError, purchaseOrderFieldError(line.price->text(), false));
    }
    show(m_taxError, purchaseOrderMoneyError(m_tax->text()));
    show(m_shippingError, purchaseOrderMoneyError(m_shipping->text()));
    return valid;
}

void PurchaseOrderEditor::save()
{
    if (m_saving || !checkFields())
        return;
    if (m_lines.isEmpty()) {
        showError(u"Add at least one ingredient."_s);
        return;
    }
    QList<PurchaseOrderEditorLine> lines;
    for (const Line &line : m_lines)
        lines.append({line.ingredient, line.quantity->text(), line.price->text()});
    PurchaseOrderDraft draft =
        purchaseOrderDraft(m_supplier->currentData().toString(), lines, m_date,
                           m_notes->toPlainText(), m_tax->text(), m_shipping->text());
    setSaving(true);
    showError(std::nullopt);
    const auto saving = [](QPointer<PurchaseOrderEditor> editor, OnSave onSave,
                           PurchaseOrderDraft draft) -> QCoro::Task<> {
        auto step = onSave(std::move(draft));
        const std::optional<QString> answer = co_await std::move(step);
        if (!editor)
            co_return;
        if (!answer) {
            editor->m_saving = false;
            editor->done(QDialog::Accepted);
            co_return;
        }
        editor->showError(answer);
        editor->setSaving(false);
        auto *scroll =
            new QPropertyAnimation(editor->m_scroll->verticalScrollBar(), "value", editor);
        scroll->setDuration(200);
        scroll->setEasingCurve(QEasingCurve::OutCubic);
        scroll->setEndValue(0);
        scroll->start(QAbstractAnimation::DeleteWhenStopped);
    };
    m_tasks.start(saving(QPointer<PurchaseOrderEditor>(this), m_onSave, std::move(draft)),
                  u"purchase order draft"_s);
}

void PurchaseOrderEditor::reject()
{
    // Going back is refused while the save step runs.
    if (m_saving)
        return;
    QDialog::reject();
}

} // namespace kelvra

#include "moc_purchase_order_editor.cpp"
