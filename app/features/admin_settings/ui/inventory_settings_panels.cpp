#include "features/admin_settings/ui/inventory_settings_panels.h"

#include "data/models/inventory_settings_model.h"
#include "features/admin_settings/state/settings_form_model.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "features/admin_settings/ui/tax_settings_panels.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kInventoryRed(0xD3, 0x2F, 0x2F);
const QColor kInventoryAmber(0xF5, 0x7C, 0x00);
const QColor kInventoryGreen(0x38, 0x8E, 0x3C);

struct InventoryChoice {
    QString value;
    QString label;
    QString description;
};

const QList<InventoryChoice> &inventoryCostingMethods()
{
    static const QList<InventoryChoice> methods{
        {u"standard"_s, u"Standard (Manual)"_s,
         u"Cost is a manual default entered on each variant. Reports use it as a fallback "
         u"only."_s},
        {u"wac"_s, u"Weighted Average Cost (WAC)"_s,
         u"Cost auto-recalculates on each receipt using a moving weighted average. Recommended "
         u"when supplier prices drift."_s},
        {u"batch_specific"_s, u"Batch-Specific"_s,
         u"Batch/lot cost is authoritative. Variant cost is informational only. Requires "
         u"Batch/Lot Tracking to be enabled."_s},
    };
    return methods;
}

const QList<InventoryChoice> &inventoryPickingStrategies()
{
    static const QList<InventoryChoice> strategies{
        {u"fefo"_s, u"FEFO (First Expired, First Out)"_s, {}},
        {u"fifo"_s, u"FIFO (First In, First Out)"_s, {}},
        {u"lifo"_s, u"LIFO (Last In, First Out)"_s, {}},
        {u"manual"_s, u"Manual"_s, {}},
    };
    return strategies;
}

Json inventorySettingsMap(const Json &values)
{
    return settingsMapAt(values, "settings");
}

// A labelled drop-down of the choices with an optional helper below.
QWidget *inventoryChoiceField(const QString &label, const QList<InventoryChoice> &choices,
                              QComboBox *&combo, const QString &helper, QWidget *parent)
{
    auto *field = new QWidget(parent);
    field->setFixedWidth(kSectionControlWidth);
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(label, u"labelMedium"_s, field));
    combo = new QComboBox(field);
    combo->setAccessibleName(label);
    for (const InventoryChoice &choice : choices)
        combo->addItem(choice.label, choice.value);
    column->addWidget(combo);
    if (!helper.isEmpty())
        column->addWidget(adminSettingsMuted(helper, field));
    return field;
}

// A number field of the section: digits only, its unit after it, the helper below.
QWidget *inventoryNumberField(const QString &label, const QString &suffix, const QString &helper,
                              QLineEdit *&editor, std::function<void(QString)> onChanged,
                              QWidget *parent)
{
    editor = new QLineEdit;
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), editor));
    DialogTextFieldOptions options;
    options.suffixText = suffix;
    options.helperText = helper;
    options.numeric = true;
    options.width = kSectionControlWidth;
    options.onChanged = std::move(onChanged);
    return new DialogTextField(editor, label, std::move(options), parent);
}

int inventoryParsedOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void inventorySetCombo(QComboBox *combo, const QString &value)
{
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(std::max(0, combo->findData(value)));
}

void inventorySetLine(QLineEdit *editor, const QString &text)
{
    if (editor->text() == text)
        return;
    const QSignalBlocker quiet(editor);
    editor->setText(text);
}

} // namespace

InventoryCostingMethodField::InventoryCostingMethodField(std::function<void(QString)> onChanged,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"inventoryCostingMethod"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *field = inventoryChoiceField(u"Costing Method"_s, inventoryCostingMethods(), m_combo,
                                          QString(), this);
    column->addWidget(field);
    m_description = adminSettingsMuted(QString(), this);
    m_description->setObjectName(u"inventoryCostingDescription"_s);
    m_description->setFixedWidth(kSectionControlWidth);
    column->addWidget(m_description);
    setMethod(Json());
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QString value = m_combo->itemData(index).toString();
        if (value.isEmpty())
            return;
        m_description->setText(inventoryCostingMethods().at(index).description);
        if (m_onChanged)
            m_onChanged(value);
    });
}

