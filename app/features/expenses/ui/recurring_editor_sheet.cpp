#include "features/expenses/ui/recurring_editor_sheet.h"

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_day_picker.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <variant>

using namespace Qt::StringLiterals;

namespace kelvra {

RecurringEditorSheet::RecurringEditorSheet(ProviderContainer &container,
                                           std::optional<RecurringExpenseModel> schedule,
                                           QWidget *parent)
    : ExpenseSettingSheet(container, parent)
    , m_form(schedule, container.read(clockProvider)->now().toLocalTime().date())
    , m_entries(m_form.start())
{
    setObjectName(u"recurringEditorSheet"_s);
    const FormBody body = makeFormBody(schedule ? u"Edit schedule"_s : u"New recurring expense"_s);
    QWidget *content = body.content;
    QVBoxLayout *column = body.column;
    m_title = body.title;
    const TextField name =
        addTextField(column, content, u"Name *"_s, m_entries.name, u"recurringName"_s, u"name"_s);
    m_name = name.edit;
    m_required = name.message;

    auto *amountRow = new QHBoxLayout;
    auto *amountColumn = new QVBoxLayout;
    m_amount = addTextField(amountColumn, content, u"Amount *"_s, m_entries.amount,
                            u"recurringAmount"_s, u"amount"_s)
                   .edit;
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), m_amount));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountRow->addLayout(amountColumn, 1);
    auto *frequencyColumn = new QVBoxLayout;
    m_frequency = addChoiceField(frequencyColumn, content, u"Frequency"_s, u"recurringFrequency"_s,
                                 u"frequency"_s);
    for (RecurringExpenseFrequency frequency : allRecurringExpenseFrequencies())
        m_frequency->addItem(label(frequency), int(frequency));
    m_frequency->setCurrentIndex(m_frequency->findData(int(m_entries.frequency)));
    frequencyColumn->addStretch(1);
    amountRow->addLayout(frequencyColumn, 1);
    column->addLayout(amountRow);

    m_currency =
        addChoiceField(column, content, u"Currency"_s, u"recurringCurrency"_s, u"currency_code"_s);
    m_vendorLoading = expenseLoadingBar(content);
    m_vendor = addChoiceField(column, content, u"Vendor"_s, u"recurringVendor"_s, u"vendor_id"_s,
                              m_vendorLoading);
    m_categoryLoading = expenseLoadingBar(content);
    m_category = addChoiceField(column, content, u"Category"_s, u"recurringCategory"_s,
                                u"category_id"_s, m_categoryLoading);

    ExpenseDayPairLook days;
    days.firstCaption = u"Start"_s;
    days.firstName = u"recurringStart"_s;
    days.secondCaption = u"End (optional)"_s;
    days.secondName = u"recurringEnd"_s;
    days.clearName = u"recurringClearEnd"_s;
    days.noSecond = u"No end date"_s;
    days.yearsAhead = 5;
    days.taskName = u"recurring day"_s;
    m_days = new ExpenseDayPair(container, days, &m_entries.startDate, &m_entries.endDate, content);
    addFieldMessage(m_days->firstColumn(), content, u"recurringStart"_s, u"start_date"_s);
    m_days->firstColumn()->addStretch(1);
    addFieldMessage(m_days->secondColumn(), content, u"recurringEnd"_s, u"end_date"_s);
    m_days->secondColumn()->addStretch(1);
    column->addWidget(m_days);

    m_notes =
        addNoteField(column, content, u"Notes"_s, m_entries.notes, u"recurringNotes"_s, u"notes"_s);
    m_active = addActiveField(column, content, m_entries.isActive, u"recurringActive"_s,
                              u"Paused schedules will not generate new expenses."_s);

    column->addLayout(makeSaveButtons(content, u"recurringSave"_s, u"recurring save"_s));

    connect(m_currency, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        m_entries.currencyCode = m_currency->currentData().toString();
        syncChoices();
    });
    const auto pick = [this](QComboBox *box,
                             std::optional<QString> ExpenseRecurringForm::Entries::*field) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, field] {
            if (m_filling)
                return;
            const QString id = box->currentData().toString();
            m_entries.*field = id.isEmpty() ? std::nullopt : std::optional(id);
        });
    };
    pick(m_vendor, &ExpenseRecurringForm::Entries::vendorId);
    pick(m_category, &ExpenseRecurringForm::Entries::categoryId);
    setContent(content);

    m_vendors = m_container.listen(
        allVendorsProvider, [this](const AsyncValue<QList<VendorModel>> *,
                                   const AsyncValue<QList<VendorModel>> &) { syncChoices(); });
    m_categories = m_container.listen(
        allExpenseCategoriesProvider,
        [this](const AsyncValue<QList<ExpenseCategoryModel>> *,
               const AsyncValue<QList<ExpenseCategoryModel>> &) { syncChoices(); });
    syncChoices();
}

