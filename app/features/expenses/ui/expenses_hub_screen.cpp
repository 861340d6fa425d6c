#include "features/expenses/ui/expenses_hub_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

struct ExpenseHubCard {
    QString title;
    QString subtitle;
    QString location;
    QString screen;
    LineIcon icon;
    // None: every user.
    std::optional<QString> permission;
    QString name;
};

const QList<ExpenseHubCard> &expenseHubCards()
{
    static const QList<ExpenseHubCard> cards{
        {u"Expenses"_s, u"Capture bills, submit for approval, record payments."_s,
         u"/backoffice/expenses"_s, u"ExpensesScreen"_s, LineIcon::longReceipt, std::nullopt,
         u"expensesCard"_s},
        {u"Vendors"_s, u"Suppliers and payees you spend with."_s, u"/backoffice/vendors"_s,
         u"VendorsScreen"_s, LineIcon::storefront, u"vendors:read"_s, u"vendorsCard"_s},
        {u"Expense categories"_s, u"Group expenses for P&L and reporting."_s,
         u"/backoffice/expense-categories"_s, u"ExpenseCategoriesScreen"_s, LineIcon::assignment,
         u"expense_categories:read"_s, u"expenseCategoriesCard"_s},
        {u"Recurring expenses"_s, u"Schedule rent, subscriptions, utilities."_s,
         u"/backoffice/recurring-expenses"_s, u"RecurringExpensesScreen"_s, LineIcon::schedule,
         std::nullopt, u"recurringExpensesCard"_s},
    };
    return cards;
}

QWidget *makeHubCard(const ExpenseHubCard &card, std::function<void()> open, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *frame = new TapFrame(std::move(open), parent);
    frame->setObjectName(card.name);
    frame->setCursor(Qt::PointingHandCursor);
    frame->setProperty("card", true);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 12, 12, 12);
    auto *icon = new QLabel(frame);
    icon->setPixmap(lineIcon(card.icon, colors.primary).pixmap(24, 24));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(card.title, frame);
    title->setObjectName(u"cardTitle"_s);
    title->setProperty("textStyle", u"titleMedium"_s);
    texts->addWidget(title);
    auto *subtitle = new QLabel(card.subtitle, frame);
    subtitle->setObjectName(u"cardSubtitle"_s);
    subtitle->setProperty("muted", true);
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto *chevron = new QLabel(frame);
    chevron->setPixmap(lineIcon(LineIcon::chevronRight, colors.onSurfaceVariant).pixmap(20, 20));
    row->addWidget(chevron);
    return frame;
}

} // namespace

QWidget *makeExpenseFigureCard(const QString &label, const QString &name, QLabel **value,
                               QLabel **second, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name + u"Figure"_s);
    // At least 150 wide, and never narrower than its figure: the row scrolls instead.
    card->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(2);
    column->addSpacerItem(new QSpacerItem(150 - 28, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto *caption = new QLabel(label, card);
    caption->setObjectName(u"figureLabel"_s);
    caption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(caption);
    *value = new QLabel(card);
    (*value)->setObjectName(u"figureValue"_s);
    (*value)->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(*value);
    if (second) {
        *second = new QLabel(card);
        (*second)->setObjectName(u"figureSecondLine"_s);
        (*second)->setProperty("textStyle", u"labelSmall"_s);
        column->addWidget(*second);
    }
    setExpenseFigureHighlighted(card, false);
    return card;
}

void setExpenseFigureHighlighted(QWidget *card, bool highlighted)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QColor background =
        highlighted ? colors.tertiary.lighter(185) : colors.surfaceContainerHighest;
    const QColor foreground = highlighted ? colors.tertiary.darker(160) : colors.onSurface;
    card->setProperty("highlighted", highlighted);
    card->setStyleSheet(
        u"QFrame#%1 { background: %2; border-radius: 12px; } QLabel { color: %3; }"_s.arg(
            card->objectName(), background.name(), foreground.name()));
}

ExpensesHubScreen::ExpensesHubScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"expensesHubScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->addTitle(u"Finance"_s);
    m_refresh = bar->addButton({u"expensesHubRefresh"_s, LineIcon::refresh, u"Refresh"_s});
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        // The figures come back to a freshly loaded first page; the pickers fetch again.
        m_container.notifier(expensesListProvider)->startFirstLoad();
        m_container.invalidate(allVendorsProvider);
        m_container.invalidate(allExpenseCategoriesProvider);
    });
    column->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *content = new QVBoxLayout(page);
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(12);

    auto *figures = new QScrollArea(page);
    figures->setObjectName(u"expensesHubFigures"_s);
    figures->setWidgetResizable(true);
    figures->setFrameShape(QFrame::NoFrame);
    figures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const std::pair<QString, QString> labels[] = {
        {u"This month"_s, u"thisMonth"_s}, {u"Unpaid"_s, u"unpaid"_s},
        {u"Overdue"_s, u"overdue"_s},      {u"Pending approval"_s, u"pendingApproval"_s},
        {u"Drafts"_s, u"drafts"_s},
    };
    for (const auto &[label, name] : labels) {
        QLabel *value = nullptr;
        QLabel *second = nullptr;
        QWidget *card = makeExpenseFigureCard(label, name, &value, &second, strip);
        row->addWidget(card);
        m_figures << card;
        m_values << value;
        m_seconds << second;
    }
    row->addStretch(1);
    figures->setWidget(strip);
    content->addWidget(figures);

    auto *manage = new QLabel(u"Manage"_s, page);
    manage->setObjectName(u"expensesHubManage"_s);
    manage->setProperty("textStyle", u"titleMedium"_s);
    content->addWidget(manage);
    const BuiltScreens built = m_container.read(builtScreensProvider);
    for (const ExpenseHubCard &card : expenseHubCards()) {
        // No dead ends: a card whose page this build lacks stays hidden.
        if (!built.contains(card.screen))
            continue;
        if (card.permission && !expensePermission(m_container, *card.permission))
            continue;
        QWidget *widget = makeHubCard(
            card, [this, location = card.location] { m_router.push(location); }, page);
        content->addWidget(widget);
        m_cards << widget;
    }
    content->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    m_stats = m_container.listen(
        expensesQuickStatsProvider,
        [this](const ExpensesQuickStats *, const ExpensesQuickStats &) { sync(); });
    sync();
}

ExpensesHubScreen::~ExpensesHubScreen()
{
    m_stats.close();
}

void ExpensesHubScreen::sync()
{
    const ExpensesQuickStats stats = m_container.read(expensesQuickStatsProvider);
    const QString currency = m_container.read(expenseStoreCurrencyProvider).toUpper();
    m_values[0]->setText(formatSimpleCurrencyCents(stats.thisMonthTotal.cents(), currency));
    m_values[1]->setText(formatSimpleCurrencyCents(stats.unpaidTotal.cents(), currency));
    m_values[2]->setText(QString::number(stats.overdueCount));
    m_values[3]->setText(QString::number(stats.pendingApprovalCount));
    m_values[4]->setText(QString::number(stats.draftCount));
    for (QLabel *second : m_seconds)
        second->hide();
    m_seconds[1]->setText(QString::number(stats.unpaidCount) + u" bills"_s);
    m_seconds[1]->show();
    setExpenseFigureHighlighted(m_figures[1], stats.unpaidCount > 0);
    setExpenseFigureHighlighted(m_figures[2], stats.overdueCount > 0);
    setExpenseFigureHighlighted(m_figures[3], stats.pendingApprovalCount > 0);
}

} // namespace kelvra

#include "moc_expenses_hub_screen.cpp"
