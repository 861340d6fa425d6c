#include "features/settings/ui/scale_settings_screen.h"

#include "features/settings/state/scale_config_provider.h"
#include "features/settings/ui/settings_screen_parts.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/format/formatting.h"
#include "services/scale_service.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const int kScaleBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
const double kScaleQuickWeights[] = {0, 0.5, 1, 2.5, 5};

const QList<std::pair<QString, QString>> &scaleUnits()
{
    static const QList<std::pair<QString, QString>> units{{u"kg"_s, u"Kilograms (kg)"_s},
                                                          {u"g"_s, u"Grams (g)"_s},
                                                          {u"lb"_s, u"Pounds (lb)"_s},
                                                          {u"oz"_s, u"Ounces (oz)"_s}};
    return units;
}

// A mode card: its title over its explanation, and the line every hardware choice must carry.
QPushButton *scaleModeCard(const QString &objectName, LineIcon icon, const QString &title,
                           const QString &subtitle, const QString &note, QWidget *parent)
{
    auto *card = new QPushButton(parent);
    card->setObjectName(objectName);
    card->setAccessibleName(title);
    card->setCheckable(true);
    card->setMinimumHeight(108);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    auto *iconLabel = new QLabel(card);
    iconLabel->setObjectName(u"modeIcon"_s);
    iconLabel->setProperty("icon", static_cast<int>(icon));
    layout->addWidget(iconLabel, 0, Qt::AlignHCenter);
    QLabel *titleLabel = plainLabel(title, card);
    titleLabel->setObjectName(u"modeTitle"_s);
    titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel);
    QLabel *subtitleLabel = settingsMutedLine(subtitle, card);
    subtitleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitleLabel);
    if (!note.isEmpty()) {
        QLabel *noteLabel = settingsMutedLine(note, card);
        noteLabel->setObjectName(u"modeNote"_s);
        noteLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(noteLabel);
    }
    return card;
}

void scaleSnack(QWidget *anchor, const QString &text, SnackBarTone tone)
{
    SnackBarOptions options;
    options.tone = tone;
    SnackBar::show(anchor, text, std::move(options));
}

QWidget *scaleLabelled(const QString &label, QWidget *control, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(plainLabel(label, box));
    control->setParent(box);
    layout->addWidget(control);
    return box;
}

} // namespace

