#include "features/marketing/ui/loyalty_overview_tab.h"

#include "features/marketing/state/loyalty_forms.h"
#include "features/marketing/state/loyalty_management_provider.h"
#include "features/marketing/ui/loyalty_widgets.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kTwoFieldColumns = 700;
constexpr int kFourMetricColumns = 1000;
constexpr int kTwoMetricColumns = 640;

struct LoyaltyBox {
    const char *title;
    const char *subtitle;
};

constexpr LoyaltyBox kLoyaltyBoxes[] = {
    {"Earn on discounted amount", "Base earnings on the final discounted item amount."},
    {"Earn on tax", "Include tax in the amount eligible for points."},
    {"Earn on shipping", "Include shipping fees in the amount eligible for points."},
    {"Allow guest identity for earning",
     "Guest checkout email/phone can be linked to earn loyalty points without sign-in."},
    {"Allow guest identity for burning",
     "Guests can redeem loyalty rewards using checkout email/phone identity."},
};

void loyaltyRelayGrid(QGridLayout *grid, const QList<QWidget *> &items, int columns)
{
    for (QWidget *item : items)
        grid->removeWidget(item);
    for (int i = 0; i < items.size(); ++i)
        grid->addWidget(items.at(i), i / columns, i % columns);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
}

} // namespace

LoyaltySettingsCard::LoyaltySettingsCard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"loyaltySettingsCard"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_enabled = new QCheckBox(u"Program enabled"_s, body);
    m_enabled->setObjectName(u"loyaltyProgramEnabled"_s);
    m_enabled->setProperty("switch", true);
    column->addWidget(m_enabled);
    using Kind = LoyaltyField::Kind;
    m_fields = {
        new LoyaltyField(u"Points name"_s, {}, Kind::text, false,
                         u"Customer-facing label, such as Points or Stars."_s, body),
        new LoyaltyField(u"Earn points per currency"_s, {}, Kind::decimal, false,
                         u"How many points a customer earns for each 1.00 spent."_s, body),
        new LoyaltyField(u"Currency value per point"_s, {}, Kind::decimal, false,
                         u"Discount value of one point when it is redeemed."_s, body),
        new LoyaltyField(u"Minimum points to redeem"_s, {}, Kind::whole, false,
                         u"Lowest available balance required to redeem."_s, body),
        new LoyaltyField(u"Pending days"_s, {}, Kind::whole, false,
                         u"Days after purchase before earned points become available."_s, body),
        new LoyaltyField(u"Expire after days"_s, {}, Kind::whole, true,
                         u"Leave empty if points should not expire."_s, body),
    };
    m_checks = new EditorFields(this);
    m_checks->addText(u"points_name"_s, m_fields.at(0)->edit(), m_fields.at(0)->problem());
    const QList<std::pair<QString, TypedDecimalRule>> figures{
        {u"earn_points_per_currency"_s, loyaltyRateRule()},
        {u"redeem_currency_per_point"_s, loyaltyRateRule()},
        {u"minimum_points_to_redeem"_s, loyaltyCountRule()},
        {u"pending_days"_s, loyaltyCountRule()},
        {u"points_expire_after_days"_s, loyaltyCountRule()}};
    for (int i = 0; i < figures.size(); ++i)
        m_checks->addFigure(figures.at(i).first, m_fields.at(i + 1)->edit(),
                            m_fields.at(i + 1)->problem(), figures.at(i).second, true);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    column->addLayout(m_grid);
    for (const LoyaltyBox &box : kLoyaltyBoxes) {
        auto *row = new QWidget(body);
        auto *lines = new QVBoxLayout(row);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        auto *check = new QCheckBox(QString::fromUtf8(box.title), row);
        lines->addWidget(check);
        QLabel *subtitle = plainLabel(QString::fromUtf8(box.subtitle), row);
        subtitle->setWordWrap(true);
        subtitle->setProperty("muted", true);
        subtitle->setProperty("textStyle", u"bodySmall"_s);
        subtitle->setContentsMargins(28, 0, 0, 0);
        lines->addWidget(subtitle);
        column->addWidget(row);
        m_boxes << check;
    }
    column->addWidget(plainLabel(u"Redemption mode"_s, body));
    m_mode = new QComboBox(body);
    m_mode->setObjectName(u"loyaltyRedemptionMode"_s);
    for (const LoyaltyChoice &mode : loyaltyRedemptionModes())
        m_mode->addItem(mode.label, mode.value);
    column->addWidget(m_mode);
    QLabel *modeHelp = plainLabel(u"Choose how customers can redeem loyalty value."_s, body);
    modeHelp->setProperty("muted", true);
    modeHelp->setProperty("textStyle", u"bodySmall"_s);
    column->addWidget(modeHelp);

    m_save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                        u"Save settings"_s);
    m_save->setObjectName(u"loyaltySaveSettings"_s);
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"loyalty settings save"_s); });
    auto *card = new LoyaltySectionCard(
        u"Program settings"_s,
        u"These settings define how points are named, earned, held, redeemed, and expired for "
        "this store."_s,
        m_save, body, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    placeFields();
    fill(LoyaltySettingsEntries::of(LoyaltyProgram()));
}

