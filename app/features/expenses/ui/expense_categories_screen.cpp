#include "features/expenses/ui/expense_categories_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_saving_button.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

LineIcon expenseCategoryIcon(ExpenseCategoryType type)
{
    switch (type) {
    case ExpenseCategoryType::operating:
        return LineIcon::assignment;
    case ExpenseCategoryType::cogs:
        return LineIcon::localShipping;
    case ExpenseCategoryType::payroll:
        return LineIcon::payments;
    case ExpenseCategoryType::tax:
        return LineIcon::bank;
    case ExpenseCategoryType::financial:
        return LineIcon::trendingUp;
    case ExpenseCategoryType::other:
        break;
    }
    return LineIcon::moreHorizontal;
}

QLabel *expenseCategoryCaption(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelMedium"_s);
    return label;
}

SnackBarOptions expenseCategorySnack(ProviderContainer &container)
{
    SnackBarOptions options;
    options.clock = container.read(clockProvider);
    return options;
}

} // namespace

ExpenseCategorySheet::ExpenseCategorySheet(ProviderContainer &container,
                                           std::optional<ExpenseCategoryModel> category,
                                           QWidget *parent)
    : BottomSheet(parent)
    , m_container(container)
    , m_form(category)
{
    setObjectName(u"expenseCategorySheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = plainLabel(category ? u"Edit category"_s : u"New category"_s, content);
    m_title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(m_title);
    const ExpenseCategoryForm::Entries &start = m_form.start();
    column->addWidget(expenseCategoryCaption(u"Name *"_s, content));
    m_name = new QLineEdit(start.name, content);
    m_name->setObjectName(u"expenseCategoryName"_s);
    column->addWidget(m_name);
    m_required = plainLabel(u"Required"_s, content);
    m_required->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    m_required->hide();
    column->addWidget(m_required);
    column->addWidget(expenseCategoryCaption(u"Type"_s, content));
    m_type = new QComboBox(content);
    m_type->setObjectName(u"expenseCategoryType"_s);
    for (ExpenseCategoryType type : allExpenseCategoryTypes())
        m_type->addItem(label(type), int(type));
    m_type->setCurrentIndex(m_type->findData(int(start.type)));
    column->addWidget(m_type);
    column->addWidget(expenseCategoryCaption(u"Accounting code"_s, content));
    m_code = new QLineEdit(start.code, content);
    m_code->setObjectName(u"expenseCategoryCode"_s);
    column->addWidget(m_code);
    column->addWidget(expenseCategoryCaption(u"Description"_s, content));
    m_description = new QPlainTextEdit(start.description, content);
    m_description->setObjectName(u"expenseCategoryDescription"_s);
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(2 * m_description->fontMetrics().lineSpacing() + 16);
    column->addWidget(m_description);
    m_active = new QCheckBox(u"Active"_s, content);
    m_active->setObjectName(u"expenseCategoryActive"_s);
    m_active->setChecked(start.isActive);
    column->addWidget(m_active);
    auto *buttons = new QHBoxLayout;
    m_cancel = makeButton(ButtonKind::outlined, u"Cancel"_s, content);
    m_save = makeButton(ButtonKind::filled, lineIcon(LineIcon::check, colors.onPrimary), u"Save"_s,
                        content);
    m_save->setObjectName(u"expenseCategorySave"_s);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 1);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"expense category save"_s); });
    setContent(content);
}

ExpenseCategorySheet::~ExpenseCategorySheet()
{
    m_tasks.end();
}

