#include "features/auth/ui/pin_login_screen.h"

#include "data/models/store_model.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/state/pin_login_actions.h"
#include "features/auth/ui/pin_dots.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/log.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/pin_pad.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kPinLength = 4;
constexpr int kPinColumnWidth = 400;
constexpr int kChoiceColumnWidth = 440;
constexpr int kKeySize = 72;

const QString kIncorrectPin = u"Incorrect PIN. Please try again."_s;
const QString kPinsDiffer = u"PINs do not match. Please try again."_s;
const QString kSetPinFailed = u"Could not set PIN. Try a different PIN or contact the owner."_s;

QLabel *styledLabel(const QString &text, const char *role, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", QString::fromLatin1(role));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// A column of at most `maxWidth`, centred in a scroll area.
QScrollArea *centredScroll(QWidget *column, int maxWidth, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *holder = new QWidget(scroll);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    column->setMaximumWidth(maxWidth);
    column->setParent(holder);
    row->addWidget(column, 1, Qt::AlignHCenter | Qt::AlignVCenter);
    scroll->setWidget(holder);
    return scroll;
}

} // namespace

PinLoginScreen::PinLoginScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_timeClockBuilt(container.read(builtScreensProvider).contains(u"TimeClockScreen"_s))
{
    setObjectName(u"pinLoginScreen"_s);
    // The page-wide key listener: every key of the pad arrives here.
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());

    m_body = new QStackedWidget(this);
    m_body->installEventFilter(this);
    m_loadingView = buildLoadingView();
    m_choiceView = buildChoiceView();
    m_body->addWidget(m_loadingView);
    m_body->addWidget(m_choiceView);
    m_body->addWidget(buildPinLayout());
    layout->addWidget(m_body, 1);

    m_session = m_container.listen(
        authProvider, [this](const AuthState *, const AuthState &next) { onSession(next); });
    refresh();
}

PinLoginScreen::~PinLoginScreen()
{
    m_session.close();
    m_enteredPin.fill(u'0');
    m_confirmationPin.fill(u'0');
}

QWidget *PinLoginScreen::buildAppBar()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *bar = new AppBar(this, {.themed = false});
    bar->setObjectName(u"pinLoginAppBar"_s);

    m_changeStore = bar->addButton({.objectName = u"changeStoreButton"_s,
                                    .icon = LineIcon::arrowBack,
                                    .toolTip = u"Change Store"_s,
                                    .mutedWhenDisabled = true,
                                    .takesFocus = false});
    connect(m_changeStore, &QToolButton::clicked, this,
            [this] { m_tasks.start(handleSwitchUser(), u"[PinLogin] change store"_s); });
    bar->addStretch(1);

    m_timeClock = buildActionButton(u"Time Clock"_s, ButtonKind::text, bar);
    m_timeClock->setObjectName(u"timeClockButton"_s);
    m_timeClock->setIcon(lineIcon(LineIcon::punchClock, colors.primary, colors.outline));
    connect(m_timeClock, &QPushButton::clicked, this, [this] {
        m_enteredPin.clear();
        m_confirmationPin.clear();
        refresh();
        Q_EMIT timeClockRequested();
    });
    bar->addWidget(m_timeClock);

    m_logout = bar->addButton({.objectName = u"logoutButton"_s,
                               .icon = LineIcon::logout,
                               .toolTip = u"Logout"_s,
                               .mutedWhenDisabled = true,
                               .takesFocus = false});
    connect(m_logout, &QToolButton::clicked, this,
            [this] { m_tasks.start(handleLogout(), u"[PinLogin] logout"_s); });
    return bar;
}