void InventoryCostingMethodField::setMethod(const Json &method)
{
    const QString value = settingsScalarText(method);
    const auto &methods = inventoryCostingMethods();
    qsizetype index = 0;
    for (qsizetype i = 0; i < methods.size(); ++i) {
        if (methods.at(i).value == value)
            index = i;
    }
    const QSignalBlocker quiet(m_combo);
    m_combo->setCurrentIndex(int(index));
    m_description->setText(methods.at(index).description);
}

QString InventoryCostingMethodField::description() const
{
    return m_description->text();
}

InventoryLocationsPanel::InventoryLocationsPanel(const QList<Json> &locations,
                                                 const InventorySettingsActions &actions,
                                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"inventoryLocationsPanel"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new FieldCard(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(card);
    icon->setPixmap(lineIconPixmap(LineIcon::warehouse, colors.primary, 20, devicePixelRatioF()));
    header->addWidget(icon);
    header->addWidget(styledPlainLabel(u"Inventory Locations"_s, u"titleSmall"_s, card), 1);
    QPushButton *create = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                                     u"New inventory location"_s, card);
    create->setObjectName(u"inventoryLocationCreate"_s);
    create->setEnabled(static_cast<bool>(actions.create));
    if (actions.create)
        connect(create, &QPushButton::clicked, this, actions.create);
    header->addWidget(create);
    column->addLayout(header);

    if (locations.isEmpty()) {
        QLabel *empty = adminSettingsMuted(u"No inventory locations configured."_s, card);
        empty->setObjectName(u"inventoryLocationsEmpty"_s);
        column->addWidget(empty);
    } else {
        auto *scroll = new QScrollArea(card);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *table = new QWidget(scroll);
        table->setObjectName(u"inventoryLocationsTable"_s);
        auto *grid = new QGridLayout(table);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(8);
        const QStringList headings{u"Name"_s,      u"City"_s,         u"Active"_s,
                                   u"Online"_s,    u"Products"_s,     u"Total Stock"_s,
                                   u"Low Stock"_s, u"Out of Stock"_s, u"Actions"_s};
        for (int c = 0; c < headings.size(); ++c)
            grid->addWidget(styledPlainLabel(headings[c], u"labelMedium"_s, table), 0, c);
        int row = 1;
        for (const Json &location : locations) {
            grid->addWidget(plainLabel(settingsText(location, "name"), table), row, 0);
            grid->addWidget(plainLabel(settingsText(location, "city"), table), row, 1);
            grid->addWidget(new BooleanStatusIcon(adminSettingsValue(location, "is_active"), table),
                            row, 2);
            grid->addWidget(new BooleanStatusIcon(
                                adminSettingsValue(location, "fulfills_online_orders"), table),
                            row, 3);
            const auto figure = [&](const char *key, int at, std::optional<QColor> color) {
                QLabel *label = plainLabel(
                    QString::number(inventoryFigure(adminSettingsValue(location, key))), table);
                label->setObjectName(QString::fromLatin1(key));
                if (color)
                    label->setStyleSheet(u"color: %1;"_s.arg(color->name()));
                grid->addWidget(label, row, at);
            };
            figure("inventory_levels_count", 4, std::nullopt);
            figure("total_stock", 5, std::nullopt);
            figure("low_stock_count", 6, kInventoryAmber);
            figure("out_of_stock_count", 7, colors.error);
            grid->addLayout(adminSettingsRowButtons(table, u"inventoryLocation"_s, location,
                                                    actions.edit, actions.remove),
                            row, 8);
            ++row;
        }
        grid->setColumnStretch(headings.size(), 1);
        scroll->setWidget(table);
        scroll->setMinimumHeight(table->sizeHint().height() + 8);
        column->addWidget(scroll);
    }
    QLabel *count = adminSettingsMuted(inventoryLocationsCountText(locations.size()), card);
    count->setObjectName(u"inventoryLocationsCount"_s);
    column->addWidget(count);
}

