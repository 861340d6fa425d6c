#include "features/admin_settings/ui/currency_settings_panels.h"

#include "features/admin_settings/state/currency_settings_rules.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A labelled drop-down of the options; a code outside them is offered first.
QWidget *currencySelectField(const QString &label, const QString &code,
                             const SettingsSelectOptions &options, const QString &helper,
                             std::function<void(QString)> onChanged, QWidget *parent)
{
    auto *field = new QWidget(parent);
    field->setFixedWidth(240);
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(label, u"labelMedium"_s, field));
    auto *combo = new QComboBox(field);
    combo->setObjectName(u"currencySelect"_s);
    combo->setAccessibleName(label);
    for (const SettingsSelectOption &option : settingsWithCurrentOption(code.trimmed(), options))
        combo->addItem(option.label, option.value);
    combo->setCurrentIndex(combo->findData(code.trimmed()));
    QObject::connect(combo, &QComboBox::activated, field, [combo, onChanged](int index) {
        const QString value = combo->itemData(index).toString();
        if (!value.isEmpty() && onChanged)
            onChanged(value);
    });
    column->addWidget(combo);
    if (!helper.isEmpty()) {
        QLabel *help = styledPlainLabel(helper, u"bodySmall"_s, field);
        help->setProperty("muted", true);
        help->setWordWrap(true);
        column->addWidget(help);
    }
    return field;
}

QWidget *roundingRuleField(const QString &rule, std::function<void(QString)> onChanged,
                           QWidget *parent)
{
    static const QList<std::pair<QString, QString>> rules{{u"none"_s, u"None"_s},
                                                          {u"nearest_99"_s, u"Nearest .99"_s},
                                                          {u"nearest_00"_s, u"Nearest .00"_s},
                                                          {u"nearest_5"_s, u"Nearest 5"_s},
                                                          {u"nearest_10"_s, u"Nearest 10"_s}};
    auto *field = new QWidget(parent);
    field->setFixedWidth(200);
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(u"Rounding"_s, u"labelMedium"_s, field));
    auto *combo = new QComboBox(field);
    combo->setObjectName(u"currencyRounding"_s);
    combo->setAccessibleName(u"Rounding"_s);
    bool known = false;
    for (const auto &[value, shown] : rules)
        known = known || value == rule;
    if (!known && !rule.isEmpty())
        combo->addItem(rule, rule);
    for (const auto &[value, shown] : rules)
        combo->addItem(shown, value);
    combo->setCurrentIndex(combo->findData(rule.isEmpty() ? u"none"_s : rule));
    QObject::connect(combo, &QComboBox::activated, field, [combo, onChanged](int index) {
        if (onChanged)
            onChanged(combo->itemData(index).toString());
    });
    column->addWidget(combo);
    return field;
}

QWidget *currencyCheckbox(const QString &title, const QString &subtitle, bool value, bool enabled,
                          std::function<void(bool)> onChanged, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *box = new QCheckBox(row);
    box->setAccessibleName(title);
    box->setChecked(value);
    box->setEnabled(enabled);
    QObject::connect(box, &QCheckBox::toggled, row, [onChanged](bool on) {
        if (onChanged)
            onChanged(on);
    });
    line->addWidget(box, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(title, row));
    QLabel *sub = styledPlainLabel(subtitle, u"bodySmall"_s, row);
    sub->setProperty("muted", true);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    return row;
}

} // namespace

CurrencySettingsPanel::CurrencySettingsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"currencySettingsPanel"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
}

void CurrencySettingsPanel::setValues(const Json &sectionData, const Json &catalogue,
                                      CurrencySettingsActions actions)
{
    m_actions = std::move(actions);
    const bool own = m_reported && *m_reported == sectionData && m_catalogue == catalogue;
    m_data = sectionData;
    m_catalogue = catalogue;
    if (own && m_body) {
        // The edit came from here: only what follows the busy state changes.
        if (m_save)
            m_save->setEnabled(static_cast<bool>(m_actions.save));
        for (QWidget *remove : m_removeButtons)
            remove->setEnabled(!remove->property("defaultRow").toBool() &&
                               static_cast<bool>(m_actions.remove));
        return;
    }
    rebuild();
}

void CurrencySettingsPanel::report(Json next)
{
    m_reported = next;
    if (m_actions.change)
        m_actions.change(std::move(next));
}