ScaleSettingsScreen::ScaleSettingsScreen(ProviderContainer &container, Router &router,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_service(container.read(scaleServiceProvider))
{
    setObjectName(u"scaleSettingsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // App bar.
    auto *bar = new AppBar(this, {.margins = {8, 8, 16, 8}, .themed = false});
    QToolButton *back = bar->addButton(
        {.objectName = u"scaleBack"_s, .toolTip = u"Back to Settings"_s, .iconSize = 0});
    back->setVisible(
        container.read(builtScreensProvider).offers(router, u"/backoffice/settings"_s));
    connect(back, &QToolButton::clicked, this, [this] { m_router.go(u"/backoffice/settings"_s); });
    bar->addTitle(u"Scale Settings"_s, {.themed = false, .textStyle = u"titleLarge"_s});
    m_saving = plainLabel(u"Saving…"_s, bar);
    m_saving->setObjectName(u"scaleSaving"_s);
    m_saving->hide();
    bar->addWidget(m_saving);
    m_save = new QToolButton(bar);
    m_save->setObjectName(u"scaleSave"_s);
    m_save->setText(u"Save"_s);
    m_save->setIcon(lineIcon(LineIcon::save, colors.primary, colors.outline));
    m_save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_save->setAutoRaise(true);
    bar->addWidget(m_save);
    outer->addWidget(bar);
    connect(m_save, &QToolButton::clicked, this, [this] {
        if (!m_savingNow)
            m_tasks.start(saveConfig(), u"[Scale] save"_s);
    });

    const SettingsScrollPage page = settingsScrollPage(this, 10);
    QScrollArea *scroll = page.scroll;
    QWidget *body = page.body;
    QVBoxLayout *column = page.column;
    outer->addWidget(scroll, 1);

    // Status.
    auto *status = settingsCard(body);
    auto *statusLayout = new QHBoxLayout(status);
    m_statusIcon = new QLabel(status);
    statusLayout->addWidget(m_statusIcon);
    auto *statusTexts = new QVBoxLayout;
    statusTexts->addWidget(settingsHeading(u"Weighing Scale"_s, status));
    m_statusText = plainLabel(QString(), status);
    m_statusText->setObjectName(u"scaleStatusText"_s);
    statusTexts->addWidget(m_statusText);
    m_portLine = settingsMutedLine(QString(), status);
    m_portLine->setObjectName(u"scalePortLine"_s);
    statusTexts->addWidget(m_portLine);
    statusLayout->addLayout(statusTexts, 1);
    column->addWidget(status);

    // Mode.
    column->addWidget(settingsHeading(u"Connection Mode"_s, body));
    auto *modes = new QHBoxLayout;
    modes->setSpacing(12);
    m_simulationCard = scaleModeCard(u"scaleModeSimulation"_s, LineIcon::tools, u"Simulation"_s,
                                     u"Test without hardware"_s, QString(), body);
    // What the README says of scales: this build drives none.
    m_hardwareCard = scaleModeCard(
        u"scaleModeHardware"_s, LineIcon::scale, u"Hardware"_s, u"Connect to real scale"_s,
        u"The scale is a simulation; no scale hardware is driven."_s, body);
    modes->addWidget(m_simulationCard, 1);
    modes->addWidget(m_hardwareCard, 1);
    column->addLayout(modes);
    connect(m_simulationCard, &QPushButton::clicked, this, [this] { setSimulationMode(true); });
    connect(m_hardwareCard, &QPushButton::clicked, this, [this] { setSimulationMode(false); });

    // Hardware settings.
    m_hardwareSection = new QWidget(body);
    auto *hardware = new QVBoxLayout(m_hardwareSection);
    hardware->setContentsMargins(0, 0, 0, 0);
    hardware->addWidget(settingsHeading(u"Hardware Settings"_s, m_hardwareSection));
    auto *hardwareRow = new QHBoxLayout;
    hardwareRow->setSpacing(12);
    auto *portColumn = new QVBoxLayout;
    m_port = new QComboBox;
    m_port->setObjectName(u"scalePort"_s);
    m_port->setAccessibleName(u"Serial Port"_s);
    m_port->setPlaceholderText(u"Select serial port"_s);
    portColumn->addWidget(scaleLabelled(u"Serial Port"_s, m_port, m_hardwareSection));
    m_portError = plainLabel(QString(), m_hardwareSection);
    m_portError->setObjectName(u"scalePortError"_s);
    m_portError->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    m_portError->hide();
    portColumn->addWidget(m_portError);
    hardwareRow->addLayout(portColumn, 1);
    m_baud = new QComboBox;
    m_baud->setObjectName(u"scaleBaudRate"_s);
    m_baud->setAccessibleName(u"Baud Rate"_s);
    for (const int rate : kScaleBaudRates)
        m_baud->addItem(QString::number(rate), rate);
    auto *baudColumn = new QVBoxLayout;
    baudColumn->addWidget(scaleLabelled(u"Baud Rate"_s, m_baud, m_hardwareSection));
    baudColumn->addStretch(1);
    hardwareRow->addLayout(baudColumn, 1);
    hardware->addLayout(hardwareRow);
    column->addWidget(m_hardwareSection);
    connect(m_port, &QComboBox::activated, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        m_selectedPort = m_port->itemText(index);
        m_portError->hide();
        showStatus();
    });
    connect(m_baud, &QComboBox::activated, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        m_baudRate = m_baud->itemData(index).toInt();
        showStatus();
    });

    // Protocol.
    column->addWidget(settingsHeading(u"Scale Protocol"_s, body));
    m_protocol = new QComboBox;
    m_protocol->setObjectName(u"scaleProtocol"_s);
    m_protocol->setAccessibleName(u"Protocol"_s);
    for (const ScaleProtocolInfo &info : scaleProtocols())
        m_protocol->addItem(info.label, static_cast<int>(info.protocol));
    column->addWidget(scaleLabelled(u"Protocol"_s, m_protocol, body));
    connect(m_protocol, &QComboBox::activated, this, [this](int index) {
        if (!m_showing && index >= 0)
            m_protocolValue = static_cast<ScaleProtocol>(m_protocol->itemData(index).toInt());
    });

    // Weight settings.
    column->addWidget(settingsHeading(u"Weight Settings"_s, body));
    m_unit = new QComboBox;
    m_unit->setObjectName(u"scaleUnit"_s);
    m_unit->setAccessibleName(u"Default Unit"_s);
    for (const auto &[unit, label] : scaleUnits())
        m_unit->addItem(label, unit);
    column->addWidget(scaleLabelled(u"Default Unit"_s, m_unit, body));
    connect(m_unit, &QComboBox::activated, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        m_unitValue = m_unit->itemData(index).toString();
        showWeight();
    });
    auto *autoRow = new QHBoxLayout;
    auto *autoTexts = new QVBoxLayout;
    autoTexts->addWidget(plainLabel(u"Auto Read"_s, body));
    autoTexts->addWidget(settingsMutedLine(u"Continuously read weight from scale"_s, body));
    autoRow->addLayout(autoTexts, 1);
    m_autoRead = new QCheckBox(body);
    m_autoRead->setObjectName(u"scaleAutoRead"_s);
    m_autoRead->setAccessibleName(u"Auto Read"_s);
    autoRow->addWidget(m_autoRead);
    column->addLayout(autoRow);
    connect(m_autoRead, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            m_autoReadValue = on;
    });

    // Test.
    column->addWidget(settingsHeading(u"Test Scale"_s, body));
    auto *weightCard = settingsCard(body);
    auto *weightLayout = new QVBoxLayout(weightCard);
    m_weightText = plainLabel(QString(), weightCard);
    m_weightText->setObjectName(u"scaleWeight"_s);
    m_weightText->setAlignment(Qt::AlignCenter);
    QFont big(u"monospace"_s);
    big.setStyleHint(QFont::Monospace);
    big.setBold(true);
    big.setPointSize(28);
    m_weightText->setFont(big);
    weightLayout->addWidget(m_weightText);
    QLabel *caption = settingsMutedLine(u"Current Weight Reading"_s, weightCard);
    caption->setAlignment(Qt::AlignCenter);
    weightLayout->addWidget(caption);
    column->addWidget(weightCard);

    m_simulateSection = new QWidget(body);
    auto *simulate = new QVBoxLayout(m_simulateSection);
    simulate->setContentsMargins(0, 0, 0, 0);
    auto *sliderHead = new QHBoxLayout;
    sliderHead->addWidget(plainLabel(u"Simulate Weight"_s, m_simulateSection));
    sliderHead->addStretch(1);
    m_sliderValue = plainLabel(QString(), m_simulateSection);
    m_sliderValue->setObjectName(u"scaleSliderValue"_s);
    sliderHead->addWidget(m_sliderValue);
    simulate->addLayout(sliderHead);
    m_slider = new QSlider(Qt::Horizontal, m_simulateSection);
    m_slider->setObjectName(u"scaleSlider"_s);
    m_slider->setAccessibleName(u"Simulate Weight"_s);
    // 0 to 10 in steps of 0.1.
    m_slider->setRange(0, 100);
    simulate->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int tenths) {
        if (!m_showing)
            simulateWeight(tenths / 10.0);
    });
    auto *quick = new QHBoxLayout;
    for (const double weight : kScaleQuickWeights) {
        QPushButton *button = makeButton(ButtonKind::outlined, QString(), m_simulateSection);
        button->setObjectName(u"scaleQuick_"_s + QString::number(weight, 'f', 1));
        connect(button, &QPushButton::clicked, this, [this, weight] { simulateWeight(weight); });
        quick->addWidget(button, 1);
        m_quick.append(button);
    }
    simulate->addLayout(quick);
    column->addWidget(m_simulateSection);

    auto *actions = new QHBoxLayout;
    m_connect = makeButton(ButtonKind::filled, lineIcon(LineIcon::sync, colors.onPrimary),
                           u"Connect"_s, body);
    m_connect->setObjectName(u"scaleConnect"_s);
    m_read = makeButton(ButtonKind::outlined, lineIcon(LineIcon::scale, colors.primary),
                        u"Read Weight"_s, body);
    m_read->setObjectName(u"scaleRead"_s);
    actions->addWidget(m_connect, 1);
    actions->addWidget(m_read, 1);
    column->addLayout(actions);
    m_zero = makeButton(ButtonKind::outlined, u"Zero / Tare"_s, body);
    m_zero->setObjectName(u"scaleZero"_s);
    column->addWidget(m_zero);
    connect(m_connect, &QPushButton::clicked, this, [this] {
        if (!m_connecting)
            m_tasks.start(testConnection(), u"[Scale] connect"_s);
    });
    connect(m_read, &QPushButton::clicked, this,
            [this] { m_tasks.start(readWeight(), u"[Scale] read"_s); });
    connect(m_zero, &QPushButton::clicked, this,
            [this] { m_tasks.start(zeroScale(), u"[Scale] zero"_s); });

    // Help.
    auto *help = settingsCard(body);
    auto *helpLayout = new QVBoxLayout(help);
    helpLayout->addWidget(settingsHeading(u"Supported Scales"_s, help));
    for (const QString &line :
         {u"• OHAUS: Valor, Ranger, Scout, Adventurer series"_s, u"• CAS: SW, ER, ED, PD series"_s,
          u"• Mettler Toledo: ICS, PS, IND series"_s, u"• Generic: Any scale with serial output"_s})
        helpLayout->addWidget(plainLabel(line, help));
    QLabel *note =
        settingsMutedLine(u"Note: Connect scales via USB-to-Serial adapter if needed. Ensure the "
                          "correct COM port and baud rate match your scale settings."_s,
                          help);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    helpLayout->addWidget(note);
    column->addWidget(help);
    column->addStretch(1);

    m_statusSubscription = m_container.listen(
        scaleConnectionStatusProvider,
        [this](const AsyncValue<ScaleConnectionStatus> *,
               const AsyncValue<ScaleConnectionStatus> &) { showStatus(); },
        true);

    showMode();
    showWeight();
    showStatus();
    m_tasks.start(loadSavedConfig(), u"[Scale] open"_s);
}