InventoryStatusPanel::InventoryStatusPanel(const Json &status, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"inventoryStatusPanel"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new FieldCard(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setSpacing(12);
    column->addWidget(styledPlainLabel(u"Current Inventory Status"_s, u"titleSmall"_s, card));
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(16);
    const auto tile = [&](const QString &label, const char *key, const QString &subtitle,
                          const QColor &color, LineIcon icon) {
        auto *frame = new QFrame(card);
        frame->setObjectName(u"inventoryStatusTile"_s);
        frame->setProperty("outlined", true);
        auto *row = new QHBoxLayout(frame);
        auto *mark = new QLabel(frame);
        mark->setPixmap(lineIconPixmap(icon, color, 28, devicePixelRatioF()));
        row->addWidget(mark);
        auto *texts = new QVBoxLayout;
        texts->addWidget(styledPlainLabel(label, u"labelMedium"_s, frame));
        QLabel *value =
            styledPlainLabel(QString::number(inventoryFigure(adminSettingsValue(status, key))),
                             u"titleLarge"_s, frame);
        value->setObjectName(QString::fromLatin1(key));
        texts->addWidget(value);
        texts->addWidget(adminSettingsMuted(subtitle, frame));
        row->addLayout(texts, 1);
        tiles->addWidget(frame, 1);
    };
    tile(u"Out of Stock"_s, "out_of_stock", u"<= 0 units"_s, kInventoryRed, LineIcon::error);
    tile(u"Low Stock"_s, "low_stock", u"1 - threshold units"_s, kInventoryAmber, LineIcon::warning);
    tile(u"Healthy Stock"_s, "healthy_stock", u"> threshold units"_s, kInventoryGreen,
         LineIcon::checkCircle);
    tile(u"Total Variants"_s, "total_variants", u"Active product variants"_s, colors.primary,
         LineIcon::productBox);
    column->addLayout(tiles);
    const QString healthy = inventoryHealthyText(status);
    auto *bar = new QProgressBar(card);
    bar->setObjectName(u"inventoryHealthyBar"_s);
    bar->setRange(0, 100);
    bar->setValue(healthy.section(u'%', 0, 0).toInt());
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    bar->setStyleSheet(
        u"QProgressBar { background: %1; border: none; }"
        u"QProgressBar::chunk { background: %2; }"_s.arg(
            QColor(kInventoryRed.red(), kInventoryRed.green(), kInventoryRed.blue(), 40)
                .name(QColor::HexArgb),
            kInventoryGreen.name()));
    column->addWidget(bar);
    QLabel *share = styledPlainLabel(healthy, u"bodyMedium"_s, card);
    share->setObjectName(u"inventoryHealthyText"_s);
    share->setAlignment(Qt::AlignRight);
    column->addWidget(share);
    const QString note = inventoryLevelsNote(status);
    if (!note.isEmpty()) {
        QLabel *capped = adminSettingsMuted(note, card);
        capped->setObjectName(u"inventoryLevelsNote"_s);
        column->addWidget(capped);
    }
}

InventorySettingsPanel::InventorySettingsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"inventorySettingsPanel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The alert tests have no endpoint yet: shown, never enabled.
    auto *tests = new QHBoxLayout;
    tests->addStretch(1);
    for (const QString &label : {u"Test Expiration Alert"_s, u"Send Test Alert"_s}) {
        QPushButton *button = makeButton(ButtonKind::outlined, label, this);
        button->setEnabled(false);
        tests->addWidget(button);
    }
    column->addLayout(tests);

    QWidget *low = inventoryNumberField(
        u"Low Stock Threshold"_s, u"units"_s,
        u"Products with stock at or below this number will show \"Only X left\" warnings."_s, m_low,
        [this](QString text) {
            patch({{"low_stock_threshold", inventoryParsedOr(text, 10)}});
        },
        this);
    QWidget *out = inventoryNumberField(
        u"Out of Stock Threshold"_s, u"units"_s,
        u"Products at or below this stock level will be marked as \"Out of Stock\"."_s, m_out,
        [this](QString text) {
            patch({{"out_of_stock_threshold", inventoryParsedOr(text, 0)}});
        },
        this);
    column->addWidget(new PaymentGatewaySection(
        LineIcon::warning, u"Stock Thresholds"_s,
        u"Configure when to show stock alerts on your storefront and admin dashboard."_s,
        {low, out}, this));

    auto *batch = new PaymentSwitchRow(
        u"Enable Batch/Lot Tracking"_s,
        u"When enabled, you can track inventory by batch number, lot number, and expiration "
        u"date."_s,
        false, [this](bool on) {
            patch({{"batch_tracking_enabled", on}});
        });
    m_batch = batch->toggle();
    m_batchFields = new QWidget(this);
    m_batchFields->setObjectName(u"inventoryBatchFields"_s);
    auto *batchRow = new QHBoxLayout(m_batchFields);
    batchRow->setContentsMargins(0, 0, 0, 0);
    batchRow->setSpacing(20);
    batchRow->addWidget(inventoryChoiceField(
        u"Picking Strategy"_s, inventoryPickingStrategies(), m_picking,
        u"How should inventory be picked when fulfilling orders?"_s, m_batchFields));
    connect(m_picking, &QComboBox::activated, this, [this](int index) {
        const QString value = m_picking->itemData(index).toString();
        if (!value.isEmpty())
            patch({{"batch_picking_strategy", value.toStdString()}});
    });
    batchRow->addWidget(inventoryNumberField(
        u"Expiration Warning Days"_s, u"days"_s,
        u"Send alerts this many days before batches expire."_s, m_expiration,
        [this](QString text) {
            patch({{"expiration_warning_days", inventoryParsedOr(text, 30)}});
        },
        m_batchFields));
    batchRow->addStretch(1);
    column->addWidget(new PaymentGatewaySection(
        LineIcon::barcodeScanner, u"Batch & Lot Tracking"_s,
        u"Track products by batch/lot number with expiration dates. Essential for food, "
        u"medicine, and perishable goods."_s,
        {batch, m_batchFields}, this));

    m_costing = new InventoryCostingMethodField(
        [this](QString method) { report(chooseInventoryCostingMethod(m_values, method)); }, this);
    column->addWidget(new PaymentGatewaySection(
        LineIcon::calculator, u"Costing Method"_s,
        u"Controls how the cost price of each variant is derived when calculating margin and "
        u"inventory value."_s,
        {m_costing}, this));

    auto *policy = new QWidget(this);
    auto *policyColumn = new QVBoxLayout(policy);
    policyColumn->setContentsMargins(0, 0, 0, 0);
    const QList<InventoryChoice> policies{{u"legacy_batch_first"_s, u"Legacy batch-first"_s, {}},
                                          {u"weighted_average"_s, u"Weighted average cost"_s, {}}};
    policyColumn->addWidget(
        inventoryChoiceField(u"Inventory cost policy"_s, policies, m_policy, QString(), policy));
    m_policy->setObjectName(u"inventoryCostPolicy"_s);
    m_policyText = adminSettingsMuted(QString(), policy);
    m_policyText->setObjectName(u"inventoryCostPolicyDescription"_s);
    m_policyText->setFixedWidth(kSectionWideControlWidth);
    policyColumn->addWidget(m_policyText);
    connect(m_policy, &QComboBox::activated, this, [this](int index) {
        const QString value = m_policy->itemData(index).toString();
        if (value.isEmpty())
            return;
        if (std::optional<Json> next = chooseInventoryCostPolicy(m_values, value))
            report(std::move(*next));
        else // ignored: the stored policy stays shown
            inventorySetCombo(m_policy,
                              settingsText(inventorySettingsMap(m_values),
                                           "inventory_cost_policy") == u"weighted_average"_s
                                  ? u"weighted_average"_s
                                  : u"legacy_batch_first"_s);
    });
    m_policyCard = new PaymentGatewaySection(
        LineIcon::wallet, u"Inventory valuation policy"_s,
        u"Choose the cost basis for current inventory valuation and new sale snapshots. This "
        u"does not rewrite historical transactions."_s,
        {policy}, this);
    m_policyCard->setObjectName(u"inventoryPolicyCard"_s);
    column->addWidget(m_policyCard);

    auto *notify = new PaymentSwitchRow(
        u"Enable Low Stock Notifications"_s,
        u"Receive email alerts when products fall below the low stock threshold."_s, true,
        [this](bool on) {
            patch({{"notify_low_stock", on}});
        });
    m_notify = notify->toggle();
    PaymentTextFieldOptions emailOptions;
    emailOptions.wide = true;
    emailOptions.helperText =
        u"Email address to receive inventory alerts. Leave empty to use store email."_s;
    auto *email = new PaymentTextField(
        u"Notification Email"_s, Json(),
        [this](QString text) {
            const QString trimmed = text.trimmed();
            patch({{"inventory_notification_email",
                    trimmed.isEmpty() ? Json() : Json(trimmed.toStdString())}});
        },
        emailOptions);
    m_email = email->findChild<QLineEdit *>();
    column->addWidget(new PaymentGatewaySection(
        LineIcon::envelope, u"Email Notifications"_s,
        u"Get notified when products are running low on stock."_s, {notify, email}, this));

    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    m_save = makeButton(ButtonKind::filled, u"Save Settings"_s, this);
    m_save->setObjectName(u"inventorySave"_s);
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_actions.save)
            m_actions.save();
    });
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);

    auto *tables = new QWidget(this);
    m_tables = new QVBoxLayout(tables);
    m_tables->setContentsMargins(0, 0, 0, 0);
    m_tables->setSpacing(16);
    column->addWidget(tables);
}

