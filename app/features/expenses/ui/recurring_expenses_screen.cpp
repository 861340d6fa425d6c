#include "features/expenses/ui/recurring_expenses_screen.h"

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_day_picker.h"
#include "features/expenses/ui/expense_saving_button.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

LineIcon recurringFrequencyIcon(RecurringExpenseFrequency frequency)
{
    switch (frequency) {
    case RecurringExpenseFrequency::daily:
        return LineIcon::dateRange;
    case RecurringExpenseFrequency::weekly:
        return LineIcon::schedule;
    case RecurringExpenseFrequency::monthly:
        return LineIcon::dateRange;
    case RecurringExpenseFrequency::quarterly:
        return LineIcon::history;
    case RecurringExpenseFrequency::yearly:
        break;
    }
    return LineIcon::sync;
}

QWidget *recurringLoadingBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(2);
    return bar;
}

// The held id among the entries, or a plain entry for it when the list lacks it, so it stays
// chosen and sent until another is picked.
void recurringSelect(QComboBox *box, const std::optional<QString> &held)
{
    if (!held) {
        box->setCurrentIndex(0);
        return;
    }
    int index = box->findData(*held);
    if (index < 0) {
        box->addItem(*held, *held);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace

RecurringEditorSheet::RecurringEditorSheet(ProviderContainer &container,
                                           std::optional<RecurringExpenseModel> schedule,
                                           QWidget *parent)
    : ExpenseSettingSheet(container, parent)
    , m_form(schedule, container.read(clockProvider)->now().toLocalTime().date())
    , m_entries(m_form.start())
{
    setObjectName(u"recurringEditorSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = plainLabel(schedule ? u"Edit schedule"_s : u"New recurring expense"_s, content);
    m_title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(m_title);
    column->addWidget(expenseFieldCaption(u"Name *"_s, content));
    m_name = new QLineEdit(m_entries.name, content);
    m_name->setObjectName(u"recurringName"_s);
    column->addWidget(m_name);
    m_required = plainLabel(u"Required"_s, content);
    m_required->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    m_required->hide();
    column->addWidget(m_required);

    auto *amountRow = new QHBoxLayout;
    auto *amountColumn = new QVBoxLayout;
    amountColumn->addWidget(expenseFieldCaption(u"Amount *"_s, content));
    m_amount = new QLineEdit(m_entries.amount, content);
    m_amount->setObjectName(u"recurringAmount"_s);
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), m_amount));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountColumn->addWidget(m_amount);
    amountRow->addLayout(amountColumn, 1);
    auto *frequencyColumn = new QVBoxLayout;
    frequencyColumn->addWidget(expenseFieldCaption(u"Frequency"_s, content));
    m_frequency = new QComboBox(content);
    m_frequency->setObjectName(u"recurringFrequency"_s);
    for (RecurringExpenseFrequency frequency : allRecurringExpenseFrequencies())
        m_frequency->addItem(label(frequency), int(frequency));
    m_frequency->setCurrentIndex(m_frequency->findData(int(m_entries.frequency)));
    frequencyColumn->addWidget(m_frequency);
    amountRow->addLayout(frequencyColumn, 1);
    column->addLayout(amountRow);

    column->addWidget(expenseFieldCaption(u"Currency"_s, content));
    m_currency = new QComboBox(content);
    m_currency->setObjectName(u"recurringCurrency"_s);
    column->addWidget(m_currency);
    column->addWidget(expenseFieldCaption(u"Vendor"_s, content));
    m_vendor = new QComboBox(content);
    m_vendor->setObjectName(u"recurringVendor"_s);
    column->addWidget(m_vendor);
    m_vendorLoading = recurringLoadingBar(content);
    column->addWidget(m_vendorLoading);
    column->addWidget(expenseFieldCaption(u"Category"_s, content));
    m_category = new QComboBox(content);
    m_category->setObjectName(u"recurringCategory"_s);
    column->addWidget(m_category);
    m_categoryLoading = recurringLoadingBar(content);
    column->addWidget(m_categoryLoading);

    auto *days = new QHBoxLayout;
    auto *startColumn = new QVBoxLayout;
    startColumn->addWidget(expenseFieldCaption(u"Start"_s, content));
    m_start =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::dateRange, colors.onSurfaceVariant),
                   QString(), content);
    m_start->setObjectName(u"recurringStart"_s);
    startColumn->addWidget(m_start);
    days->addLayout(startColumn, 1);
    auto *endColumn = new QVBoxLayout;
    endColumn->addWidget(expenseFieldCaption(u"End (optional)"_s, content));
    auto *endRow = new QHBoxLayout;
    m_end = makeButton(ButtonKind::outlined, QIcon(), QString(), content);
    m_end->setObjectName(u"recurringEnd"_s);
    endRow->addWidget(m_end, 1);
    m_clearEnd = new QToolButton(content);
    m_clearEnd->setObjectName(u"recurringClearEnd"_s);
    m_clearEnd->setAutoRaise(true);
    endRow->addWidget(m_clearEnd);
    endColumn->addLayout(endRow);
    days->addLayout(endColumn, 1);
    column->addLayout(days);
    connect(m_start, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickDay(false), u"recurring start"_s); });
    connect(m_end, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickDay(true), u"recurring end"_s); });
    connect(m_clearEnd, &QToolButton::clicked, this, [this] {
        if (m_entries.endDate)
            setEndDate(std::nullopt);
        else
            m_tasks.start(pickDay(true), u"recurring end"_s);
    });

    column->addWidget(expenseFieldCaption(u"Notes"_s, content));
    m_notes = new QPlainTextEdit(m_entries.notes, content);
    m_notes->setObjectName(u"recurringNotes"_s);
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(2 * m_notes->fontMetrics().lineSpacing() + 16);
    column->addWidget(m_notes);
    m_active = new QCheckBox(u"Active"_s, content);
    m_active->setObjectName(u"recurringActive"_s);
    m_active->setChecked(m_entries.isActive);
    column->addWidget(m_active);
    QLabel *hint = plainLabel(u"Paused schedules will not generate new expenses."_s, content);
    hint->setProperty("muted", true);
    column->addWidget(hint);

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
    syncDays();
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
    recurringSelect(m_vendor, m_entries.vendorId);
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
    recurringSelect(m_category, m_entries.categoryId);
    m_category->setVisible(categories.valueOrNull() && !categories.hasError());
    m_categoryLoading->setVisible(!categories.valueOrNull() && !categories.hasError());
    m_filling = false;
}