QPushButton *PinLoginScreen::buildActionButton(const QString &text, ButtonKind kind,
                                               QWidget *parent)
{
    QPushButton *button = makeButton(kind, text, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

QWidget *PinLoginScreen::buildLoadingView()
{
    auto *view = new QWidget(m_body);
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(new ProgressRing(36, 3.0, QColor(), view), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(styledLabel(u"Loading..."_s, "bodyMedium", view));
    column->addStretch(1);
    return view;
}

QWidget *PinLoginScreen::buildChoiceView()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    m_choiceStore = styledLabel(QString(), "headlineSmall", column);
    m_choiceStore->setObjectName(u"choiceStoreName"_s);
    layout->addWidget(m_choiceStore);
    layout->addWidget(styledLabel(u"How are you using this device?"_s, "titleMedium", column));
    QLabel *explanation = styledLabel(u"Continue with your account on a personal device, or use "
                                      u"a staff PIN on a shared checkout terminal."_s,
                                      "bodyMedium", column);
    explanation->setProperty("muted", true);
    layout->addWidget(explanation);
    m_choiceMessage = styledLabel(QString(), "bodyMedium", column);
    m_choiceMessage->setObjectName(u"choiceMessage"_s);
    m_choiceMessage->setProperty("error", true);
    layout->addWidget(m_choiceMessage);
    layout->addSpacing(8);
    m_continueAsMe = buildActionButton(u"Continue as me"_s, ButtonKind::filled, column);
    m_continueAsMe->setObjectName(u"continueAsMeButton"_s);
    connect(m_continueAsMe, &QPushButton::clicked, this,
            [this] { m_tasks.start(continueAsMe(), u"[PinLogin] continue as me"_s); });
    layout->addWidget(m_continueAsMe);
    m_sharedTerminal =
        buildActionButton(u"Shared terminal - staff PIN"_s, ButtonKind::outlined, column);
    m_sharedTerminal->setObjectName(u"sharedTerminalButton"_s);
    connect(m_sharedTerminal, &QPushButton::clicked, this,
            [this] { m_tasks.start(useSharedTerminal(), u"[PinLogin] shared terminal"_s); });
    layout->addWidget(m_sharedTerminal);
    m_choiceProgress = new ProgressRing(24, 2.0, QColor(), column);
    layout->addWidget(m_choiceProgress, 0, Qt::AlignHCenter);
    return centredScroll(column, kChoiceColumnWidth, m_body);
}

QWidget *PinLoginScreen::buildStoreBadge(QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *badge = new QFrame(parent);
    badge->setObjectName(u"storeBadge"_s);
    badge->setStyleSheet(u"QFrame#storeBadge { background-color: %1; border-radius: 16px; }"
                         u" QFrame#storeBadge QLabel { color: %2; background: transparent; }"_s.arg(
                             colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    auto *row = new QHBoxLayout(badge);
    row->setContentsMargins(14, 6, 16, 6);
    row->setSpacing(8);
    auto *icon = new QLabel(badge);
    icon->setPixmap(lineIcon(LineIcon::storefront, colors.onPrimaryContainer).pixmap(18, 18));
    row->addWidget(icon);
    m_badgeName = plainLabel(QString(), badge);
    m_badgeName->setObjectName(u"storeBadgeName"_s);
    m_badgeName->setProperty("textStyle", u"labelLarge"_s);
    row->addWidget(m_badgeName);
    return badge;
}

QWidget *PinLoginScreen::buildPinDotsAndStatus(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_dots = new PinDots(kPinLength, box);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    m_pinProgress = new ProgressRing(20, 2.0, QColor(), box);
    column->addWidget(m_pinProgress, 0, Qt::AlignHCenter);
    m_message = styledLabel(QString(), "bodySmall", box);
    m_message->setObjectName(u"pinMessage"_s);
    m_message->setProperty("error", true);
    column->addWidget(m_message);
    return box;
}

PinPad *PinLoginScreen::buildNumpad(QWidget *parent)
{
    auto *pad = new PinPad(parent);
    connect(pad, &PinPad::digitPressed, this, &PinLoginScreen::onDigitPressed);
    connect(pad, &PinPad::backspacePressed, this, &PinLoginScreen::onBackspace);
    connect(pad, &PinPad::clearPressed, this, &PinLoginScreen::onClear);
    return pad;
}

QWidget *PinLoginScreen::buildPinLayout()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QWidget;
    m_pinColumn = new QVBoxLayout(column);
    m_pinColumn->setSpacing(16);
    m_pinColumn->addWidget(buildStoreBadge(column), 0, Qt::AlignHCenter);

    m_avatar = new QLabel(column);
    m_avatar->setObjectName(u"pinAvatar"_s);
    m_avatar->setFixedSize(72, 72);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setStyleSheet(
        u"QLabel#pinAvatar { background-color: %1; border-radius: 36px; }"_s.arg(
            colors.primaryContainer.name()));
    m_pinColumn->addWidget(m_avatar, 0, Qt::AlignHCenter);

    m_title = styledLabel(QString(), "headlineSmall", column);
    m_title->setObjectName(u"pinTitle"_s);
    m_pinColumn->addWidget(m_title);
    m_line = styledLabel(QString(), "bodyMedium", column);
    m_line->setObjectName(u"pinLine"_s);
    m_line->setProperty("muted", true);
    m_pinColumn->addWidget(m_line);
    m_pinColumn->addWidget(buildPinDotsAndStatus(column));
    m_pad = buildNumpad(column);
    m_pinColumn->addWidget(m_pad, 0, Qt::AlignHCenter);

    m_switchStore = buildActionButton(u"Switch Store"_s, ButtonKind::text, column);
    m_switchStore->setObjectName(u"switchStoreButton"_s);
    m_switchStore->setIcon(lineIcon(LineIcon::swap, colors.primary, colors.outline));
    connect(m_switchStore, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleSwitchUser(), u"[PinLogin] switch store"_s); });
    m_pinColumn->addWidget(m_switchStore, 0, Qt::AlignHCenter);

    m_pinScroll = centredScroll(column, kPinColumnWidth, m_body);
    return m_pinScroll;
}

int PinLoginScreen::compactKeySize(int availableHeight)
{
    return std::clamp((availableHeight - 196) / 4, 48, kKeySize);
}

PinLoginScreen::View PinLoginScreen::view() const
{
    if (m_choiceShown)
        return View::choice;
    return m_checking ? View::loading : View::pin;
}

int PinLoginScreen::typedDigits() const
{
    return static_cast<int>(m_confirming ? m_confirmationPin.size() : m_enteredPin.size());
}

bool PinLoginScreen::isBusy() const
{
    return m_container.read(authProvider).status() == AuthStatus::loading;
}

bool PinLoginScreen::isRestaurant() const
{
    const AuthState state = m_container.read(authProvider);
    return state.selectedStore() && state.selectedStore()->storeType() == StoreType::restaurant;
}

void PinLoginScreen::refresh()
{
    const AuthState state = m_container.read(authProvider);
    const bool busy = state.status() == AuthStatus::loading;
    const bool restaurant =
        state.selectedStore() && state.selectedStore()->storeType() == StoreType::restaurant;
    const QString storeName = state.selectedStore() ? state.selectedStore()->name() : QString();
    const ColorScheme &colors = appliedTheme().colors();

    m_timeClock->setVisible(restaurant && m_timeClockBuilt);
    m_timeClock->setEnabled(!busy);
    m_changeStore->setEnabled(!busy);
    m_logout->setEnabled(!busy);

    switch (view()) {
    case View::loading:
        m_body->setCurrentWidget(m_loadingView);
        break;
    case View::choice:
        m_body->setCurrentWidget(m_choiceView);
        break;
    case View::pin:
        m_body->setCurrentWidget(m_pinScroll);
        break;
    }

    m_choiceStore->setText(storeName);
    m_choiceMessage->setText(m_messageText.value_or(QString()));
    m_choiceMessage->setVisible(m_messageText.has_value());
    m_continueAsMe->setEnabled(!busy);
    m_sharedTerminal->setEnabled(!busy);
    m_choiceProgress->setVisible(busy);

    m_badgeName->setText(state.selectedStore() ? storeName : u"No Store"_s);
    m_avatar->setPixmap(
        lineIcon(m_setPinMode ? LineIcon::lock : LineIcon::person, colors.onPrimaryContainer)
            .pixmap(36, 36));
    if (!m_setPinMode) {
        m_title->setText(u"Enter PIN"_s);
        m_line->setText(u"Enter your 4-digit PIN to continue"_s);
    } else if (!m_confirming) {
        m_title->setText(u"Set Your PIN"_s);
        m_line->setText(u"Create a 4-digit PIN for quick access"_s);
    } else {
        m_title->setText(u"Confirm PIN"_s);
        m_line->setText(u"Re-enter your 4-digit PIN to confirm"_s);
    }
    m_dots->setFilled(typedDigits());
    m_dots->setError(m_error);
    m_pinProgress->setVisible(busy);
    m_message->setText(m_messageText.value_or(QString()));
    m_message->setVisible(!busy && m_error && m_messageText.has_value());
    m_pad->setEnabled(!busy);
    m_switchStore->setEnabled(!busy);
    updateMetrics();
}

void PinLoginScreen::updateMetrics()
{
    const QSize space = m_body->size();
    m_compact = space.height() < 960 || space.width() < 360;
    if (m_compact) {
        m_pinColumn->setContentsMargins(16, 8, 16, 8);
        m_pad->setKeySize(compactKeySize(space.height()));
        m_pad->setRowSpacing(8);
    } else {
        m_pinColumn->setContentsMargins(24, 24, 24, 24);
        m_pad->setKeySize(kKeySize);
        m_pad->setRowSpacing(16);
    }
    m_avatar->setVisible(!m_compact);
    m_switchStore->setVisible(!m_compact);
}

bool PinLoginScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        updateMetrics();
    return QWidget::eventFilter(watched, event);
}

void PinLoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    setFocus(Qt::OtherFocusReason);
    m_tasks.start(checkSessionChoice(), u"[PinLogin] session choice"_s);
}

void PinLoginScreen::keyPressEvent(QKeyEvent *event)
{
    handleKeyEvent(event);
}

void PinLoginScreen::handleKeyEvent(QKeyEvent *event)
{
    event->ignore();
    if (m_choiceShown || m_checking || isBusy())
        return;
    // A dialog above the page takes its own keys.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window())
        return;
    if (m_pad->handleKeyPress(event))
        event->accept();
}

void PinLoginScreen::onDigitPressed(const QString &digit)
{
    if (isBusy())
        return;
    QString &entry = m_setPinMode && m_confirming ? m_confirmationPin : m_enteredPin;
    if (entry.size() >= kPinLength)
        return;
    entry.append(digit);
    m_error = false;
    m_messageText.reset();
    if (entry.size() == kPinLength) {
        if (!m_setPinMode)
            m_tasks.start(verifyPin(), u"[PinLogin] verify"_s);
        else if (m_confirming)
            m_tasks.start(verifyAndSetPin(), u"[PinLogin] set PIN"_s);
        else
            m_confirming = true; // nothing is sent before the second entry
    }
    refresh();
}

void PinLoginScreen::onBackspace()
{
    if (m_setPinMode && m_confirming) {
        if (m_confirmationPin.isEmpty()) {
            m_confirming = false;
            m_enteredPin.clear();
        } else {
            m_confirmationPin.chop(1);
            m_error = false;
            m_messageText.reset();
        }
    } else if (!m_enteredPin.isEmpty()) {
        m_enteredPin.chop(1);
        m_error = false;
        m_messageText.reset();
    }
    refresh();
}

