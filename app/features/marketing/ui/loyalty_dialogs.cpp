#include "features/marketing/ui/loyalty_dialogs.h"

#include "features/marketing/state/loyalty_forms.h"
#include "features/marketing/state/loyalty_management_provider.h"
#include "features/marketing/ui/loyalty_widgets.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <memory>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *loyaltyAvatar(const QString &name, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    QLabel *avatar = plainLabel(LoyaltyCustomerSearch::initial(name), parent);
    avatar->setObjectName(u"loyaltyAvatar"_s);
    avatar->setFixedSize(36, 36);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 18px; }"_s.arg(
        colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    return avatar;
}

// The letter of a result row, in a filled circle.
QIcon loyaltyInitialIcon(const QString &name, qreal ratio)
{
    const ColorScheme &colors = appliedTheme().colors();
    constexpr int kSize = 36;
    QPixmap pixmap(QSize(kSize, kSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.primaryContainer);
    painter.drawEllipse(QRectF(0, 0, kSize, kSize));
    painter.setPen(colors.onPrimaryContainer);
    painter.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter,
                     LoyaltyCustomerSearch::initial(name));
    return QIcon(pixmap);
}

// The chosen customer in a compact, tinted row.
QFrame *loyaltySelectedCustomer(const CustomerModel &customer)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tile = new QFrame;
    tile->setObjectName(u"loyaltySelectedCustomer"_s);
    tile->setStyleSheet(
        u"QFrame#loyaltySelectedCustomer { background: %1; border-radius: 12px; }"_s.arg(
            colors.secondaryContainer.name()));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    const QString name = customer.displayName();
    row->addWidget(loyaltyAvatar(name, tile));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *title = plainLabel(name, tile);
    title->setObjectName(u"loyaltySelectedName"_s);
    texts->addWidget(title);
    const QString contact = LoyaltyCustomerSearch::contactLine(customer);
    if (!contact.isEmpty()) {
        QLabel *line = plainLabel(contact, tile);
        line->setProperty("muted", true);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    return tile;
}

// A "Type" choice: a value of the list is chosen; a record's other type stays until another
// is picked (nothing shows as chosen then).
QComboBox *loyaltyTypeChoice(const QList<LoyaltyChoice> &choices, std::shared_ptr<QString> type)
{
    auto *choice = new QComboBox;
    choice->setObjectName(u"loyaltyTypeChoice"_s);
    choice->setProperty("label", u"Type"_s);
    for (const LoyaltyChoice &entry : choices)
        choice->addItem(entry.label, entry.value);
    choice->setCurrentIndex(choice->findData(*type));
    QObject::connect(choice, &QComboBox::currentIndexChanged, choice, [choice, type](int index) {
        if (index >= 0)
            *type = choice->itemData(index).toString();
    });
    return choice;
}

QWidget *loyaltyLabelled(const QString &label, QWidget *control)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *caption = plainLabel(label, box);
    caption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(caption);
    control->setParent(box);
    column->addWidget(control);
    return box;
}

QCheckBox *loyaltyActiveSwitch(bool on)
{
    auto *box = new QCheckBox(u"Active"_s);
    box->setObjectName(u"loyaltyActive"_s);
    box->setProperty("switch", true);
    box->setChecked(on);
    return box;
}

using Kind = LoyaltyField::Kind;

// The editor's checks of its fields, by the names a refusal gives them. A blank figure is left
// to the form's default; one typed that does not read by its rule is refused.
EditorFields *
loyaltyChecks(const QList<std::pair<QString, LoyaltyField *>> &texts,
              const QList<std::tuple<QString, LoyaltyField *, TypedDecimalRule>> &figures)
{
    auto *checks = new EditorFields;
    for (const auto &[key, field] : texts)
        checks->addText(key, field->edit(), field->problem());
    for (const auto &[key, field, rule] : figures)
        checks->addFigure(key, field->edit(), field->problem(), rule, true);
    return checks;
}

// The message after a save, to the element that opened the dialog while it is on screen.
void loyaltyTell(const QPointer<QWidget> &anchor, ProviderContainer &container,
                 const QString &message)
{
    if (anchor && anchor->isVisible())
        loyaltySnack(anchor, container, message);
}

} // namespace

