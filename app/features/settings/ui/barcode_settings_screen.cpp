#include "features/settings/ui/barcode_settings_screen.h"

#include "features/settings/state/barcode_settings_controller.h"
#include "features/settings/state/barcode_settings_provider.h"
#include "features/settings/ui/settings_screen_parts.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The weight units in the order the drop-down lists them.
const QList<std::pair<QString, QString>> &barcodeWeightUnits()
{
    static const QList<std::pair<QString, QString>> units{{u"kg"_s, u"Kilograms (kg)"_s},
                                                          {u"lb"_s, u"Pounds (lb)"_s},
                                                          {u"g"_s, u"Grams (g)"_s},
                                                          {u"oz"_s, u"Ounces (oz)"_s}};
    return units;
}

// Digits only, at most `length` of them.
void barcodeDigitsField(QLineEdit *field, int length)
{
    field->setMaxLength(length);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,%1}"_s.arg(length)), field));
}

QLabel *barcodeApiLine(QWidget *parent)
{
    QLabel *line = plainLabel(QString(), parent);
    line->setProperty("muted", true);
    QFont small = line->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    line->setFont(small);
    return line;
}

QString barcodeApiText(const QString &value)
{
    return u"API: "_s + value;
}

// A label over its "API: " line on the left, the control on the right.
QWidget *barcodeSettingRow(const QString &label, QLabel *api, QWidget *control, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plainLabel(label, row));
    api->setParent(row);
    texts->addWidget(api);
    layout->addLayout(texts, 1);
    control->setParent(row);
    layout->addWidget(control);
    return row;
}

QLabel *barcodeIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent->devicePixelRatioF()));
    return label;
}

QFont barcodeMonospace()
{
    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    return mono;
}

QString barcodeStructureName(BarcodeSettingsScreen::Structure which)
{
    switch (which) {
    case BarcodeSettingsScreen::Structure::pluStart:
        return u"pluStart"_s;
    case BarcodeSettingsScreen::Structure::pluLength:
        return u"pluLength"_s;
    case BarcodeSettingsScreen::Structure::valueStart:
        return u"valueStart"_s;
    case BarcodeSettingsScreen::Structure::valueLength:
        return u"valueLength"_s;
    case BarcodeSettingsScreen::Structure::decimalPlaces:
        break;
    }
    return u"decimalPlaces"_s;
}

std::int64_t barcodeStructureValue(BarcodeSettingsScreen::Structure which,
                                   const EffectiveBarcodeSettings &settings)
{
    switch (which) {
    case BarcodeSettingsScreen::Structure::pluStart:
        return settings.pluStartPosition();
    case BarcodeSettingsScreen::Structure::pluLength:
        return settings.pluLength();
    case BarcodeSettingsScreen::Structure::valueStart:
        return settings.valueStartPosition();
    case BarcodeSettingsScreen::Structure::valueLength:
        return settings.valueLength();
    case BarcodeSettingsScreen::Structure::decimalPlaces:
        break;
    }
    return settings.valueDecimalPlaces();
}

std::int64_t barcodeStructureValue(BarcodeSettingsScreen::Structure which,
                                   const BarcodeSettingsModel &store)
{
    switch (which) {
    case BarcodeSettingsScreen::Structure::pluStart:
        return store.pluStartPosition();
    case BarcodeSettingsScreen::Structure::pluLength:
        return store.pluLength();
    case BarcodeSettingsScreen::Structure::valueStart:
        return store.valueStartPosition();
    case BarcodeSettingsScreen::Structure::valueLength:
        return store.valueLength();
    case BarcodeSettingsScreen::Structure::decimalPlaces:
        break;
    }
    return store.valueDecimalPlaces();
}

} // namespace