void PinLoginScreen::onClear()
{
    m_enteredPin.clear();
    m_confirmationPin.clear();
    m_error = false;
    m_messageText.reset();
    if (m_setPinMode)
        m_confirming = false;
    refresh();
}

void PinLoginScreen::failEntry(const QString &message)
{
    // A strong haptic pulse belongs here; desktop hardware has none to give.
    m_error = true;
    m_messageText = message;
    m_enteredPin.clear();
    m_confirmationPin.clear();
    if (m_setPinMode)
        m_confirming = false;
    refresh();
}

QCoro::Task<> PinLoginScreen::checkSessionChoice()
{
    QPointer<PinLoginScreen> self(this);
    if (isRestaurant()) {
        co_await checkPinStatus();
        co_return;
    }
    bool failed = false;
    std::optional<RetailSessionMode> mode;
    try {
        const auto actions = m_container.read(pinLoginActionsProvider);
        mode = co_await actions->sessionMode();
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed || !mode) {
        m_checking = false;
        m_choiceShown = true;
        if (failed) {
            m_messageText = u"Could not check the session mode. Please try again."_s;
            m_error = true;
        }
        refresh();
        co_return;
    }
    co_await checkPinStatus();
}

QCoro::Task<> PinLoginScreen::checkPinStatus()
{
    QPointer<PinLoginScreen> self(this);
    if (isRestaurant()) {
        m_checking = false;
        m_setPinMode = false;
        refresh();
        co_return;
    }
    const auto actions = m_container.read(pinLoginActionsProvider);
    const std::optional<CurrentStaffResponse> staff = co_await actions->currentStaff();
    if (!self)
        co_return;
    m_checking = false;
    if (staff) {
        m_currentStaff = staff;
        m_setPinMode = !staff->hasPosPin();
    } else {
        m_setPinMode = false;
    }
    refresh();
}