LoyaltySettingsCard::~LoyaltySettingsCard()
{
    m_tasks.end();
}

void LoyaltySettingsCard::setProgram(const LoyaltyProgram &program, qint64 revision)
{
    if (m_revision == revision)
        return;
    m_revision = revision;
    fill(LoyaltySettingsEntries::of(program));
}

void LoyaltySettingsCard::fill(const LoyaltySettingsEntries &entries)
{
    m_id = entries.id;
    m_enabled->setChecked(entries.enabled);
    const QString texts[] = {entries.pointsName,    entries.earnRate,    entries.redeemRate,
                             entries.minimumRedeem, entries.pendingDays, entries.expireDays};
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields.at(i)->setText(texts[i]);
    const bool flags[] = {entries.earnOnDiscountedAmount, entries.earnOnTax, entries.earnOnShipping,
                          entries.allowGuestIdentityForEarning,
                          entries.allowGuestIdentityForBurning};
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes.at(i)->setChecked(flags[i]);
    m_mode->setCurrentIndex(std::max(0, m_mode->findData(entries.redemptionMode)));
}

LoyaltySettingsEntries LoyaltySettingsCard::entries() const
{
    LoyaltySettingsEntries entries;
    entries.id = m_id;
    entries.enabled = m_enabled->isChecked();
    entries.pointsName = m_fields.at(0)->text();
    entries.earnRate = m_fields.at(1)->text();
    entries.redeemRate = m_fields.at(2)->text();
    entries.minimumRedeem = m_fields.at(3)->text();
    entries.pendingDays = m_fields.at(4)->text();
    entries.expireDays = m_fields.at(5)->text();
    entries.earnOnDiscountedAmount = m_boxes.at(0)->isChecked();
    entries.earnOnTax = m_boxes.at(1)->isChecked();
    entries.earnOnShipping = m_boxes.at(2)->isChecked();
    entries.allowGuestIdentityForEarning = m_boxes.at(3)->isChecked();
    entries.allowGuestIdentityForBurning = m_boxes.at(4)->isChecked();
    entries.redemptionMode = m_mode->currentData().toString();
    return entries;
}

QCoro::Task<> LoyaltySettingsCard::save()
{
    // A rate that does not read is never saved as its default.
    if (!m_checks->check())
        co_return;
    QPointer<LoyaltySettingsCard> self(this);
    ProviderContainer &container = m_container;
    auto saving =
        container.notifier(loyaltyManagementProvider)->updateSettings(entries().program());
    try {
        co_await std::move(saving);
    } catch (...) {
        // The error strip says why; the entries stay as typed.
        if (self)
            m_checks->place(refusalFieldMessages(std::current_exception()));
        co_return;
    }
    if (self)
        loyaltySnack(this, container, u"Loyalty settings saved"_s);
}

LoyaltyField *LoyaltySettingsCard::field(const QString &label) const
{
    for (LoyaltyField *field : m_fields) {
        if (field->label() == label || field->label() == label + u" (optional)"_s)
            return field;
    }
    return nullptr;
}

QCheckBox *LoyaltySettingsCard::box(const QString &title) const
{
    for (QCheckBox *box : m_boxes) {
        if (box->text() == title)
            return box;
    }
    return nullptr;
}

void LoyaltySettingsCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFields();
}

void LoyaltySettingsCard::placeFields()
{
    const int columns = width() >= kTwoFieldColumns ? 2 : 1;
    if (columns == m_columns)
        return;
    m_columns = columns;
    loyaltyRelayGrid(m_grid, QList<QWidget *>(m_fields.begin(), m_fields.end()), columns);
}