RecurringEditorSheet::~RecurringEditorSheet()
{
    m_vendors.close();
    m_categories.close();
    m_tasks.end();
}

void RecurringEditorSheet::syncChoices()
{
    m_filling = true;
    const QString store = m_container.read(expenseStoreCurrencyProvider).toUpper();
    m_currency->clear();
    for (const ExpenseCurrencyChoice &choice :
         expenseCurrencyChoices(ExpenseRecurringForm::shownCurrency(m_entries, store), store))
        m_currency->addItem(choice.label, choice.code);
    m_currency->setCurrentIndex(
        m_currency->findData(ExpenseRecurringForm::shownCurrency(m_entries, store)));

    const AsyncValue<QList<VendorModel>> vendors = m_container.read(allVendorsProvider);
    m_vendor->clear();
    m_vendor->addItem(QString::fromUtf8("\u2014 None \u2014"), QString());
    if (const QList<VendorModel> *list = vendors.hasError() ? nullptr : vendors.valueOrNull()) {
        for (const VendorModel &vendor : *list)
            m_vendor->addItem(vendor.displayLabel(), vendor.id());
    }
    selectExpenseChoice(m_vendor, m_entries.vendorId);
    // A failed load hides the picker; what was chosen is still sent.
    m_vendor->setVisible(vendors.valueOrNull() && !vendors.hasError());
    m_vendorLoading->setVisible(!vendors.valueOrNull() && !vendors.hasError());

    const AsyncValue<QList<ExpenseCategoryModel>> categories =
        m_container.read(allExpenseCategoriesProvider);
    m_category->clear();
    m_category->addItem(QString::fromUtf8("\u2014 None \u2014"), QString());
    if (const QList<ExpenseCategoryModel> *list =
            categories.hasError() ? nullptr : categories.valueOrNull()) {
        for (const ExpenseCategoryModel &category : *list)
            m_category->addItem(category.name(), category.id());
    }
    selectExpenseChoice(m_category, m_entries.categoryId);
    m_category->setVisible(categories.valueOrNull() && !categories.hasError());
    m_categoryLoading->setVisible(!categories.valueOrNull() && !categories.hasError());
    m_filling = false;
}

void RecurringEditorSheet::setStartDate(const QDate &day)
{
    m_days->setFirst(day);
}

void RecurringEditorSheet::setEndDate(const std::optional<QDate> &day)
{
    m_days->setSecond(day);
}

QCoro::Task<> RecurringEditorSheet::save()
{
    if (isSaving())
        co_return;
    m_entries.name = m_name->text();
    m_entries.amount = m_amount->text();
    m_entries.frequency = RecurringExpenseFrequency(m_frequency->currentData().toInt());
    m_entries.notes = m_notes->toPlainText();
    m_entries.isActive = m_active->isChecked();
    if (!passes(ExpenseRecurringForm::check(m_entries)))
        co_return;
    ProviderContainer &container = m_container;
    const auto built = m_form.payload(m_entries, container.read(expenseStoreCurrencyProvider));
    if (!std::holds_alternative<Json>(built))
        co_return;
    co_await runSave(
        saveExpenseRecurring(container, m_form.id(), std::get<Json>(built), m_form.writeKey()));
}

} // namespace kelvra

#include "moc_recurring_editor_sheet.cpp"