LoyaltyCustomerPickerDialog::LoyaltyCustomerPickerDialog(ProviderContainer &container,
                                                         QWidget *parent)
    : QDialog(parent)
    , m_search(std::make_unique<LoyaltyCustomerSearch>(container, [this] { sync(); }))
{
    setObjectName(u"loyaltyCustomerPicker"_s);
    setWindowTitle(u"Find customer"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    QLabel *heading = plainLabel(u"Find customer"_s, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(heading);
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"loyaltyCustomerSearch"_s);
    m_field->setPlaceholderText(u"Search by name, email, or phone"_s);
    m_field->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                       QLineEdit::LeadingPosition);
    auto *row = new QHBoxLayout;
    row->addWidget(m_field, 1);
    m_go = new QToolButton(this);
    m_go->setObjectName(u"loyaltyCustomerSearchGo"_s);
    m_go->setToolTip(u"Search"_s);
    m_go->setIcon(lineIcon(LineIcon::send, colors.onSurfaceVariant));
    m_go->setAutoRaise(true);
    row->addWidget(m_go);
    m_ring = new ProgressRing(18, 2.0, colors.primary, this);
    m_ring->hide();
    row->addWidget(m_ring);
    layout->addLayout(row);
    m_message = plainLabel(QString(), this);
    m_message->setObjectName(u"loyaltyCustomerMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"loyaltyCustomerResults"_s);
    m_list->setMinimumSize(420, 280);
    m_list->setIconSize(QSize(36, 36));
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    cancel->setObjectName(u"loyaltyCustomerCancel"_s);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_search->setText(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_search->search(); });
    connect(m_go, &QToolButton::clicked, this, [this] { m_search->search(); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        const auto &results = m_search->state().results;
        if (row < 0 || row >= results.size())
            return;
        m_chosen = results.at(row);
        accept();
    });
    // The field takes the focus once the dialog shows.
    QTimer::singleShot(0, this, [this] { m_field->setFocus(); });
    sync();
}

QString LoyaltyCustomerPickerDialog::message() const
{
    return m_message->isVisible() || !m_message->isHidden() ? m_message->text() : QString();
}

bool LoyaltyCustomerPickerDialog::showsIndicator() const
{
    return !m_ring->isHidden();
}

void LoyaltyCustomerPickerDialog::sync()
{
    const ColorScheme &colors = appliedTheme().colors();
    const LoyaltyCustomerSearchState &state = m_search->state();
    m_ring->setVisible(state.searching);
    m_go->setVisible(!state.searching);
    if (state.error) {
        m_message->setText(*state.error);
        m_message->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    } else {
        m_message->setText(m_search->emptyMessage());
        m_message->setStyleSheet(u"color: %1;"_s.arg(colors.onSurfaceVariant.name()));
    }
    m_message->setHidden(m_message->text().isEmpty());
    m_list->setHidden(state.error || state.results.isEmpty());
    m_list->clear();
    for (const CustomerModel &customer : state.results) {
        const QString contact = LoyaltyCustomerSearch::contactLine(customer);
        QString text = customer.displayName();
        if (!contact.isEmpty())
            text += u"\n"_s + contact;
        auto *item = new QListWidgetItem(
            loyaltyInitialIcon(customer.displayName(), devicePixelRatioF()), text, m_list);
        item->setData(Qt::UserRole, customer.id());
        item->setData(Qt::UserRole + 1, LoyaltyCustomerSearch::initial(customer.displayName()));
    }
}

QCoro::Task<std::optional<CustomerModel>> loyaltyPickCustomer(QWidget *parent,
                                                              ProviderContainer &container)
{
    QPointer<LoyaltyCustomerPickerDialog> dialog =
        new LoyaltyCustomerPickerDialog(container, parent);
    const int result = co_await showModal(dialog);
    std::optional<CustomerModel> chosen;
    if (dialog) {
        if (result == QDialog::Accepted)
            chosen = dialog->chosen();
        dialog->deleteLater();
    }
    co_return chosen;
}

