#include "features/settings/ui/customer_display_settings_screen.h"

#include "features/customer_display/state/customer_display_provider.h"
#include "features/settings/ui/settings_screen_parts.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/multi_window/multi_window_service.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kCustomerDisplaySettingsHub = u"/backoffice/settings"_s;

// A title with its explanation under it, and the switch at the right.
QWidget *customerDisplaySwitchRow(const QString &title, QLabel *subtitle, QCheckBox *toggle,
                                  QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(title, row));
    subtitle->setParent(row);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    toggle->setParent(row);
    toggle->setAccessibleName(title);
    layout->addWidget(toggle);
    return row;
}

QVBoxLayout *customerDisplayCard(const QString &title, QFrame *&card, QWidget *parent)
{
    card = settingsCard(parent);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    if (!title.isEmpty())
        layout->addWidget(settingsHeading(title, card));
    return layout;
}

QString customerDisplayMonitorLabel(int index)
{
    return u"Monitor "_s + QString::number(index + 1);
}

} // namespace

CustomerDisplayPreviewDialog::CustomerDisplayPreviewDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"customerDisplayPreview"_s);
    setWindowTitle(u"Customer Display Preview"_s);
    resize(800, 600);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    QLabel *title = plainLabel(u"Customer Display Preview"_s, this);
    title->setProperty("textStyle", u"titleLarge"_s);
    top->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(u"customerDisplayPreviewClose"_s);
    close->setIcon(lineIcon(LineIcon::close, colors.onSurface));
    close->setToolTip(u"Close"_s);
    close->setAutoRaise(true);
    top->addWidget(close);
    column->addLayout(top);

    // The display itself is dark whatever the theme.
    auto *panel = new QFrame(this);
    panel->setObjectName(u"customerDisplayPreviewPanel"_s);
    panel->setStyleSheet(
        u"#customerDisplayPreviewPanel { background: #1c1f26; border-radius: 8px; }"
        " #customerDisplayPreviewPanel QLabel { color: #e6e8ee; background: transparent; }"_s);
    auto *inside = new QVBoxLayout(panel);
    inside->addStretch(1);
    auto *icon = new QLabel(panel);
    icon->setPixmap(
        lineIconPixmap(LineIcon::monitor, QColor(0xe6, 0xe8, 0xee), 64, devicePixelRatioF()));
    inside->addWidget(icon, 0, Qt::AlignCenter);
    QLabel *mode = plainLabel(u"Preview Mode"_s, panel);
    mode->setProperty("textStyle", u"headlineSmall"_s);
    inside->addWidget(mode, 0, Qt::AlignCenter);
    inside->addWidget(plainLabel(u"Customer display content would appear here"_s, panel), 0,
                      Qt::AlignCenter);
    inside->addStretch(1);
    column->addWidget(panel, 1);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
}