ScaleSettingsScreen::~ScaleSettingsScreen() = default;

QCoro::Task<> ScaleSettingsScreen::loadSavedConfig()
{
    QPointer<ScaleSettingsScreen> self(this);
    const auto holder = m_container.notifier(scaleConfigProvider);
    // A stored configuration shows even when this screen is the holder's first reader.
    co_await holder->ready();
    if (!self)
        co_return;
    const ScaleConfig config = holder->state();
    m_selectedPort = config.portName;
    m_baudRate = config.baudRate;
    m_protocolValue = config.protocol;
    m_unitValue = config.defaultUnit;
    m_autoReadValue = config.autoRead;
    m_showing = true;
    m_baud->setCurrentIndex(m_baud->findData(m_baudRate));
    m_protocol->setCurrentIndex(m_protocol->findData(static_cast<int>(m_protocolValue)));
    m_unit->setCurrentIndex(m_unit->findData(m_unitValue));
    m_autoRead->setChecked(m_autoReadValue);
    m_showing = false;
    showPorts();
    showWeight();
    showStatus();
    m_ready = true;
    co_await loadAvailablePorts();
}

QCoro::Task<> ScaleSettingsScreen::loadAvailablePorts()
{
    QPointer<ScaleSettingsScreen> self(this);
    const QStringList ports = co_await ScaleService::getAvailablePorts();
    if (!self)
        co_return;
    m_ports = ports;
    showPorts();
}

