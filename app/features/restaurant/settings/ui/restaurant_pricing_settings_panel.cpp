#include "features/restaurant/settings/ui/restaurant_pricing_settings_panel.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/parsing.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPricingTaxLabelMax = 24;

const QString kPricingBeforeDiscount = u"before_discount"_s;
const QString kPricingAfterDiscount = u"after_discount"_s;

// Typed numbers: digits and one decimal point, as many decimals as typed.
std::optional<double> pricingDecimal(const QString &text)
{
    return parseDecimal(text, ParseOptions{.maxDecimals = -1});
}

// A number within 0 to 100, sent in the form typed: "15" stays an integer, "15.5" a real.
std::optional<Json> pricingPercentNumber(const QString &text)
{
    const std::optional<double> value = pricingDecimal(text);
    if (!value || *value < 0.0 || *value > 100.0)
        return std::nullopt;
    if (const std::optional<std::int64_t> whole = json::parseIntegerText(text))
        return Json(*whole);
    return Json(*value);
}

// A stored rate, 0 to 100 percent, as the fraction the backend keeps; plain division.
std::optional<Json> pricingFraction(const QString &text)
{
    const std::optional<double> value = pricingDecimal(text);
    if (!value || *value < 0.0 || *value > 100.0)
        return std::nullopt;
    return Json(*value / 100.0);
}

QString pricingTextOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : json::textOf(value);
}

QLabel *pricingSectionTitle(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"titleMedium"_s);
    return label;
}