QCoro::Task<> ExpenseCategorySheet::save()
{
    if (m_saving)
        co_return;
    const bool blank = m_name->text().trimmed().isEmpty();
    m_required->setVisible(blank);
    if (blank)
        co_return;
    ExpenseCategoryForm::Entries entries;
    entries.name = m_name->text();
    entries.code = m_code->text();
    entries.description = m_description->toPlainText();
    entries.type = ExpenseCategoryType(m_type->currentData().toInt());
    entries.isActive = m_active->isChecked();
    m_saving = true;
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
    setExpenseButtonSaving(m_save, true, QIcon(), appliedTheme().colors().onPrimary);
    QPointer<ExpenseCategorySheet> self(this);
    ProviderContainer &container = m_container;
    auto saving =
        saveExpenseCategory(container, m_form.id(), m_form.payload(entries), m_form.createKey());
    const ExpenseSettingOutcome outcome = co_await std::move(saving);
    if (!self)
        co_return;
    if (outcome.succeeded) {
        done(QDialog::Accepted);
        co_return;
    }
    m_saving = false;
    m_save->setEnabled(true);
    m_cancel->setEnabled(true);
    setExpenseButtonSaving(m_save, false,
                           lineIcon(LineIcon::check, appliedTheme().colors().onPrimary),
                           appliedTheme().colors().onPrimary);
    SnackBar::show(this, outcome.message, expenseCategorySnack(container));
}

ExpenseCategoriesScreen::ExpenseCategoriesScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"expenseCategoriesScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->addTitle(u"Expense categories"_s);
    layout->addWidget(bar);

    auto *chips = new QWidget(this);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(12, 8, 12, 8);
    chipRow->setSpacing(8);
    const auto addChip = [&](const QString &text, std::optional<ExpenseCategoryType> type) {
        auto *chip = new QPushButton(withoutMnemonic(text), chips);
        chip->setProperty("filterChip", true);
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        chipRow->addWidget(chip);
        m_chips.append(chip);
        // The chip already chosen reloads too.
        connect(chip, &QPushButton::clicked, this, [this, type] {
            m_container.notifier(expenseCategoriesListProvider)->setType(type);
            sync();
        });
    };
    addChip(u"All"_s, std::nullopt);
    for (ExpenseCategoryType type : allExpenseCategoryTypes())
        addChip(label(type), type);
    chipRow->addStretch(1);
    auto *chipScroll = new QScrollArea(this);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setWidget(chips);
    chipScroll->setFixedHeight(chips->sizeHint().height() + 12);
    layout->addWidget(chipScroll);

    const RowColumnPages body = makeRowColumnPages(this, u"No categories yet"_s);
    m_pages = body.pages;
    m_empty = body.empty;
    m_empty->setObjectName(u"expenseCategoriesEmpty"_s);
    m_rowColumn = body.rows;
    QScrollArea *scroll = body.scroll;
    layout->addWidget(m_pages, 1);
    auto *pull = new PullToRefreshWatcher(scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] {
        m_tasks.start(m_container.notifier(expenseCategoriesListProvider)->refresh(),
                      u"expense categories pull"_s);
    });

    m_new = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                       u"New category"_s, this);
    m_new->setObjectName(u"expenseCategoriesNew"_s);
    m_new->setVisible(canWrite());
    connect(m_new, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), u"expense category new"_s); });

    m_list = m_container.listen(
        expenseCategoriesListProvider,
        [this](const ExpenseCategoriesListState *, const ExpenseCategoriesListState &) { sync(); });
    sync();
}

ExpenseCategoriesScreen::~ExpenseCategoriesScreen()
{
    m_list.close();
    m_tasks.end();
}

bool ExpenseCategoriesScreen::canWrite() const
{
    return expensePermission(m_container, u"expense_categories:write"_s);
}

