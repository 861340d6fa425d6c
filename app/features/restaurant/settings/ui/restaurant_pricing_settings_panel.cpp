#include "features/restaurant/settings/ui/restaurant_pricing_settings_panel.h"

#include "foundation/theme/app_theme.h"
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

constexpr int kPricingTaxLabelMax = RestaurantPricingForm::kTaxLabelMax;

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

const QStringList &RestaurantPricingSettingsPanel::orderTypes()
{
    return RestaurantPricingForm::orderTypes();
}

QString RestaurantPricingSettingsPanel::refusalText()
{
    return RestaurantPricingForm::refusalText();
}

RestaurantPricingSettingsPanel::RestaurantPricingSettingsPanel(RestaurantTaxConfig taxConfig,
                                                               RestaurantTipConfig tipConfig,
                                                               RestaurantServiceSettings settings,
                                                               bool saving, SaveAction save,
                                                               QWidget *parent)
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

void RestaurantPricingSettingsPanel::load(const RestaurantTaxConfig &taxConfig,
                                          const RestaurantTipConfig &tipConfig,
                                          const RestaurantServiceSettings &settings)
{
    showForm(RestaurantPricingForm::fromStored(taxConfig, tipConfig, settings));
}

void RestaurantPricingSettingsPanel::showForm(const RestaurantPricingForm &form)
{
    m_taxLabel->setText(form.taxLabel);
    m_taxLabelCounter->setText(pricingCounterText(m_taxLabel->text()));
    m_taxRate->setText(form.taxRate);
    m_alcoholRate->setText(form.alcoholRate);
    m_inclusive->setChecked(form.inclusive);
    m_serviceCharge->setText(form.serviceChargeRate);
    showBasis(form.serviceChargeBasis);
    m_serviceChargeTypes = form.serviceChargeTypes;
    for (QPushButton *chip : m_chips) {
        const QSignalBlocker quiet(chip);
        chip->setChecked(form.serviceChargeTypes.contains(chip->property("orderType").toString()));
    }
    m_taxable->setChecked(form.serviceChargeTaxable);
    m_maxDiscount->setText(form.maxDiscount);
    m_tipPresets->setText(form.tipPresets);
    m_partySize->setText(form.autoGratuityPartySize);
    m_autoGratuity->setText(form.autoGratuityPercentage);
}

void RestaurantPricingSettingsPanel::showBasis(const QString &basis)
{
    m_basisValue = basis;
    const QSignalBlocker quiet(m_basis);
    m_basis->clear();
    m_basis->addItem(u"Before discounts"_s, RestaurantPricingForm::beforeDiscount);
    m_basis->addItem(u"After discounts"_s, RestaurantPricingForm::afterDiscount);
    // A basis of another form is shown as stored and sent back unless one is picked.
    if (basis != RestaurantPricingForm::beforeDiscount &&
        basis != RestaurantPricingForm::afterDiscount)
        m_basis->addItem(basis, basis);
    m_basis->setCurrentIndex(m_basis->findData(basis));
}

RestaurantPricingForm RestaurantPricingSettingsPanel::form() const
{
    RestaurantPricingForm out;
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
    std::optional<Json> body = form().body();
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
