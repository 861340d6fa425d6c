#include "features/admin_settings/ui/shipping_settings_panels.h"

#include "features/admin_settings/state/settings_form_model.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "features/admin_settings/ui/tax_settings_panels.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *shippingChip(const QString &text, QWidget *parent)
{
    QLabel *chip = styledPlainLabel(text, u"labelSmall"_s, parent);
    chip->setStyleSheet(u"border:1px solid %1;border-radius:10px;padding:2px 8px;"_s.arg(
        appliedTheme().colors().outlineVariant.name()));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QString shippingName(const Json &map)
{
    return settingsText(map, "name");
}

// A card: header (icon, title, optional subtitle, the "New" button), then the rows or the
// empty text, then the count.
QVBoxLayout *shippingCard(QWidget *owner, LineIcon icon, const QString &title,
                          const QString &subtitle, const QString &buttonText,
                          const QString &buttonName, std::function<void()> create)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new FieldCard(nullptr, owner);
    owner->layout()->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    auto *iconLabel = new QLabel(card);
    iconLabel->setPixmap(lineIconPixmap(icon, colors.primary, 20, card->devicePixelRatioF()));
    header->addWidget(iconLabel);
    auto *titles = new QVBoxLayout;
    titles->addWidget(styledPlainLabel(title, u"titleSmall"_s, card));
    if (!subtitle.isEmpty())
        titles->addWidget(adminSettingsMuted(subtitle, card));
    header->addLayout(titles, 1);
    QPushButton *add = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                                  buttonText, card);
    add->setObjectName(buttonName);
    add->setEnabled(static_cast<bool>(create));
    if (create)
        QObject::connect(add, &QPushButton::clicked, card, create);
    header->addWidget(add);
    column->addLayout(header);
    return column;
}

QWidget *shippingTable(QWidget *card, const QString &name, const QStringList &headings,
                       QGridLayout *&grid)
{
    auto *scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *table = new QWidget(scroll);
    table->setObjectName(name);
    grid = new QGridLayout(table);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(styledPlainLabel(headings[c], u"labelMedium"_s, table), 0, c);
    grid->setColumnStretch(headings.size(), 1);
    scroll->setWidget(table);
    return scroll;
}

QLineEdit *shippingField(QWidget *body, FlowLayout *flow, const QString &label, const QString &text,
                         DialogTextFieldOptions options)
{
    auto *editor = new QLineEdit(text);
    options.width = options.width == 260 ? 220 : options.width;
    flow->addWidget(new DialogTextField(editor, label, std::move(options), body));
    return editor;
}

// The field a dialog's editor stands in.
DialogTextField *shippingFieldOf(QLineEdit *editor)
{
    return qobject_cast<DialogTextField *>(editor->parentWidget());
}

} // namespace