QCoro::Task<> loyaltyAdjustDialog(QWidget *anchor, ProviderContainer &container,
                                  std::optional<QString> customerId)
{
    QPointer<QWidget> asker(anchor);
    QString title = u"Adjust points"_s;
    QList<QWidget *> fields;
    if (!customerId) {
        auto picking = loyaltyPickCustomer(anchor, container);
        const std::optional<CustomerModel> customer = co_await std::move(picking);
        if (!customer || customer->id().isEmpty() || !asker)
            co_return;
        customerId = customer->id();
        title = u"Adjust "_s + customer->displayName();
        fields << loyaltySelectedCustomer(*customer);
    }
    auto *points = new LoyaltyField(u"Points (+ or -)"_s, {});
    points->setObjectName(u"loyaltyAdjustPoints"_s);
    auto *description = new LoyaltyField(u"Description"_s, {});
    description->setObjectName(u"loyaltyAdjustDescription"_s);
    fields << points << description;
    EditorFields *checks = loyaltyChecks({{u"description"_s, description}}, {});
    // No points typed is no adjustment: it is refused, never sent as 0.
    checks->addFigure(u"points"_s, points->edit(), points->problem(), loyaltyPointsReading);
    const QString key = loyaltyWriteKey();
    const QString id = *customerId;
    ProviderContainer *held = &container;
    auto dialog = loyaltyFormDialog(
        anchor, container, title, fields,
        [held, asker, id, key, points = QPointer(points),
         description = QPointer(description)]() -> QCoro::Task<> {
            auto adjusting = held->notifier(loyaltyManagementProvider)
                                 ->adjust(id, loyaltyPointsEntry(points->text()),
                                          description->text().trimmed(), key);
            co_await std::move(adjusting);
            loyaltyTell(asker, *held, u"Points adjusted"_s);
        },
        checks);
    co_await std::move(dialog);
}

QCoro::Task<> loyaltyEnrollDialog(QWidget *anchor, ProviderContainer &container)
{
    QPointer<QWidget> asker(anchor);
    auto picking = loyaltyPickCustomer(anchor, container);
    const std::optional<CustomerModel> customer = co_await std::move(picking);
    if (!customer || !asker)
        co_return;
    const QString key = loyaltyWriteKey();
    const QString id = customer->id();
    const QString name = customer->displayName();
    ProviderContainer *held = &container;
    auto dialog = loyaltyFormDialog(
        anchor, container, u"Enroll "_s + name, {loyaltySelectedCustomer(*customer)},
        [held, asker, id, name, key]() -> QCoro::Task<> {
            auto enrolling = held->notifier(loyaltyManagementProvider)->enroll(id, key);
            co_await std::move(enrolling);
            loyaltyTell(asker, *held, name + u" enrolled"_s);
        });
    co_await std::move(dialog);
}

QCoro::Task<> loyaltyReferralDialog(QWidget *anchor, ProviderContainer &container,
                                    QString customerId)
{
    QPointer<QWidget> asker(anchor);
    auto *referrer = new LoyaltyField(u"Referrer points"_s, u"100"_s, Kind::whole);
    referrer->setObjectName(u"loyaltyReferrerPoints"_s);
    auto *referred = new LoyaltyField(u"Referred points"_s, u"100"_s, Kind::whole);
    referred->setObjectName(u"loyaltyReferredPoints"_s);
    EditorFields *checks =
        loyaltyChecks({}, {{u"referrer_points"_s, referrer, loyaltyCountRule()},
                           {u"referred_points"_s, referred, loyaltyCountRule()}});
    const QString key = loyaltyWriteKey();
    ProviderContainer *held = &container;
    auto dialog = loyaltyFormDialog(
        anchor, container, u"Create referral"_s, {referrer, referred},
        [held, asker, customerId, key, referrer = QPointer(referrer),
         referred = QPointer(referred)]() -> QCoro::Task<> {
            auto creating = held->notifier(loyaltyManagementProvider)
                                ->createReferral(customerId, loyaltyWholeEntry(referrer->text()),
                                                 loyaltyWholeEntry(referred->text()), key);
            const LoyaltyReferral referral = co_await std::move(creating);
            loyaltyTell(asker, *held, u"Referral code "_s + referral.code + u" created"_s);
        },
        checks);
    co_await std::move(dialog);
}

QCoro::Task<> loyaltyRedeemDialog(QWidget *anchor, ProviderContainer &container,
                                  LoyaltyReward reward)
{
    QPointer<QWidget> asker(anchor);
    auto picking = loyaltyPickCustomer(anchor, container);
    const std::optional<CustomerModel> customer = co_await std::move(picking);
    if (!customer || !asker)
        co_return;
    const QString key = loyaltyWriteKey();
    const QString customerId = customer->id();
    const QString rewardId = reward.id;
    ProviderContainer *held = &container;
    auto dialog = loyaltyFormDialog(
        anchor, container, u"Reserve "_s + reward.name, {loyaltySelectedCustomer(*customer)},
        [held, asker, customerId, rewardId, key]() -> QCoro::Task<> {
            auto reserving =
                held->notifier(loyaltyManagementProvider)->redeemReward(customerId, rewardId, key);
            const LoyaltyRedemption redemption = co_await std::move(reserving);
            loyaltyTell(asker, *held,
                        u"Reserved redemption "_s + redemption.code.value_or(redemption.id));
        });
    co_await std::move(dialog);
}

