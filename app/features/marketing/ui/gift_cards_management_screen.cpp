#include "features/marketing/ui/gift_cards_management_screen.h"

#include "features/marketing/state/gift_cards_management_provider.h"
#include "features/marketing/state/marketing_admin_forms.h"
#include "features/marketing/state/marketing_admin_texts.h"
#include "features/marketing/ui/gift_card_editor_dialog.h"
#include "features/marketing/ui/marketing_admin_widgets.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <cstdlib>
#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kGiftCardAdjusterWidth = 420;
constexpr int kGiftCardAdjusterNarrow = 480;

const MarketingChoices &giftCardStatusFilterChoices()
{
    static const MarketingChoices choices{
        {u"all"_s, u"All"_s}, {u"active"_s, u"Active"_s}, {u"disabled"_s, u"Disabled"_s}};
    return choices;
}

} // namespace

GiftCardCard::GiftCardCard(QWidget *parent)
    : MarketingCard(u"giftCardCard"_s, parent)
{}

void GiftCardCard::bind(const AdminGiftCard &card, Actions actions)
{
    const bool disabled = card.status == u"disabled"_s;
    const auto [column, code] =
        begin({.title = card.code,
               .titleName = u"giftCardCode"_s,
               .subtitle = card.customerLabel.value_or(u"No customer assigned"_s),
               .subtitleName = u"giftCardOwner"_s,
               .status = card.status,
               .actions = {{u"Transactions"_s, LineIcon::history, actions.transactions},
                           {u"Adjust balance"_s, LineIcon::tune, actions.adjust},
                           {u"Edit"_s, LineIcon::edit, actions.edit},
                           {disabled ? u"Enable"_s : u"Disable"_s,
                            disabled ? LineIcon::checkCircle : LineIcon::blocked, actions.toggle},
                           {u"Delete"_s, LineIcon::bin, actions.remove}}});
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addChips(
        column,
        {{LineIcon::wallet, u"Balance "_s + formatMarketingMoney(card.currency, card.balanceCents)},
         {LineIcon::giftCard,
          u"Initial "_s + formatMarketingMoney(card.currency, card.initialValueCents)},
         {LineIcon::schedule, card.expiresAt ? u"Expires "_s + formatMarketingDate(card.expiresAt)
                                             : u"Never expires"_s}});
    if (card.note && !card.note->isEmpty()) {
        QLabel *note = marketingText(*card.note, u"giftCardNote"_s, body());
        note->setProperty("muted", true);
        note->setWordWrap(true);
        note->setMaximumHeight(note->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(note);
    }
    finish();
}

QString GiftCardCard::code() const
{
    return marketingLabelText(this, u"giftCardCode"_s);
}

QString GiftCardCard::owner() const
{
    return marketingLabelText(this, u"giftCardOwner"_s);
}

QString GiftCardCard::note() const
{
    return marketingLabelText(this, u"giftCardNote"_s);
}

// ---- the balance adjuster ------------------------------------------------------------------

GiftCardAdjusterDialog::GiftCardAdjusterDialog(ProviderContainer &container, AdminGiftCard card,
                                               QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_card(std::move(card))
    , m_form(std::make_unique<GiftCardAdjustmentForm>())
    , m_credit(makeButton(ButtonKind::filled, u"Credit"_s, this))
    , m_debit(makeButton(ButtonKind::outlined, u"Debit"_s, this))
    , m_amount(new QLineEdit(this))
    , m_reason(new QLineEdit(this))
    , m_cancel(makeButton(ButtonKind::text, u"Cancel"_s, this))
    , m_apply(makeButton(ButtonKind::filled,
                         lineIcon(LineIcon::check, appliedTheme().colors().onPrimary), u"Apply"_s,
                         this))
{
    setObjectName(u"giftCardAdjusterDialog"_s);
    setWindowTitle(u"Adjust "_s + m_card.code);
    auto *column = new QVBoxLayout(this);
    const bool narrow = parent && parent->window()->width() < kGiftCardAdjusterNarrow;
    column->setContentsMargins(narrow ? 16 : 40, 24, narrow ? 16 : 40, 16);
    auto *heading = new QLabel(u"Adjust "_s + m_card.code, this);
    heading->setObjectName(u"giftCardAdjusterTitle"_s);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    column->addWidget(heading);
    auto *segments = new QHBoxLayout;
    m_credit->setObjectName(u"giftCardCredit"_s);
    m_debit->setObjectName(u"giftCardDebit"_s);
    m_credit->setCheckable(true);
    m_debit->setCheckable(true);
    m_credit->setChecked(true);
    segments->addWidget(m_credit);
    segments->addWidget(m_debit);
    column->addLayout(segments);
    const auto choose = [this](bool credit) {
        m_form->credit = credit;
        m_credit->setChecked(credit);
        m_debit->setChecked(!credit);
    };
    connect(m_credit, &QPushButton::clicked, this, [choose] { choose(true); });
    connect(m_debit, &QPushButton::clicked, this, [choose] { choose(false); });
    auto *amountRow = new QWidget(this);
    auto *amountLine = new QHBoxLayout(amountRow);
    amountLine->setContentsMargins(0, 0, 0, 0);
    amountLine->addWidget(marketingText(m_card.currency, u"giftCardAdjustPrefix"_s, amountRow));
    m_amount->setObjectName(u"giftCardAdjustAmount"_s);
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), m_amount));
    amountLine->addWidget(m_amount, 1);
    column->addWidget(new MarketingField(u"Amount"_s, amountRow, {}, this));
    m_reason->setObjectName(u"giftCardAdjustReason"_s);
    column->addWidget(new MarketingField(u"Reason"_s, m_reason, {}, this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setObjectName(u"giftCardAdjustCancel"_s);
    m_apply->setObjectName(u"giftCardAdjustApply"_s);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    column->addLayout(buttons);
    setMinimumWidth(narrow ? 0 : kGiftCardAdjusterWidth);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this,
            [this] { m_tasks.start(apply(), u"gift card adjust"_s); });
}

