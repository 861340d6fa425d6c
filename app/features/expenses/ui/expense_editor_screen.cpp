#include "features/expenses/ui/expense_editor_screen.h"

#include "features/expenses/ui/expense_setting_sheet.h"

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expense_workflow.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_day_picker.h"
#include "features/expenses/ui/expense_saving_button.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kExpenseEditorMaxWidth = 760;

QLabel *expenseEditorHeading(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"titleMedium"_s);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QValidator *expenseEditorNumberValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), parent);
}

std::optional<QString> expenseEditorHeld(const QComboBox *box)
{
    const QVariant data = box->currentData();
    if (!data.isValid() || data.toString().isEmpty())
        return std::nullopt;
    return data.toString();
}

} // namespace

ExpenseItemRow::ExpenseItemRow(const ExpenseEditorLine &line, QWidget *parent)
    : QFrame(parent)
    , m_categoryId(line.categoryId)
{
    setObjectName(u"expenseItemRow"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    m_header = plainLabel(QString(), this);
    m_header->setObjectName(u"expenseItemHeader"_s);
    head->addWidget(m_header, 1);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(u"expenseItemRemove"_s);
    m_remove->setToolTip(u"Remove line"_s);
    m_remove->setIcon(lineIcon(LineIcon::minus, colors.error));
    m_remove->setAutoRaise(true);
    head->addWidget(m_remove);
    column->addLayout(head);
    column->addWidget(expenseFieldCaption(u"Description"_s, this));
    m_description = new QLineEdit(line.description, this);
    m_description->setObjectName(u"expenseItemDescription"_s);
    column->addWidget(m_description);
    m_required = plainLabel(u"Required"_s, this);
    m_required->setObjectName(u"expenseItemRequired"_s);
    m_required->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    m_required->hide();
    column->addWidget(m_required);
    auto *numbers = new QHBoxLayout;
    auto *qtyColumn = new QVBoxLayout;
    qtyColumn->addWidget(expenseFieldCaption(u"Qty"_s, this));
    m_quantity = new QLineEdit(line.quantity, this);
    m_quantity->setObjectName(u"expenseItemQuantity"_s);
    m_quantity->setValidator(expenseEditorNumberValidator(m_quantity));
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    qtyColumn->addWidget(m_quantity);
    m_quantityError = fieldErrorLabel(this);
    m_quantityError->setObjectName(u"expenseItemQuantityError"_s);
    qtyColumn->addWidget(m_quantityError);
    numbers->addLayout(qtyColumn, 1);
    auto *unitColumn = new QVBoxLayout;
    unitColumn->addWidget(expenseFieldCaption(u"Unit amount"_s, this));
    m_unit = new QLineEdit(line.unitAmount, this);
    m_unit->setObjectName(u"expenseItemUnitAmount"_s);
    m_unit->setValidator(expenseEditorNumberValidator(m_unit));
    m_unit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    unitColumn->addWidget(m_unit);
    m_unitError = fieldErrorLabel(this);
    m_unitError->setObjectName(u"expenseItemUnitAmountError"_s);
    unitColumn->addWidget(m_unitError);
    numbers->addLayout(unitColumn, 2);
    auto *totalColumn = new QVBoxLayout;
    QLabel *caption = expenseFieldCaption(u"Line total"_s, this);
    caption->setAlignment(Qt::AlignRight);
    totalColumn->addWidget(caption);
    m_total = plainLabel(QString(), this);
    m_total->setObjectName(u"expenseItemTotal"_s);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalColumn->addWidget(m_total);
    totalColumn->addStretch(1);
    numbers->addLayout(totalColumn, 1);
    column->addLayout(numbers);
    for (QLineEdit *field : {m_description, m_quantity, m_unit})
        connect(field, &QLineEdit::textChanged, this, &ExpenseItemRow::edited);
    connect(m_remove, &QToolButton::clicked, this, &ExpenseItemRow::removeRequested);
}

void ExpenseItemRow::setPosition(int position, bool removable)
{
    m_header->setText(u"Item "_s + QString::number(position + 1));
    m_remove->setVisible(removable);
}

void ExpenseItemRow::setTotal(const QString &total)
{
    m_total->setText(total);
}

void ExpenseItemRow::setRequiredShown(bool shown)
{
    m_required->setVisible(shown);
}

void ExpenseItemRow::setAmountErrors(const std::optional<QString> &quantity,
                                     const std::optional<QString> &unitAmount)
{
    for (auto [label, error] :
         {std::pair{m_quantityError, &quantity}, std::pair{m_unitError, &unitAmount}}) {
        label->setText(error->value_or(QString()));
        label->setVisible(error->has_value());
    }
}

ExpenseEditorLine ExpenseItemRow::line() const
{
    ExpenseEditorLine line;
    line.description = m_description->text();
    line.quantity = m_quantity->text();
    line.unitAmount = m_unit->text();
    line.categoryId = m_categoryId;
    return line;
}

ExpenseEditorScreen::ExpenseEditorScreen(ProviderContainer &container, Router &router,
                                         std::optional<QString> id, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_id(std::move(id))
    , m_form(container.read(clockProvider)->now().toLocalTime().date())
{
    setObjectName(u"expenseEditorScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton({u"expenseEditorBack"_s, LineIcon::arrowBack, u"Back"_s});
    connect(back, &QToolButton::clicked, this, [this] { m_router.pop(); });
    bar->addTitle(m_id ? u"Edit expense"_s : u"New expense"_s);
    layout->addWidget(bar);

    m_pages = new QStackedWidget(this);
    auto *loading = new QWidget(m_pages);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(36, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_errorText = plainLabel(QString(), m_pages);
    m_errorText->setObjectName(u"expenseEditorError"_s);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    m_pages->addWidget(m_errorText);
    auto *scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildForm());
    m_pages->addWidget(scroll);
    layout->addWidget(m_pages, 1);

    m_vendors = m_container.listen(
        allVendorsProvider, [this](const AsyncValue<QList<VendorModel>> *,
                                   const AsyncValue<QList<VendorModel>> &) { syncChoices(); });
    m_categories = m_container.listen(
        allExpenseCategoriesProvider,
        [this](const AsyncValue<QList<ExpenseCategoryModel>> *,
               const AsyncValue<QList<ExpenseCategoryModel>> &) { syncChoices(); });
    m_locations = m_container.listen(
        locationsProvider, [this](const AsyncValue<QList<LocationModel>> *,
                                  const AsyncValue<QList<LocationModel>> &) { syncChoices(); });
    m_session =
        m_container.listen(expenseStoreCurrencyProvider, [this](const QString *, const QString &) {
            syncChoices();
            syncTotals();
        });
    if (m_id) {
        m_detail = m_container.listen(expenseDetailProvider(*m_id),
                                      [this](const AsyncValue<ExpenseModel> *,
                                             const AsyncValue<ExpenseModel> &) { render(); });
    }
    fillFromForm();
    render();
}

ExpenseEditorScreen::~ExpenseEditorScreen()
{
    m_detail.close();
    m_vendors.close();
    m_categories.close();
    m_locations.close();
    m_session.close();
    m_tasks.end();
}

QWidget *ExpenseEditorScreen::buildForm()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    auto *body = new QWidget(holder);
    body->setMaximumWidth(kExpenseEditorMaxWidth);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addStretch(1);
    centre->addWidget(body, 100);
    centre->addStretch(1);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    column->addWidget(expenseEditorHeading(u"Details"_s, body));
    column->addWidget(expenseFieldCaption(u"Vendor"_s, body));
    m_vendor = new QComboBox(body);
    m_vendor->setObjectName(u"expenseEditorVendor"_s);
    column->addWidget(m_vendor);
    m_vendorLoading = expenseLoadingBar(body);
    column->addWidget(m_vendorLoading);
    m_vendorFailure = plainLabel(QString(), body);
    m_vendorFailure->setObjectName(u"expenseEditorVendorFailure"_s);
    column->addWidget(m_vendorFailure);

    column->addWidget(expenseFieldCaption(u"Category"_s, body));
    m_category = new QComboBox(body);
    m_category->setObjectName(u"expenseEditorCategory"_s);
    column->addWidget(m_category);
    m_categoryLoading = expenseLoadingBar(body);
    column->addWidget(m_categoryLoading);
    m_categoryFailure = plainLabel(QString(), body);
    m_categoryFailure->setObjectName(u"expenseEditorCategoryFailure"_s);
    column->addWidget(m_categoryFailure);

    m_locationBox = new QWidget(body);
    auto *locationColumn = new QVBoxLayout(m_locationBox);
    locationColumn->setContentsMargins(0, 0, 0, 0);
    locationColumn->addWidget(expenseFieldCaption(u"Location"_s, m_locationBox));
    m_location = new QComboBox(m_locationBox);
    m_location->setObjectName(u"expenseEditorLocation"_s);
    locationColumn->addWidget(m_location);
    column->addWidget(m_locationBox);

    ExpenseDayPairLook days;
    days.firstCaption = u"Expense date"_s;
    days.firstName = u"expenseEditorExpenseDate"_s;
    days.secondCaption = u"Due date"_s;
    days.secondName = u"expenseEditorDueDate"_s;
    days.clearName = u"expenseEditorClearDueDate"_s;
    days.noSecond = u"Optional"_s;
    days.taskName = u"expense day"_s;
    m_days = new ExpenseDayPair(m_container, days, &m_form.expenseDate, &m_form.dueDate, body);
    column->addWidget(m_days);

    column->addWidget(expenseFieldCaption(u"Reference / Bill #"_s, body));
    m_reference = new QLineEdit(body);
    m_reference->setObjectName(u"expenseEditorReference"_s);
    column->addWidget(m_reference);
    QLabel *referenceError = fieldErrorLabel(body);
    referenceError->setObjectName(u"expenseEditorReferenceError"_s);
    column->addWidget(referenceError);
    m_fields = new EditorFields(this);
    m_fields->addText(u"reference"_s, m_reference, referenceError);

    column->addWidget(expenseFieldCaption(u"Default payment method (optional)"_s, body));
    m_method = new QComboBox(body);
    m_method->setObjectName(u"expenseEditorPaymentMethod"_s);
    m_method->addItem(QString::fromUtf8("\u2014 Not set \u2014"), QString());
    for (ExpensePaymentMethod method : allExpensePaymentMethods())
        m_method->addItem(label(method), apiText(method));
    column->addWidget(m_method);

    column->addWidget(expenseFieldCaption(u"Currency"_s, body));
    m_currency = new QComboBox(body);
    m_currency->setObjectName(u"expenseEditorCurrency"_s);
    column->addWidget(m_currency);

    auto *itemsHead = new QHBoxLayout;
    itemsHead->addWidget(expenseEditorHeading(u"Items"_s, body), 1);
    m_addLine =
        makeButton(ButtonKind::text, lineIcon(LineIcon::plus, colors.primary), u"Add line"_s, body);
    m_addLine->setObjectName(u"expenseEditorAddLine"_s);
    itemsHead->addWidget(m_addLine);
    column->addLayout(itemsHead);
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setSpacing(8);
    column->addLayout(m_rowColumn);
    connect(m_addLine, &QPushButton::clicked, this, [this] {
        addRow(ExpenseEditorLine{});
        collect();
        syncTotals();
    });

    auto *subtotalCard = new QFrame(body);
    subtotalCard->setProperty("card", true);
    auto *subtotalRow = new QHBoxLayout(subtotalCard);
    subtotalRow->addWidget(plainLabel(u"Subtotal (tax computed on save)"_s, subtotalCard), 1);
    m_subtotal = plainLabel(QString(), subtotalCard);
    m_subtotal->setObjectName(u"expenseEditorSubtotal"_s);
    subtotalRow->addWidget(m_subtotal);
    column->addWidget(subtotalCard);

    column->addWidget(expenseFieldCaption(u"Internal notes"_s, body));
    m_notes = new QPlainTextEdit(body);
    m_notes->setObjectName(u"expenseEditorNotes"_s);
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(3 * m_notes->fontMetrics().lineSpacing() + 16);
    column->addWidget(m_notes);
    QLabel *notesError = fieldErrorLabel(body);
    notesError->setObjectName(u"expenseEditorNotesError"_s);
    column->addWidget(notesError);
    m_fields->addPlace(u"notes"_s, notesError);

    auto *buttons = new QHBoxLayout;
    m_saveDraft = makeButton(ButtonKind::outlined, lineIcon(LineIcon::save, colors.primary),
                             u"Save draft"_s, body);
    m_saveDraft->setObjectName(u"expenseEditorSaveDraft"_s);
    m_saveSubmit = makeButton(ButtonKind::filled, lineIcon(LineIcon::send, colors.onPrimary),
                              u"Save & submit"_s, body);
    m_saveSubmit->setObjectName(u"expenseEditorSaveSubmit"_s);
    buttons->addWidget(m_saveDraft, 1);
    buttons->addWidget(m_saveSubmit, 1);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(m_saveDraft, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(false), u"expense save"_s); });
    connect(m_saveSubmit, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(true), u"expense save and submit"_s); });

    const auto pick = [this](QComboBox *box, std::optional<QString> ExpenseEditorForm::*field) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, field] {
            if (!m_filling)
                m_form.*field = expenseEditorHeld(box);
        });
    };
    pick(m_vendor, &ExpenseEditorForm::vendorId);
    pick(m_category, &ExpenseEditorForm::categoryId);
    pick(m_location, &ExpenseEditorForm::locationId);
    connect(m_method, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        m_form.paymentMethod.reset();
        for (ExpensePaymentMethod method : allExpensePaymentMethods()) {
            if (apiText(method) == m_method->currentData().toString())
                m_form.paymentMethod = method;
        }
    });
    connect(m_currency, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        m_form.currencyCode = m_currency->currentData().toString();
        syncChoices();
        syncTotals();
    });
    connect(m_reference, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.reference = text; });
    connect(m_notes, &QPlainTextEdit::textChanged, this,
            [this] { m_form.notes = m_notes->toPlainText(); });
    return holder;
}

