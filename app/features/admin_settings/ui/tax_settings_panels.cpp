#include "features/admin_settings/ui/tax_settings_panels.h"

#include "features/admin_settings/state/settings_form_model.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kTaxGreen(0x38, 0x8E, 0x3C);

QLabel *taxIcon(LineIcon icon, const QColor &color, QWidget *parent, int size = 20)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

} // namespace

BooleanStatusIcon::BooleanStatusIcon(const Json &value, QWidget *parent)
    : QLabel(parent)
    , m_on(settingsIsOn(value))
{
    setObjectName(m_on ? u"statusOn"_s : u"statusOff"_s);
    setFixedSize(20, 20);
    setPixmap(lineIconPixmap(m_on ? LineIcon::checkCircle : LineIcon::minus,
                             m_on ? kTaxGreen : appliedTheme().colors().onSurfaceVariant, 20,
                             devicePixelRatioF()));
    setAccessibleName(m_on ? u"Yes"_s : u"No"_s);
}

CountryDropdownField::CountryDropdownField(const QString &label, const std::optional<QString> &code,
                                           std::function<void(std::optional<QString>)> onChanged,
                                           const QString &helpText, bool allowAll, QWidget *parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
    , m_allowAll(allowAll)
    , m_onChanged(std::move(onChanged))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(label, u"labelMedium"_s, this));
    m_combo->setAccessibleName(label);
    column->addWidget(m_combo);
    if (!helpText.isEmpty())
        column->addWidget(adminSettingsMuted(helpText, this));
    setCode(code);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QString value = m_combo->itemData(index).toString();
        if (m_onChanged)
            m_onChanged(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    });
}

void CountryDropdownField::setCode(const std::optional<QString> &code)
{
    const QSignalBlocker quiet(m_combo);
    const QString current = code.value_or(QString()).trimmed();
    m_combo->clear();
    if (m_allowAll)
        m_combo->addItem(u"All countries"_s, QString());
    const SettingsSelectOptions &countries = settingsCountryOptions();
    const bool known =
        std::any_of(countries.begin(), countries.end(),
                    [&current](const auto &option) { return option.value == current; });
    if (!current.isEmpty() && !known)
        m_combo->addItem(current, current);
    for (const SettingsSelectOption &option : countries)
        m_combo->addItem(option.label, option.value);
    // Without the all-countries entry an empty code shows Maldives; nothing is reported.
    const QString shown = current.isEmpty() && !m_allowAll ? u"MV"_s : current;
    m_combo->setCurrentIndex(shown.isEmpty() ? -1 : m_combo->findData(shown));
}

TaxSettingsPanel::TaxSettingsPanel(std::function<void(Json)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"taxSettingsPanel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *included = new PaymentSwitchRow(
        u"Prices include tax"_s,
        u"Enable this if your product prices already include tax. Tax will be displayed "
        u"separately but not added to the total."_s,
        false, [this](bool on) { change("taxes_included", on); });
    m_included = included->toggle();
    auto *shipping = new PaymentSwitchRow(
        u"Charge tax on shipping"_s,
        u"Apply tax rates to shipping charges where applicable based on location rules."_s, false,
        [this](bool on) { change("tax_shipping", on); });
    m_shipping = shipping->toggle();
    column->addWidget(new PaymentGatewaySection(
        LineIcon::calculator, u"Tax Collection"_s,
        u"Configure how taxes are calculated for your store."_s, {included, shipping}, this));
    m_country = new CountryDropdownField(
        u"Store Country"_s, std::nullopt,
        [this](std::optional<QString> code) {
            change("tax_country_code", code ? Json(code->toStdString()) : Json());
        },
        u"Your store country of operation. Used as default for tax calculations when customer "
        u"location is unknown."_s,
        false);
    m_country->setFixedWidth(kSectionControlWidth);
    PaymentTextFieldOptions vatOptions;
    vatOptions.helperText =
        u"Your business VAT or GST registration number displayed on invoices."_s;
    auto *vat = new PaymentTextField(
        u"VAT/GST Number"_s, Json(),
        [this](QString text) { change("tax_vat_number", text.toStdString()); }, vatOptions);
    m_vat = vat->findChild<QLineEdit *>();
    column->addWidget(new PaymentGatewaySection(
        LineIcon::storefront, u"Store Tax Information"_s,
        u"Your business tax details for invoices and compliance."_s, {m_country, vat}, this));
    auto *euB2b = new PaymentSwitchRow(
        u"Enable EU B2B reverse charge"_s,
        u"Allow VAT-registered EU businesses to purchase without VAT. Customers will need to "
        u"provide their VAT number at checkout."_s,
        false, [this](bool on) { change("tax_exempt_eu_b2b", on); });
    m_euB2b = euB2b->toggle();
    column->addWidget(new PaymentGatewaySection(
        LineIcon::globe, u"EU VAT Settings"_s,
        u"Special settings for selling to European Union customers."_s, {euB2b}, this));
}