QCoro::Task<> loyaltyRewardDialog(QWidget *anchor, ProviderContainer &container,
                                  std::optional<LoyaltyReward> reward)
{
    QPointer<QWidget> asker(anchor);
    const LoyaltyRewardEntries start = LoyaltyRewardEntries::of(reward);
    auto type = std::make_shared<QString>(start.type);
    auto *name = new LoyaltyField(u"Name"_s, start.name, Kind::text, false,
                                  u"Customer-facing reward name, such as MVR 50 off."_s);
    QWidget *types = loyaltyLabelled(u"Type"_s, loyaltyTypeChoice(loyaltyRewardTypes(), type));
    auto *cost = new LoyaltyField(u"Points cost"_s, start.pointsCost, Kind::whole, false,
                                  u"Available points needed to reserve this reward."_s);
    auto *value = new LoyaltyField(u"Value"_s, start.value, Kind::decimal, false,
                                   u"Discount amount, percentage, or reward value."_s);
    auto *minimum =
        new LoyaltyField(u"Minimum order amount"_s, start.minimumOrderAmount, Kind::decimal, true,
                         u"Order subtotal required before this reward can be used."_s);
    auto *limit = new LoyaltyField(u"Usage limit"_s, start.usageLimit, Kind::whole, true,
                                   u"Leave empty for unlimited reservations."_s);
    QCheckBox *active = loyaltyActiveSwitch(start.active);
    EditorFields *checks = loyaltyChecks({{u"name"_s, name}},
                                         {{u"points_cost"_s, cost, loyaltyCountRule()},
                                          {u"value"_s, value, loyaltyAmountRule()},
                                          {u"minimum_order_amount"_s, minimum, loyaltyAmountRule()},
                                          {u"usage_limit"_s, limit, loyaltyCountRule()}});
    const std::optional<QString> id = reward ? std::optional<QString>(reward->id) : std::nullopt;
    ProviderContainer *held = &container;
    auto dialog = loyaltyFormDialog(
        anchor, container, reward ? u"Edit reward"_s : u"Create reward"_s,
        {name, types, cost, value, minimum, limit, active},
        [=, name = QPointer(name), cost = QPointer(cost), value = QPointer(value),
         minimum = QPointer(minimum), limit = QPointer(limit),
         active = QPointer(active)]() -> QCoro::Task<> {
            LoyaltyRewardEntries entries;
            entries.name = name->text();
            entries.type = *type;
            entries.pointsCost = cost->text();
            entries.value = value->text();
            entries.minimumOrderAmount = minimum->text();
            entries.usageLimit = limit->text();
            entries.active = active->isChecked();
            auto saving = held->notifier(loyaltyManagementProvider)->saveReward(entries.body(), id);
            co_await std::move(saving);
            loyaltyTell(asker, *held, u"Reward saved"_s);
        },
        checks);
    co_await std::move(dialog);
}

