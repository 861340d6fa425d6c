#include "features/restaurant/guests/ui/loyalty_admin_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/guests/state/restaurant_loyalty_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A scrolling list of cards over a floating button at the bottom right.
QWidget *cardsPage(QVBoxLayout **cards, QPushButton *button)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget;
    *cards = new QVBoxLayout(rows);
    (*cards)->setContentsMargins(16, 16, 16, 16);
    (*cards)->setSpacing(8);
    (*cards)->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    bottom->addStretch(1);
    bottom->addWidget(button);
    column->addLayout(bottom);
    return page;
}

void clearCards(QVBoxLayout *cards)
{
    while (cards->count() > 1) {
        QLayoutItem *item = cards->takeAt(0);
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

QFrame *card(const QString &name)
{
    auto *frame = new QFrame;
    frame->setObjectName(name);
    frame->setProperty("card", true);
    return frame;
}

} // namespace

LoyaltyAdminDialog::LoyaltyAdminDialog(bool tier, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(tier ? u"loyaltyTierDialog"_s : u"loyaltyRewardDialog"_s);
    const QString title = tier ? u"New Tier"_s : u"New Reward"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    const struct {
        const char *label;
        const char *start;
        bool numeric;
    } fields[2][3] = {
        {{"Name", "", false}, {"Description", "", false}, {"Points cost", "100", true}},
        {{"Name", "", false}, {"Threshold (points)", "0", true}, {"Multiplier", "1", true}}};
    for (const auto &entry : fields[tier ? 1 : 0]) {
        auto *field = new QLineEdit(QString::fromLatin1(entry.start), this);
        field->setObjectName(u"loyaltyDialogField"_s);
        if (entry.numeric)
            field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        form->addRow(QString::fromLatin1(entry.label), field);
        m_fields.append(field);
    }
    column->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_create = makeButton(ButtonKind::filled, u"Create"_s, this);
    m_create->setObjectName(u"loyaltyDialogCreate"_s);
    connect(m_create, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_create);
    column->addLayout(buttons);
}

LoyaltyAdminScreen::LoyaltyAdminScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"LoyaltyAdminScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->setObjectName(u"loyaltyAdminAppBar"_s);
    bar->addTitle(u"Loyalty"_s);
    bar->addStretch(1);
    m_refresh = addRefreshButton(bar, u"loyaltyAdminRefresh"_s);
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"loyalty load"_s); });
    m_refreshRing = addRefreshRing(m_refresh, u"loyaltyAdminRefreshRing"_s);
    column->addWidget(bar);

    m_error = new RestaurantErrorBand(u"loyaltyAdmin"_s, this);
    connect(m_error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    column->addWidget(m_error);

    const ColorScheme &colors = appliedTheme().colors();
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"loyaltyAdminTabs"_s);
    m_newTier = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                           u"New Tier"_s, this);
    m_newTier->setObjectName(u"loyaltyNewTier"_s);
    connect(m_newTier, &QPushButton::clicked, this, [this] { openDialog(true); });
    m_newReward = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                             u"New Reward"_s, this);
    m_newReward->setObjectName(u"loyaltyNewReward"_s);
    connect(m_newReward, &QPushButton::clicked, this, [this] { openDialog(false); });
    m_tabs->addTab(cardsPage(&m_tierCards, m_newTier), u"Tiers"_s);
    m_tabs->addTab(cardsPage(&m_rewardCards, m_newReward), u"Rewards"_s);
    m_statsPage = new QWidget;
    m_statsPage->setObjectName(u"loyaltyStats"_s);
    new QGridLayout(m_statsPage);
    m_tabs->addTab(m_statsPage, u"Stats"_s);
    column->addWidget(m_tabs, 1);

    m_state = m_container.listen(
        restaurantLoyaltyProvider,
        [this](const RestaurantLoyaltyState *, const RestaurantLoyaltyState &) { present(); });
    present();
    loadSoon(this, WhenHidden::load,
             [this] { m_tasks.start(holder()->load(), u"loyalty load"_s); });
}

LoyaltyAdminScreen::~LoyaltyAdminScreen()
{
    m_tasks.end();
    m_state.close();
}

std::shared_ptr<RestaurantLoyaltyNotifier> LoyaltyAdminScreen::holder() const
{
    return m_container.notifier(restaurantLoyaltyProvider);
}

