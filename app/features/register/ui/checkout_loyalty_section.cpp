#include "features/register/ui/checkout_loyalty_section.h"

#include "data/repositories/loyalty_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/customer_search_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "session/session_context.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QIntValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kCheckoutLoyaltyTeal(0x00, 0x89, 0x7b);
const QColor kCheckoutLoyaltyTealTint(0xe0, 0xf2, 0xf1);

QLabel *checkoutLoyaltyIconLabel(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

QLabel *loyaltyStyled(const QString &text, const char *style, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    setStyleProperty(label, "textStyle", QString::fromLatin1(style));
    return label;
}

void loyaltyColour(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace

// ---- section -------------------------------------------------------------------------------

CheckoutLoyaltySection::CheckoutLoyaltySection(ProviderContainer &container, CheckoutModel &model,
                                               CheckoutLoyaltyHooks hooks, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_model(model)
    , m_hooks(std::move(hooks))
{
    setObjectName(u"checkoutLoyaltySection"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(22, 22);
    header->addWidget(m_icon);
    m_title = loyaltyStyled(u"Loyalty Reward"_s, "titleSmall", this);
    header->addWidget(m_title, 1);
    m_ring = new ProgressRing(16, 2.0, QColor(), this);
    m_ring->hide();
    header->addWidget(m_ring);
    m_button = new QPushButton(this);
    setStyleProperty(m_button, "kind", u"text"_s);
    header->addWidget(m_button);
    layout->addLayout(header);

    m_hint = plainLabel(QString(), this);
    m_hint->setWordWrap(true);
    setStyleProperty(m_hint, "muted", true);
    setStyleProperty(m_hint, "textStyle", u"bodySmall"_s);
    layout->addWidget(m_hint);

    m_applied = new QFrame(this);
    m_applied->setObjectName(u"loyaltyAppliedBox"_s);
    m_applied->setStyleSheet(u"#loyaltyAppliedBox { background: %1; border: 1px solid %2;"
                             u" border-radius: 8px; }"_s.arg(kCheckoutLoyaltyTealTint.name(),
                                                             kCheckoutLoyaltyTeal.name()));
    auto *box = new QHBoxLayout(m_applied);
    box->setContentsMargins(10, 8, 6, 8);
    box->addWidget(
        checkoutLoyaltyIconLabel(LineIcon::checkCircle, kCheckoutLoyaltyTeal, 20, m_applied));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_rewardName = loyaltyStyled(QString(), "labelLarge", m_applied);
    m_rewardName->setWordWrap(true);
    texts->addWidget(m_rewardName);
    m_amount = loyaltyStyled(QString(), "bodySmall", m_applied);
    loyaltyColour(m_amount, kCheckoutLoyaltyTeal);
    texts->addWidget(m_amount);
    box->addLayout(texts, 1);
    const AppTheme &theme = appliedTheme();
    m_change = new QToolButton(m_applied);
    m_change->setIcon(lineIcon(LineIcon::edit, theme.colors().primary));
    m_change->setToolTip(u"Change"_s);
    m_change->setAutoRaise(true);
    box->addWidget(m_change);
    m_remove = new QToolButton(m_applied);
    m_remove->setIcon(lineIcon(LineIcon::close, theme.colors().error));
    m_remove->setToolTip(u"Remove"_s);
    m_remove->setAutoRaise(true);
    box->addWidget(m_remove);
    layout->addWidget(m_applied);

    const QPointer<CheckoutLoyaltySection> self(this);
    LoyaltyCheckoutUi ui;
    ui.isShown = [self] { return !self.isNull(); };
    ui.selectCustomer = [self]() -> QCoro::Task<std::optional<CustomerModel>> {
        if (!self)
            co_return std::nullopt;
        if (self->m_hooks.selectCustomer) {
            auto selecting = self->m_hooks.selectCustomer();
            co_return co_await std::move(selecting);
        }
        auto searching = showCustomerSearchDialog(self->window(), self->m_container);
        co_return co_await std::move(searching);
    };
    ui.pickMode = [self]() -> QCoro::Task<std::optional<LoyaltyRedemptionMode>> {
        if (!self)
            co_return std::nullopt;
        // Owned by the window; a window closed meanwhile takes the sheet with it.
        QPointer<LoyaltyModePickerSheet> sheet = new LoyaltyModePickerSheet(self->window());
        co_await sheet->execAsync();
        if (!sheet)
            co_return std::nullopt;
        const std::optional<LoyaltyRedemptionMode> mode = sheet->result();
        sheet->deleteLater();
        co_return mode;
    };
    ui.pickReward =
        [self](LoyaltyRewardPickerRequest request) -> QCoro::Task<std::optional<LoyaltyReward>> {
        if (!self)
            co_return std::nullopt;
        auto repository = self->m_container.read(loyaltyRepositoryProvider);
        QPointer<LoyaltyRewardPickerSheet> sheet =
            new LoyaltyRewardPickerSheet(repository, std::move(request), self->window());
        co_await sheet->execAsync();
        if (!sheet)
            co_return std::nullopt;
        const std::optional<LoyaltyReward> reward = sheet->result();
        sheet->deleteLater();
        co_return reward;
    };
    ui.askPoints = [self](LoyaltyPointsRequest request) -> QCoro::Task<std::optional<qint64>> {
        if (!self)
            co_return std::nullopt;
        QPointer<LoyaltyPointsDialog> dialog =
            new LoyaltyPointsDialog(std::move(request), self->window());
        co_await showModal(dialog);
        if (!dialog)
            co_return std::nullopt;
        const std::optional<qint64> points = dialog->result();
        dialog->deleteLater();
        co_return points;
    };
    ui.notice = [self](QString text, LoyaltyNoticeTone tone) {
        if (self)
            self->notice(text, tone);
    };
    m_controller = std::make_unique<CheckoutLoyalty>(m_container, m_model, std::move(ui));
    m_controller->setOnChanged([this] { refresh(); });
    m_controller->setOnRewardChanged([this](std::optional<QString> name) {
        if (m_hooks.rewardNameChanged)
            m_hooks.rewardNameChanged(std::move(name));
    });

    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_container.read(cartProvider).customer())
            m_controller->tasks().start(m_controller->showRedemptionSheet(), u"[Loyalty]"_s);
        else
            m_controller->tasks().start(m_controller->addCustomerThenShowRewards(), u"[Loyalty]"_s);
    });
    connect(m_change, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->showRedemptionSheet(), u"[Loyalty]"_s);
    });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->cancelApplied(true), u"[Loyalty]"_s);
    });

    m_subscriptions.push_back(
        m_container.listen(cartProvider, [this](const auto *, const auto &) { refresh(); }));
    m_subscriptions.push_back(m_container.listen(
        sessionContextProvider, [this](const auto *, const auto &) { refresh(); }));
    m_subscriptions.push_back(
        m_container.listen(isOnlineProvider, [this](const auto *, const auto &) { refresh(); }));
    refresh();
}