QCoro::Task<> loyaltyRuleDialog(QWidget *anchor, ProviderContainer &container,
                                std::optional<LoyaltyRule> rule)
{
    QPointer<QWidget> asker(anchor);
    const LoyaltyRuleEntries start = LoyaltyRuleEntries::of(rule);
    auto type = std::make_shared<QString>(start.type);
    auto *name = new LoyaltyField(u"Name"_s, start.name, Kind::text, false,
                                  u"Internal name for this earning rule."_s);
    QWidget *types = loyaltyLabelled(u"Type"_s, loyaltyTypeChoice(loyaltyRuleTypes(), type));
    auto *perCurrency =
        new LoyaltyField(u"Points per currency"_s, start.pointsPerCurrency, Kind::decimal, true,
                         u"Override the default earn rate for matching orders."_s);
    auto *multiplier = new LoyaltyField(u"Multiplier"_s, start.multiplier, Kind::decimal, true,
                                        u"Multiply points earned, such as 2 for double points."_s);
    auto *fixed = new LoyaltyField(u"Fixed points"_s, start.fixedPoints, Kind::whole, true,
                                   u"Award this many points when the rule matches."_s);
    auto *minimum = new LoyaltyField(u"Minimum amount"_s, start.minimumAmount, Kind::decimal, true,
                                     u"Minimum eligible order amount for this rule."_s);
    auto *priority = new LoyaltyField(u"Priority"_s, start.priority, Kind::whole, false,
                                      u"Higher priority rules are evaluated first."_s);
    QCheckBox *active = loyaltyActiveSwitch(start.active);
    EditorFields *checks = loyaltyChecks(
        {{u"name"_s, name}}, {{u"points_per_currency"_s, perCurrency, loyaltyRateRule()},
                              {u"multiplier"_s, multiplier, loyaltyRateRule()},
                              {u"fixed_points"_s, fixed, loyaltyCountRule()},
                              {u"minimum_amount"_s, minimum, loyaltyAmountRule()},
                              {u"priority"_s, priority, loyaltyCountRule()}});
    const std::optional<QString> id = rule ? std::optional<QString>(rule->id) : std::nullopt;
    ProviderContainer *held = &container;
    auto dialog = loyaltyFormDialog(
        anchor, container, rule ? u"Edit rule"_s : u"Create rule"_s,
        {name, types, perCurrency, multiplier, fixed, minimum, priority, active},
        [=, name = QPointer(name), perCurrency = QPointer(perCurrency),
         multiplier = QPointer(multiplier), fixed = QPointer(fixed), minimum = QPointer(minimum),
         priority = QPointer(priority), active = QPointer(active)]() -> QCoro::Task<> {
            LoyaltyRuleEntries entries;
            entries.name = name->text();
            entries.type = *type;
            entries.pointsPerCurrency = perCurrency->text();
            entries.multiplier = multiplier->text();
            entries.fixedPoints = fixed->text();
            entries.minimumAmount = minimum->text();
            entries.priority = priority->text();
            entries.active = active->isChecked();
            auto saving = held->notifier(loyaltyManagementProvider)
                              ->saveRule(entries.body(!id.has_value()), id);
            co_await std::move(saving);
            loyaltyTell(asker, *held, u"Rule saved"_s);
        },
        checks);
    co_await std::move(dialog);
}

QCoro::Task<> loyaltyTierDialog(QWidget *anchor, ProviderContainer &container,
                                std::optional<LoyaltyTier> tier)
{
    QPointer<QWidget> asker(anchor);
    const LoyaltyTierEntries start = LoyaltyTierEntries::of(tier);
    auto *name = new LoyaltyField(u"Name"_s, start.name, Kind::text, false,
                                  u"Customer segment name, such as Silver or Gold."_s);
    auto *position = new LoyaltyField(u"Position"_s, start.position, Kind::whole, false,
                                      u"Display order from lowest to highest tier."_s);
    auto *spend = new LoyaltyField(u"Minimum spend"_s, start.minimumSpend, Kind::decimal, false,
                                   u"Lifetime spend required to qualify for this tier."_s);
    auto *points = new LoyaltyField(u"Minimum points"_s, start.minimumPoints, Kind::whole, false,
                                    u"Lifetime points required to qualify for this tier."_s);
    auto *multiplier = new LoyaltyField(u"Earn multiplier"_s, start.earnMultiplier, Kind::decimal,
                                        false, u"Multiplier applied to earning, such as 1.5."_s);
    QCheckBox *active = loyaltyActiveSwitch(start.active);
    EditorFields *checks =
        loyaltyChecks({{u"name"_s, name}}, {{u"position"_s, position, loyaltyCountRule()},
                                            {u"minimum_spend"_s, spend, loyaltyAmountRule()},
                                            {u"minimum_points"_s, points, loyaltyCountRule()},
                                            {u"earn_multiplier"_s, multiplier, loyaltyRateRule()}});
    const std::optional<QString> id = tier ? std::optional<QString>(tier->id) : std::nullopt;
    ProviderContainer *held = &container;
    auto dialog = loyaltyFormDialog(
        anchor, container, tier ? u"Edit tier"_s : u"Create tier"_s,
        {name, position, spend, points, multiplier, active},
        [=, name = QPointer(name), position = QPointer(position), spend = QPointer(spend),
         points = QPointer(points), multiplier = QPointer(multiplier),
         active = QPointer(active)]() -> QCoro::Task<> {
            LoyaltyTierEntries entries;
            entries.name = name->text();
            entries.position = position->text();
            entries.minimumSpend = spend->text();
            entries.minimumPoints = points->text();
            entries.earnMultiplier = multiplier->text();
            entries.active = active->isChecked();
            auto saving = held->notifier(loyaltyManagementProvider)->saveTier(entries.body(), id);
            co_await std::move(saving);
            loyaltyTell(asker, *held, u"Tier saved"_s);
        },
        checks);
    co_await std::move(dialog);
}

} // namespace kelvra

#include "moc_loyalty_dialogs.cpp"