void ExpenseCategoriesScreen::sync()
{
    const ColorScheme &colors = appliedTheme().colors();
    const ExpenseCategoriesListState &state = m_container.read(expenseCategoriesListProvider);
    for (int i = 0; i < m_chips.size(); ++i) {
        const std::optional<ExpenseCategoryType> type =
            i == 0 ? std::nullopt : std::optional(allExpenseCategoryTypes().at(i - 1));
        m_chips.at(i)->setChecked(state.type == type);
    }
    placeNewButton();
    if (state.items.isEmpty()) {
        m_pages->setCurrentIndex(state.isLoading ? 0 : 1);
        return;
    }
    m_pages->setCurrentIndex(2);
    if (m_shown == state.items)
        return;
    m_shown = state.items;
    for (QWidget *row : m_rows)
        row->deleteLater();
    m_rows.clear();
    const bool writer = canWrite();
    for (int i = 0; i < m_shown.size(); ++i) {
        const ExpenseCategoryModel &category = m_shown.at(i);
        auto *row = new TapFrame([this, i] { tapRow(i); }, m_rowColumn->parentWidget());
        row->setObjectName(u"expenseCategoryRow"_s);
        row->setCursor(writer ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A thin divider under each row.
        row->setStyleSheet(u"QFrame#expenseCategoryRow { border-bottom: 1px solid %1; }"_s.arg(
            colors.outlineVariant.name()));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(16, 10, 8, 10);
        line->setSpacing(12);
        auto *avatar = new QLabel(row);
        avatar->setFixedSize(36, 36);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setPixmap(lineIconPixmap(expenseCategoryIcon(category.type()),
                                         colors.onPrimaryContainer, 20, devicePixelRatioF()));
        avatar->setStyleSheet(u"QLabel { background: %1; border-radius: 18px; }"_s.arg(
            colors.primaryContainer.name()));
        line->addWidget(avatar);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *name = plainLabel(category.name(), row);
        name->setObjectName(u"expenseCategoryRowName"_s);
        texts->addWidget(name);
        QLabel *subtitle = plainLabel(expenseCategorySubtitle(category), row);
        subtitle->setObjectName(u"expenseCategoryRowSubtitle"_s);
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        if (writer) {
            auto *menuButton = new QToolButton(row);
            menuButton->setObjectName(u"expenseCategoryRowMenu"_s);
            menuButton->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
            menuButton->setAutoRaise(true);
            menuButton->setPopupMode(QToolButton::InstantPopup);
            auto *menu = new QMenu(menuButton);
            menu->addAction(u"Edit"_s, this, [this, i] { editRow(i); });
            menu->addAction(u"Delete"_s, this, [this, i] { deleteRow(i); });
            menuButton->setMenu(menu);
            line->addWidget(menuButton);
        }
        m_rowColumn->insertWidget(m_rowColumn->count() - 1, row);
        row->show();
        m_rows.append(row);
    }
}

void ExpenseCategoriesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeNewButton();
}

void ExpenseCategoriesScreen::placeNewButton()
{
    placeFloatingButton(m_new);
}

QToolButton *ExpenseCategoriesScreen::rowMenu(int row) const
{
    QWidget *widget = m_rows.value(row);
    return widget ? widget->findChild<QToolButton *>(u"expenseCategoryRowMenu"_s) : nullptr;
}

void ExpenseCategoriesScreen::tapRow(int row)
{
    if (canWrite())
        editRow(row);
}

void ExpenseCategoriesScreen::editRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(openEditor(m_shown.at(row)), u"expense category edit"_s);
}

void ExpenseCategoriesScreen::deleteRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(remove(m_shown.at(row)), u"expense category delete"_s);
}

QCoro::Task<> ExpenseCategoriesScreen::openEditor(std::optional<ExpenseCategoryModel> category)
{
    QPointer<ExpenseCategorySheet> sheet =
        new ExpenseCategorySheet(m_container, std::move(category), this);
    // A saved category reads the list and the editors' choices again itself.
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
}

QCoro::Task<> ExpenseCategoriesScreen::remove(ExpenseCategoryModel category)
{
    QPointer<ExpenseCategoriesScreen> self(this);
    auto asking = confirm(this, u"Delete "_s + category.name() + u"?"_s,
                          u"Expenses already using this category will not be reassigned "
                          "automatically."_s,
                          u"Delete"_s, u"Cancel"_s);
    const bool sure = co_await std::move(asking);
    if (!self || !sure)
        co_return;
    ProviderContainer &container = m_container;
    auto deleting = deleteExpenseCategory(container, category.id());
    const ExpenseSettingOutcome outcome = co_await std::move(deleting);
    if (self)
        SnackBar::show(this, outcome.message, expenseCategorySnack(container));
}

} // namespace kelvra

#include "moc_expense_categories_screen.cpp"