void LoyaltyAdminScreen::present()
{
    const RestaurantLoyaltyState state = m_container.read(restaurantLoyaltyProvider);
    const ColorScheme &colors = appliedTheme().colors();
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);
    m_error->showError(state.error);

    clearCards(m_tierCards);
    if (state.tiers.isEmpty()) {
        QLabel *none = styledPlainLabel(u"No tiers configured"_s, u"bodyLarge"_s);
        none->setObjectName(u"loyaltyNoTiers"_s);
        m_tierCards->insertWidget(0, none);
    }
    int position = 0;
    for (const RestaurantLoyaltyTier &tier : state.tiers) {
        QFrame *frame = card(u"loyaltyTierCard"_s);
        auto *line = new QHBoxLayout(frame);
        QLabel *badge = plainLabel(QString::number(++position), frame);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(32, 32);
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->addWidget(styledPlainLabel(tier.name.value_or(u"Tier"_s), u"titleMedium"_s, frame));
        texts->addWidget(
            plainLabel(u"Threshold: "_s + tier.threshold.value_or(u"—"_s) + u" pts"_s, frame));
        line->addLayout(texts, 1);
        line->addWidget(styledPlainLabel(tier.multiplier + u"x"_s, u"titleMedium"_s, frame));
        m_tierCards->insertWidget(m_tierCards->count() - 1, frame);
    }

    clearCards(m_rewardCards);
    if (state.rewards.isEmpty()) {
        QLabel *none = styledPlainLabel(u"No rewards configured"_s, u"bodyLarge"_s);
        none->setObjectName(u"loyaltyNoRewards"_s);
        m_rewardCards->insertWidget(0, none);
    }
    for (const RestaurantLoyaltyReward &reward : state.rewards) {
        QFrame *frame = card(u"loyaltyRewardCard"_s);
        auto *line = new QHBoxLayout(frame);
        auto *gift = new QLabel(frame);
        gift->setPixmap(lineIcon(LineIcon::giftCard, colors.primary).pixmap(24, 24));
        line->addWidget(gift);
        auto *texts = new QVBoxLayout;
        texts->addWidget(
            styledPlainLabel(reward.name.value_or(u"Reward"_s), u"titleMedium"_s, frame));
        texts->addWidget(plainLabel(reward.description, frame));
        line->addLayout(texts, 1);
        line->addWidget(
            styledPlainLabel(reward.cost.value_or(u"—"_s) + u" pts"_s, u"titleMedium"_s, frame));
        m_rewardCards->insertWidget(m_rewardCards->count() - 1, frame);
    }

    auto *grid = static_cast<QGridLayout *>(m_statsPage->layout());
    while (QLayoutItem *item = grid->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const struct {
        QString label;
        QString value;
        LineIcon icon;
    } figures[] = {{u"Total Members"_s, state.stats.members, LineIcon::people},
                   {u"Points Issued"_s, state.stats.issued, LineIcon::star},
                   {u"Points Redeemed"_s, state.stats.redeemed, LineIcon::giftCard},
                   {u"Active Members"_s, state.stats.active, LineIcon::person}};
    int at = 0;
    for (const auto &figure : figures) {
        QFrame *frame = card(u"loyaltyStatCard"_s);
        auto *lines = new QVBoxLayout(frame);
        auto *glyph = new QLabel(frame);
        glyph->setPixmap(lineIcon(figure.icon, colors.primary).pixmap(24, 24));
        lines->addWidget(glyph);
        lines->addWidget(plainLabel(figure.label, frame));
        QLabel *value = styledPlainLabel(figure.value, u"headlineSmall"_s, frame);
        value->setObjectName(u"loyaltyStatValue"_s);
        lines->addWidget(value);
        grid->addWidget(frame, at / 2, at % 2);
        ++at;
    }
    grid->setRowStretch(2, 1);
}

void LoyaltyAdminScreen::openDialog(bool tier)
{
    const auto creating = [](QPointer<LoyaltyAdminScreen> screen, bool tier) -> QCoro::Task<> {
        HeldDialog dialog(new LoyaltyAdminDialog(tier, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted)
            co_return;
        const QString a = dialog->field(0)->text();
        const QString b = dialog->field(1)->text();
        const QString c = dialog->field(2)->text();
        const std::shared_ptr<RestaurantLoyaltyNotifier> held = screen->holder();
        if (tier)
            co_await held->createTier(RestaurantLoyaltyNotifier::tierFields(a, b, c));
        else
            co_await held->createReward(RestaurantLoyaltyNotifier::rewardFields(a, b, c));
    };
    m_tasks.start(creating(QPointer<LoyaltyAdminScreen>(this), tier), u"loyalty create"_s);
}

} // namespace kelvra

#include "moc_loyalty_admin_screen.cpp"