void InventorySettingsPanel::setInputs(const Json &values, const Json &locations,
                                       InventorySettingsActions actions)
{
    m_values = settingsMapOf(values);
    m_actions = std::move(actions);
    const Json settings = inventorySettingsMap(m_values);
    const auto number = [&settings](const char *key, int shown) {
        return settingsTextOr(settings, key, QString::number(shown));
    };
    // A field being typed in keeps its text: the value came from it.
    const auto setNumber = [](QLineEdit *editor, const QString &text, int fallback) {
        if (inventoryParsedOr(editor->text(), fallback) != inventoryParsedOr(text, fallback) ||
            !editor->hasFocus())
            inventorySetLine(editor, text);
    };
    setNumber(m_low, number("low_stock_threshold", 10), 10);
    setNumber(m_out, number("out_of_stock_threshold", 0), 0);
    setNumber(m_expiration, number("expiration_warning_days", 30), 30);
    const bool batchOn = settingsFlag(settings, "batch_tracking_enabled");
    {
        const QSignalBlocker quiet(m_batch);
        m_batch->setChecked(batchOn);
    }
    m_batchFields->setVisible(batchOn);
    const QString strategy = settingsText(settings, "batch_picking_strategy");
    inventorySetCombo(m_picking, strategy.isEmpty() ? u"fefo"_s : strategy);
    const Json method = adminSettingsValue(settings, "costing_method");
    m_costing->setMethod(method);
    const std::optional<QString> policy = settingsOptionalText(settings, "inventory_cost_policy");
    const std::optional<QString> methodText = settingsOptionalText(settings, "costing_method");
    const QString storedPolicy = policy.value_or(QString());
    inventorySetCombo(m_policy, storedPolicy == u"weighted_average"_s ? storedPolicy
                                                                      : u"legacy_batch_first"_s);
    // Weighted average is offered only with WAC costing or when already stored.
    const bool weightedOffered = methodText == u"wac"_s || storedPolicy == u"weighted_average"_s;
    if (auto *model = qobject_cast<QStandardItemModel *>(m_policy->model()))
        model->item(1)->setEnabled(weightedOffered);
    m_policyText->setText(inventoryCostPolicyDescription(policy, methodText));
    m_policyCard->setVisible(
        settingsFlag(adminSettingsValue(m_values, "capabilities"), "inventory_cost_policy"));
    {
        const QSignalBlocker quiet(m_notify);
        m_notify->setChecked(settingsBool(settings, "notify_low_stock").value_or(true));
    }
    const QString email = settingsText(settings, "inventory_notification_email");
    if (m_email && (!m_email->hasFocus() || m_email->text().trimmed() != email))
        inventorySetLine(m_email, email);
    m_save->setEnabled(static_cast<bool>(m_actions.save));

    // The tables hold no text being typed: made again when what they show changed.
    const Json shown{{"locations", locations},
                     {"create", static_cast<bool>(m_actions.create)},
                     {"edit", static_cast<bool>(m_actions.edit)}};
    if (shown == m_locationsShown && m_tables->count() > 0)
        return;
    m_locationsShown = shown;
    while (QLayoutItem *item = m_tables->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            QTimer::singleShot(0, this, [gone = QPointer<QWidget>(old)] { delete gone.data(); });
        }
        delete item;
    }
    m_tables->addWidget(new InventoryLocationsPanel(inventoryEntries(locations), m_actions, this));
    m_tables->addWidget(new InventoryStatusPanel(adminSettingsValue(locations, "status"), this));
}