BarcodeSettingsScreen::BarcodeSettingsScreen(ProviderContainer &container, Router &router,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_clock(*container.read(clockProvider))
{
    setObjectName(u"barcodeSettingsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // App bar.
    auto *bar = new AppBar(this, {.margins = {8, 8, 16, 8}, .themed = false});
    QToolButton *back = bar->addButton(
        {.objectName = u"barcodeBack"_s, .toolTip = u"Back to Settings"_s, .iconSize = 0});
    // Only a way back to a settings hub that this build has.
    back->setVisible(
        container.read(builtScreensProvider).offers(router, u"/backoffice/settings"_s));
    connect(back, &QToolButton::clicked, this, [this] { m_router.go(u"/backoffice/settings"_s); });
    bar->addTitle(u"Barcode Settings"_s, {.themed = false, .textStyle = u"titleLarge"_s});
    m_reset = new QToolButton(bar);
    m_reset->setObjectName(u"barcodeReset"_s);
    m_reset->setText(u"Reset"_s);
    m_reset->setIcon(lineIcon(LineIcon::history, colors.primary));
    m_reset->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_reset->setAutoRaise(true);
    bar->addWidget(m_reset);
    m_refresh = bar->addButton({.objectName = u"barcodeRefresh"_s,
                                .icon = LineIcon::refresh,
                                .toolTip = u"Refresh from API"_s});
    outer->addWidget(bar);
    connect(m_reset, &QToolButton::clicked, this,
            [this] { m_tasks.start(resetToApiSettings(), u"[Barcode] reset"_s); });
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { run(holder()->fetchFromApi(true), u"[Barcode] refresh"_s); });

    m_stack = new QStackedWidget(this);
    QWidget *loading = settingsLoadingPage(m_stack, 32);
    m_stack->addWidget(loading);

    const SettingsScrollPage page = settingsScrollPage(m_stack, 12);
    QScrollArea *scroll = page.scroll;
    QWidget *body = page.body;
    QVBoxLayout *column = page.column;
    m_stack->addWidget(scroll);
    outer->addWidget(m_stack, 1);

    // Status.
    auto *status = settingsCard(body);
    auto *statusLayout = new QHBoxLayout(status);
    m_statusIcon = new QLabel(status);
    statusLayout->addWidget(m_statusIcon);
    auto *statusTexts = new QVBoxLayout;
    m_statusText = plainLabel(QString(), status);
    m_statusText->setObjectName(u"barcodeStatusText"_s);
    QFont bold = m_statusText->font();
    bold.setBold(true);
    m_statusText->setFont(bold);
    statusTexts->addWidget(m_statusText);
    m_lastSynced = settingsMutedLine(QString(), status);
    m_lastSynced->setObjectName(u"barcodeLastSynced"_s);
    statusTexts->addWidget(m_lastSynced);
    statusLayout->addLayout(statusTexts, 1);
    column->addWidget(status);

    // Enable.
    auto *enableCard = settingsCard(body);
    auto *enableLayout = new QHBoxLayout(enableCard);
    m_enableIcon = new QLabel(enableCard);
    enableLayout->addWidget(m_enableIcon);
    auto *enableTexts = new QVBoxLayout;
    enableTexts->addWidget(plainLabel(u"Enable Embedded Barcodes"_s, enableCard));
    enableTexts->addWidget(
        settingsMutedLine(u"Parse barcodes with embedded price or weight data"_s, enableCard));
    enableLayout->addLayout(enableTexts, 1);
    m_enable = new QCheckBox(enableCard);
    m_enable->setObjectName(u"barcodeEnable"_s);
    m_enable->setAccessibleName(u"Enable Embedded Barcodes"_s);
    enableLayout->addWidget(m_enable);
    column->addWidget(enableCard);
    connect(m_enable, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            run(holder()->toggleEmbeddedBarcodes(on), u"[Barcode] enable"_s);
    });

    m_decoding = new QWidget(body);
    auto *decoding = new QVBoxLayout(m_decoding);
    decoding->setContentsMargins(0, 0, 0, 0);
    decoding->setSpacing(12);
    decoding->addWidget(buildMainCard(m_decoding));
    decoding->addWidget(buildStructureCard(m_decoding));
    decoding->addWidget(buildPrefixesCard(m_decoding));
    decoding->addWidget(buildTestCard(m_decoding));
    column->addWidget(m_decoding);

    // Error, after the other cards.
    m_errorCard = new QFrame(body);
    m_errorCard->setObjectName(u"barcodeErrorCard"_s);
    QColor pale = colors.error;
    pale.setAlpha(28);
    m_errorCard->setStyleSheet(u"#barcodeErrorCard { background-color: rgba(%1, %2, %3, %4); "
                               "border: 1px solid %5; border-radius: 8px; }"_s.arg(pale.red())
                                   .arg(pale.green())
                                   .arg(pale.blue())
                                   .arg(pale.alpha())
                                   .arg(colors.error.name()));
    auto *errorLayout = new QHBoxLayout(m_errorCard);
    errorLayout->addWidget(barcodeIcon(LineIcon::error, colors.error, 22, m_errorCard));
    m_errorText = plainLabel(QString(), m_errorCard);
    m_errorText->setObjectName(u"barcodeErrorText"_s);
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    errorLayout->addWidget(m_errorText, 1);
    column->addWidget(m_errorCard);
    column->addStretch(1);

    showState(m_container.read(barcodeSettingsProvider));
    m_stateSubscription = m_container.listen(
        barcodeSettingsProvider, [this](const BarcodeSettingsState *,
                                        const BarcodeSettingsState &next) { showState(next); });
    // Once the screen is set up: the store's copy when none came in the last five minutes.
    QMetaObject::invokeMethod(
        this, [this] { run(holder()->fetchFromApi(false), u"[Barcode] open"_s); },
        Qt::QueuedConnection);
}