ShippingSettingsPanel::ShippingSettingsPanel(const Json &sectionData,
                                             const std::optional<Json> &ratesAnswer,
                                             const QString &currency,
                                             ShippingSettingsActions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"shippingSettingsPanel"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    const QList<Json> zones = shippingEntries(sectionData);
    const std::optional<QString> stored = settingsOptionalText(sectionData, "selected_zone_id");
    QString selectedId = stored.value_or(QString());
    if (!stored && !zones.isEmpty())
        selectedId = shippingId(zones.front());
    std::optional<Json> selectedZone;
    for (const Json &zone : zones) {
        if (shippingId(zone) == selectedId) {
            selectedZone = zone;
            break;
        }
    }
    if (!selectedZone && !zones.isEmpty())
        selectedZone = zones.front();

    QVBoxLayout *zonesColumn =
        shippingCard(this, LineIcon::localShipping, u"Shipping Zones"_s, QString(),
                     u"New shipping zone"_s, u"shippingZoneCreate"_s, actions.createZone);
    QWidget *zonesCard = zonesColumn->parentWidget();
    if (zones.isEmpty()) {
        QLabel *empty = adminSettingsMuted(u"No shipping zones configured."_s, zonesCard);
        empty->setObjectName(u"shippingZonesEmpty"_s);
        empty->setContentsMargins(16, 16, 16, 16);
        zonesColumn->addWidget(empty);
    } else {
        QGridLayout *grid = nullptr;
        QWidget *scroll = shippingTable(
            zonesCard, u"shippingZonesTable"_s,
            {u"Name"_s, u"Countries"_s, u"Rates"_s, u"Rest of World"_s, u"Actions"_s}, grid);
        QWidget *table = grid->parentWidget();
        int row = 1;
        for (const Json &zone : zones) {
            const QString id = shippingId(zone);
            const bool chosen = !selectedId.isEmpty() && id == selectedId;
            auto *name = new QPushButton(shippingName(zone), table);
            name->setObjectName(chosen ? u"shippingZoneSelected"_s : u"shippingZoneRow"_s);
            setButtonKind(name, chosen ? ButtonKind::filled : ButtonKind::text);
            name->setCheckable(true);
            name->setChecked(chosen);
            name->setEnabled(static_cast<bool>(actions.selectZone) && !id.isEmpty());
            if (actions.selectZone && !id.isEmpty())
                connect(name, &QPushButton::clicked, this,
                        [select = actions.selectZone, id] { select(id); });
            grid->addWidget(name, row, 0);
            grid->addWidget(plainLabel(shippingZoneCountriesLabel(zone), table), row, 1);
            grid->addWidget(shippingChip(settingsTextOr(zone, "rates_count", u"0"_s), table), row,
                            2);
            grid->addWidget(
                new BooleanStatusIcon(adminSettingsValue(zone, "is_rest_of_world"), table), row, 3);
            grid->addLayout(adminSettingsRowButtons(table, u"shippingZone"_s, zone,
                                                    actions.updateZone, actions.deleteZone),
                            row, 4);
            ++row;
        }
        scroll->setMinimumHeight(table->sizeHint().height() + 8);
        zonesColumn->addWidget(scroll);
    }
    QLabel *zonesCount = adminSettingsMuted(shippingCountText(zones.size()), zonesCard);
    zonesCount->setObjectName(u"shippingZonesCount"_s);
    zonesColumn->addWidget(zonesCount);

    if (!selectedZone)
        return;
    const QString zoneName = shippingName(*selectedZone);
    QVBoxLayout *ratesColumn = shippingCard(
        this, LineIcon::payments, u"Shipping Rates"_s,
        zoneName.isEmpty() ? u"Selected zone"_s : zoneName, u"New shipping rate"_s,
        u"shippingRateCreate"_s, ratesAnswer ? actions.createRate : std::function<void()>());
    QWidget *ratesCard = ratesColumn->parentWidget();
    const QList<Json> rates = ratesAnswer ? shippingEntries(*ratesAnswer) : QList<Json>();
    if (rates.isEmpty()) {
        QLabel *empty = adminSettingsMuted(u"No shipping rates configured."_s, ratesCard);
        empty->setObjectName(u"shippingRatesEmpty"_s);
        empty->setContentsMargins(16, 16, 16, 16);
        ratesColumn->addWidget(empty);
    } else {
        QGridLayout *grid = nullptr;
        QWidget *scroll = shippingTable(
            ratesCard, u"shippingRatesTable"_s,
            {u"Name"_s, u"Type"_s, u"Price"_s, u"Delivery Time"_s, u"Is active"_s, u"Actions"_s},
            grid);
        QWidget *table = grid->parentWidget();
        int row = 1;
        for (const Json &rate : rates) {
            grid->addWidget(plainLabel(shippingName(rate), table), row, 0);
            grid->addWidget(
                shippingChip(shippingRateTypeLabel(adminSettingsValue(rate, "type")), table), row,
                1);
            QLabel *price = plainLabel(shippingRatePrice(rate, currency), table);
            price->setObjectName(u"shippingRatePrice"_s);
            grid->addWidget(price, row, 2);
            grid->addWidget(plainLabel(estimatedShippingDelivery(rate), table), row, 3);
            grid->addWidget(new BooleanStatusIcon(adminSettingsValue(rate, "is_active"), table),
                            row, 4);
            grid->addLayout(adminSettingsRowButtons(table, u"shippingRate"_s, rate,
                                                    actions.updateRate, actions.deleteRate),
                            row, 5);
            ++row;
        }
        scroll->setMinimumHeight(table->sizeHint().height() + 8);
        ratesColumn->addWidget(scroll);
    }
    const qsizetype n = rates.size();
    QLabel *ratesCount = adminSettingsMuted(
        u"Showing 1 to %1 of %1 %2"_s.arg(n).arg(n == 1 ? u"result"_s : u"results"_s), ratesCard);
    ratesCount->setObjectName(u"shippingRatesCount"_s);
    ratesColumn->addWidget(ratesCount);
}