CustomerDisplaySettingsScreen::CustomerDisplaySettingsScreen(ProviderContainer &container,
                                                             Router &router, bool fromOrder,
                                                             DisplayOpened onDisplayOpened,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_fromOrder(fromOrder)
    , m_onDisplayOpened(std::move(onDisplayOpened))
    , m_service(container.read(multiWindowServiceProvider))
    , m_config(container.notifier(customerDisplayConfigProvider)->state())
    , m_open(m_service->isCustomerDisplayOpen())
{
    setObjectName(u"customerDisplaySettingsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {8, 8, 16, 8}, .themed = false});
    m_back = bar->addButton({.objectName = u"customerDisplayBack"_s,
                             .toolTip = fromOrder ? u"Back to order"_s : u"Back to Settings"_s});
    // Only a way back that leads somewhere in this build.
    m_back->setVisible(
        fromOrder
            ? router.canPop()
            : container.read(builtScreensProvider).offers(router, kCustomerDisplaySettingsHub));
    bar->addTitle(u"Customer Display"_s, {.themed = false, .textStyle = u"titleLarge"_s});
    m_preview = new QToolButton(bar);
    m_preview->setObjectName(u"customerDisplayPreviewAction"_s);
    m_preview->setText(u"Preview"_s);
    m_preview->setIcon(lineIcon(LineIcon::eye, colors.primary));
    m_preview->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_preview->setAutoRaise(true);
    bar->addWidget(m_preview);
    outer->addWidget(bar);

    const SettingsScrollPage page = settingsScrollPage(this, 12);
    QScrollArea *scroll = page.scroll;
    QWidget *body = page.body;
    QVBoxLayout *column = page.column;
    outer->addWidget(scroll, 1);

    // 1. The feature switch.
    QFrame *enableCard = nullptr;
    QVBoxLayout *enableLayout = customerDisplayCard(QString(), enableCard, body);
    m_enabled = new QCheckBox;
    m_enabled->setObjectName(u"customerDisplayEnabled"_s);
    enableLayout->addWidget(customerDisplaySwitchRow(
        u"Enable Customer Display"_s,
        settingsMutedLine(u"Show cart and totals on secondary display"_s, nullptr), m_enabled,
        enableCard));
    column->addWidget(enableCard);

    // 2. The window.
    QVBoxLayout *windowLayout = customerDisplayCard(u"Display Window"_s, m_windowCard, body);
    m_windowLine = settingsMutedLine(QString(), m_windowCard);
    m_windowLine->setObjectName(u"customerDisplayWindowLine"_s);
    windowLayout->addWidget(m_windowLine);
    auto *windowButtons = new QHBoxLayout;
    m_openButton = new QPushButton(lineIcon(LineIcon::monitor, colors.onPrimary), u"Open Display"_s,
                                   m_windowCard);
    m_openButton->setObjectName(u"customerDisplayOpen"_s);
    m_openButton->setProperty("filled", true);
    m_closeButton =
        new QPushButton(lineIcon(LineIcon::close, colors.error), u"Close Display"_s, m_windowCard);
    m_closeButton->setObjectName(u"customerDisplayClose"_s);
    windowButtons->addWidget(m_openButton);
    windowButtons->addWidget(m_closeButton);
    windowButtons->addStretch(1);
    windowLayout->addLayout(windowButtons);
    column->addWidget(m_windowCard);

    // 3. Monitor, window mode and cart details.
    QFrame *settingsFrame = nullptr;
    QVBoxLayout *settingsLayout = customerDisplayCard(u"Display Settings"_s, settingsFrame, body);
    auto *monitorRow = new QHBoxLayout;
    monitorRow->addWidget(plainLabel(u"Display"_s, settingsFrame));
    m_monitor = new QComboBox(settingsFrame);
    m_monitor->setObjectName(u"customerDisplayMonitor"_s);
    m_monitor->setAccessibleName(u"Display"_s);
    m_monitor->setPlaceholderText(u"Select a connected monitor"_s);
    m_monitor->setMinimumWidth(240);
    monitorRow->addWidget(m_monitor, 1);
    settingsLayout->addLayout(monitorRow);
    m_monitorProblem = plainLabel(QString(), settingsFrame);
    m_monitorProblem->setObjectName(u"customerDisplayMonitorProblem"_s);
    m_monitorProblem->setWordWrap(true);
    m_monitorProblem->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    settingsLayout->addWidget(m_monitorProblem);
    m_refresh = new QPushButton(lineIcon(LineIcon::refresh, colors.onPrimary),
                                u"Refresh monitors"_s, settingsFrame);
    m_refresh->setObjectName(u"customerDisplayRefreshMonitors"_s);
    settingsLayout->addWidget(m_refresh, 0, Qt::AlignLeft);
    m_fullScreen = new QCheckBox;
    m_fullScreen->setObjectName(u"customerDisplayFullScreen"_s);
    m_fullScreenLine = settingsMutedLine(QString(), nullptr);
    m_fullScreenLine->setObjectName(u"customerDisplayFullScreenLine"_s);
    settingsLayout->addWidget(
        customerDisplaySwitchRow(u"Full screen"_s, m_fullScreenLine, m_fullScreen, settingsFrame));
    m_images = new QCheckBox;
    m_images->setObjectName(u"customerDisplayImages"_s);
    settingsLayout->addWidget(customerDisplaySwitchRow(
        u"Show Item Images"_s, settingsMutedLine(u"Display product images in cart"_s, nullptr),
        m_images, settingsFrame));
    m_details = new QCheckBox;
    m_details->setObjectName(u"customerDisplayDetails"_s);
    settingsLayout->addWidget(customerDisplaySwitchRow(
        u"Show Item Details"_s, settingsMutedLine(u"Display SKU and variant info"_s, nullptr),
        m_details, settingsFrame));
    column->addWidget(settingsFrame);

    // 4. Messages.
    QFrame *messagesFrame = nullptr;
    QVBoxLayout *messagesLayout = customerDisplayCard(u"Messages"_s, messagesFrame, body);
    const auto messageField = [&](const QString &label, const QString &hint, QLineEdit *&field) {
        messagesLayout->addWidget(plainLabel(label, messagesFrame));
        field = new QLineEdit(messagesFrame);
        field->setAccessibleName(label);
        field->setPlaceholderText(hint);
        messagesLayout->addWidget(field);
    };
    messageField(u"Welcome Message"_s, u"Shown on idle screen"_s, m_welcome);
    messageField(u"Thank You Message"_s, u"Shown after payment"_s, m_thankYou);
    m_welcome->setObjectName(u"customerDisplayWelcome"_s);
    m_thankYou->setObjectName(u"customerDisplayThankYou"_s);
    m_welcome->setText(m_config.welcomeMessage());
    m_thankYou->setText(m_config.thankYouMessage());
    column->addWidget(messagesFrame);

    // 5. Behaviour.
    QFrame *behaviourFrame = nullptr;
    QVBoxLayout *behaviourLayout = customerDisplayCard(u"Behavior"_s, behaviourFrame, body);
    auto *idleRow = new QHBoxLayout;
    auto *idleTexts = new QVBoxLayout;
    idleTexts->addWidget(plainLabel(u"Idle Timeout"_s, behaviourFrame));
    m_idleLine = settingsMutedLine(QString(), behaviourFrame);
    m_idleLine->setObjectName(u"customerDisplayIdleLine"_s);
    idleTexts->addWidget(m_idleLine);
    idleRow->addLayout(idleTexts, 1);
    m_idle = new QSlider(Qt::Horizontal, behaviourFrame);
    m_idle->setObjectName(u"customerDisplayIdle"_s);
    m_idle->setAccessibleName(u"Idle Timeout"_s);
    m_idle->setRange(10, 120);
    m_idle->setSingleStep(10);
    m_idle->setPageStep(10);
    m_idle->setTickInterval(10);
    m_idle->setTickPosition(QSlider::TicksBelow);
    m_idle->setMinimumWidth(280);
    idleRow->addWidget(m_idle);
    behaviourLayout->addLayout(idleRow);
    behaviourLayout->addWidget(settingsMutedLine(
        u"Time before display returns to welcome screen when cart is empty"_s, behaviourFrame));
    column->addWidget(behaviourFrame);

    // 6. Trying the modes.
    QVBoxLayout *testLayout = customerDisplayCard(u"Test Display"_s, m_testCard, body);
    testLayout->addWidget(settingsMutedLine(u"Test different display modes:"_s, m_testCard));
    auto *testRow = new QHBoxLayout;
    for (const QString &label : {u"Idle"_s, u"Cart"_s, u"Payment"_s, u"Success"_s}) {
        auto *button = new QPushButton(label, m_testCard);
        button->setObjectName(u"customerDisplayTest_"_s + label);
        testRow->addWidget(button);
        m_tests.append(button);
        connect(button, &QPushButton::clicked, this, [this, label] { testMode(label); });
    }
    testRow->addStretch(1);
    testLayout->addLayout(testRow);
    column->addWidget(m_testCard);
    column->addStretch(1);

    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_fromOrder)
            m_router.pop();
        else
            m_router.go(kCustomerDisplaySettingsHub);
    });
    connect(m_preview, &QToolButton::clicked, this, &CustomerDisplaySettingsScreen::triggerPreview);
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            updateConfig({.enabled = on});
    });
    connect(m_openButton, &QPushButton::clicked, this, &CustomerDisplaySettingsScreen::triggerOpen);
    connect(m_closeButton, &QPushButton::clicked, this,
            &CustomerDisplaySettingsScreen::triggerClose);
    connect(m_monitor, &QComboBox::activated, this, [this](int index) {
        if (!m_showing && index >= 0)
            updateConfig({.displayIndex = m_monitor->itemData(index).toInt()});
    });
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        listMonitors();
        refreshView();
    });
    connect(m_fullScreen, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            updateConfig({.fullScreen = on});
    });
    connect(m_images, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            updateConfig({.showItemImages = on});
    });
    connect(m_details, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            updateConfig({.showItemDetails = on});
    });
    connect(m_welcome, &QLineEdit::textEdited, this, [this](const QString &text) {
        updateConfig({.welcomeMessage = text});
        sendMessages();
    });
    connect(m_thankYou, &QLineEdit::textEdited, this, [this](const QString &text) {
        updateConfig({.thankYouMessage = text});
        sendMessages();
    });
    connect(m_idle, &QSlider::valueChanged, this, [this](int value) {
        // Steps of 10 s from 10.
        const int stepped = 10 + ((value - 10 + 5) / 10) * 10;
        if (stepped != value) {
            m_idle->setValue(stepped);
            return;
        }
        if (!m_showing)
            updateConfig({.idleTimeoutSeconds = value});
    });

    listMonitors();
    refreshView();
}