QLabel *pricingMutedLine(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// A labelled field with an optional explanation under it.
QLineEdit *pricingField(QVBoxLayout *column, const QString &label, const QString &helper,
                        const QString &objectName, QWidget *parent)
{
    QLabel *caption = plainLabel(label, parent);
    caption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(caption);
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    caption->setBuddy(field);
    column->addWidget(field);
    if (!helper.isEmpty())
        column->addWidget(pricingMutedLine(helper, parent));
    return field;
}

QLineEdit *pricingNumberField(QVBoxLayout *column, const QString &label, const QString &helper,
                              const QString &objectName, bool decimal, QWidget *parent)
{
    QLineEdit *field = pricingField(column, label, helper, objectName, parent);
    field->setInputMethodHints(decimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    return field;
}

QCheckBox *pricingSwitch(QVBoxLayout *column, const QString &title, const QString &subtitle,
                         const QString &objectName, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(title, parent));
    texts->addWidget(pricingMutedLine(subtitle, parent));
    row->addLayout(texts, 1);
    auto *box = new QCheckBox(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(title);
    row->addWidget(box, 0, Qt::AlignVCenter);
    column->addLayout(row);
    return box;
}

QString pricingCounterText(const QString &text)
{
    return u"%1/%2"_s.arg(text.size()).arg(kPricingTaxLabelMax);
}

} // namespace

std::optional<Json> restaurantPricingBody(const RestaurantPricingEntries &entries)
{
    const QString label = entries.taxLabel.trimmed();
    bool valid = !label.isEmpty() && label.size() <= kPricingTaxLabelMax;

    const std::optional<Json> taxRate = pricingFraction(entries.taxRate.trimmed());
    const std::optional<Json> alcoholRate = pricingFraction(entries.alcoholRate.trimmed());
    const std::optional<Json> serviceCharge = pricingFraction(entries.serviceChargeRate.trimmed());
    const std::optional<Json> maxDiscount = pricingPercentNumber(entries.maxDiscount.trimmed());
    valid = valid && taxRate && alcoholRate && serviceCharge && maxDiscount;

    Json presets = Json::array();
    // An empty text, two commas in a row or a trailing comma leaves an empty piece: refused.
    for (const QString &piece : entries.tipPresets.trimmed().split(u',')) {
        const std::optional<Json> preset = pricingPercentNumber(piece.trimmed());
        if (!preset) {
            valid = false;
            break;
        }
        presets.push_back(*preset);
    }

    Json partySize = nullptr;
    if (const QString text = entries.autoGratuityPartySize.trimmed(); !text.isEmpty()) {
        const std::optional<std::int64_t> size = json::parseIntegerText(text);
        if (!size || *size < 1 || *size > 100)
            valid = false;
        else
            partySize = *size;
    }
    Json gratuity = 0;
    if (const QString text = entries.autoGratuityPercentage.trimmed(); !text.isEmpty()) {
        const std::optional<Json> value = pricingPercentNumber(text);
        if (!value)
            valid = false;
        else
            gratuity = *value;
    }
    if (!valid)
        return std::nullopt;

    Json types = Json::array();
    for (const QString &type : entries.serviceChargeTypes)
        types.push_back(type.toStdString());
    Json body = Json::object();
    body["tax_config"] = {{"default_rate", *taxRate},
                          {"alcohol_rate", *alcoholRate},
                          {"inclusive_pricing", entries.inclusive}};
    body["tip_config"] = {{"tip_percentages", presets},
                          {"auto_gratuity_party_size", partySize},
                          {"auto_gratuity_percentage", gratuity}};
    body["settings"] = {{"service_charge_rate", *serviceCharge},
                        {"service_charge_taxable", entries.serviceChargeTaxable},
                        {"tax_label", label.toStdString()},
                        {"service_charge_basis", entries.serviceChargeBasis.toStdString()},
                        {"service_charge_order_types", types},
                        {"max_discount_percentage", *maxDiscount}};
    return body;
}

QString restaurantPricingPercentage(const Json &fraction)
{
    const double value = NullableDoubleConverter::fromJson(fraction).value_or(0.0);
    return QString::number(value * 100.0, 'f', 2);
}

const QStringList &RestaurantPricingSettingsPanel::orderTypes()
{
    static const QStringList types{u"dine_in"_s, u"takeout"_s,    u"delivery"_s,
                                   u"pickup"_s,  u"drive_thru"_s, u"catering"_s};
    return types;
}

QString RestaurantPricingSettingsPanel::refusalText()
{
    return u"Check tax label (1-24 characters), rates, tip presets, and party-size values."_s;
}

RestaurantPricingSettingsPanel::RestaurantPricingSettingsPanel(Json taxConfig, Json tipConfig,
                                                               Json settings, bool saving,
                                                               SaveAction save, QWidget *parent)
    : QWidget(parent)
    , m_saveAction(std::move(save))
{
    setObjectName(u"restaurantPricingSettingsPanel"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *body = new QWidget(scroll);
    body->setMaximumWidth(900);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(8);
    scroll->setWidget(body);

    column->addWidget(pricingSectionTitle(u"Tax"_s, body));
    m_taxLabel = pricingField(column, u"Tax display label"_s, QString(),
                              u"restaurantPricingTaxLabel"_s, body);
    m_taxLabel->setMaxLength(kPricingTaxLabelMax);
    auto *under = new QHBoxLayout;
    under->addWidget(pricingMutedLine(u"For example: GST, VAT or Tax"_s, body), 1);
    m_taxLabelCounter = pricingMutedLine(QString(), body);
    m_taxLabelCounter->setObjectName(u"restaurantPricingTaxLabelCounter"_s);
    m_taxLabelCounter->setWordWrap(false);
    under->addWidget(m_taxLabelCounter);
    column->addLayout(under);
    m_taxRate = pricingNumberField(column, u"Default tax rate (%)"_s, QString(),
                                   u"restaurantPricingTaxRate"_s, true, body);
    m_alcoholRate = pricingNumberField(column, u"Alcohol tax rate (%)"_s, QString(),
                                       u"restaurantPricingAlcoholRate"_s, true, body);
    m_inclusive = pricingSwitch(
        column, u"Menu prices include tax"_s,
        u"Item tax is included in menu prices; taxable service-charge tax is added separately."_s,
        u"restaurantPricingInclusive"_s, body);

    column->addSpacing(12);
    column->addWidget(pricingSectionTitle(u"Service charge"_s, body));
    m_serviceCharge = pricingNumberField(column, u"Service charge (%)"_s, QString(),
                                         u"restaurantPricingServiceCharge"_s, true, body);
    QLabel *basisCaption = plainLabel(u"Service charge basis"_s, body);
    basisCaption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(basisCaption);
    m_basis = new QComboBox(body);
    m_basis->setObjectName(u"restaurantPricingBasis"_s);
    m_basis->setAccessibleName(u"Service charge basis"_s);
    basisCaption->setBuddy(m_basis);
    column->addWidget(m_basis);
    QLabel *typesCaption = plainLabel(u"Apply service charge to"_s, body);
    typesCaption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(typesCaption);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const QString &type : orderTypes()) {
        QString caption = type;
        caption.replace(u'_', u' ');
        QPushButton *chip = makeButton(ButtonKind::outlined, caption, body);
        chip->setObjectName(u"restaurantPricingType_"_s + type);
        chip->setCheckable(true);
        chip->setProperty("orderType", type);
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    column->addWidget(pricingMutedLine(
        u"No selected types disables automatic service charge. Tips and auto-gratuity are "
        u"separate; configure carefully to avoid unintended double charging."_s,
        body));
    m_taxable = pricingSwitch(column, u"Tax service charge"_s,
                              u"Applies the default tax rate to the service charge."_s,
                              u"restaurantPricingServiceChargeTaxable"_s, body);

    column->addSpacing(12);
    column->addWidget(pricingSectionTitle(u"Discounts & tips"_s, body));
    m_maxDiscount = pricingNumberField(column, u"Maximum total discount (%)"_s, QString(),
                                       u"restaurantPricingMaxDiscount"_s, true, body);
    m_tipPresets = pricingNumberField(column, u"Tip presets (%)"_s,
                                      u"Comma-separated, for example: 15, 18, 20"_s,
                                      u"restaurantPricingTipPresets"_s, false, body);
    m_partySize = pricingNumberField(column, u"Auto-gratuity party size"_s, QString(),
                                     u"restaurantPricingPartySize"_s, false, body);
    m_autoGratuity = pricingNumberField(column, u"Auto-gratuity (%)"_s, QString(),
                                        u"restaurantPricingAutoGratuity"_s, true, body);

    column->addSpacing(12);
    const QColor onPrimary = appliedTheme().colors().onPrimary;
    m_save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, onPrimary),
                        u"Save pricing settings"_s, body);
    m_save->setObjectName(u"restaurantPricingSave"_s);
    m_saveRing = new ProgressRing(16, 2.0, onPrimary, m_save);
    m_saveRing->setObjectName(u"restaurantPricingSaving"_s);
    m_saveRing->move(16, 0);
    m_saveRing->hide();
    column->addWidget(m_save, 0, Qt::AlignLeft);
    column->addStretch(1);

    connect(m_taxLabel, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_taxLabelCounter->setText(pricingCounterText(text)); });
    connect(m_basis, &QComboBox::activated, this,
            [this](int index) { m_basisValue = m_basis->itemData(index).toString(); });
    for (QPushButton *chip : m_chips) {
        connect(chip, &QPushButton::toggled, this, [this, chip](bool on) {
            // The set keeps the order the types were chosen in.
            const QString type = chip->property("orderType").toString();
            m_serviceChargeTypes.removeAll(type);
            if (on)
                m_serviceChargeTypes.append(type);
        });
    }
    connect(m_save, &QPushButton::clicked, this, &RestaurantPricingSettingsPanel::save);

    load(taxConfig, tipConfig, settings);
    setSaving(saving);
}

