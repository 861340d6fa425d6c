#include "features/settings/ui/scanner_settings_screen.h"

#include "features/settings/state/scanner_config_provider.h"
#include "features/settings/ui/settings_screen_parts.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "services/scanner_input.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

namespace kelvra {

ScannerCaptureArea::ScannerCaptureArea(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("scannerCaptureArea"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(96);
}

void ScannerCaptureArea::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void ScannerCaptureArea::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

void ScannerCaptureArea::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QFrame::mousePressEvent(event);
}

namespace {

// The modes this program can scan with; the others only show when stored elsewhere.
bool scannerModeOffered(ScannerConfigurationMode mode)
{
    return mode != ScannerConfigurationMode::camera && mode != ScannerConfigurationMode::bluetooth;
}

// A title with its explanation under it, and the control at the right.
QWidget *scannerSwitchRow(const QString &title, const QString &subtitle, QCheckBox *toggle,
                          QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(title, row));
    texts->addWidget(settingsMutedLine(subtitle, row));
    layout->addLayout(texts, 1);
    toggle->setParent(row);
    toggle->setAccessibleName(title);
    layout->addWidget(toggle);
    return row;
}

} // namespace

ScannerSettingsScreen::ScannerSettingsScreen(ProviderContainer &container, Router &router,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_clock(*container.read(clockProvider))
    , m_notifier(container.notifier(scannerConfigProvider))
{
    setObjectName(QStringLiteral("scannerSettingsScreen"));
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // App bar.
    auto *bar = new AppBar(this, {.margins = {8, 8, 16, 8}, .themed = false});
    QToolButton *back = bar->addButton({.objectName = QStringLiteral("scannerBack"),
                                        .toolTip = QStringLiteral("Back to Settings"),
                                        .iconSize = 0});
    // Only a way back to a settings hub that this build has.
    back->setVisible(container.read(builtScreensProvider)
                         .offers(router, QStringLiteral("/backoffice/settings")));
    bar->addTitle(QStringLiteral("Scanner Settings"),
                  {.themed = false, .textStyle = QStringLiteral("titleLarge")});
    m_saving = plainLabel(QStringLiteral("Saving…"), bar);
    m_saving->hide();
    bar->addWidget(m_saving);
    m_save = new QToolButton(bar);
    m_save->setObjectName(QStringLiteral("scannerSave"));
    m_save->setText(QStringLiteral("Save"));
    m_save->setIcon(lineIcon(LineIcon::save, colors.primary));
    m_save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_save->setAutoRaise(true);
    bar->addWidget(m_save);
    outer->addWidget(bar);

    const SettingsScrollPage page = settingsScrollPage(this, 8);
    QScrollArea *scroll = page.scroll;
    QWidget *body = page.body;
    QVBoxLayout *column = page.column;
    outer->addWidget(scroll, 1);

    // Mode.
    column->addWidget(settingsHeading(QStringLiteral("Scanner Mode"), body));
    auto *modeGroup = new QButtonGroup(this);
    for (const ScannerModeInfo &info : scannerModes()) {
        auto *row = new QWidget(body);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 2, 0, 2);
        rowLayout->setSpacing(0);
        auto *choice = new QRadioButton(info.label, row);
        choice->setObjectName(QStringLiteral("scannerMode_") + info.name);
        // There is no camera scanning and no Bluetooth scanner support to choose: such a row
        // shows only a mode stored elsewhere, so the screen tells the truth about it (see
        // showConfig).
        choice->setEnabled(scannerModeOffered(info.mode));
        modeGroup->addButton(choice);
        rowLayout->addWidget(choice);
        auto *description = settingsMutedLine(info.description, row);
        description->setContentsMargins(26, 0, 0, 0);
        rowLayout->addWidget(description);
        column->addWidget(row);
        m_modes.append(choice);
        m_modeRows.append(row);
        const ScannerConfigurationMode mode = info.mode;
        connect(choice, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on && !m_showing)
                changeConfig(m_notifier->state().copyWith({.scannerMode = mode}));
        });
    }

    // Behaviour.
    column->addSpacing(8);
    column->addWidget(settingsHeading(QStringLiteral("Behavior"), body));
    m_sound = new QCheckBox;
    m_vibration = new QCheckBox;
    m_autoAdd = new QCheckBox;
    column->addWidget(scannerSwitchRow(QStringLiteral("Sound on Scan"),
                                       QStringLiteral("Play sound when barcode is scanned"),
                                       m_sound, body));
    // A scan is acknowledged by sound only: there is nothing to vibrate, so the stored switch
    // is kept but not offered.
    QWidget *vibrationRow =
        scannerSwitchRow(QStringLiteral("Vibration on Scan"),
                         QStringLiteral("Vibrate when barcode is scanned"), m_vibration, body);
    vibrationRow->hide();
    column->addWidget(vibrationRow);
    column->addWidget(scannerSwitchRow(QStringLiteral("Auto Add to Cart"),
                                       QStringLiteral("Automatically add product to cart on scan"),
                                       m_autoAdd, body));
    connect(m_sound, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            changeConfig(m_notifier->state().copyWith({.soundEnabled = on}));
    });
    connect(m_vibration, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            changeConfig(m_notifier->state().copyWith({.vibrationEnabled = on}));
    });
    connect(m_autoAdd, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            changeConfig(m_notifier->state().copyWith({.autoAddToCart = on}));
    });

    // USB scanner settings.
    column->addSpacing(8);
    column->addWidget(settingsHeading(QStringLiteral("USB Scanner Settings"), body));
    column->addWidget(plainLabel(QStringLiteral("Keystroke Delay"), body));
    m_delayLine = settingsMutedLine(QString(), body);
    column->addWidget(m_delayLine);
    m_delay = new QSlider(Qt::Horizontal, body);
    m_delay->setObjectName(QStringLiteral("scannerDelay"));
    m_delay->setRange(20, 150);
    m_delay->setSingleStep(10);
    m_delay->setPageStep(10);
    m_delay->setTickInterval(10);
    m_delay->setTickPosition(QSlider::TicksBelow);
    column->addWidget(m_delay);
    connect(m_delay, &QSlider::valueChanged, this, [this](int value) {
        // Steps of 10 ms from 20.
        const int stepped = 20 + ((value - 20 + 5) / 10) * 10;
        if (stepped != value) {
            m_delay->setValue(stepped);
            return;
        }
        m_delay->setToolTip(QString::number(value) + QStringLiteral("ms"));
        if (!m_showing)
            changeConfig(m_notifier->state().copyWith({.keystrokeDelayMs = value}));
    });
    column->addWidget(plainLabel(QStringLiteral("Minimum Barcode Length"), body));
    m_lengthLine = settingsMutedLine(QString(), body);
    column->addWidget(m_lengthLine);
    m_length = new QSlider(Qt::Horizontal, body);
    m_length->setObjectName(QStringLiteral("scannerLength"));
    m_length->setRange(1, 10);
    m_length->setTickInterval(1);
    m_length->setTickPosition(QSlider::TicksBelow);
    column->addWidget(m_length);
    connect(m_length, &QSlider::valueChanged, this, [this](int value) {
        m_length->setToolTip(QString::number(value));
        if (!m_showing)
            changeConfig(m_notifier->state().copyWith({.minBarcodeLength = value}));
    });

    auto *affixes = new QHBoxLayout;
    affixes->setSpacing(12);
    const auto affixColumn = [body](const QString &label, const QString &help,
                                    const QString &placeholder, QLineEdit *&field) {
        auto *box = new QVBoxLayout;
        box->addWidget(plainLabel(label, body));
        field = new QLineEdit(body);
        field->setAccessibleName(label);
        field->setPlaceholderText(placeholder);
        box->addWidget(field);
        box->addWidget(settingsMutedLine(help, body));
        return box;
    };
    affixes->addLayout(affixColumn(QStringLiteral("Scanner Prefix"),
                                   QStringLiteral("Characters added before barcode"),
                                   QStringLiteral("Optional prefix to strip"), m_prefix));
    affixes->addLayout(affixColumn(QStringLiteral("Scanner Suffix"),
                                   QStringLiteral("Characters added after barcode"),
                                   QStringLiteral("Optional suffix to strip"), m_suffix));
    m_prefix->setObjectName(QStringLiteral("scannerPrefix"));
    m_suffix->setObjectName(QStringLiteral("scannerSuffix"));
    column->addLayout(affixes);
    connect(m_prefix, &QLineEdit::textEdited, this, [this] { m_prefixOrSuffixEdited = true; });
    connect(m_suffix, &QLineEdit::textEdited, this, [this] { m_prefixOrSuffixEdited = true; });

    // Tests.
    column->addSpacing(8);
    column->addWidget(settingsHeading(QStringLiteral("Test Scanner"), body));
    auto *usbCard = settingsCard(body);
    auto *usbLayout = new QVBoxLayout(usbCard);
    usbLayout->addWidget(plainLabel(QStringLiteral("USB Scanner Test"), usbCard));
    usbLayout->addWidget(settingsMutedLine(
        QStringLiteral("Click below and scan a barcode with your USB scanner:"), usbCard));
    m_capture = new ScannerCaptureArea(usbCard);
    auto *captureLayout = new QHBoxLayout(m_capture);
    auto *captureIcon = new QLabel(m_capture);
    captureIcon->setPixmap(
        lineIconPixmap(LineIcon::barcodeScanner, colors.primary, 28, devicePixelRatioF()));
    captureLayout->addStretch(1);
    captureLayout->addWidget(captureIcon);
    m_captureText = plainLabel(QStringLiteral("Click here to focus"), m_capture);
    captureLayout->addWidget(m_captureText);
    captureLayout->addStretch(1);
    usbLayout->addWidget(m_capture);
    m_capture->installEventFilter(this);
    const auto paintCapture = [this](bool focused) {
        const ColorScheme &scheme = appliedTheme().colors();
        m_captureText->setText(focused ? QStringLiteral("Ready - Scan now!")
                                       : QStringLiteral("Click here to focus"));
        m_capture->setStyleSheet(
            QStringLiteral("#scannerCaptureArea { border: %1px solid %2; border-radius: 8px; }")
                .arg(focused ? 2 : 1)
                .arg((focused ? scheme.primary : scheme.outline).name()));
    };
    paintCapture(false);
    connect(m_capture, &ScannerCaptureArea::focusChanged, this, paintCapture);

    m_scannedBox = new QFrame(usbCard);
    m_scannedBox->setObjectName(QStringLiteral("scannedBarcodeBox"));
    m_scannedBox->setStyleSheet(
        QStringLiteral("#scannedBarcodeBox { border: 1px solid %1; border-radius: 8px; }")
            .arg(material::green700().name()));
    auto *scannedLayout = new QHBoxLayout(m_scannedBox);
    auto *checkIcon = new QLabel(m_scannedBox);
    checkIcon->setPixmap(
        lineIconPixmap(LineIcon::checkCircle, material::green700(), 22, devicePixelRatioF()));
    scannedLayout->addWidget(checkIcon);
    auto *scannedTexts = new QVBoxLayout;
    scannedTexts->addWidget(plainLabel(QStringLiteral("Scanned Barcode:"), m_scannedBox));
    m_scannedLabel = plainLabel(QString(), m_scannedBox);
    m_scannedLabel->setObjectName(QStringLiteral("scannedBarcode"));
    m_scannedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    m_scannedLabel->setFont(mono);
    scannedTexts->addWidget(m_scannedLabel);
    scannedLayout->addLayout(scannedTexts, 1);
    auto *copy = new QToolButton(m_scannedBox);
    copy->setObjectName(QStringLiteral("scannedCopy"));
    copy->setText(QStringLiteral("Copy"));
    copy->setAutoRaise(true);
    scannedLayout->addWidget(copy);
    m_scannedBox->hide();
    usbLayout->addWidget(m_scannedBox);
    connect(copy, &QToolButton::clicked, this, [this] { copyToClipboard(m_scannedCode, true); });
    column->addWidget(usbCard);

    auto *manualCard = settingsCard(body);
    auto *manualLayout = new QVBoxLayout(manualCard);
    manualLayout->addWidget(plainLabel(QStringLiteral("Manual Barcode Test"), manualCard));
    manualLayout->addWidget(
        settingsMutedLine(QStringLiteral("Enter a barcode manually to test lookup:"), manualCard));
    auto *manualRow = new QHBoxLayout;
    m_manual = new QLineEdit(manualCard);
    m_manual->setObjectName(QStringLiteral("scannerManualField"));
    m_manual->setAccessibleName(QStringLiteral("Barcode"));
    m_manual->setPlaceholderText(QStringLiteral("Enter barcode"));
    m_manual->addAction(lineIcon(LineIcon::barcodeScanner, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    manualRow->addWidget(m_manual, 1);
    auto *test = new QPushButton(QStringLiteral("Test"), manualCard);
    test->setObjectName(QStringLiteral("scannerManualTest"));
    manualRow->addWidget(test);
    manualLayout->addLayout(manualRow);
    column->addWidget(manualCard);
    column->addStretch(1);
    connect(test, &QPushButton::clicked, this, &ScannerSettingsScreen::testBarcodeLookup);
    connect(m_manual, &QLineEdit::returnPressed, this, &ScannerSettingsScreen::testBarcodeLookup);

    connect(back, &QToolButton::clicked, this,
            [this] { m_router.go(QStringLiteral("/backoffice/settings")); });
    connect(m_save, &QToolButton::clicked, this, [this] {
        if (!m_savingNow)
            m_tasks.start(saveConfig(), QStringLiteral("[Scanner] save"));
    });

    const ScannerConfig current = m_notifier->state();
    m_prefix->setText(current.scannerPrefix());
    m_suffix->setText(current.scannerSuffix());
    showConfig(current);
    // A configuration that finishes loading after opening still reaches the fields, unless
    // they were typed over.
    m_configSubscription = m_container.listen(
        scannerConfigProvider, [this](const ScannerConfig *, const ScannerConfig &next) {
            showConfig(next);
            if (!m_prefixOrSuffixEdited) {
                m_prefix->setText(next.scannerPrefix());
                m_suffix->setText(next.scannerSuffix());
            }
        });
}

ScannerSettingsScreen::~ScannerSettingsScreen() = default;

QRadioButton *ScannerSettingsScreen::modeButton(int index) const
{
    return index >= 0 && index < m_modes.size() ? m_modes[index] : nullptr;
}

void ScannerSettingsScreen::showConfig(const ScannerConfig &config)
{
    m_showing = true;
    for (int i = 0; i < m_modes.size(); ++i) {
        const ScannerConfigurationMode mode = scannerModes()[i].mode;
        m_modes[i]->setChecked(mode == config.scannerMode());
        if (!scannerModeOffered(mode))
            m_modeRows[i]->setVisible(config.scannerMode() == mode);
    }
    m_sound->setChecked(config.soundEnabled());
    m_vibration->setChecked(config.vibrationEnabled());
    m_autoAdd->setChecked(config.autoAddToCart());
    m_delay->setValue(config.keystrokeDelayMs());
    m_delayLine->setText(QString::number(config.keystrokeDelayMs()) +
                         QStringLiteral("ms - Maximum delay between keystrokes"));
    m_length->setValue(config.minBarcodeLength());
    m_lengthLine->setText(QString::number(config.minBarcodeLength()) +
                          QStringLiteral(" characters"));
    m_showing = false;
}

void ScannerSettingsScreen::changeConfig(const ScannerConfig &config)
{
    // Not awaited: the state changes first, so later changes build on this one; a failed
    // write keeps the change for this run and shows nothing.
    m_tasks.start(
        [](std::shared_ptr<ScannerConfigNotifier> holder, ScannerConfig next) -> QCoro::Task<> {
            try {
                co_await holder->updateConfig(next);
            } catch (...) {
            }
        }(m_notifier, config),
        QStringLiteral("[Scanner] change"));
}

QCoro::Task<> ScannerSettingsScreen::saveConfig()
{
    QPointer<ScannerSettingsScreen> self(this);
    m_savingNow = true;
    m_save->hide();
    m_saving->show();
    // The fields exactly as typed: a prefix of blanks is a prefix.
    const ScannerConfig config = m_notifier->state().copyWith(
        {.scannerPrefix = m_prefix->text(), .scannerSuffix = m_suffix->text()});
    const auto notifier = m_notifier;
    std::exception_ptr failure;
    try {
        co_await notifier->updateConfig(config);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        SnackBar::show(this, QStringLiteral("Failed to save: ") + userMessage(failure));
    } else {
        m_prefixOrSuffixEdited = false;
        SnackBar::show(this, QStringLiteral("Scanner settings saved"));
    }
    m_savingNow = false;
    m_saving->hide();
    m_save->show();
}

bool ScannerSettingsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_capture && event->type() == QEvent::KeyPress)
        return handleTestKeyEvent(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool ScannerSettingsScreen::handleTestKeyEvent(QKeyEvent *event)
{
    // The saved settings decide, not the fields being edited; no scan-speed test here.
    const ScannerConfig config = m_notifier->state();
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    if (m_lastKeyMs && now - *m_lastKeyMs > 3 * qint64(config.keystrokeDelayMs()))
        m_buffer.clear();
    m_lastKeyMs = now;

    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QString captured = m_buffer;
        m_buffer.clear();
        const std::optional<QString> code = ScannerInput::normalize(
            captured, config.minBarcodeLength(), config.scannerPrefix(), config.scannerSuffix());
        if (!code)
            return false;
        m_scannedCode = *code;
        showScannedCode();
        // The click sound; no haptic device on a desktop.
        if (config.soundEnabled())
            QApplication::beep();
        return true;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const ushort unicode = text.at(0).unicode();
        if (unicode == 29 || (unicode >= 33 && unicode <= 126)) {
            m_buffer.append(text);
            return true;
        }
    }
    return false;
}

void ScannerSettingsScreen::showScannedCode()
{
    m_scannedLabel->setText(m_scannedCode);
    m_scannedBox->setVisible(!m_scannedCode.isEmpty());
}

void ScannerSettingsScreen::testBarcodeLookup()
{
    const QString code = m_manual->text().trimmed();
    if (code.isEmpty())
        return;
    SnackBarOptions options;
    options.duration = std::nullopt;
    options.actionLabel = QStringLiteral("Copy");
    options.onAction = [code] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(code);
    };
    options.clock = &m_clock;
    SnackBar::show(this, QStringLiteral("Testing barcode: ") + code, std::move(options));
}

void ScannerSettingsScreen::copyToClipboard(const QString &text, bool announce)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    if (announce)
        SnackBar::show(this, QStringLiteral("Copied to clipboard"));
}

} // namespace kelvra

#include "moc_scanner_settings_screen.cpp"