void CurrencySettingsPanel::rebuild()
{
    if (m_body) {
        m_body->hide();
        QTimer::singleShot(0, this, [gone = QPointer<QWidget>(m_body)] { delete gone.data(); });
    }
    m_reported.reset();
    m_body = new QWidget(this);
    m_column->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const ColorScheme &colors = appliedTheme().colors();
    const QList<Json> rows = currencyRows(m_data);
    const SettingsSelectOptions options = currencyCatalogOptions(m_catalogue, rows);
    const QString shownDefault = shownDefaultCurrency(m_data);
    // Later edits start from the newest document this view handed back.
    const auto current = [this] { return m_reported.value_or(m_data); };

    QWidget *defaultField = currencySelectField(
        u"Default Currency"_s, shownDefault, options,
        u"Changing this will not convert existing prices. Only new prices will use this "
        u"currency."_s,
        [this](QString code) {
            // A new default changes the tiles: rebuilt from the new document.
            m_reported.reset();
            if (m_actions.change)
                m_actions.change(setDefaultCurrency(m_data, code));
        },
        m_body);
    defaultField->setObjectName(u"currencyDefaultField"_s);
    column->addWidget(new PaymentGatewaySection(
        LineIcon::swap, u"Store Default Currency"_s,
        u"This is your store base currency. All prices are stored in this currency."_s,
        {defaultField}, m_body));

    QList<QWidget *> tiles;
    if (rows.isEmpty()) {
        QLabel *empty =
            styledPlainLabel(u"No currencies enabled for this store."_s, u"bodyMedium"_s, m_body);
        empty->setObjectName(u"currencyEmpty"_s);
        empty->setProperty("muted", true);
        tiles.append(empty);
    }
    m_removeButtons.clear();
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const Json &row = rows.at(index);
        QString code = currencyRowCode(row);
        if (code.isEmpty())
            code = u"MVR"_s;
        const bool isDefault =
            adminSettingsValue(row, "is_default") == Json(true) || code == shownDefault;
        auto *tile = new QFrame(m_body);
        tile->setObjectName(u"storeCurrencyTile"_s);
        tile->setProperty("outlined", true);
        tile->setFixedWidth(kSectionWideControlWidth);
        auto *tileColumn = new QVBoxLayout(tile);
        auto *header = new QHBoxLayout;
        QLabel *title = styledPlainLabel(code, u"titleSmall"_s, tile);
        title->setObjectName(u"storeCurrencyCode"_s);
        header->addWidget(title, 1);
        auto *remove = new QToolButton(tile);
        remove->setObjectName(u"storeCurrencyRemove"_s);
        remove->setAutoRaise(true);
        remove->setIcon(lineIcon(LineIcon::bin, colors.error, colors.outline));
        remove->setToolTip(u"Remove currency"_s);
        remove->setAccessibleName(u"Remove currency"_s);
        remove->setProperty("defaultRow", isDefault);
        remove->setEnabled(!isDefault && static_cast<bool>(m_actions.remove));
        connect(remove, &QToolButton::clicked, this, [this, row] {
            if (m_actions.remove)
                m_actions.remove(row);
        });
        header->addWidget(remove);
        tileColumn->addLayout(header);
        // Each control patches this row of the newest document.
        const auto patch = [this, index, current](Json changes, bool rebuilds) {
            const Json now = current();
            QList<Json> latest = currencyRows(now);
            if (index >= latest.size())
                return;
            const Json replaced =
                replaceCurrency(now, index, settingsWithChanges(latest.at(index), changes));
            if (rebuilds) {
                m_reported.reset();
                if (m_actions.change)
                    m_actions.change(replaced);
            } else {
                report(replaced);
            }
        };
        auto *controls = new QHBoxLayout;
        controls->setSpacing(16);
        controls->addWidget(currencySelectField(
            u"Currency"_s, code, options, QString(),
            [patch](QString picked) {
                patch(Json{{"code", picked.toStdString()}, {"currency_code", picked.toStdString()}},
                      true);
            },
            tile));
        const Json rate = currencyShownRate(row, isDefault);
        PaymentTextFieldOptions rateOptions;
        rateOptions.helperText = u"Rate against default currency"_s;
        auto *rateField = new PaymentTextField(
            u"Exchange Rate"_s, rate,
            [patch](QString typed) {
                patch(Json{{"exchange_rate", typed.toStdString()}}, false);
            },
            rateOptions, tile);
        rateField->setFixedWidth(200);
        rateField->setObjectName(u"storeCurrencyRate"_s);
        controls->addWidget(rateField);
        controls->addWidget(roundingRuleField(
            settingsScalarText(adminSettingsValue(row, "rounding_rule")),
            [patch](QString rule) {
                patch(Json{{"rounding_rule", rule.toStdString()}}, false);
            },
            tile));
        controls->addWidget(currencyCheckbox(
            u"Auto-update rate"_s, u"Automatically fetch exchange rate"_s,
            adminSettingsValue(row, "auto_update") == Json(true), !isDefault,
            [patch](bool on) {
                patch(Json{{"auto_update", on}}, false);
            },
            tile));
        controls->addWidget(currencyCheckbox(
            u"Default"_s, u"Store base currency"_s, isDefault, true,
            [patch](bool on) {
                patch(Json{{"is_default", on}}, true);
            },
            tile));
        controls->addStretch(1);
        tileColumn->addLayout(controls);
        tiles.append(tile);
        m_removeButtons.append(remove);
    }
    QPushButton *add = makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, colors.primary),
                                  u"Add Currency"_s, m_body);
    add->setObjectName(u"currencyAdd"_s);
    connect(add, &QPushButton::clicked, this, [this, current] {
        m_reported.reset();
        const Json now = current();
        if (m_actions.change)
            m_actions.change(
                addCurrency(now, currencyCatalogOptions(m_catalogue, currencyRows(now))));
    });
    tiles.append(add);
    column->addWidget(new PaymentGatewaySection(
        LineIcon::wallet, u"Enabled Currencies"_s,
        u"Add currencies that customers can use to view prices. Exchange rates are applied "
        u"automatically."_s,
        tiles, m_body));
    QLabel *info = styledPlainLabel(
        u"Rates are stored against the default currency. Enable auto-update on currencies that "
        u"should be fetched automatically by the backend scheduler."_s,
        u"bodyMedium"_s, m_body);
    info->setWordWrap(true);
    info->setFixedWidth(kSectionWideControlWidth);
    column->addWidget(new PaymentGatewaySection(
        LineIcon::info, u"Exchange Rate Information"_s,
        u"Exchange rates are cached by the backend and can be updated when a currency-rate "
        u"endpoint is exposed."_s,
        {info}, m_body));
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    m_save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                        u"Save Settings"_s, m_body);
    m_save->setObjectName(u"currencySave"_s);
    m_save->setEnabled(static_cast<bool>(m_actions.save));
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_actions.save)
            m_actions.save();
    });
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);
}

} // namespace kelvra