bool ExpenseEditorScreen::showsForm() const
{
    return m_pages->currentIndex() == 2;
}

QString ExpenseEditorScreen::storeCurrency() const
{
    return m_container.read(expenseStoreCurrencyProvider).toUpper();
}

void ExpenseEditorScreen::render()
{
    if (!m_id || m_form.isSeeded()) {
        m_pages->setCurrentIndex(2);
        return;
    }
    const AsyncValue<ExpenseModel> value = m_container.read(expenseDetailProvider(*m_id));
    if (value.hasError()) {
        m_errorText->setText(u"Failed to load: "_s + expenseFailureText(value.error()));
        m_pages->setCurrentIndex(1);
        return;
    }
    const ExpenseModel *bill = value.valueOrNull();
    if (!bill) {
        m_pages->setCurrentIndex(0);
        return;
    }
    // Copied in once; from now on the form is the user's.
    m_form.seed(*bill);
    fillFromForm();
    m_pages->setCurrentIndex(2);
}

void ExpenseEditorScreen::fillFromForm()
{
    m_filling = true;
    m_reference->setText(m_form.reference);
    m_notes->setPlainText(m_form.notes);
    m_method->setCurrentIndex(
        m_form.paymentMethod ? m_method->findData(apiText(*m_form.paymentMethod)) : 0);
    for (ExpenseItemRow *row : m_rows)
        row->deleteLater();
    m_rows.clear();
    for (const ExpenseEditorLine &line : m_form.lines)
        addRow(line);
    m_filling = false;
    syncChoices();
    m_days->sync();
    syncTotals();
}