void TaxSettingsPanel::setValues(const Json &sectionData)
{
    m_data = settingsMapOf(sectionData);
    const auto setSwitch = [this](QCheckBox *toggle, const char *key) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(settingsFlag(m_data, key));
    };
    setSwitch(m_included, "taxes_included");
    setSwitch(m_shipping, "tax_shipping");
    setSwitch(m_euB2b, "tax_exempt_eu_b2b");
    m_country->setCode(settingsOptionalText(m_data, "tax_country_code"));
    const QString vatText = settingsText(m_data, "tax_vat_number");
    // The text being typed stays where it is.
    if (m_vat && m_vat->text() != vatText) {
        const QSignalBlocker quiet(m_vat);
        m_vat->setText(vatText);
    }
}

void TaxSettingsPanel::change(const char *key, Json value)
{
    Json next = m_data;
    next[key] = std::move(value);
    m_data = next;
    if (m_onChanged)
        m_onChanged(std::move(next));
}

TaxRatesPanel::TaxRatesPanel(const Json &ratesAnswer, TaxRatesPanelActions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"taxRatesPanel"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new FieldCard(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(taxIcon(LineIcon::longReceipt, colors.primary, card));
    header->addWidget(styledPlainLabel(u"Tax Rates"_s, u"titleSmall"_s, card), 1);
    QPushButton *create = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                                     u"New tax rate"_s, card);
    create->setObjectName(u"taxRateCreate"_s);
    create->setEnabled(static_cast<bool>(actions.create));
    if (actions.create)
        connect(create, &QPushButton::clicked, this, actions.create);
    header->addWidget(create);
    column->addLayout(header);

    const QList<Json> rates = taxRateRows(ratesAnswer);
    if (rates.isEmpty()) {
        QLabel *empty = adminSettingsMuted(u"No tax rates configured."_s, card);
        empty->setObjectName(u"taxRatesEmpty"_s);
        column->addWidget(empty);
        return;
    }
    auto *scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *table = new QWidget(scroll);
    table->setObjectName(u"taxRatesTable"_s);
    auto *grid = new QGridLayout(table);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    const QStringList headings{u"Name"_s,         u"Rate"_s,      u"Location"_s,
                               u"Tax Shipping"_s, u"Is active"_s, u"Actions"_s};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(styledPlainLabel(headings[c], u"labelMedium"_s, table), 0, c);
    int row = 1;
    for (const Json &rate : rates) {
        grid->addWidget(plainLabel(settingsText(rate, "name"), table), row, 0);
        grid->addWidget(plainLabel(taxRatePercentText(rate), table), row, 1);
        grid->addWidget(plainLabel(taxRateLocation(rate), table), row, 2);
        grid->addWidget(new BooleanStatusIcon(adminSettingsValue(rate, "shipping_taxable"), table),
                        row, 3);
        grid->addWidget(new BooleanStatusIcon(adminSettingsValue(rate, "is_active"), table), row,
                        4);
        grid->addLayout(
            adminSettingsRowButtons(table, u"taxRate"_s, rate, actions.edit, actions.remove), row,
            5);
        ++row;
    }
    grid->setColumnStretch(headings.size(), 1);
    scroll->setWidget(table);
    scroll->setMinimumHeight(table->sizeHint().height() + 8);
    column->addWidget(scroll);
    QLabel *count = adminSettingsMuted(taxRatesCountText(rates.size()), card);
    count->setObjectName(u"taxRatesCount"_s);
    column->addWidget(count);
}