void RecurringEditorSheet::syncDays()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_start->setText(expenseDayText(m_entries.startDate));
    m_end->setText(m_entries.endDate ? expenseDayText(*m_entries.endDate) : u"No end date"_s);
    m_clearEnd->setIcon(m_entries.endDate ? lineIcon(LineIcon::close, colors.onSurfaceVariant)
                                          : lineIcon(LineIcon::dateRange, colors.onSurfaceVariant));
}

void RecurringEditorSheet::setStartDate(const QDate &day)
{
    if (!day.isValid())
        return;
    m_entries.startDate = day;
    syncDays();
}

void RecurringEditorSheet::setEndDate(const std::optional<QDate> &day)
{
    m_entries.endDate = day;
    syncDays();
}

QCoro::Task<> RecurringEditorSheet::pickDay(bool end)
{
    QPointer<RecurringEditorSheet> self(this);
    const QDate today = m_container.read(clockProvider)->now().toLocalTime().date();
    const QDate initial = end ? m_entries.endDate.value_or(today) : m_entries.startDate;
    const std::optional<QDate> picked = co_await pickExpenseDay(
        this, QDate(today.year() - 5, 1, 1), QDate(today.year() + 5, 1, 1), initial);
    if (!self || !picked)
        co_return;
    if (end)
        setEndDate(*picked);
    else
        setStartDate(*picked);
}

QCoro::Task<> RecurringEditorSheet::save()
{
    if (isSaving())
        co_return;
    const bool blank = m_name->text().trimmed().isEmpty();
    m_required->setVisible(blank);
    if (blank)
        co_return;
    m_entries.name = m_name->text();
    m_entries.amount = m_amount->text();
    m_entries.frequency = RecurringExpenseFrequency(m_frequency->currentData().toInt());
    m_entries.notes = m_notes->toPlainText();
    m_entries.isActive = m_active->isChecked();
    ProviderContainer &container = m_container;
    const auto built = m_form.payload(m_entries, container.read(expenseStoreCurrencyProvider));
    if (const QString *refusal = std::get_if<QString>(&built)) {
        showMessage(*refusal);
        co_return;
    }
    co_await runSave(
        saveExpenseRecurring(container, m_form.id(), std::get<Json>(built), m_form.createKey()));
}