BarcodeSettingsScreen::~BarcodeSettingsScreen() = default;

QWidget *BarcodeSettingsScreen::buildMainCard(QWidget *parent)
{
    auto *card = settingsCard(parent);
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(settingsHeading(u"Main Configuration"_s, card));

    m_type = new QComboBox;
    m_type->setObjectName(u"barcodeType"_s);
    m_type->setAccessibleName(u"Embedded Data Type"_s);
    m_type->addItem(u"PRICE"_s, static_cast<int>(EmbeddedBarcodeType::price));
    m_type->addItem(u"WEIGHT"_s, static_cast<int>(EmbeddedBarcodeType::weight));
    m_typeApi = barcodeApiLine(card);
    layout->addWidget(barcodeSettingRow(u"Embedded Data Type"_s, m_typeApi, m_type, card));
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        const auto type = static_cast<EmbeddedBarcodeType>(m_type->itemData(index).toInt());
        run(holder()->setEmbeddedBarcodeType(type), u"[Barcode] type"_s);
    });

    m_prefix = new QLineEdit;
    m_prefix->setObjectName(u"barcodePrefix"_s);
    m_prefix->setAccessibleName(u"Primary Prefix"_s);
    m_prefix->setPlaceholderText(u"e.g., 20, 21"_s);
    m_prefix->setFixedWidth(120);
    barcodeDigitsField(m_prefix, BarcodeSettingsController::kPrefixLength);
    m_prefixApi = barcodeApiLine(card);
    layout->addWidget(barcodeSettingRow(u"Primary Prefix"_s, m_prefixApi, m_prefix, card));
    // Only a submitted, non-empty prefix counts; leaving the field changes nothing.
    connect(m_prefix, &QLineEdit::returnPressed, this, [this] {
        const QString prefix = m_prefix->text();
        if (!prefix.isEmpty())
            run(holder()->setPrefix(prefix), u"[Barcode] prefix"_s);
    });

    m_weightUnit = new QComboBox;
    m_weightUnit->setObjectName(u"barcodeWeightUnit"_s);
    m_weightUnit->setAccessibleName(u"Weight Unit"_s);
    for (const auto &[unit, label] : barcodeWeightUnits())
        m_weightUnit->addItem(label, unit);
    m_weightUnitApi = barcodeApiLine(card);
    m_weightUnitRow = barcodeSettingRow(u"Weight Unit"_s, m_weightUnitApi, m_weightUnit, card);
    layout->addWidget(m_weightUnitRow);
    connect(m_weightUnit, &QComboBox::activated, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        run(holder()->updateOverride({.weightUnit = m_weightUnit->itemData(index).toString()}),
            u"[Barcode] unit"_s);
    });

    m_checkDigit = new QCheckBox;
    m_checkDigit->setObjectName(u"barcodeCheckDigit"_s);
    m_checkDigit->setAccessibleName(u"Validate Check Digit"_s);
    m_checkDigitApi = barcodeApiLine(card);
    layout->addWidget(
        barcodeSettingRow(u"Validate Check Digit"_s, m_checkDigitApi, m_checkDigit, card));
    connect(m_checkDigit, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            run(holder()->updateOverride({.validateCheckDigit = on}), u"[Barcode] check digit"_s);
    });
    return card;
}