TaxRateEditorDialog::TaxRateEditorDialog(const std::optional<Json> &rate, QWidget *parent)
    : QDialog(parent)
    , m_draft(TaxRateDraft::from(rate))
{
    setObjectName(u"taxRateEditorDialog"_s);
    const bool editing = rate.has_value();
    const QString title = editing ? u"Edit Tax Rate"_s : u"New Tax Rate"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleMedium"_s, this));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    body->setFixedWidth(720);
    auto *flow = new FlowLayout(body, 16, 14);
    QLabel *message = dialogMessageLabel(this);
    m_write = new DialogWrite(this, message);
    const auto follow = [this] {
        m_submit->setEnabled(m_draft.canSubmit() && !m_write->running());
        m_rateField->setError(m_draft.rateError());
    };
    const auto field = [&](QLineEdit *&editor, const QString &label, const QString &text,
                           DialogTextFieldOptions options, const char *key) {
        editor = new QLineEdit(text);
        options.width = 220;
        auto *shown = new DialogTextField(editor, label, std::move(options), body);
        m_write->addField(QString::fromLatin1(key), shown);
        flow->addWidget(shown);
        return shown;
    };
    DialogTextFieldOptions nameOptions;
    nameOptions.onChanged = [this, follow](QString text) {
        m_draft.name = std::move(text);
        follow();
    };
    field(m_name, u"Name"_s, m_draft.name, nameOptions, "name");
    m_name->setObjectName(u"taxRateName"_s);
    DialogTextFieldOptions rateOptions;
    rateOptions.suffixText = u"%"_s;
    rateOptions.numeric = true;
    rateOptions.onChanged = [this, follow](QString text) {
        m_draft.rate = std::move(text);
        follow();
    };
    m_rateField = field(m_rate, u"Rate"_s, m_draft.rate, rateOptions, "rate");
    m_rate->setObjectName(u"taxRateValue"_s);
    m_country = new CountryDropdownField(
        u"Country"_s, m_draft.countryCode,
        [this](std::optional<QString> code) { m_draft.countryCode = std::move(code); },
        u"Leave empty to apply to all countries."_s, true, body);
    m_country->setFixedWidth(220);
    flow->addWidget(m_country);
    QLineEdit *province = nullptr;
    DialogTextFieldOptions provinceOptions;
    provinceOptions.hintText = u"e.g., CA, NY, ON"_s;
    provinceOptions.onChanged = [this](QString text) { m_draft.province = std::move(text); };
    field(province, u"State/Province Code"_s, m_draft.province, provinceOptions, "province_code");
    DialogTextFieldOptions zipOptions;
    zipOptions.hintText = u"902*, 10001"_s;
    zipOptions.onChanged = [this](QString text) { m_draft.zip = std::move(text); };
    field(m_zip, u"ZIP/Postal Codes"_s, m_draft.zip, zipOptions, "zip_codes");
    DialogTextFieldOptions priorityOptions;
    priorityOptions.numeric = true;
    priorityOptions.onChanged = [this](QString text) { m_draft.priority = std::move(text); };
    field(m_priority, u"Priority"_s, m_draft.priority, priorityOptions, "priority");
    flow->addWidget(new DialogSwitch(
        u"Compound Tax"_s, std::nullopt, m_draft.compound,
        [this](bool on) { m_draft.compound = on; }, 220, body));
    flow->addWidget(new DialogSwitch(
        u"Tax Shipping"_s, std::nullopt, m_draft.shippingTaxable,
        [this](bool on) { m_draft.shippingTaxable = on; }, 220, body));
    flow->addWidget(new DialogSwitch(
        u"Active"_s, std::nullopt, m_draft.active, [this](bool on) { m_draft.active = on; }, 220,
        body));
    scroll->setWidget(body);
    scroll->setMinimumWidth(740);
    scroll->setMinimumHeight(std::min(body->sizeHint().height() + 8, 520));
    column->addWidget(scroll);
    column->addWidget(message);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    m_submit = makeButton(ButtonKind::filled, editing ? u"Save changes"_s : u"Create"_s, this);
    m_submit->setObjectName(u"taxRateSubmit"_s);
    buttons->addButton(m_submit, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);
    follow();
    m_write->addButton(cancel);
    m_write->addButton(m_submit, [this] { return m_draft.canSubmit(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (!m_draft.canSubmit() || m_write->running())
            return;
        m_result = m_draft.body();
        if (m_write->hasSubmit())
            m_write->run(*m_result);
        else
            accept();
    });
}

QString taxRateDeleteQuestion(const Json &rate)
{
    const QString shown = settingsText(rate, "name").trimmed();
    return u"Delete "_s + (shown.isEmpty() ? u"this tax rate"_s : shown) + u'?';
}

} // namespace kelvra