CustomerDisplaySettingsScreen::~CustomerDisplaySettingsScreen() = default;

QPushButton *CustomerDisplaySettingsScreen::testButton(const QString &label) const
{
    for (QPushButton *button : m_tests) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

void CustomerDisplaySettingsScreen::updateConfig(const CustomerDisplayConfig::Changes &changes)
{
    m_config = m_config.copyWith(changes);
    m_container.notifier(customerDisplayConfigProvider)->set(m_config);
    refreshView();
}

void CustomerDisplaySettingsScreen::listMonitors()
{
    try {
        m_monitors = m_container.refresh(customerDisplaysProvider);
        m_monitorError.clear();
    } catch (...) {
        m_monitors.reset();
        m_monitorError = userMessage(std::current_exception());
    }
}

void CustomerDisplaySettingsScreen::refreshView()
{
    m_showing = true;
    const bool enabled = m_config.enabled();
    const int index = m_config.displayIndex();
    const bool listed = m_monitors.has_value();
    const bool onList = listed && index >= 0 && index < m_monitors->size();

    m_preview->setVisible(enabled);
    m_enabled->setChecked(enabled);

    m_windowCard->setVisible(enabled);
    m_windowLine->setText(m_open ? u"Customer display is currently open on Monitor "_s +
                                       QString::number(index + 1)
                                 : u"Open the customer display on your secondary monitor"_s);
    m_openButton->setVisible(!m_open);
    m_closeButton->setVisible(m_open);
    m_openButton->setEnabled(onList && !m_opening);

    m_monitor->clear();
    if (listed) {
        for (int i = 0; i < m_monitors->size(); ++i)
            m_monitor->addItem(customerDisplayMonitorLabel(i), i);
    }
    m_monitor->setCurrentIndex(onList ? index : -1);
    m_monitor->setEnabled(enabled && !m_open && !m_opening);
    if (!listed) {
        m_monitorProblem->setText(u"Could not detect monitors: "_s + m_monitorError);
    } else if (!onList) {
        m_monitorProblem->setText(
            u"The saved monitor is unavailable. Connect a display, enable extended desktop, then "
            "refresh and select a connected monitor."_s);
    }
    m_monitorProblem->setVisible(!listed || !onList);
    m_refresh->setEnabled(!m_opening);

    m_fullScreen->setChecked(m_config.fullScreen());
    m_fullScreen->setEnabled(enabled && !m_open && !m_opening);
    m_fullScreenLine->setText(m_open ? u"Close the display before changing its window mode"_s
                                     : u"Turn off for a movable, resizable window"_s);
    m_images->setChecked(m_config.showItemImages());
    m_images->setEnabled(enabled);
    m_details->setChecked(m_config.showItemDetails());
    m_details->setEnabled(enabled);

    m_welcome->setEnabled(enabled);
    m_thankYou->setEnabled(enabled);

    m_idle->setValue(m_config.idleTimeoutSeconds());
    m_idle->setEnabled(enabled);
    m_idle->setToolTip(QString::number(m_config.idleTimeoutSeconds()) + u"s"_s);
    m_idleLine->setText(QString::number(m_config.idleTimeoutSeconds()) + u" seconds"_s);

    m_testCard->setVisible(enabled);
    m_showing = false;
}

void CustomerDisplaySettingsScreen::triggerOpen()
{
    if (m_opening || m_open)
        return;
    m_tasks.start(openDisplay(), u"[CustomerDisplaySettings] open"_s);
}

void CustomerDisplaySettingsScreen::triggerClose()
{
    m_tasks.start(closeDisplay(), u"[CustomerDisplaySettings] close"_s);
}

void CustomerDisplaySettingsScreen::triggerPreview()
{
    auto *dialog = new CustomerDisplayPreviewDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QCoro::Task<> CustomerDisplaySettingsScreen::openDisplay()
{
    QPointer<CustomerDisplaySettingsScreen> self(this);
    m_opening = true;
    refreshView();
    const auto service = m_service;
    const int index = m_config.displayIndex();
    auto opening = service->openCustomerDisplay(index, m_config.fullScreen());
    const bool opened = co_await std::move(opening);
    if (!self)
        co_return;
    m_opening = false;
    listMonitors();
    if (!opened) {
        refreshView();
        showSnackBar(service->lastError().value_or(u"Failed to open customer display"_s));
        co_return;
    }
    m_open = true;
    refreshView();
    // The window starts with its own texts: hand it the ones set here.
    sendMessages();
    if (const DisplayOpened callback = m_onDisplayOpened) {
        auto publishing = callback();
        co_await std::move(publishing);
        if (!self)
            co_return;
    }
    showSnackBar(u"Customer display opened on Monitor "_s + QString::number(index + 1));
}

QCoro::Task<> CustomerDisplaySettingsScreen::closeDisplay()
{
    QPointer<CustomerDisplaySettingsScreen> self(this);
    const auto service = m_service;
    auto closing = service->closeCustomerDisplay();
    co_await std::move(closing);
    if (!self)
        co_return;
    m_open = false;
    refreshView();
    showSnackBar(u"Customer display closed"_s);
}

void CustomerDisplaySettingsScreen::testMode(const QString &label)
{
    const auto notifier = m_container.notifier(customerDisplayStateProvider);
    QString mode;
    QString text;
    if (label == u"Idle"_s) {
        notifier->showIdle();
        mode = u"idle"_s;
        text = u"Display: Idle/Welcome"_s;
    } else if (label == u"Cart"_s) {
        notifier->showCart();
        mode = u"cart"_s;
        text = u"Display: Cart View"_s;
    } else if (label == u"Payment"_s) {
        notifier->showPayment();
        mode = u"payment"_s;
        text = u"Display: Payment Processing"_s;
    } else {
        notifier->showSuccess();
        mode = u"success"_s;
        text = u"Display: Success/Thank You"_s;
    }
    // An open window shows the mode too, so the test is seen where the customer looks.
    if (m_service->isCustomerDisplayOpen()) {
        m_service->tasks().start(m_service->setCustomerDisplayMode(mode),
                                 u"[CustomerDisplaySettings] test mode"_s);
    }
    showSnackBar(text);
}

void CustomerDisplaySettingsScreen::sendMessages()
{
    if (!m_service->isCustomerDisplayOpen())
        return;
    m_service->tasks().start(m_service->setCustomerDisplayMessages(m_config.welcomeMessage(),
                                                                   m_config.thankYouMessage()),
                             u"[CustomerDisplaySettings] messages"_s);
}

void CustomerDisplaySettingsScreen::showSnackBar(const QString &text)
{
    SnackBarOptions options;
    options.duration = snack_duration::brief;
    SnackBar::show(this, text, std::move(options));
}

} // namespace kelvra

#include "moc_customer_display_settings_screen.cpp"