QWidget *BarcodeSettingsScreen::buildStructureCard(QWidget *parent)
{
    auto *card = settingsCard(parent);
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(settingsHeading(u"Barcode Structure"_s, card));
    layout->addWidget(settingsMutedLine(u"Configure how the barcode is parsed"_s, card));

    // The picture: prefix, item number, value and check digit.
    auto *picture = new QHBoxLayout;
    picture->setSpacing(4);
    const QColor colours[4] = {material::blue600(), material::green700(), material::orange700(),
                               material::blueGrey400()};
    const QString captions[4] = {u"Prefix"_s, u"PLU/Item"_s, u"Value"_s, u"Check"_s};
    picture->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        auto *part = new QVBoxLayout;
        part->setSpacing(2);
        m_pictureBoxes[i] = plainLabel(QString(), card);
        m_pictureBoxes[i]->setObjectName(u"barcodePicture%1"_s.arg(i));
        m_pictureBoxes[i]->setFont(barcodeMonospace());
        m_pictureBoxes[i]->setAlignment(Qt::AlignCenter);
        QColor tint = colours[i];
        tint.setAlpha(40);
        m_pictureBoxes[i]->setStyleSheet(
            u"QLabel { border: 1px solid %1; border-radius: 4px; padding: 4px 8px; "
            "background-color: rgba(%2, %3, %4, %5); }"_s.arg(colours[i].name())
                .arg(tint.red())
                .arg(tint.green())
                .arg(tint.blue())
                .arg(tint.alpha()));
        part->addWidget(m_pictureBoxes[i]);
        QLabel *caption = plainLabel(captions[i], card);
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(u"color: %1;"_s.arg(colours[i].name()));
        part->addWidget(caption);
        picture->addLayout(part);
    }
    picture->addStretch(1);
    layout->addLayout(picture);
    m_total = plainLabel(QString(), card);
    m_total->setObjectName(u"barcodeStructureTotal"_s);
    m_total->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_total);

    auto *plu = new QHBoxLayout;
    plu->addWidget(structureStepper(Structure::pluStart, u"PLU Start"_s, card), 1);
    plu->addWidget(structureStepper(Structure::pluLength, u"PLU Length"_s, card), 1);
    layout->addLayout(plu);
    auto *value = new QHBoxLayout;
    value->addWidget(structureStepper(Structure::valueStart, u"Value Start"_s, card), 1);
    value->addWidget(structureStepper(Structure::valueLength, u"Value Length"_s, card), 1);
    layout->addLayout(value);
    auto *places = new QHBoxLayout;
    places->addWidget(structureStepper(Structure::decimalPlaces, u"Decimal Places"_s, card), 1);
    places->addStretch(1);
    layout->addLayout(places);
    return card;
}