CheckoutLoyaltySection::~CheckoutLoyaltySection()
{
    m_controller->tasks().end();
}

void CheckoutLoyaltySection::refresh()
{
    const LoyaltySectionView view = m_controller->view();
    const AppTheme &theme = appliedTheme();
    const QColor accent = view.applied ? kCheckoutLoyaltyTeal : theme.colors().primary;
    m_icon->setPixmap(lineIconPixmap(LineIcon::premium, accent, 22, devicePixelRatioF()));
    loyaltyColour(m_title, view.applied ? kCheckoutLoyaltyTeal : palette().color(QPalette::Text));

    m_button->setVisible(!view.applied);
    m_ring->setVisible(!view.applied && view.busy);
    m_button->setText(view.buttonAddsCustomer ? u"Add Customer"_s : u"Apply"_s);
    m_button->setIcon(view.busy
                          ? QIcon()
                          : lineIcon(view.buttonAddsCustomer ? LineIcon::personAdd : LineIcon::plus,
                                     theme.colors().primary));
    m_button->setEnabled(view.buttonEnabled);

    m_hint->setVisible(view.hint.has_value());
    m_hint->setText(view.hint.value_or(QString()));

    m_applied->setVisible(view.applied);
    m_rewardName->setText(view.rewardName);
    m_amount->setText(view.amountLine);
    m_change->setEnabled(view.actionsEnabled);
    m_remove->setEnabled(view.actionsEnabled);
}

void CheckoutLoyaltySection::cancelAppliedLoyaltyRedemption()
{
    m_controller->tasks().start(m_controller->cancelApplied(false), u"[Loyalty]"_s);
}

void CheckoutLoyaltySection::cancelPendingRedemption()
{
    kelvra::cancelPendingRedemption(m_container, m_model);
}

void CheckoutLoyaltySection::notice(const QString &text, LoyaltyNoticeTone tone)
{
    SnackBar::show(window(), text,
                   liftedSnackOptions(tone == LoyaltyNoticeTone::guidance ? SnackBarTone::warning
                                                                          : SnackBarTone::plain,
                                      std::nullopt));
}

// ---- mode picker ---------------------------------------------------------------------------