void ScaleSettingsScreen::showPorts()
{
    m_showing = true;
    m_port->clear();
    m_port->addItems(m_ports);
    // The chosen port only when the list has it; else nothing is shown.
    m_port->setCurrentIndex(m_selectedPort ? m_ports.indexOf(*m_selectedPort) : -1);
    m_showing = false;
}

void ScaleSettingsScreen::setSimulationMode(bool on)
{
    m_simulation = on;
    m_portError->hide();
    showMode();
    showStatus();
}

void ScaleSettingsScreen::showMode()
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    for (QPushButton *card : {m_simulationCard, m_hardwareCard}) {
        const bool selected = (card == m_simulationCard) == m_simulation;
        card->setChecked(selected);
        QColor tint = colors.primary;
        tint.setAlpha(selected ? 30 : 0);
        card->setStyleSheet(u"QPushButton#%1 { border: %2px solid %3; border-radius: 12px; "
                            "background-color: rgba(%4, %5, %6, %7); }"_s.arg(card->objectName())
                                .arg(selected ? 2 : 1)
                                .arg((selected ? colors.primary : colors.outline).name())
                                .arg(tint.red())
                                .arg(tint.green())
                                .arg(tint.blue())
                                .arg(tint.alpha()));
        auto *title = card->findChild<QLabel *>(u"modeTitle"_s);
        QFont font = title->font();
        font.setBold(selected);
        title->setFont(font);
        auto *icon = card->findChild<QLabel *>(u"modeIcon"_s);
        icon->setPixmap(lineIconPixmap(static_cast<LineIcon>(icon->property("icon").toInt()),
                                       selected ? colors.primary : colors.onSurfaceVariant, 28,
                                       ratio));
    }
    m_hardwareSection->setVisible(!m_simulation);
    m_simulateSection->setVisible(m_simulation);
}