QWidget *BarcodeSettingsScreen::structureStepper(Structure which, const QString &label,
                                                 QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 4, 8, 4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plainLabel(label, box));
    StructureRow &row = m_structure[static_cast<int>(which)];
    row.api = barcodeApiLine(box);
    texts->addWidget(row.api);
    layout->addLayout(texts, 1);
    const QString name = barcodeStructureName(which);
    row.minus = new QToolButton(box);
    row.minus->setObjectName(u"barcodeMinus_"_s + name);
    row.minus->setText(u"−"_s);
    row.minus->setToolTip(u"Decrease "_s + label);
    row.minus->setAccessibleName(u"Decrease "_s + label);
    layout->addWidget(row.minus);
    row.value = plainLabel(QString(), box);
    row.value->setObjectName(u"barcodeValue_"_s + name);
    row.value->setAlignment(Qt::AlignCenter);
    row.value->setMinimumWidth(32);
    layout->addWidget(row.value);
    row.plus = new QToolButton(box);
    row.plus->setObjectName(u"barcodePlus_"_s + name);
    row.plus->setIcon(lineIcon(LineIcon::plus, colors.onSurface, colors.outline));
    row.plus->setToolTip(u"Increase "_s + label);
    row.plus->setAccessibleName(u"Increase "_s + label);
    layout->addWidget(row.plus);
    connect(row.minus, &QToolButton::clicked, this, [this, which] { stepStructure(which, -1); });
    connect(row.plus, &QToolButton::clicked, this, [this, which] { stepStructure(which, 1); });
    return box;
}

QWidget *BarcodeSettingsScreen::buildPrefixesCard(QWidget *parent)
{
    auto *card = settingsCard(parent);
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(settingsHeading(u"Additional Prefixes"_s, card));
    layout->addWidget(settingsMutedLine(u"Add more prefixes for different barcode types"_s, card));
    const auto section = [this, card, layout](bool weight) {
        auto *heading = new QHBoxLayout;
        heading->addWidget(barcodeIcon(weight ? LineIcon::scale : LineIcon::payments,
                                       weight ? material::orange700() : material::green700(), 20,
                                       card));
        heading->addWidget(plainLabel(weight ? u"Weight Prefixes"_s : u"Price Prefixes"_s, card));
        heading->addStretch(1);
        layout->addLayout(heading);
        auto *chips = new QHBoxLayout;
        chips->setSpacing(6);
        auto *add = new QToolButton(card);
        add->setObjectName(weight ? u"barcodeAddWeight"_s : u"barcodeAddPrice"_s);
        add->setText(u"Add"_s);
        add->setIcon(lineIcon(LineIcon::plus, appliedTheme().colors().primary));
        add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        add->setAccessibleName(weight ? u"Add weight prefix"_s : u"Add price prefix"_s);
        chips->addWidget(add);
        chips->addStretch(1);
        layout->addLayout(chips);
        connect(add, &QToolButton::clicked, this,
                [this, weight] { m_tasks.start(addPrefix(weight), u"[Barcode] add prefix"_s); });
        (weight ? m_weightChips : m_priceChips) = chips;
        (weight ? m_addWeight : m_addPrice) = add;
    };
    section(false);
    section(true);
    return card;
}

QWidget *BarcodeSettingsScreen::buildTestCard(QWidget *parent)
{
    auto *card = settingsCard(parent);
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(settingsHeading(u"Test Barcode"_s, card));
    layout->addWidget(plainLabel(u"Enter barcode to test"_s, card));
    auto *row = new QHBoxLayout;
    m_testField = new QLineEdit(card);
    m_testField->setObjectName(u"barcodeTestField"_s);
    m_testField->setAccessibleName(u"Enter barcode to test"_s);
    m_testField->setPlaceholderText(u"e.g., 2012345006995"_s);
    m_testField->setFont(barcodeMonospace());
    barcodeDigitsField(m_testField, BarcodeSettingsController::kTestCodeMaxLength);
    row->addWidget(m_testField, 1);
    m_testRun = new QToolButton(card);
    m_testRun->setObjectName(u"barcodeTestRun"_s);
    m_testRun->setIcon(lineIcon(LineIcon::play, appliedTheme().colors().primary));
    m_testRun->setToolTip(u"Test"_s);
    m_testRun->setAccessibleName(u"Test"_s);
    row->addWidget(m_testRun);
    layout->addLayout(row);
    const auto start = [this] { m_tasks.start(testBarcode(), u"[Barcode] test"_s); };
    connect(m_testField, &QLineEdit::returnPressed, this, start);
    connect(m_testRun, &QToolButton::clicked, this, start);
    return card;
}