LoyaltyModePickerSheet::LoyaltyModePickerSheet(QWidget *parent)
    : BottomSheet(parent)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(8);
    const auto choice = [this, content, layout](const QString &title, const QString &subtitle,
                                                LoyaltyRedemptionMode mode) {
        auto *button = new QPushButton(title + u"\n"_s + subtitle, content);
        setStyleProperty(button, "kind", u"outlined"_s);
        button->setMinimumHeight(56);
        connect(button, &QPushButton::clicked, this, [this, mode] {
            m_result = mode;
            accept();
        });
        layout->addWidget(button);
        return button;
    };
    m_catalog = choice(u"Use reward catalog"_s, u"Pick a configured loyalty reward."_s,
                       LoyaltyRedemptionMode::rewardCatalog);
    m_points = choice(u"Use points as currency"_s, u"Redeem direct points value for this order."_s,
                      LoyaltyRedemptionMode::pointsCurrency);
    setContent(content);
}

// ---- reward picker -------------------------------------------------------------------------

LoyaltyRewardPickerSheet::LoyaltyRewardPickerSheet(std::shared_ptr<LoyaltyRepository> repository,
                                                   LoyaltyRewardPickerRequest request,
                                                   QWidget *parent)
    : BottomSheet(parent)
    , m_repository(std::move(repository))
    , m_request(std::move(request))
{
    auto *content = new QWidget;
    // Tall from the start: the sheet takes its height when it opens, before the list loads.
    if (parent && parent->window()) {
        const int most = int(parent->window()->height() * 0.85);
        content->setMaximumHeight(most);
        content->setMinimumHeight(std::min(most, 480));
    }
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->addWidget(checkoutLoyaltyIconLabel(LineIcon::premium, kCheckoutLoyaltyTeal, 24, content));
    auto *titles = new QVBoxLayout;
    titles->addWidget(loyaltyStyled(u"Apply Loyalty Reward"_s, "titleMedium", content));
    QLabel *customer = loyaltyStyled(m_request.customerName, "bodySmall", content);
    setStyleProperty(customer, "muted", true);
    titles->addWidget(customer);
    head->addLayout(titles, 1);
    layout->addLayout(head);

    m_body = new QWidget(content);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    m_spinner = new ProgressRing(28, 3.0, QColor(), m_body);
    body->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_failureBox = new QWidget(m_body);
    auto *failure = new QVBoxLayout(m_failureBox);
    failure->addWidget(
        checkoutLoyaltyIconLabel(LineIcon::error, appliedTheme().colors().error, 28, m_failureBox),
        0, Qt::AlignHCenter);
    m_failure = plainLabel(QString(), m_failureBox);
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    failure->addWidget(m_failure);
    m_retry = new QPushButton(u"Retry"_s, m_failureBox);
    setStyleProperty(m_retry, "kind", u"outlined"_s);
    connect(m_retry, &QPushButton::clicked, this, [this] { load(); });
    failure->addWidget(m_retry, 0, Qt::AlignHCenter);
    body->addWidget(m_failureBox);
    m_failureBox->hide();

    m_loaded = new QWidget(m_body);
    auto *loaded = new QVBoxLayout(m_loaded);
    loaded->setContentsMargins(0, 0, 0, 0);
    loaded->setSpacing(8);
    auto *strip = new QFrame(m_loaded);
    strip->setObjectName(u"loyaltyPointsStrip"_s);
    strip->setStyleSheet(u"#loyaltyPointsStrip { background: %1; border-radius: 8px; }"_s.arg(
        kCheckoutLoyaltyTealTint.name()));
    auto *stripRow = new QHBoxLayout(strip);
    m_points = loyaltyStyled(QString(), "labelLarge", strip);
    loyaltyColour(m_points, kCheckoutLoyaltyTeal);
    stripRow->addWidget(m_points, 1);
    stripRow->addWidget(loyaltyStyled(
        formatMoneyCents(m_request.orderTotalWithTipCents, m_request.currency) + u" order"_s,
        "bodySmall", strip));
    loaded->addWidget(strip);
    m_empty = plainLabel(u"No active loyalty rewards are configured."_s, m_loaded);
    setStyleProperty(m_empty, "muted", true);
    loaded->addWidget(m_empty);
    auto *scroll = new QScrollArea(m_loaded);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    rows->addStretch(1);
    scroll->setWidget(list);
    loaded->addWidget(scroll, 1);
    body->addWidget(m_loaded, 1);
    m_loaded->hide();
    layout->addWidget(m_body, 1);
    setContent(content);
    load();
}

LoyaltyRewardPickerSheet::~LoyaltyRewardPickerSheet()
{
    m_tasks.end();
}

void LoyaltyRewardPickerSheet::load()
{
    m_tasks.start(loadTask(), u"[Loyalty] rewards"_s);
}