RestaurantPricingSettingsPanel::~RestaurantPricingSettingsPanel() = default;

void RestaurantPricingSettingsPanel::load(const Json &taxConfig, const Json &tipConfig,
                                          const Json &settings)
{
    const Json &label = json::member(settings, "tax_label");
    m_taxLabel->setText(label.is_null() ? u"Tax"_s : pricingTextOf(label));
    m_taxLabelCounter->setText(pricingCounterText(m_taxLabel->text()));
    m_taxRate->setText(restaurantPricingPercentage(json::member(taxConfig, "default_rate")));
    m_alcoholRate->setText(restaurantPricingPercentage(json::member(taxConfig, "alcohol_rate")));
    m_inclusive->setChecked(json::member(taxConfig, "inclusive_pricing") == Json(true));
    m_serviceCharge->setText(
        restaurantPricingPercentage(json::member(settings, "service_charge_rate")));

    const Json &basis = json::member(settings, "service_charge_basis");
    showBasis(basis.is_null() ? kPricingBeforeDiscount : pricingTextOf(basis));

    QStringList types;
    const Json &storedTypes = json::member(settings, "service_charge_order_types");
    if (storedTypes.is_array()) {
        for (const Json &type : storedTypes) {
            if (type.is_string()) {
                const QString text = QString::fromStdString(type.get<std::string>());
                if (!types.contains(text))
                    types.append(text);
            }
        }
    } else {
        types = orderTypes();
    }
    m_serviceChargeTypes = types;
    for (QPushButton *chip : m_chips) {
        const QSignalBlocker quiet(chip);
        chip->setChecked(types.contains(chip->property("orderType").toString()));
    }
    m_taxable->setChecked(json::member(settings, "service_charge_taxable") == Json(true));

    const Json &cap = json::member(settings, "max_discount_percentage");
    m_maxDiscount->setText(cap.is_null() ? u"100"_s : pricingTextOf(cap));
    const Json &presets = json::member(tipConfig, "tip_percentages");
    if (presets.is_array()) {
        QStringList texts;
        for (const Json &preset : presets)
            texts.append(pricingTextOf(preset));
        m_tipPresets->setText(texts.join(u", "_s));
    } else {
        m_tipPresets->setText(u"15, 18, 20, 25"_s);
    }
    const Json &party = json::member(tipConfig, "auto_gratuity_party_size");
    m_partySize->setText(party.is_null() ? QString() : pricingTextOf(party));
    const Json &gratuity = json::member(tipConfig, "auto_gratuity_percentage");
    m_autoGratuity->setText(gratuity.is_null() ? QString() : pricingTextOf(gratuity));
}