void ScaleSettingsScreen::showStatus()
{
    // The stream tells when it changes; the service itself says what it is, also before the
    // stream's first event (a visit after an earlier connect).
    const ScaleConnectionStatus status = m_service->status();
    const ColorScheme &colors = appliedTheme().colors();
    LineIcon icon = LineIcon::scale;
    QColor colour = colors.onSurfaceVariant;
    QString text = u"Disconnected"_s;
    switch (status) {
    case ScaleConnectionStatus::connecting:
        icon = LineIcon::sync;
        colour = material::orange700();
        text = u"Connecting..."_s;
        break;
    case ScaleConnectionStatus::connected:
        icon = LineIcon::checkCircle;
        colour = material::green700();
        // The service says whether it simulates; in this build it always does.
        text = m_simulation || m_service->isSimulation() ? u"Connected (Simulation)"_s
                                                         : u"Connected"_s;
        break;
    case ScaleConnectionStatus::error:
        icon = LineIcon::error;
        colour = colors.error;
        text = u"Connection Error"_s;
        break;
    case ScaleConnectionStatus::disconnected:
        break;
    }
    m_statusIcon->setPixmap(lineIconPixmap(icon, colour, 28, devicePixelRatioF()));
    m_statusText->setText(text);
    const bool portShown = !m_simulation && m_selectedPort && !m_selectedPort->isEmpty();
    m_portLine->setVisible(portShown);
    if (portShown)
        m_portLine->setText(u"Port: "_s + *m_selectedPort + u" • "_s + QString::number(m_baudRate) +
                            u" baud"_s);
    m_connect->setEnabled(!m_connecting);
}

void ScaleSettingsScreen::showWeight()
{
    m_weightText->setText(formatWeight(m_weight, m_unitValue));
    m_showing = true;
    m_slider->setValue(static_cast<int>(std::lround(std::clamp(m_weight, 0.0, 10.0) * 10)));
    m_showing = false;
    m_sliderValue->setText(QString::number(m_slider->value() / 10.0, 'f', 3));
    for (int i = 0; i < m_quick.size(); ++i)
        m_quick[i]->setText(QString::number(kScaleQuickWeights[i], 'f', 1) + u' ' + m_unitValue);
}