void ExpenseEditorScreen::syncChoices()
{
    m_filling = true;
    const auto fill = [](QComboBox *box, const QString &none,
                         const QList<std::pair<QString, QString>> &entries,
                         const std::optional<QString> &held) {
        box->clear();
        box->addItem(none, QString());
        for (const auto &[id, text] : entries)
            box->addItem(text, id);
        selectExpenseChoice(box, held);
    };
    const AsyncValue<QList<VendorModel>> vendors = m_container.read(allVendorsProvider);
    QList<std::pair<QString, QString>> entries;
    if (const QList<VendorModel> *list = vendors.valueOrNull(); list && !vendors.hasError()) {
        for (const VendorModel &vendor : *list)
            entries.append({vendor.id(), vendor.displayLabel()});
    }
    fill(m_vendor, QString::fromUtf8("\u2014 No vendor \u2014"), entries, m_form.vendorId);
    m_vendor->setVisible(vendors.valueOrNull() && !vendors.hasError());
    m_vendorLoading->setVisible(!vendors.valueOrNull() && !vendors.hasError());
    m_vendorFailure->setVisible(vendors.hasError());
    if (vendors.hasError())
        m_vendorFailure->setText(u"Failed to load vendors: "_s +
                                 expenseFailureText(vendors.error()));

    const AsyncValue<QList<ExpenseCategoryModel>> categories =
        m_container.read(allExpenseCategoriesProvider);
    entries.clear();
    if (const QList<ExpenseCategoryModel> *list = categories.valueOrNull();
        list && !categories.hasError()) {
        for (const ExpenseCategoryModel &category : *list)
            entries.append({category.id(), category.name() + QString::fromUtf8(" \u00b7 ") +
                                               label(category.type())});
    }
    fill(m_category, QString::fromUtf8("\u2014 Uncategorised \u2014"), entries, m_form.categoryId);
    m_category->setVisible(categories.valueOrNull() && !categories.hasError());
    m_categoryLoading->setVisible(!categories.valueOrNull() && !categories.hasError());
    m_categoryFailure->setVisible(categories.hasError());
    if (categories.hasError())
        m_categoryFailure->setText(u"Failed to load categories: "_s +
                                   expenseFailureText(categories.error()));

    const AsyncValue<QList<LocationModel>> locations = m_container.read(locationsProvider);
    entries.clear();
    const QList<LocationModel> *places = locations.hasError() ? nullptr : locations.valueOrNull();
    if (places) {
        for (const LocationModel &place : *places)
            entries.append({place.id(), place.name()});
    }
    fill(m_location, QString::fromUtf8("\u2014 Any location \u2014"), entries, m_form.locationId);
    // One location is no choice.
    m_locationBox->setVisible(places && places->size() >= 2);

    const QString store = storeCurrency();
    m_currency->clear();
    for (const ExpenseCurrencyChoice &choice : m_form.currencyChoices(store))
        m_currency->addItem(choice.label, choice.code);
    m_currency->setCurrentIndex(m_currency->findData(m_form.effectiveCurrency(store)));
    m_filling = false;
}