QCoro::Task<> LoyaltyRewardPickerSheet::loadTask()
{
    const TaskScope::Token token = m_tasks.token();
    m_loading = true;
    m_spinner->show();
    m_failureBox->hide();
    m_loaded->hide();
    auto repository = m_repository;
    LoyaltyAccount account;
    QList<LoyaltyReward> rewards;
    std::exception_ptr failure;
    try {
        auto accountTask = repository->getAccount(m_request.customerId);
        account = co_await std::move(accountTask);
        if (!token)
            co_return;
        auto rewardsTask = repository->getRewards(true);
        rewards = co_await std::move(rewardsTask);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!token)
        co_return;
    m_loading = false;
    m_spinner->hide();
    if (failure) {
        // The whole text form, nothing taken off.
        m_failure->setText(describe(failure));
        m_failureBox->show();
        co_return;
    }
    showLoaded(account, rewards);
}

void LoyaltyRewardPickerSheet::showLoaded(const LoyaltyAccount &account,
                                          const QList<LoyaltyReward> &rewards)
{
    m_points->setText(QString::number(account.availablePoints) + u" points available"_s);
    m_empty->setVisible(rewards.isEmpty());
    auto *scroll = m_loaded->findChild<QScrollArea *>();
    auto *rows = static_cast<QVBoxLayout *>(scroll->widget()->layout());
    for (QPushButton *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    const AppTheme &theme = appliedTheme();
    int position = 0;
    for (const LoyaltyReward &reward : rewards) {
        const std::optional<QString> reason = loyaltyIneligibleReason(
            account, reward, m_request.orderTotalWithTipCents, m_request.currency);
        auto *row = new QPushButton(scroll->widget());
        row->setObjectName(u"loyaltyRewardRow"_s);
        setStyleProperty(row, "kind", u"outlined"_s);
        row->setMinimumHeight(reason ? 72 : 56);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 6, 12, 6);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *name = loyaltyStyled(QString(), "labelLarge", row);
        name->setText(name->fontMetrics().elidedText(reward.name, Qt::ElideRight, 360));
        name->setToolTip(reward.name);
        texts->addWidget(name);
        texts->addWidget(loyaltyStyled(loyaltyRewardValueLabel(reward, m_request.currency) +
                                           u" • "_s + QString::number(reward.pointsCost) +
                                           u" points"_s,
                                       "bodySmall", row));
        if (reason) {
            QLabel *why = loyaltyStyled(*reason, "bodySmall", row);
            why->setObjectName(u"loyaltyIneligibleReason"_s);
            // Its own rule: the dimmed row would grey it like the rest.
            why->setStyleSheet(u"QLabel { color: %1; }"_s.arg(theme.colors().error.name()));
            texts->addWidget(why);
        }
        line->addLayout(texts, 1);
        line->addWidget(checkoutLoyaltyIconLabel(
            reason ? LineIcon::lock : LineIcon::chevronRight,
            reason ? theme.colors().outline : theme.colors().primary, 20, row));
        for (QLabel *label : row->findChildren<QLabel *>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Disabled reads dimmed and takes no tap.
        row->setEnabled(!reason);
        connect(row, &QPushButton::clicked, this, [this, reward] {
            m_result = reward;
            accept();
        });
        rows->insertWidget(position++, row);
        m_rows << row;
    }
    m_loaded->show();
}

// ---- points dialog -------------------------------------------------------------------------

LoyaltyPointsDialog::LoyaltyPointsDialog(LoyaltyPointsRequest request, QWidget *parent)
    : QDialog(parent)
    , m_request(std::move(request))
{
    setWindowTitle(u"Redeem points as currency"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);
    layout->addWidget(loyaltyStyled(u"Redeem points as currency"_s, "titleLarge", this));
    const LoyaltyPointsDialogText text =
        loyaltyPointsDialogText(m_request.plan, m_request.pointsName, m_request.currency);
    for (const QString &line : {text.eligibleLine, text.availableLine, text.usableLine}) {
        QLabel *label = plainLabel(line, this);
        m_lines << label;
        layout->addWidget(label);
    }
    layout->addWidget(plainLabel(u"Points to redeem"_s, this));
    m_field = new QLineEdit(text.initialText, this);
    m_field->setPlaceholderText(u"Enter points, e.g. 1100"_s);
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    layout->addWidget(m_field);
    m_preview = loyaltyStyled(QString(), "bodySmall", this);
    m_preview->setWordWrap(true);
    setStyleProperty(m_preview, "muted", true);
    layout->addWidget(m_preview);
    const auto preview = [this] {
        m_preview->setText(loyaltyPointsPreview(m_field->text(), m_request.plan,
                                                m_request.pointsName, m_request.currency));
    };
    connect(m_field, &QLineEdit::textChanged, this, preview);
    preview();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    setStyleProperty(m_cancel, "kind", u"text"_s);
    m_apply = new QPushButton(u"Apply"_s, this);
    setStyleProperty(m_apply, "kind", u"filled"_s);
    m_apply->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        m_result = loyaltyPointsAnswer(m_field->text());
        accept();
    });
    m_field->selectAll();
}

} // namespace kelvra

#include "moc_checkout_loyalty_section.cpp"