ScaleConfig ScaleSettingsScreen::configFromScreen() const
{
    return ScaleConfig{.portName = m_simulation ? std::nullopt : m_selectedPort,
                       .baudRate = m_baudRate,
                       .protocol = m_protocolValue,
                       .defaultUnit = m_unitValue,
                       .autoRead = m_autoReadValue};
}

QCoro::Task<> ScaleSettingsScreen::saveConfig()
{
    // The one rule: hardware needs a port.
    if (!m_simulation && (!m_selectedPort || m_selectedPort->isEmpty())) {
        m_portError->setText(u"Please select a serial port"_s);
        m_portError->show();
        co_return;
    }
    QPointer<ScaleSettingsScreen> self(this);
    m_savingNow = true;
    m_save->hide();
    m_saving->show();
    const ScaleConfig config = configFromScreen();
    const auto holder = m_container.notifier(scaleConfigProvider);
    const auto service = m_service;
    std::exception_ptr failure;
    try {
        co_await holder->saveConfig(config);
        service->setConfig(config);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        scaleSnack(this, u"Failed to save: "_s + userMessage(failure), SnackBarTone::error);
    else
        scaleSnack(this, u"Scale settings saved"_s, SnackBarTone::success);
    m_savingNow = false;
    m_saving->hide();
    m_save->show();
}

QCoro::Task<> ScaleSettingsScreen::testConnection()
{
    QPointer<ScaleSettingsScreen> self(this);
    m_connecting = true;
    m_connect->setEnabled(false);
    const auto service = m_service;
    service->setConfig(configFromScreen());
    std::exception_ptr failure;
    try {
        auto connecting = service->connect();
        showStatus();
        co_await std::move(connecting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        scaleSnack(this, u"Connection failed: "_s + userMessage(failure), SnackBarTone::error);
    } else if (service->status() == ScaleConnectionStatus::connected) {
        // Whatever mode was chosen, the service says whether a real scale answered.
        scaleSnack(this,
                   service->isSimulation() ? u"Connected in simulation mode"_s
                                           : u"Connected to scale successfully!"_s,
                   SnackBarTone::success);
    }
    m_connecting = false;
    showStatus();
}

QCoro::Task<> ScaleSettingsScreen::readWeight()
{
    const auto service = m_service;
    if (service->status() != ScaleConnectionStatus::connected) {
        scaleSnack(this, u"Scale not connected. Please test connection first."_s,
                   SnackBarTone::warning);
        co_return;
    }
    QPointer<ScaleSettingsScreen> self(this);
    try {
        const ScaleReading reading = co_await service->readWeight();
        if (!self)
            co_return;
        m_weight = reading.weight;
        showWeight();
        scaleSnack(this,
                   u"Weight: "_s + QString::number(reading.weight, 'f', 3) + u' ' + reading.unit +
                       u" (stable)"_s,
                   SnackBarTone::success);
    } catch (...) {
        if (self)
            scaleSnack(this, u"Failed to read weight: "_s + userMessage(std::current_exception()),
                       SnackBarTone::error);
    }
}

QCoro::Task<> ScaleSettingsScreen::zeroScale()
{
    const auto service = m_service;
    if (service->status() != ScaleConnectionStatus::connected) {
        scaleSnack(this, u"Scale not connected"_s, SnackBarTone::warning);
        co_return;
    }
    QPointer<ScaleSettingsScreen> self(this);
    try {
        co_await service->zero();
        if (!self)
            co_return;
        m_weight = 0;
        showWeight();
        scaleSnack(this, u"Scale zeroed"_s, SnackBarTone::success);
    } catch (...) {
        if (self)
            scaleSnack(this, u"Failed to zero scale: "_s + userMessage(std::current_exception()),
                       SnackBarTone::error);
    }
}

void ScaleSettingsScreen::simulateWeight(double weight)
{
    // Reaches the service only while it simulates a connection; shown at once either way.
    m_service->setSimulatedWeight(weight);
    m_weight = weight;
    showWeight();
}

} // namespace kelvra

#include "moc_scale_settings_screen.cpp"