void ExpenseEditorScreen::syncTotals()
{
    const QString currency = m_form.effectiveCurrency(storeCurrency());
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows.at(i)->setPosition(i, m_rows.size() > 1);
        m_rows.at(i)->setTotal(
            formatSimpleCurrencyCents(m_form.lines.value(i).lineTotalCents(), currency));
    }
    m_subtotal->setText(formatSimpleCurrencyCents(m_form.subtotalCents(), currency));
}

void ExpenseEditorScreen::syncSaving()
{
    const ColorScheme &colors = appliedTheme().colors();
    for (QPushButton *button : {m_saveDraft, m_saveSubmit})
        button->setEnabled(!m_saving);
    // The running kind's icon gives way to a spinner while it saves.
    setExpenseButtonSaving(m_saveDraft, m_saving && !m_submitting,
                           lineIcon(LineIcon::save, colors.primary), colors.primary);
    setExpenseButtonSaving(m_saveSubmit, m_saving && m_submitting,
                           lineIcon(LineIcon::send, colors.onPrimary), colors.onPrimary);
}

void ExpenseEditorScreen::addRow(const ExpenseEditorLine &line)
{
    auto *row = new ExpenseItemRow(line, m_addLine->parentWidget());
    m_rowColumn->addWidget(row);
    row->show();
    m_rows.append(row);
    connect(row, &ExpenseItemRow::edited, this, [this] {
        // Only the totals follow the typing.
        collect();
        syncTotals();
    });
    connect(row, &ExpenseItemRow::removeRequested, this, [this, row] { removeRow(row); });
}

