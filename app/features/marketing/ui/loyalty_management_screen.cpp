#include "features/marketing/ui/loyalty_management_screen.h"

#include "features/marketing/state/loyalty_forms.h"
#include "features/marketing/ui/loyalty_dialogs.h"
#include "features/marketing/ui/loyalty_list_tab.h"
#include "features/marketing/ui/loyalty_overview_tab.h"
#include "features/marketing/ui/loyalty_widgets.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kEnrollEntry = u"Enroll customer"_s;
const QString kAdjustEntry = u"Adjust points"_s;
const QString kRewardEntry = u"Create reward"_s;
const QString kRuleEntry = u"Create earning rule"_s;
const QString kTierEntry = u"Create tier"_s;

const QList<LoyaltyMenuEntry> kEditDelete{{u"Edit"_s, u"edit"_s}, {u"Delete"_s, u"delete"_s}};

template<typename Record>
std::optional<Record> loyaltyFind(const QList<Record> &records, const QString &id)
{
    for (const Record &record : records) {
        if (record.id == id)
            return record;
    }
    return std::nullopt;
}

} // namespace

LoyaltyManagementScreen::LoyaltyManagementScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"loyaltyManagementScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(8, 4, 8, 4);
    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(u"loyaltyTabs"_s);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    const std::pair<QString, LineIcon> tabs[] = {{u"Overview"_s, LineIcon::dashboard},
                                                 {u"Accounts"_s, LineIcon::people},
                                                 {u"Rewards"_s, LineIcon::giftCard},
                                                 {u"Rules"_s, LineIcon::assignment},
                                                 {u"Tiers"_s, LineIcon::premium}};
    for (const auto &[label, icon] : tabs)
        m_tabBar->addTab(lineIcon(icon, colors.onSurfaceVariant), label);
    header->addWidget(m_tabBar, 1);
    m_savingRing = new ProgressRing(18, 2.0, colors.primary, this);
    m_savingRing->setObjectName(u"loyaltySaving"_s);
    header->addWidget(m_savingRing);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"loyaltyRefresh"_s);
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    m_refresh->setAutoRaise(true);
    header->addWidget(m_refresh);
    m_refreshRing = new ProgressRing(16, 2.0, colors.primary, m_refresh);
    column->addLayout(header);

    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"loyaltyErrorBanner"_s);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(16, 10, 16, 10);
    m_error->setStyleSheet(
        u"QLabel { background: %1; color: %2; }"_s.arg(colors.error.name(), colors.onError.name()));
    column->addWidget(m_error);

    m_body = new QStackedWidget(this);
    auto *loadingPage = new QWidget;
    auto *loadingColumn = new QVBoxLayout(loadingPage);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ProgressRing(36, 3.0, colors.primary, loadingPage), 0,
                             Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(loadingPage);
    m_pages = new QStackedWidget;
    m_overview = new LoyaltyOverviewTab(container, m_pages);
    m_pages->addWidget(m_overview);
    // Kept in from the sides as the cards are.
    auto *accountsHelp = new QWidget;
    auto *helpColumn = new QVBoxLayout(accountsHelp);
    helpColumn->setContentsMargins(12, 12, 12, 0);
    helpColumn->addWidget(loyaltyHelpCard(
        LineIcon::people, u"Loyalty accounts"_s,
        u"Each enrolled customer has available, pending, lifetime, and redeemed point balances. "
        "Use the menu on an account to adjust points or create a referral code."_s,
        accountsHelp));
    const LoyaltyListTab::Look looks[] = {
        {u"loyaltyAccountsTab"_s,
         LineIcon::people,
         u"No loyalty accounts"_s,
         u"Enroll customer"_s,
         LineIcon::personAdd,
         {{u"Adjust points"_s, u"adjust"_s}, {u"Create referral"_s, u"referral"_s}}},
        {u"loyaltyRewardsTab"_s,
         LineIcon::giftCard,
         u"No rewards"_s,
         u"Create reward"_s,
         LineIcon::plus,
         {{u"Edit"_s, u"edit"_s},
          {u"Reserve for customer"_s, u"redeem"_s},
          {u"Delete"_s, u"delete"_s}}},
        {u"loyaltyRulesTab"_s, LineIcon::assignment, u"No earning rules"_s, u"Create rule"_s,
         LineIcon::plus, kEditDelete},
        {u"loyaltyTiersTab"_s, LineIcon::premium, u"No tiers"_s, u"Create tier"_s, LineIcon::plus,
         kEditDelete},
    };
    for (int i = 0; i < 4; ++i) {
        auto *list = new LoyaltyListTab(looks[i], i == 0 ? accountsHelp : nullptr, m_pages);
        const Tab tab = Tab(i + 1);
        connect(list, &LoyaltyListTab::emptyActionClicked, this, [this, tab] {
            runAction(tab == accountsTab  ? kEnrollEntry
                      : tab == rewardsTab ? kRewardEntry
                      : tab == rulesTab   ? kRuleEntry
                                          : kTierEntry);
        });
        connect(list, &LoyaltyListTab::menuChosen, this,
                [this, tab](const QString &key, const QString &value) { onMenu(tab, key, value); });
        connect(list, &LoyaltyListTab::refreshRequested, this, [this] {
            m_tasks.start(m_container.notifier(loyaltyManagementProvider)->refresh(),
                          u"loyalty pull"_s);
        });
        m_pages->addWidget(list);
        m_lists << list;
    }
    m_body->addWidget(m_pages);
    column->addWidget(m_body, 1);
    connect(m_tabBar, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(loyaltyManagementProvider)->refresh(),
                      u"loyalty refresh"_s);
    });

    m_action = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                          u"Loyalty action"_s, this);
    m_action->setObjectName(u"loyaltyAction"_s);
    connect(m_action, &QPushButton::clicked, this,
            [this] { m_tasks.start(openActionSheet(), u"loyalty action sheet"_s); });

    m_state = m_container.listen(
        loyaltyManagementProvider,
        [this](const LoyaltyManagementState *, const LoyaltyManagementState &) { sync(); });
    m_session = m_container.listen(
        sessionContextProvider, [this](const SessionContext *, const SessionContext &) { sync(); });
    sync();
}