GiftCardAdjusterDialog::~GiftCardAdjusterDialog()
{
    m_tasks.end();
}

const QString &GiftCardAdjusterDialog::idempotencyKey() const
{
    return m_form->idempotencyKey();
}

QCoro::Task<> GiftCardAdjusterDialog::apply()
{
    if (m_busy)
        co_return;
    if (const auto problem = m_form->problem(m_amount->text(), m_reason->text())) {
        marketingSnack(this, m_container, *problem);
        co_return;
    }
    QPointer<GiftCardAdjusterDialog> self(this);
    m_busy = true;
    m_apply->setEnabled(false);
    m_cancel->setEnabled(false);
    ProviderContainer &container = m_container;
    std::exception_ptr failure;
    try {
        // The same key on every try of this opening: the server books the adjustment once.
        auto adjusting = container.notifier(giftCardsManagementProvider)
                             ->adjust(m_card.id, m_form->signedCents(m_amount->text()),
                                      m_reason->text().trimmed(), m_form->idempotencyKey());
        co_await std::move(adjusting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        accept();
        co_return;
    }
    marketingSnack(this, container, marketingCleanError(failure));
    m_busy = false;
    m_apply->setEnabled(true);
    m_cancel->setEnabled(true);
}

// ---- the screen ----------------------------------------------------------------------------

GiftCardsManagementScreen::GiftCardsManagementScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_banner(marketingErrorBanner(this))
{
    setObjectName(u"giftCardsManagementScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_banner);
    const GiftCardsManagementState state =
        m_container.notifier(giftCardsManagementProvider)->state();
    m_status = marketingDropdown(
        giftCardStatusFilterChoices(), state.status, [this](const QString &value) {
            m_tasks.start(m_container.notifier(giftCardsManagementProvider)->setStatus(value),
                          u"gift card status filter"_s);
        });
    m_status->setObjectName(u"giftCardStatusFilter"_s);
    m_bar = new MarketingFilterBar(
        {new MarketingField(u"Status"_s, m_status, {}, this)},
        [this] {
            m_tasks.start(m_container.notifier(giftCardsManagementProvider)->refresh(),
                          u"gift card refresh"_s);
        },
        this);
    column->addWidget(m_bar);

    m_model = new MarketingRowsModel<AdminGiftCard>(this);
    m_list = new MarketingListView(
        m_model, [](QWidget *parent) -> QWidget * { return new GiftCardCard(parent); },
        [this](QWidget *tile, int row) {
            const AdminGiftCard card = m_model->record(row);
            static_cast<GiftCardCard *>(tile)->bind(
                card, {[this, card] { openEditor(card); }, [this, card] { openTransactions(card); },
                       [this, card] { openAdjuster(card); }, [this, card] { toggle(card); },
                       [this, card] { askDelete(card); }});
        },
        this);
    m_body = marketingListBody(
        m_list, u"giftCardEmptyMessage"_s, u"No gift cards found"_s, LineIcon::giftCard, 80,
        [this] {
            m_tasks.start(m_container.notifier(giftCardsManagementProvider)->refresh(),
                          u"gift card pull"_s);
        },
        this);
    m_empty = m_body->emptyLabel();
    column->addWidget(m_body, 1);

    m_new = makeFloatingButton(this, LineIcon::giftCard, u"New gift card"_s, u"giftCardNew"_s);
    connect(m_new, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });

    m_state = m_container.listen(
        giftCardsManagementProvider,
        [this](const GiftCardsManagementState *, const GiftCardsManagementState &) { sync(); });
    sync();
}

GiftCardsManagementScreen::~GiftCardsManagementScreen()
{
    m_state.close();
    m_tasks.end();
}

QStackedWidget *GiftCardsManagementScreen::body() const
{
    return m_body;
}

QString GiftCardsManagementScreen::currency() const
{
    return marketingStoreCurrency(m_container);
}

GiftCardCard *GiftCardsManagementScreen::cardAt(int row) const
{
    return qobject_cast<GiftCardCard *>(m_list->tileWidgetAt(row));
}

void GiftCardsManagementScreen::sync()
{
    const GiftCardsManagementState &state =
        m_container.notifier(giftCardsManagementProvider)->state();
    m_model->setRecords(state.items);
    MarketingTabFace{m_banner, m_bar, m_new, m_body, m_list}.show(
        state.error, state.total, state.loading, state.saving, !state.items.isEmpty());
}

void GiftCardsManagementScreen::openEditor(std::optional<AdminGiftCard> card)
{
    m_tasks.start(showGiftCardEditor(this, m_container, currency(), std::move(card)),
                  u"gift card editor"_s);
}

void GiftCardsManagementScreen::openTransactions(const AdminGiftCard &card)
{
    auto rows = [](ProviderContainer *container, QString id,
                   QString currency) -> QCoro::Task<QList<MarketingHistoryRow>> {
        auto asking = container->notifier(giftCardsManagementProvider)->transactions(id);
        const MarketingPage<GiftCardTransactionRecord> page = co_await std::move(asking);
        QList<MarketingHistoryRow> rows;
        for (const GiftCardTransactionRecord &movement : page.items) {
            const bool credit = movement.amountCents >= 0;
            const QString told = movement.orderNumber
                                     ? u"Order #"_s + *movement.orderNumber
                                     : movement.note.value_or(u"Manual adjustment"_s);
            rows.append({credit ? LineIcon::addCircle : LineIcon::minus,
                         credit ? u"#2e7d32"_s : u"#c62828"_s,
                         (credit ? u"+"_s : u"-"_s) +
                             formatMarketingMoney(currency, std::llabs(movement.amountCents)),
                         told + u" · "_s + formatMarketingDate(movement.createdAt),
                         {}});
        }
        co_return rows;
    };
    m_tasks.start(marketingHistoryDialog(this, m_container, u"Transactions for "_s + card.code,
                                         u"No transactions yet"_s,
                                         rows(&m_container, card.id, card.currency)),
                  u"gift card transactions"_s);
}

void GiftCardsManagementScreen::openAdjuster(const AdminGiftCard &card)
{
    auto run = [](QPointer<GiftCardsManagementScreen> screen, ProviderContainer *container,
                  AdminGiftCard card) -> QCoro::Task<> {
        QPointer<GiftCardAdjusterDialog> dialog =
            new GiftCardAdjusterDialog(*container, std::move(card), screen);
        co_await showModal(dialog);
        if (dialog)
            dialog->deleteLater();
    };
    m_tasks.start(run(this, &m_container, card), u"gift card adjuster"_s);
}

void GiftCardsManagementScreen::toggle(const AdminGiftCard &card)
{
    // A disabled card is enabled, any other disabled, at once; a failure shows on the banner.
    m_tasks.start(
        m_container.notifier(giftCardsManagementProvider)->setEnabled(card.isDisabled(), card.id),
        u"gift card enable"_s);
}

void GiftCardsManagementScreen::askDelete(const AdminGiftCard &card)
{
    ProviderContainer *container = &m_container;
    const QString id = card.id;
    const QString message =
        card.balanceCents > 0
            ? u"Gift cards with a remaining balance cannot be deleted by the backend. Disable "
              "this card instead."_s
            : u"This permanently deletes "_s + card.code + u"."_s;
    m_tasks.start(marketingConfirmDelete(
                      this, m_container, u"Delete gift card?"_s, message,
                      [container, id] {
                          return container->notifier(giftCardsManagementProvider)->remove(id);
                      }),
                  u"gift card delete"_s);
}

} // namespace kelvra

#include "moc_gift_cards_management_screen.cpp"