ShippingCountriesPicker::ShippingCountriesPicker(const QStringList &codes, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"shippingCountriesPicker"_s);
    setWindowTitle(u"Select Countries"_s);
    for (const QString &code : codes) {
        if (!m_selected.contains(code))
            m_selected << code;
    }
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Select Countries"_s, u"titleMedium"_s, this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"shippingCountriesSearch"_s);
    m_search->setPlaceholderText(u"Search"_s);
    m_search->setAccessibleName(u"Search"_s);
    column->addWidget(m_search);
    auto *listHost = new QWidget(this);
    listHost->setFixedSize(520, 460);
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    column->addWidget(listHost);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    m_apply = makeButton(ButtonKind::filled, u"Apply"_s, this);
    m_apply->setObjectName(u"shippingCountriesApply"_s);
    buttons->addButton(m_apply, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        QStringList sorted = m_selected;
        sorted.sort();
        m_result = sorted;
        accept();
    });
    connect(m_search, &QLineEdit::textChanged, this, [this] { refilter(); });
    refilter();
    m_search->setFocus();
}

void ShippingCountriesPicker::refilter()
{
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (const SettingsSelectOption &option :
         settingsFilterOptions(settingsCountryOptions(), m_search->text())) {
        auto *box = new QCheckBox(option.label, m_list->parentWidget());
        box->setObjectName(u"country_"_s + option.value);
        box->setChecked(m_selected.contains(option.value));
        connect(box, &QCheckBox::toggled, this, [this, code = option.value](bool on) {
            if (on && !m_selected.contains(code))
                m_selected << code;
            if (!on)
                m_selected.removeAll(code);
        });
        m_list->addWidget(box);
    }
    m_list->addStretch(1);
}

QCheckBox *ShippingCountriesPicker::box(const QString &code) const
{
    for (QCheckBox *box : findChildren<QCheckBox *>(u"country_"_s + code)) {
        if (box->isVisibleTo(this))
            return box;
    }
    return nullptr;
}