bool BarcodeSettingsScreen::isShowingProgress() const
{
    return m_stack->currentIndex() == 0;
}

std::shared_ptr<BarcodeSettingsNotifier> BarcodeSettingsScreen::holder() const
{
    // Looked up each time: a store change replaces the holder.
    return m_container.notifier(barcodeSettingsProvider);
}

void BarcodeSettingsScreen::run(QCoro::Task<> action, const QString &what)
{
    m_tasks.start(std::move(action), what);
}

void BarcodeSettingsScreen::showState(const BarcodeSettingsState &state)
{
    m_showing = true;
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    const EffectiveBarcodeSettings effective = state.effectiveSettings();
    const BarcodeSettingsModel store = BarcodeSettingsController::storeValues(state.apiSettings);
    const bool overridden = state.localOverrides && state.localOverrides->hasOverrides();

    m_reset->setVisible(overridden);
    m_stack->setCurrentIndex(state.isLoading ? 0 : 1);

    m_statusIcon->setPixmap(
        lineIconPixmap(overridden ? LineIcon::tools : LineIcon::cloudDone,
                       overridden ? material::orange700() : material::green700(), 24, ratio));
    m_statusText->setText(overridden ? u"Using local overrides"_s : u"Using API settings"_s);
    m_lastSynced->setVisible(state.lastFetched.has_value());
    if (state.lastFetched)
        m_lastSynced->setText(u"Last synced: "_s + BarcodeSettingsController::sinceLastSync(
                                                       state.lastFetched->secsTo(m_clock.now())));

    const bool enabled = effective.embeddedBarcodesEnabled();
    m_enable->setChecked(enabled);
    m_enableIcon->setPixmap(lineIconPixmap(
        LineIcon::barcodeScanner, enabled ? material::green700() : colors.outline, 24, ratio));
    m_decoding->setVisible(enabled);

    // Main configuration.
    const EmbeddedBarcodeType type = effective.embeddedBarcodeType();
    m_type->setCurrentIndex(m_type->findData(static_cast<int>(type)));
    m_typeApi->setText(barcodeApiText(embeddedBarcodeTypeName(store.embeddedBarcodeType())));
    m_prefix->setText(effective.embeddedBarcodePrefix());
    m_prefixApi->setText(barcodeApiText(store.embeddedBarcodePrefix()));
    m_weightUnitRow->setVisible(type == EmbeddedBarcodeType::weight);
    m_weightUnit->setCurrentIndex(m_weightUnit->findData(effective.weightUnit()));
    m_weightUnitApi->setText(barcodeApiText(store.weightUnit()));
    m_checkDigit->setChecked(effective.validateCheckDigit());
    m_checkDigitApi->setText(barcodeApiText(store.validateCheckDigit() ? u"true"_s : u"false"_s));

    // Structure.
    m_pictureBoxes[0]->setText(
        BarcodeSettingsController::paddedPrefix(effective.embeddedBarcodePrefix()));
    m_pictureBoxes[1]->setText(
        QString(qsizetype(std::clamp<std::int64_t>(effective.pluLength(), 0, 64)), u'P'));
    m_pictureBoxes[2]->setText(
        QString(qsizetype(std::clamp<std::int64_t>(effective.valueLength(), 0, 64)), u'V'));
    m_pictureBoxes[3]->setText(u"C"_s);
    m_total->setText(BarcodeSettingsController::structureTotal(effective));
    for (int i = 0; i < 5; ++i) {
        const auto which = static_cast<Structure>(i);
        const std::int64_t value = barcodeStructureValue(which, effective);
        StructureRow &row = m_structure[i];
        row.value->setText(QString::number(value));
        row.api->setText(barcodeApiText(QString::number(barcodeStructureValue(which, store))));
        row.minus->setEnabled(value >= BarcodeSettingsController::kStructureMinimum + 1);
        row.plus->setEnabled(value <= BarcodeSettingsController::kStructureMaximum - 1);
    }

    showChips(false, effective.additionalPricePrefixes());
    showChips(true, effective.additionalWeightPrefixes());

    m_errorCard->setVisible(state.error.has_value());
    m_errorText->setText(state.error.value_or(QString()));
    m_showing = false;
}