LoyaltyManagementScreen::~LoyaltyManagementScreen()
{
    m_state.close();
    m_session.close();
    m_tasks.end();
}

bool LoyaltyManagementScreen::showsFirstLoad() const
{
    return m_body->currentIndex() == 0;
}

bool LoyaltyManagementScreen::showsSavingIndicator() const
{
    return !m_savingRing->isHidden();
}

LoyaltyListTab *LoyaltyManagementScreen::listTab(Tab tab) const
{
    return tab == overviewTab ? nullptr : m_lists.value(int(tab) - 1);
}

QStringList LoyaltyManagementScreen::actionEntries()
{
    return {kEnrollEntry, kAdjustEntry, kRewardEntry, kRuleEntry, kTierEntry};
}

QString LoyaltyManagementScreen::currency() const
{
    const auto &store = m_container.read(sessionContextProvider).selectedStore();
    return loyaltyCurrencyCode(store ? store->currency() : std::nullopt);
}

void LoyaltyManagementScreen::sync()
{
    const LoyaltyManagementState &state = m_container.read(loyaltyManagementProvider);
    const QString code = currency();
    m_savingRing->setVisible(state.saving);
    m_refresh->setEnabled(!state.loading);
    m_refresh->setIcon(state.loading
                           ? QIcon()
                           : lineIcon(LineIcon::refresh, appliedTheme().colors().onSurfaceVariant));
    m_refreshRing->setVisible(state.loading);
    m_refreshRing->move((m_refresh->width() - m_refreshRing->width()) / 2,
                        (m_refresh->height() - m_refreshRing->height()) / 2);
    m_error->setText(state.error.value_or(QString()));
    m_error->setVisible(state.error.has_value());
    m_body->setCurrentIndex(state.loading && !state.program ? 0 : 1);
    m_action->setEnabled(!state.saving);

    m_overview->setData(state.program.value_or(LoyaltyProgram()), state.programRevision,
                        state.analytics.value_or(LoyaltyAnalytics()), code);
    QList<LoyaltyCardRow> accounts;
    for (const LoyaltyAccount &account : state.accounts) {
        const QString name = loyaltyAccountName(account);
        accounts.append({account.customerId, name, loyaltyAccountBalances(account), true,
                         LoyaltyCustomerSearch::initial(name)});
    }
    m_lists.at(0)->setCards(accounts);
    QList<LoyaltyCardRow> rewards;
    for (const LoyaltyReward &reward : state.rewards)
        rewards.append({reward.id, reward.name, loyaltyRewardSummary(reward, code), reward.active,
                        std::nullopt});
    m_lists.at(1)->setCards(rewards);
    QList<LoyaltyCardRow> rules;
    for (const LoyaltyRule &rule : state.rules)
        rules.append({rule.id, rule.name, loyaltyRuleSummary(rule), rule.active, std::nullopt});
    m_lists.at(2)->setCards(rules);
    QList<LoyaltyCardRow> tiers;
    for (const LoyaltyTier &tier : state.tiers)
        tiers.append(
            {tier.id, tier.name, loyaltyTierSummary(tier, code), tier.active, std::nullopt});
    m_lists.at(3)->setCards(tiers);
}

void LoyaltyManagementScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloatingButton(m_action);
}

QCoro::Task<> LoyaltyManagementScreen::openActionSheet()
{
    const ColorScheme &colors = appliedTheme().colors();
    QPointer<LoyaltyManagementScreen> self(this);
    QPointer<BottomSheet> sheet = new BottomSheet(this);
    sheet->setObjectName(u"loyaltyActionSheet"_s);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    auto chosen = std::make_shared<QString>();
    const std::pair<QString, LineIcon> entries[] = {{kEnrollEntry, LineIcon::personAdd},
                                                    {kAdjustEntry, LineIcon::tune},
                                                    {kRewardEntry, LineIcon::giftCard},
                                                    {kRuleEntry, LineIcon::assignment},
                                                    {kTierEntry, LineIcon::premium}};
    for (const auto &[label, icon] : entries) {
        QPushButton *entry =
            makeButton(ButtonKind::text, lineIcon(icon, colors.onSurfaceVariant), label, content);
        entry->setObjectName(u"loyaltyActionEntry"_s);
        connect(entry, &QPushButton::clicked, sheet, [sheet, chosen, text = label] {
            *chosen = text;
            sheet->accept();
        });
        column->addWidget(entry);
    }
    sheet->setContent(content);
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
    if (self && !chosen->isEmpty())
        runAction(*chosen);
}

void LoyaltyManagementScreen::runAction(const QString &entry)
{
    ProviderContainer &container = m_container;
    if (entry == kEnrollEntry)
        m_tasks.start(loyaltyEnrollDialog(this, container), u"loyalty enrol"_s);
    else if (entry == kAdjustEntry)
        m_tasks.start(loyaltyAdjustDialog(this, container, std::nullopt), u"loyalty adjust"_s);
    else if (entry == kRewardEntry)
        m_tasks.start(loyaltyRewardDialog(this, container, std::nullopt), u"loyalty reward"_s);
    else if (entry == kRuleEntry)
        m_tasks.start(loyaltyRuleDialog(this, container, std::nullopt), u"loyalty rule"_s);
    else if (entry == kTierEntry)
        m_tasks.start(loyaltyTierDialog(this, container, std::nullopt), u"loyalty tier"_s);
}

void LoyaltyManagementScreen::onMenu(Tab tab, const QString &key, const QString &value)
{
    ProviderContainer &container = m_container;
    const LoyaltyManagementState &state = container.read(loyaltyManagementProvider);
    const auto notifier = container.notifier(loyaltyManagementProvider);
    const auto deleting = [this, &container](const QString &title,
                                             std::function<QCoro::Task<>()> action) {
        m_tasks.start(loyaltyConfirmDelete(this, container, title, std::move(action)),
                      u"loyalty delete"_s);
    };
    switch (tab) {
    case overviewTab:
        return;
    case accountsTab:
        if (value == "adjust"_L1)
            m_tasks.start(loyaltyAdjustDialog(this, container, key), u"loyalty adjust"_s);
        else if (value == "referral"_L1)
            m_tasks.start(loyaltyReferralDialog(this, container, key), u"loyalty referral"_s);
        return;
    case rewardsTab: {
        const std::optional<LoyaltyReward> reward = loyaltyFind(state.rewards, key);
        if (!reward)
            return;
        if (value == "edit"_L1)
            m_tasks.start(loyaltyRewardDialog(this, container, reward), u"loyalty reward"_s);
        else if (value == "redeem"_L1)
            m_tasks.start(loyaltyRedeemDialog(this, container, *reward), u"loyalty reserve"_s);
        else if (value == "delete"_L1)
            deleting(u"Delete reward?"_s, [notifier, key] { return notifier->deleteReward(key); });
        return;
    }
    case rulesTab: {
        const std::optional<LoyaltyRule> rule = loyaltyFind(state.rules, key);
        if (!rule)
            return;
        if (value == "edit"_L1)
            m_tasks.start(loyaltyRuleDialog(this, container, rule), u"loyalty rule"_s);
        else if (value == "delete"_L1)
            deleting(u"Delete rule?"_s, [notifier, key] { return notifier->deleteRule(key); });
        return;
    }
    case tiersTab: {
        const std::optional<LoyaltyTier> tier = loyaltyFind(state.tiers, key);
        if (!tier)
            return;
        if (value == "edit"_L1)
            m_tasks.start(loyaltyTierDialog(this, container, tier), u"loyalty tier"_s);
        else if (value == "delete"_L1)
            deleting(u"Delete tier?"_s, [notifier, key] { return notifier->deleteTier(key); });
        return;
    }
    }
}

} // namespace kelvra

#include "moc_loyalty_management_screen.cpp"