void ExpenseEditorScreen::removeRow(ExpenseItemRow *row)
{
    if (m_rows.size() <= 1)
        return;
    m_rows.removeAll(row);
    row->hide();
    row->deleteLater();
    collect();
    syncTotals();
}

void ExpenseEditorScreen::collect()
{
    if (m_filling)
        return;
    m_form.lines.clear();
    for (ExpenseItemRow *row : m_rows)
        m_form.lines.append(row->line());
}

void ExpenseEditorScreen::setExpenseDate(const QDate &day)
{
    m_days->setFirst(day);
}

void ExpenseEditorScreen::setDueDate(const std::optional<QDate> &day)
{
    m_days->setSecond(day);
}

QCoro::Task<> ExpenseEditorScreen::save(bool submit)
{
    if (m_saving)
        co_return;
    collect();
    const QList<int> blank = m_form.linesWithoutDescription();
    for (int i = 0; i < m_rows.size(); ++i) {
        const ExpenseEditorLine line = m_form.lines.value(i);
        m_rows.at(i)->setRequiredShown(blank.contains(i));
        m_rows.at(i)->setAmountErrors(line.quantityError(), line.unitAmountError());
    }
    // A figure that does not read is never sent as another one.
    if (!blank.isEmpty() || !m_form.linesWithRefusedAmounts().isEmpty())
        co_return;
    const SnackBarOptions options = expenseSnackOptions(m_container);
    if (const std::optional<QString> refusal = m_form.refusal()) {
        SnackBar::show(this, *refusal, options);
        co_return;
    }
    m_saving = true;
    m_submitting = submit;
    syncSaving();
    m_fields->clearMessages();
    // A refusal may name a line's figures: each row's messages are the places for them.
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString line = u"items."_s + QString::number(i) + u"."_s;
        ExpenseItemRow *row = m_rows.at(i);
        m_fields->addPlace(line + u"quantity"_s, row->quantityErrorLabel(), row->quantityField());
        m_fields->addPlace(line + u"unit_amount"_s, row->unitAmountErrorLabel(),
                           row->unitAmountField());
    }
    QPointer<ExpenseEditorScreen> self(this);
    // The window stays when the page is replaced: a refused submit is told there.
    QPointer<QWidget> host = window();
    Router &router = m_router;
    // A new bill carries the submit in its create; an edit is submitted after its update.
    const Json payload = m_form.payload(submit && !m_id);
    const bool creating = !m_id;
    const std::shared_ptr<EditorWriteKey> key = m_form.writeKey();
    auto saving = saveExpense(m_container, m_id, payload, submit,
                              creating ? key->sending(payload) : QString());
    const ExpenseSaveOutcome outcome = co_await std::move(saving);
    if (creating)
        key->answered(payload, outcome.id ? nullptr : outcome.failure);
    if (!self)
        co_return;
    if (outcome.id) {
        router.go(AppRoutes::expenseDetailFor(*outcome.id));
        if (!outcome.message.isEmpty() && host)
            SnackBar::show(host, outcome.message, options);
        co_return;
    }
    m_saving = false;
    m_submitting = false;
    syncSaving();
    m_fields->place(outcome.fieldMessages);
    SnackBar::show(this, outcome.message, options);
}

} // namespace kelvra

#include "moc_expense_editor_screen.cpp"