QCoro::Task<> PinLoginScreen::useSharedTerminal()
{
    QPointer<PinLoginScreen> self(this);
    if (isBusy())
        co_return;
    bool failed = false;
    try {
        const auto actions = m_container.read(pinLoginActionsProvider);
        co_await actions->useSharedTerminal();
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        m_messageText = u"Could not start shared-terminal mode. Please try again."_s;
        refresh();
        co_return;
    }
    m_choiceShown = false;
    m_checking = true;
    m_messageText.reset();
    m_error = false;
    refresh();
    co_await checkPinStatus();
}

QCoro::Task<> PinLoginScreen::continueAsMe()
{
    QPointer<PinLoginScreen> self(this);
    if (isBusy())
        co_return;
    bool started = false;
    try {
        const auto session = m_container.notifier(authProvider);
        started = co_await session->continueAsAccountUser();
    } catch (...) {
    }
    if (!self || started)
        co_return;
    m_messageText = m_container.read(authProvider)
                        .errorMessage()
                        .value_or(u"Could not start your account session. Please try again."_s);
    refresh();
}

QCoro::Task<> PinLoginScreen::verifyPin()
{
    QPointer<PinLoginScreen> self(this);
    bool signedIn = false;
    try {
        const auto session = m_container.notifier(authProvider);
        signedIn = co_await session->pinLogin(m_enteredPin);
    } catch (...) {
        // Every failure reads the same on this page, a network failure included.
    }
    if (!self || signedIn)
        co_return;
    failEntry(kIncorrectPin);
}

QCoro::Task<> PinLoginScreen::verifyAndSetPin()
{
    QPointer<PinLoginScreen> self(this);
    if (m_enteredPin != m_confirmationPin) {
        failEntry(kPinsDiffer);
        co_return;
    }
    bool stored = false;
    try {
        const auto actions = m_container.read(pinLoginActionsProvider);
        auto task = actions->setFirstPin(m_enteredPin, m_currentStaff);
        co_await std::move(task);
        stored = true;
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!stored) {
        failEntry(kSetPinFailed);
        co_return;
    }
    m_setPinMode = false;
    m_confirming = false;
    m_confirmationPin.clear();
    refresh();
    co_await verifyPin();
}

QCoro::Task<> PinLoginScreen::handleSwitchUser()
{
    QPointer<PinLoginScreen> self(this);
    const auto session = m_container.notifier(authProvider);
    co_await session->switchStore();
    if (self && m_router)
        m_router->go(u"/store-select"_s);
}

QCoro::Task<> PinLoginScreen::handleLogout()
{
    QPointer<PinLoginScreen> self(this);
    const auto session = m_container.notifier(authProvider);
    co_await session->logout();
    if (self && m_router)
        m_router->go(u"/login"_s);
}

void PinLoginScreen::onSession(const AuthState &next)
{
    if (next.status() == AuthStatus::error && next.errorMessage()) {
        m_error = true;
        m_messageText = *next.errorMessage();
        m_enteredPin.clear();
        m_confirmationPin.clear();
        if (m_setPinMode)
            m_confirming = false;
        // Not from inside the holder's own notification.
        QTimer::singleShot(0, this, [this] {
            try {
                m_container.notifier(authProvider)->clearError();
            } catch (...) {
                qCWarning(lcApp).noquote() << u"[PinLogin] session error not cleared: "_s +
                                                  describe(std::current_exception());
            }
        });
    }
    refresh();
}

} // namespace kelvra

#include "moc_pin_login_screen.cpp"