LoyaltyOverviewTab::LoyaltyOverviewTab(ProviderContainer &container, QWidget *parent)
    : QScrollArea(parent)
    , m_container(container)
    , m_content(new QWidget)
{
    setObjectName(u"loyaltyOverviewTab"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 88);
    column->setSpacing(16);
    m_metricGrid = new QGridLayout;
    m_metricGrid->setSpacing(12);
    column->addLayout(m_metricGrid);
    column->addWidget(loyaltyHelpCard(
        LineIcon::info, u"How loyalty points work"_s,
        u"Customers earn points from paid orders after the pending period. Available points can "
        "be reserved for rewards, while pending points are waiting to become usable. The "
        "liability estimate is the current value of unredeemed points."_s,
        m_content));
    m_settings = new LoyaltySettingsCard(container, m_content);
    column->addWidget(m_settings);

    auto *actions = new QWidget;
    auto *pair = new QHBoxLayout(actions);
    pair->setContentsMargins(0, 0, 0, 0);
    m_promote = makeButton(ButtonKind::outlined, u"Promote pending"_s, actions);
    m_promote->setObjectName(u"loyaltyPromotePending"_s);
    m_expire = makeButton(ButtonKind::outlined, u"Expire points"_s, actions);
    m_expire->setObjectName(u"loyaltyExpirePoints"_s);
    pair->addWidget(m_promote);
    pair->addWidget(m_expire);
    connect(m_promote, &QPushButton::clicked, this,
            [this] { m_tasks.start(runJob(true), u"loyalty promote pending"_s); });
    connect(m_expire, &QPushButton::clicked, this,
            [this] { m_tasks.start(runJob(false), u"loyalty expire points"_s); });
    m_statRow = new QWidget;
    auto *stats = new QHBoxLayout(m_statRow);
    stats->setContentsMargins(0, 0, 0, 0);
    stats->addStretch(1);
    column->addWidget(new LoyaltySectionCard(
        u"Maintenance"_s,
        u"Use these actions when you need to process pending points immediately or expire "
        "points that have reached their expiry date."_s,
        actions, m_statRow, m_content));
    column->addStretch(1);
    setWidget(m_content);
    setData(LoyaltyProgram(), -1, LoyaltyAnalytics(), loyaltyCurrencyCode(std::nullopt));
}

LoyaltyOverviewTab::~LoyaltyOverviewTab()
{
    m_tasks.end();
}

void LoyaltyOverviewTab::setData(const LoyaltyProgram &program, qint64 revision,
                                 const LoyaltyAnalytics &figures, const QString &currency)
{
    const struct {
        QString label;
        QString value;
        LineIcon icon;
    } metrics[] = {
        {u"Members"_s, loyaltyFormatInt(figures.members), LineIcon::people},
        {program.pointsName + u" available"_s, loyaltyFormatInt(figures.pointsAvailable),
         LineIcon::star},
        {program.pointsName + u" pending"_s, loyaltyFormatInt(figures.pointsPending),
         LineIcon::hourglass},
        {u"Estimated liability"_s, formatMoneyCents(figures.estimatedLiabilityCents, currency),
         LineIcon::wallet},
    };
    for (QFrame *card : m_metrics)
        card->deleteLater();
    m_metrics.clear();
    for (const auto &metric : metrics)
        m_metrics << loyaltyMetricCard(metric.label, metric.value, metric.icon, m_content);
    m_metricColumns = 0;
    placeMetrics();

    auto *stats = static_cast<QHBoxLayout *>(m_statRow->layout());
    while (stats->count() > 1) {
        QLayoutItem *item = stats->takeAt(0);
        delete item->widget();
        delete item;
    }
    const std::pair<const char *, qint64> figuresShown[] = {{"Earned", figures.pointsEarned},
                                                            {"Redeemed", figures.pointsRedeemed},
                                                            {"Expired", figures.pointsExpired},
                                                            {"Redemptions", figures.redemptions}};
    int place = 0;
    for (const auto &[label, value] : figuresShown)
        stats->insertWidget(place++, loyaltySmallStat(QString::fromLatin1(label),
                                                      loyaltyFormatInt(value), m_statRow));
    m_settings->setProgram(program, revision);
}

QList<QPair<QString, QString>> LoyaltyOverviewTab::metrics() const
{
    QList<QPair<QString, QString>> shown;
    for (QFrame *card : m_metrics) {
        shown.append({card->findChild<QLabel *>(u"loyaltyMetricLabel"_s)->text(),
                      card->findChild<QLabel *>(u"loyaltyMetricValue"_s)->text()});
    }
    return shown;
}

QStringList LoyaltyOverviewTab::stats() const
{
    QStringList shown;
    for (QLabel *chip : m_statRow->findChildren<QLabel *>(u"loyaltySmallStat"_s))
        shown << chip->text();
    return shown;
}

void LoyaltyOverviewTab::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeMetrics();
}

void LoyaltyOverviewTab::placeMetrics()
{
    const int available = viewport()->width();
    const int columns =
        available >= kFourMetricColumns ? 4 : (available >= kTwoMetricColumns ? 2 : 1);
    if (columns == m_metricColumns)
        return;
    m_metricColumns = columns;
    loyaltyRelayGrid(m_metricGrid, QList<QWidget *>(m_metrics.begin(), m_metrics.end()), columns);
}

QCoro::Task<> LoyaltyOverviewTab::runJob(bool promote)
{
    QPointer<LoyaltyOverviewTab> self(this);
    ProviderContainer &container = m_container;
    const auto notifier = container.notifier(loyaltyManagementProvider);
    auto running = promote ? notifier->promotePending() : notifier->expirePoints();
    qint64 count = 0;
    try {
        count = co_await std::move(running);
    } catch (...) {
        co_return;
    }
    if (self)
        loyaltySnack(this, container,
                     QString::number(count) +
                         (promote ? u" pending transactions promoted"_s : u" points expired"_s));
}

} // namespace kelvra

#include "moc_loyalty_overview_tab.cpp"