void BarcodeSettingsScreen::showChips(bool weight, const QStringList &prefixes)
{
    QHBoxLayout *chips = weight ? m_weightChips : m_priceChips;
    // Everything before the Add chip is a prefix chip of the previous state.
    while (chips->count() > 0) {
        QLayoutItem *item = chips->itemAt(0);
        if (item->widget() == (weight ? m_addWeight : m_addPrice))
            break;
        chips->takeAt(0);
        delete item->widget();
        delete item;
    }
    const ColorScheme &colors = appliedTheme().colors();
    const QColor tone = weight ? material::orange700() : material::green700();
    for (qsizetype i = 0; i < prefixes.size(); ++i) {
        const QString prefix = prefixes[i];
        auto *chip = new QFrame(chips->parentWidget());
        chip->setObjectName(u"barcodeChip"_s);
        chip->setProperty("prefix", prefix);
        chip->setStyleSheet(
            u"#barcodeChip { border: 1px solid %1; border-radius: 14px; }"_s.arg(tone.name()));
        auto *chipLayout = new QHBoxLayout(chip);
        chipLayout->setContentsMargins(10, 2, 4, 2);
        chipLayout->setSpacing(2);
        QLabel *text = plainLabel(prefix, chip);
        text->setFont(barcodeMonospace());
        chipLayout->addWidget(text);
        auto *remove = new QToolButton(chip);
        remove->setObjectName((weight ? u"barcodeRemoveWeight_"_s : u"barcodeRemovePrice_"_s) +
                              prefix);
        remove->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
        remove->setAutoRaise(true);
        remove->setToolTip(u"Remove "_s + prefix);
        remove->setAccessibleName(u"Remove "_s + prefix);
        chipLayout->addWidget(remove);
        chips->insertWidget(static_cast<int>(i), chip);
        connect(remove, &QToolButton::clicked, this, [this, weight, prefix] {
            run(weight ? holder()->removeWeightPrefix(prefix) : holder()->removePricePrefix(prefix),
                u"[Barcode] remove prefix"_s);
        });
    }
}

QStringList BarcodeSettingsScreen::prefixChips(bool weight) const
{
    QStringList texts;
    QHBoxLayout *chips = weight ? m_weightChips : m_priceChips;
    for (int i = 0; i < chips->count(); ++i) {
        QWidget *widget = chips->itemAt(i)->widget();
        if (widget && widget->objectName() == u"barcodeChip")
            texts.append(widget->property("prefix").toString());
    }
    return texts;
}

QToolButton *BarcodeSettingsScreen::removeChipButton(bool weight, const QString &prefix) const
{
    return findChild<QToolButton *>(
        (weight ? u"barcodeRemoveWeight_"_s : u"barcodeRemovePrice_"_s) + prefix);
}

QToolButton *BarcodeSettingsScreen::minusButton(Structure which) const
{
    return m_structure[static_cast<int>(which)].minus;
}

QToolButton *BarcodeSettingsScreen::plusButton(Structure which) const
{
    return m_structure[static_cast<int>(which)].plus;
}

QLabel *BarcodeSettingsScreen::structureValue(Structure which) const
{
    return m_structure[static_cast<int>(which)].value;
}

void BarcodeSettingsScreen::stepStructure(Structure which, int delta)
{
    const std::int64_t next =
        barcodeStructureValue(which,
                              m_container.read(barcodeSettingsProvider).effectiveSettings()) +
        delta;
    if (next < BarcodeSettingsController::kStructureMinimum ||
        (delta > 0 && next > BarcodeSettingsController::kStructureMaximum))
        return;
    LocalBarcodeOverrides::Changes changes;
    switch (which) {
    case Structure::pluStart:
        changes.pluStartPosition = std::optional<std::int64_t>(next);
        break;
    case Structure::pluLength:
        changes.pluLength = std::optional<std::int64_t>(next);
        break;
    case Structure::valueStart:
        changes.valueStartPosition = std::optional<std::int64_t>(next);
        break;
    case Structure::valueLength:
        changes.valueLength = std::optional<std::int64_t>(next);
        break;
    case Structure::decimalPlaces:
        changes.valueDecimalPlaces = std::optional<std::int64_t>(next);
        break;
    }
    run(holder()->updateOverride(std::move(changes)), u"[Barcode] structure"_s);
}