void RestaurantPricingSettingsPanel::showBasis(const QString &basis)
{
    m_basisValue = basis;
    const QSignalBlocker quiet(m_basis);
    m_basis->clear();
    m_basis->addItem(u"Before discounts"_s, kPricingBeforeDiscount);
    m_basis->addItem(u"After discounts"_s, kPricingAfterDiscount);
    // A basis of another form is shown as stored and sent back unless one is picked.
    if (basis != kPricingBeforeDiscount && basis != kPricingAfterDiscount)
        m_basis->addItem(basis, basis);
    m_basis->setCurrentIndex(m_basis->findData(basis));
}

RestaurantPricingEntries RestaurantPricingSettingsPanel::entries() const
{
    RestaurantPricingEntries out;
    out.taxLabel = m_taxLabel->text();
    out.taxRate = m_taxRate->text();
    out.alcoholRate = m_alcoholRate->text();
    out.inclusive = m_inclusive->isChecked();
    out.serviceChargeRate = m_serviceCharge->text();
    out.serviceChargeBasis = m_basisValue;
    out.serviceChargeTypes = m_serviceChargeTypes;
    out.serviceChargeTaxable = m_taxable->isChecked();
    out.maxDiscount = m_maxDiscount->text();
    out.tipPresets = m_tipPresets->text();
    out.autoGratuityPartySize = m_partySize->text();
    out.autoGratuityPercentage = m_autoGratuity->text();
    return out;
}

void RestaurantPricingSettingsPanel::save()
{
    if (m_saving)
        return;
    std::optional<Json> body = restaurantPricingBody(entries());
    if (!body) {
        SnackBarOptions options;
        options.duration = snack_duration::standard;
        SnackBar::show(this, refusalText(), std::move(options));
        return;
    }
    m_tasks.start(runSave(std::move(*body)), u"[RestaurantPricing] save"_s);
}

QCoro::Task<> RestaurantPricingSettingsPanel::runSave(Json body)
{
    // The host reports the outcome through its state; nothing here looks at it.
    auto saving = m_saveAction(std::move(body));
    co_await std::move(saving);
}

void RestaurantPricingSettingsPanel::setSaving(bool saving)
{
    m_saving = saving;
    showSaving();
}

void RestaurantPricingSettingsPanel::showSaving()
{
    const bool enabled = !m_saving;
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_taxLabel, m_taxRate, m_alcoholRate, m_inclusive, m_serviceCharge, m_basis, m_taxable,
             m_maxDiscount, m_tipPresets, m_partySize, m_autoGratuity, m_save})
        control->setEnabled(enabled);
    for (QPushButton *chip : m_chips)
        chip->setEnabled(enabled);
    const QColor onPrimary = appliedTheme().colors().onPrimary;
    // The ring stands where the icon was; a blank icon keeps the text where it is.
    QPixmap blank(m_save->iconSize());
    blank.fill(Qt::transparent);
    m_save->setIcon(m_saving ? QIcon(blank) : lineIcon(LineIcon::save, onPrimary));
    if (m_saving) {
        m_saveRing->move(16, (m_save->height() - m_saveRing->height()) / 2);
        m_saveRing->show();
    } else {
        m_saveRing->hide();
    }
}

} // namespace kelvra

#include "moc_restaurant_pricing_settings_panel.cpp"