ShippingZoneEditorDialog::ShippingZoneEditorDialog(const std::optional<Json> &zone, QWidget *parent)
    : QDialog(parent)
    , m_draft(ShippingZoneDraft::from(zone))
{
    setObjectName(u"shippingZoneEditorDialog"_s);
    const bool editing = zone.has_value();
    const QString title = editing ? u"Edit Shipping Zone"_s : u"New Shipping Zone"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleMedium"_s, this));
    auto *body = new QWidget(this);
    body->setFixedWidth(620);
    auto *fields = new QVBoxLayout(body);
    fields->setContentsMargins(0, 0, 0, 0);
    auto *nameRow = new QWidget(body);
    auto *nameFlow = new FlowLayout(nameRow, 16, 14);
    DialogTextFieldOptions nameOptions;
    nameOptions.hintText = u"e.g., Domestic, Europe, Asia Pacific"_s;
    nameOptions.onChanged = [this](QString text) {
        m_draft.name = std::move(text);
        m_submit->setEnabled(m_draft.canSubmit() && !m_write->running());
    };
    m_name = shippingField(nameRow, nameFlow, u"Name"_s, m_draft.name, nameOptions);
    m_name->setObjectName(u"shippingZoneName"_s);
    QLabel *message = dialogMessageLabel(this);
    m_write = new DialogWrite(this, message);
    m_write->addField(u"name"_s, shippingFieldOf(m_name));
    fields->addWidget(nameRow);
    auto *world = new DialogSwitch(
        u"Rest of World"_s,
        u"Enable this to make this zone catch all countries not covered by other zones"_s,
        m_draft.restOfWorld,
        [this](bool on) {
            m_draft.restOfWorld = on;
            m_draft.countries.clear();
            renderCountries();
        },
        620, body);
    world->toggle()->setObjectName(u"shippingZoneRestOfWorld"_s);
    fields->addWidget(world);
    m_countries = new QWidget(body);
    new QVBoxLayout(m_countries);
    m_countries->layout()->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(m_countries);
    auto *positionRow = new QWidget(body);
    auto *positionFlow = new FlowLayout(positionRow, 16, 14);
    DialogTextFieldOptions positionOptions;
    positionOptions.hintText = u"0"_s;
    positionOptions.numeric = true;
    positionOptions.onChanged = [this](QString text) { m_draft.position = std::move(text); };
    m_write->addField(u"position"_s,
                      shippingFieldOf(shippingField(positionRow, positionFlow, u"Position"_s,
                                                    m_draft.position, positionOptions)));
    fields->addWidget(positionRow);
    fields->addWidget(adminSettingsMuted(u"Lower numbers have higher priority"_s, body));
    column->addWidget(body);
    column->addWidget(message);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    m_submit = makeButton(ButtonKind::filled, editing ? u"Save changes"_s : u"Create"_s, this);
    m_submit->setObjectName(u"shippingZoneSubmit"_s);
    m_submit->setEnabled(m_draft.canSubmit());
    buttons->addButton(m_submit, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);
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
    renderCountries();
}

void ShippingZoneEditorDialog::renderCountries()
{
    QLayout *layout = m_countries->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_countries->setVisible(!m_draft.restOfWorld);
    if (m_draft.restOfWorld)
        return;
    auto *frame = new QFrame(m_countries);
    frame->setProperty("outlined", true);
    auto *frameColumn = new QVBoxLayout(frame);
    frameColumn->addWidget(styledPlainLabel(u"Countries"_s, u"labelMedium"_s, frame));
    auto *chips = new QWidget(frame);
    auto *flow = new FlowLayout(chips, 8, 8);
    if (m_draft.countries.isEmpty())
        flow->addWidget(adminSettingsMuted(u"Select countries..."_s, chips));
    for (const QString &code : m_draft.countries) {
        QString label = code;
        for (const SettingsSelectOption &option : settingsCountryOptions()) {
            if (option.value == code)
                label = option.label;
        }
        QPushButton *chip = makeButton(ButtonKind::outlined, label + u"  ×"_s, chips);
        chip->setObjectName(u"shippingCountryChip"_s);
        connect(chip, &QPushButton::clicked, this, [this, code] {
            // After the click: the chip goes with the rebuild.
            QTimer::singleShot(0, this, [this, code] {
                m_draft.countries.removeAll(code);
                renderCountries();
            });
        });
        flow->addWidget(chip);
    }
    frameColumn->addWidget(chips);
    QPushButton *pick =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::globe, appliedTheme().colors().primary),
                   u"Select countries"_s, frame);
    pick->setObjectName(u"shippingCountriesPick"_s);
    connect(pick, &QPushButton::clicked, this, [this] {
        auto *picker = new ShippingCountriesPicker(m_draft.countries, this);
        const QPointer<ShippingCountriesPicker> held(picker);
        const QPointer<ShippingZoneEditorDialog> self(this);
        connect(picker, &QDialog::finished, this, [this, held, self](int) {
            if (!self || !held)
                return;
            if (const std::optional<QStringList> codes = held->result()) {
                m_draft.countries = *codes;
                renderCountries();
            }
            held->deleteLater();
        });
        picker->open();
    });
    frameColumn->addWidget(pick);
    layout->addWidget(frame);
    layout->addWidget(
        adminSettingsMuted(u"Select the countries this shipping zone applies to"_s, m_countries));
}