void InventorySettingsPanel::patch(const Json &changes)
{
    report(patchInventorySettings(m_values, changes));
}

void InventorySettingsPanel::report(Json next)
{
    m_values = next;
    if (m_actions.change)
        m_actions.change(std::move(next));
}

InventoryLocationEditorDialog::InventoryLocationEditorDialog(const std::optional<Json> &location,
                                                             QWidget *parent)
    : QDialog(parent)
    , m_draft(InventoryLocationDraft::from(location))
{
    setObjectName(u"inventoryLocationEditorDialog"_s);
    const bool editing = location.has_value();
    const QString title = editing ? u"Edit Inventory Location"_s : u"New Inventory Location"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleMedium"_s, this));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    body->setFixedWidth(720);
    auto *cards = new QVBoxLayout(body);
    cards->setSpacing(12);
    const auto follow = [this] {
        if (m_leadTime)
            m_leadTime->setError(m_draft.pickupLeadTimeProblem());
        m_submit->setEnabled(m_draft.canSubmit());
    };
    const auto field = [body](const QString &label, QString &text,
                              DialogTextFieldOptions options = DialogTextFieldOptions()) {
        auto *editor = new QLineEdit(text);
        editor->setObjectName(label);
        if (!options.onChanged)
            options.onChanged = [&text](QString typed) { text = std::move(typed); };
        options.width = 320;
        return static_cast<QWidget *>(new DialogTextField(editor, label, std::move(options), body));
    };
    DialogTextFieldOptions nameOptions;
    nameOptions.onChanged = [this, follow](QString text) {
        m_draft.name = std::move(text);
        follow();
    };
    QWidget *name = field(u"Name"_s, m_draft.name, nameOptions);
    QWidget *phone = field(u"Phone"_s, m_draft.phone);
    if (auto *editor = phone->findChild<QLineEdit *>())
        editor->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    cards->addWidget(
        new DialogSectionCard(700, u"Location Details"_s, std::nullopt, {name, phone}, body));
    auto *active = new DialogSwitch(
        u"Active"_s, std::nullopt, m_draft.active, [this](bool on) { m_draft.active = on; }, 320,
        body);
    auto *online = new DialogSwitch(
        u"Fulfills Online Orders"_s, std::nullopt, m_draft.online,
        [this](bool on) { m_draft.online = on; }, 320, body);
    auto *pickup = new DialogSwitch(
        u"Available for Pickup"_s,
        u"Customers can choose this location for in-store pickup at checkout."_s,
        m_draft.pickupEnabled,
        [this, follow](bool on) {
            m_draft.pickupEnabled = on;
            m_pickupCard->setVisible(on);
            follow();
        },
        320, body);
    m_pickup = pickup->toggle();
    cards->addWidget(
        new DialogSectionCard(700, u"Status"_s, std::nullopt, {active, online, pickup}, body));

    auto *instructionsField = new QWidget(body);
    instructionsField->setFixedWidth(660);
    auto *instructionsColumn = new QVBoxLayout(instructionsField);
    instructionsColumn->setContentsMargins(0, 0, 0, 0);
    instructionsColumn->addWidget(
        styledPlainLabel(u"Pickup Instructions"_s, u"labelMedium"_s, instructionsField));
    auto *instructions = new QPlainTextEdit(m_draft.pickupInstructions, instructionsField);
    instructions->setObjectName(u"Pickup Instructions"_s);
    instructions->setAccessibleName(u"Pickup Instructions"_s);
    instructions->setFixedHeight(instructions->fontMetrics().lineSpacing() * 4 + 12);
    connect(instructions, &QPlainTextEdit::textChanged, this,
            [this, instructions] { m_draft.pickupInstructions = instructions->toPlainText(); });
    instructionsColumn->addWidget(instructions);
    instructionsColumn->addWidget(adminSettingsMuted(
        u"Shown to customers in pickup notifications and confirmation page."_s, instructionsField));
    DialogTextFieldOptions leadOptions;
    leadOptions.numeric = true;
    leadOptions.helperText = u"Average time before order is ready for collection."_s;
    leadOptions.onChanged = [this, follow](QString text) {
        m_draft.pickupLeadTime = std::move(text);
        follow();
    };
    QWidget *lead =
        field(u"Typical Preparation Time (minutes)"_s, m_draft.pickupLeadTime, leadOptions);
    m_leadTime = static_cast<DialogTextField *>(lead);
    m_pickupCard = new DialogSectionCard(700, u"Pickup Settings"_s, std::nullopt,
                                         {instructionsField, lead}, body);
    m_pickupCard->setVisible(m_draft.pickupEnabled);
    cards->addWidget(m_pickupCard);

    cards->addWidget(new DialogSectionCard(
        700, u"Address"_s, std::nullopt,
        {field(u"Address Line 1"_s, m_draft.address1), field(u"Address Line 2"_s, m_draft.address2),
         field(u"City"_s, m_draft.city), field(u"State/Province"_s, m_draft.province),
         field(u"ZIP/Postal Code"_s, m_draft.zip), field(u"Country"_s, m_draft.country)},
        body));
    cards->addWidget(new DialogSectionCard(700, u"Codes"_s, std::nullopt,
                                           {field(u"Province Code"_s, m_draft.provinceCode),
                                            field(u"Country Code"_s, m_draft.countryCode)},
                                           body));
    cards->addStretch(1);
    scroll->setWidget(body);
    scroll->setMinimumWidth(740);
    scroll->setMinimumHeight(std::min(body->sizeHint().height() + 8, 560));
    column->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    m_submit = makeButton(ButtonKind::filled, editing ? u"Save changes"_s : u"Create"_s, this);
    m_submit->setObjectName(u"inventoryLocationSubmit"_s);
    buttons->addButton(m_submit, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);
    follow();
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (!m_draft.canSubmit())
            return;
        m_result = m_draft.body();
        accept();
    });
}

QLineEdit *InventoryLocationEditorDialog::field(const QString &label) const
{
    return findChild<QLineEdit *>(label);
}

} // namespace kelvra