QCoro::Task<> BarcodeSettingsScreen::addPrefix(bool weight)
{
    QPointer<BarcodeSettingsScreen> self(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"barcodeAddPrefixDialog"_s);
    dialog->setWindowTitle(u"Add Prefix"_s);
    auto *layout = new QVBoxLayout(dialog);
    QLabel *title = plainLabel(u"Add Prefix"_s, dialog);
    title->setProperty("textStyle", u"titleMedium"_s);
    layout->addWidget(title);
    layout->addWidget(plainLabel(u"Prefix (2 digits)"_s, dialog));
    auto *field = new QLineEdit(dialog);
    field->setObjectName(u"barcodeAddPrefixField"_s);
    field->setAccessibleName(u"Prefix (2 digits)"_s);
    field->setPlaceholderText(u"e.g., 21"_s);
    barcodeDigitsField(field, BarcodeSettingsController::kPrefixLength);
    layout->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(u"barcodeAddPrefixCancel"_s);
    QPushButton *add = makeButton(ButtonKind::filled, u"Add"_s, dialog);
    add->setObjectName(u"barcodeAddPrefixAdd"_s);
    add->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(add);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Only a whole prefix closes the dialog; anything shorter leaves it open, silently.
    connect(add, &QPushButton::clicked, dialog, [dialog, field] {
        if (field->text().size() == BarcodeSettingsController::kPrefixLength)
            dialog->accept();
    });
    field->setFocus();
    const QPointer<QDialog> shown(dialog);
    const int result = co_await showModal(dialog);
    // The screen (and the dialog with it) may be gone.
    if (!self || !shown)
        co_return;
    const QString prefix = field->text();
    shown->deleteLater();
    if (result != QDialog::Accepted)
        co_return;
    run(weight ? holder()->addWeightPrefix(prefix) : holder()->addPricePrefix(prefix),
        u"[Barcode] add prefix"_s);
}

QCoro::Task<> BarcodeSettingsScreen::resetToApiSettings()
{
    QPointer<BarcodeSettingsScreen> self(this);
    const bool confirmed =
        co_await confirm(this, u"Reset to API Settings"_s,
                         u"This will remove all local overrides and use settings from the API."_s,
                         u"Reset"_s, u"Cancel"_s);
    if (!self || !confirmed)
        co_return;
    run(holder()->clearLocalOverrides(), u"[Barcode] clear overrides"_s);
}

QCoro::Task<> BarcodeSettingsScreen::testBarcode()
{
    const std::optional<QString> result = BarcodeSettingsController::testBarcode(
        m_testField->text(), m_container.read(barcodeSettingsProvider).effectiveSettings());
    if (!result)
        co_return;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"barcodeTestResultDialog"_s);
    dialog->setWindowTitle(u"Test Result"_s);
    auto *layout = new QVBoxLayout(dialog);
    QLabel *title = plainLabel(u"Test Result"_s, dialog);
    title->setProperty("textStyle", u"titleMedium"_s);
    layout->addWidget(title);
    QLabel *text = plainLabel(*result, dialog);
    text->setObjectName(u"barcodeTestResultText"_s);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *ok = makeButton(ButtonKind::text, u"OK"_s, dialog);
    ok->setObjectName(u"barcodeTestResultOk"_s);
    ok->setDefault(true);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    const QPointer<QDialog> shown(dialog);
    co_await showModal(dialog);
    if (shown)
        shown->deleteLater();
}

} // namespace kelvra

#include "moc_barcode_settings_screen.cpp"