ShippingRateEditorDialog::ShippingRateEditorDialog(const std::optional<Json> &rate,
                                                   const QString &currency, QWidget *parent)
    : QDialog(parent)
    , m_draft(ShippingRateDraft::from(rate))
{
    setObjectName(u"shippingRateEditorDialog"_s);
    const bool editing = rate.has_value();
    const QString name = editing ? shippingName(*rate) : QString();
    const QString title = editing ? u"Edit "_s + (name.isEmpty() ? u"Shipping Rate"_s : name)
                                  : u"New Shipping Rate"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleMedium"_s, this));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setFixedWidth(920);
    auto *cards = new FlowLayout(body, 16, 16);
    const auto follow = [this] {
        m_submit->setEnabled(m_draft.canSubmit() && !m_write->running());
    };
    QLabel *message = dialogMessageLabel(this);
    m_write = new DialogWrite(this, message);
    const auto field = [](QString *target, const QString &label, const QString &hint,
                          const QString &prefix, const QString &helper, bool numeric,
                          std::function<void()> after = {}) {
        auto *editor = new QLineEdit(*target);
        DialogTextFieldOptions options;
        options.hintText = hint;
        options.prefixText = prefix;
        options.helperText = helper;
        options.numeric = numeric;
        options.width = 190;
        options.onChanged = [target, after](QString text) {
            *target = std::move(text);
            if (after)
                after();
        };
        return std::pair{editor, new DialogTextField(editor, label, options)};
    };
    auto [nameEditor, nameField] =
        field(&m_draft.name, u"Name"_s, u"e.g., Standard Shipping, Express Delivery"_s, QString(),
              QString(), false, follow);
    m_name = nameEditor;
    m_name->setObjectName(u"shippingRateName"_s);
    auto *typeBox = new QWidget;
    typeBox->setFixedWidth(190);
    auto *typeColumn = new QVBoxLayout(typeBox);
    typeColumn->setContentsMargins(0, 0, 0, 0);
    typeColumn->addWidget(styledPlainLabel(u"Type"_s, u"labelMedium"_s, typeBox));
    auto *type = new QComboBox(typeBox);
    type->setObjectName(u"shippingRateType"_s);
    for (const auto &[value, label] :
         {std::pair{u"flat"_s, u"Flat Rate"_s}, std::pair{u"free"_s, u"Free Shipping"_s},
          std::pair{u"weight_based"_s, u"Weight Based"_s},
          std::pair{u"price_based"_s, u"Price Based"_s}})
        type->addItem(label, value);
    if (type->findData(m_draft.type) < 0)
        type->insertItem(0, shippingRateTypeLabel(Json(m_draft.type.toStdString())), m_draft.type);
    type->setCurrentIndex(type->findData(m_draft.type));
    typeColumn->addWidget(type);
    connect(type, &QComboBox::activated, this,
            [this, type](int index) { setType(type->itemData(index).toString()); });
    auto [priceEditor, priceField] =
        field(&m_draft.price, u"Price"_s, u"0.00"_s, currency, QString(), true, follow);
    m_price = priceEditor;
    m_price->setObjectName(u"shippingRatePriceField"_s);
    m_priceField = priceField;
    m_priceField->setVisible(m_draft.type != u"free"_s);
    auto [descriptionEditor, descriptionField] =
        field(&m_draft.description, u"Description"_s, u"e.g., Delivered in 5-7 business days"_s,
              QString(), QString(), false);
    (void)descriptionEditor;
    auto *active = new DialogSwitch(
        u"Active"_s, std::nullopt, m_draft.active, [this](bool on) { m_draft.active = on; }, 190);
    cards->addWidget(
        new DialogSectionCard(420, u"Rate Details"_s, std::nullopt,
                              {nameField, typeBox, m_priceField, descriptionField, active}, body));
    auto [minDays, minDaysField] =
        field(&m_draft.minDays, u"Minimum Days"_s, u"e.g., 5"_s, QString(), QString(), true);
    auto [maxDays, maxDaysField] =
        field(&m_draft.maxDays, u"Maximum Days"_s, u"e.g., 7"_s, QString(), QString(), true);
    (void)minDays;
    (void)maxDays;
    cards->addWidget(new DialogSectionCard(420, u"Delivery Estimate"_s, std::nullopt,
                                           {minDaysField, maxDaysField}, body));
    auto [minOrder, minOrderField] =
        field(&m_draft.minOrder, u"Minimum Order Total"_s, u"Leave empty for no minimum"_s,
              currency, u"Rate will only be shown for orders above this amount"_s, true);
    auto [maxOrder, maxOrderField] =
        field(&m_draft.maxOrder, u"Maximum Order Total"_s, u"Leave empty for no maximum"_s,
              currency, u"Rate will only be shown for orders below this amount"_s, true);
    auto [minWeight, minWeightField] =
        field(&m_draft.minWeight, u"Minimum Weight (kg)"_s, u"Leave empty for no minimum"_s,
              QString(), QString(), true);
    auto [maxWeight, maxWeightField] =
        field(&m_draft.maxWeight, u"Maximum Weight (kg)"_s, u"Leave empty for no maximum"_s,
              QString(), QString(), true);
    (void)minOrder;
    (void)maxOrder;
    (void)minWeight;
    (void)maxWeight;
    cards->addWidget(new DialogSectionCard(
        420, u"Conditions"_s, u"Set conditions for when this rate is available"_s,
        {minOrderField, maxOrderField, minWeightField, maxWeightField}, body));
    scroll->setWidget(body);
    scroll->setMinimumSize(940, std::min(body->sizeHint().height() + 8, 600));
    column->addWidget(scroll);
    for (const auto &[key, shown] :
         {std::pair{"name", nameField}, std::pair{"price", priceField},
          std::pair{"description", descriptionField}, std::pair{"estimated_days_min", minDaysField},
          std::pair{"estimated_days_max", maxDaysField},
          std::pair{"min_order_total", minOrderField}, std::pair{"max_order_total", maxOrderField},
          std::pair{"min_weight", minWeightField}, std::pair{"max_weight", maxWeightField}})
        m_write->addField(QString::fromLatin1(key), shown);
    column->addWidget(message);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    m_submit = makeButton(ButtonKind::filled, editing ? u"Save changes"_s : u"Create"_s, this);
    m_submit->setObjectName(u"shippingRateSubmit"_s);
    buttons->addButton(m_submit, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);
    m_write->addButton(cancel);
    m_write->addButton(m_submit, [this] { return m_draft.canSubmit(); });
    follow();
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

void ShippingRateEditorDialog::setType(const QString &type)
{
    m_draft.type = type;
    m_priceField->setVisible(type != u"free"_s);
    m_submit->setEnabled(m_draft.canSubmit() && !m_write->running());
}

QString shippingZoneDeleteQuestion(const Json &zone)
{
    const QString name = shippingName(zone).trimmed();
    return u"Delete "_s + (name.isEmpty() ? u"this shipping zone"_s : name) + u" and its rates?"_s;
}

QString shippingRateDeleteQuestion(const Json &rate)
{
    const QString name = shippingName(rate).trimmed();
    return u"Delete "_s + (name.isEmpty() ? u"this shipping rate"_s : name) + u'?';
}

} // namespace kelvra