RecurringExpensesScreen::RecurringExpensesScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"recurringExpensesScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->addTitle(u"Recurring expenses"_s);
    m_filter = bar->addButton({u"recurringActiveFilter"_s, LineIcon::tune, u"Active only"_s});
    connect(m_filter, &QToolButton::clicked, this, [this] {
        const bool activeOnly = m_container.read(recurringExpensesListProvider).activeOnly;
        m_container.notifier(recurringExpensesListProvider)->setActiveOnly(!activeOnly);
    });
    layout->addWidget(bar);

    m_rows = new ListRowColumn(this);
    ListBodyLook look;
    look.empty = {.name = u"recurringEmpty"_s, .text = u"No recurring schedules yet"_s};
    look.refresh = [this] {
        m_tasks.start(m_container.notifier(recurringExpensesListProvider)->refresh(),
                      u"recurring pull"_s);
    };
    m_body = new ListBody(look, m_rows, this);
    layout->addWidget(m_body, 1);

    m_new = makeFloatingButton(this, LineIcon::plus, u"New schedule"_s, u"recurringNew"_s);
    m_new->setVisible(canWrite());
    connect(m_new, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), u"recurring new"_s); });

    m_list = m_container.listen(
        recurringExpensesListProvider,
        [this](const RecurringExpensesListState *, const RecurringExpensesListState &) { sync(); });
    sync();
}

RecurringExpensesScreen::~RecurringExpensesScreen()
{
    m_list.close();
    m_tasks.end();
}

bool RecurringExpensesScreen::canWrite() const
{
    return expensePermission(m_container, u"expenses:write"_s);
}

void RecurringExpensesScreen::sync()
{
    const ColorScheme &colors = appliedTheme().colors();
    const RecurringExpensesListState &state = m_container.read(recurringExpensesListProvider);
    m_filter->setToolTip(state.activeOnly ? u"Show inactive"_s : u"Active only"_s);
    m_filter->setIcon(
        lineIcon(LineIcon::tune, state.activeOnly ? colors.primary : colors.onSurfaceVariant));
    m_body->show(!state.items.isEmpty(), state.isLoading);
    if (state.items.isEmpty())
        return;
    const QString store = m_container.read(expenseStoreCurrencyProvider).toUpper();
    if (m_shown == state.items && m_shownCurrency == store)
        return;
    m_shown = state.items;
    m_shownCurrency = store;
    const bool writer = canWrite();
    m_rows->setRows(m_shown.size(), [&](QWidget *parent, int i) -> QWidget * {
        const RecurringExpenseModel &schedule = m_shown.at(i);
        ExpenseSettingRowLook look;
        look.objectName = u"recurringRow"_s;
        look.icon = recurringFrequencyIcon(schedule.frequency());
        look.title = schedule.name();
        look.titleName = u"recurringRowTitle"_s;
        look.subtitle = expenseRecurringSubtitle(schedule, store);
        look.subtitleName = u"recurringRowSubtitle"_s;
        look.menuName = u"recurringRowMenu"_s;
        return makeExpenseSettingRow(
            parent, look, writer, [this, i] { tapRow(i); }, [this, i] { editRow(i); },
            [this, i] { deleteRow(i); });
    });
}

const QList<QWidget *> &RecurringExpensesScreen::rows() const
{
    return m_rows->rows();
}

QLabel *RecurringExpensesScreen::emptyLabel() const
{
    return m_body->emptyLabel();
}

QStringList RecurringExpensesScreen::rowTexts(int row) const
{
    QWidget *widget = m_rows->rows().value(row);
    if (!widget)
        return {};
    return {widget->findChild<QLabel *>(u"recurringRowTitle"_s)->text(),
            widget->findChild<QLabel *>(u"recurringRowSubtitle"_s)->text()};
}

QToolButton *RecurringExpensesScreen::rowMenu(int row) const
{
    return m_rows->rowChild<QToolButton>(row, u"recurringRowMenu"_s);
}

void RecurringExpensesScreen::tapRow(int row)
{
    if (canWrite())
        editRow(row);
}

void RecurringExpensesScreen::editRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(openEditor(m_shown.at(row)), u"recurring edit"_s);
}

void RecurringExpensesScreen::deleteRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(remove(m_shown.at(row)), u"recurring delete"_s);
}

QCoro::Task<> RecurringExpensesScreen::openEditor(std::optional<RecurringExpenseModel> schedule)
{
    QPointer<RecurringEditorSheet> sheet =
        new RecurringEditorSheet(m_container, std::move(schedule), this);
    // A saved schedule reads the list again itself.
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
}

QCoro::Task<> RecurringExpensesScreen::remove(RecurringExpenseModel schedule)
{
    ProviderContainer &container = m_container;
    return confirmExpenseDelete(
        this, container, u"Delete "_s + schedule.name() + u"?"_s,
        u"Future instances will no longer be generated."_s,
        [&container, id = schedule.id()] { return deleteExpenseRecurring(container, id); });
}

} // namespace kelvra

#include "moc_recurring_expenses_screen.cpp"
