#include "features/restaurant/staff/ui/time_clock_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "features/restaurant/staff/state/time_clock_provider.h"
#include "features/restaurant/staff/state/time_clock_text.h"
#include "features/restaurant/staff/ui/time_clock_pin_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/pin_pad.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/widgets/card_column.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kTimeClockPadWidth = 420;
constexpr int kTimeClockTeamHeight = 140;
constexpr int kTimeClockFilterWidth = 230;

QProgressBar *timeClockThinBar(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

// A banner in `background` with an icon, the text and a close button.
// The error colour lightened over the page, for the flagged cards and the badge.
QString timeClockErrorTint()
{
    const QColor error = appliedTheme().colors().error;
    return u"rgba(%1, %2, %3, 40)"_s.arg(error.red()).arg(error.green()).arg(error.blue());
}

QFrame *timeClockBanner(const QString &name, LineIcon icon, const QColor &background,
                        const QColor &foreground, QLabel *&text, QToolButton *&close,
                        QWidget *parent)
{
    auto *banner = new QFrame(parent);
    banner->setObjectName(name);
    banner->setStyleSheet(u"QFrame#%1 { background-color: %2; border-radius: 8px; }"_s.arg(
        name, background.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 4, 8);
    auto *iconLabel = new QLabel(banner);
    iconLabel->setPixmap(lineIconPixmap(icon, foreground, 20, banner->devicePixelRatioF()));
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    text = plainLabel(QString(), banner);
    text->setObjectName(name + u"Text"_s);
    text->setWordWrap(true);
    text->setStyleSheet(u"color: %1;"_s.arg(foreground.name()));
    row->addWidget(text, 1);
    close = new QToolButton(banner);
    close->setObjectName(name + u"Close"_s);
    close->setIcon(lineIcon(LineIcon::close, foreground));
    close->setAutoRaise(true);
    close->setToolTip(u"Close"_s);
    row->addWidget(close, 0, Qt::AlignTop);
    banner->hide();
    return banner;
}

QLabel *timeClockCentredText(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setProperty("muted", true);
    return label;
}

QWidget *timeClockScrollingColumn(QStackedWidget *pages, CardColumn *&column, const QString &name)
{
    QScrollArea *scroll = CardColumn::scrolling(pages, column, name, QMargins(8, 8, 8, 8));
    pages->addWidget(scroll);
    return scroll;
}

bool timeClockHasAttendance(const TimeClockState &state)
{
    return state.lastAction && state.lastAction->attendance();
}

QString timeClockDay(const QDate &day)
{
    return day.toString(Qt::ISODate).left(10);
}

} // namespace

TimeClockScreen::TimeClockScreen(ProviderContainer &container, bool attendanceMode, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_attendanceMode(attendanceMode)
{
    setObjectName(u"timeClockScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(title());
    if (m_attendanceMode) {
        bar->addStretch(1);
        m_refresh = bar->addButton({.objectName = u"timeClockRefresh"_s,
                                    .icon = LineIcon::refresh,
                                    .toolTip = u"Refresh"_s,
                                    .mutedWhenDisabled = true});
        m_refreshRing = new ProgressRing(18, 2.0, QColor(), m_refresh);
        m_refreshRing->hide();
        connect(m_refresh, &QToolButton::clicked, this,
                [this] { loadPage(m_container.read(timeClockProvider).page); });
    }
    outer->addWidget(bar);

    if (m_attendanceMode)
        buildReview(outer);
    else
        buildPad(outer);

    m_stateWatch = m_container.listen(
        timeClockProvider, [this](const TimeClockState *, const TimeClockState &) { render(); });
    m_restaurantWatch = m_container.listen(
        selectedRestaurantIdProvider,
        [this](const std::optional<QString> *previous, const std::optional<QString> &next) {
            if (previous && *previous == next)
                return;
            onRestaurantChanged();
        });
    if (m_attendanceMode) {
        m_staffWatch = m_container.listen(
            schedulingStaffProvider,
            [this](const AsyncValue<QList<RestaurantStaffModel>> *,
                   const AsyncValue<QList<RestaurantStaffModel>> &) { render(); });
        m_managerWatch = m_container.listen(
            schedulingManagerProvider,
            [this](const AsyncValue<bool> *, const AsyncValue<bool> &) { render(); });
    } else {
        m_staffWatch = m_container.listen(
            timeClockStaffProvider,
            [this](const AsyncValue<QList<RestaurantStaffModel>> *,
                   const AsyncValue<QList<RestaurantStaffModel>> &) { render(); });
    }
    render();
    // After the first frame: the review loads; the pad drops banners of an earlier visit.
    QTimer::singleShot(0, this, [this] {
        if (m_attendanceMode) {
            loadPage(1);
        } else {
            const std::shared_ptr<TimeClockNotifier> holder =
                m_container.notifier(timeClockProvider);
            holder->clearLastAction();
            holder->clearError();
        }
    });
}

TimeClockScreen::~TimeClockScreen()
{
    cancelReset();
    m_pin.fill(u'0');
    m_pin.clear();
    m_tasks.end();
}

QString TimeClockScreen::title() const
{
    return m_attendanceMode ? u"Attendance"_s : u"Time Clock"_s;
}

// ---- the PIN pad ------------------------------------------------------------------------

void TimeClockScreen::buildPad(QVBoxLayout *outer)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"timeClockPadScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *columnWidget = new QWidget(holder);
    columnWidget->setObjectName(u"timeClockPadColumn"_s);
    columnWidget->setMaximumWidth(kTimeClockPadWidth);
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    centre->addStretch(1);
    centre->addWidget(columnWidget, 100);
    centre->addStretch(1);
    scroll->setWidget(holder);
    outer->addWidget(scroll, 1);

    m_staffProgress = timeClockThinBar(u"timeClockStaffLoading"_s, columnWidget);
    column->addWidget(m_staffProgress);
    m_staffError = plainLabel(QString(), columnWidget);
    m_staffError->setObjectName(u"timeClockStaffError"_s);
    m_staffError->setWordWrap(true);
    m_staffError->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    column->addWidget(m_staffError);
    m_staffRetry = makeButton(ButtonKind::text, u"Retry staff"_s, columnWidget);
    m_staffRetry->setObjectName(u"timeClockRetryStaff"_s);
    column->addWidget(m_staffRetry, 0, Qt::AlignLeft);
    m_noStaff =
        plainLabel(u"No active staff. Add staff before using the time clock."_s, columnWidget);
    m_noStaff->setObjectName(u"timeClockNoStaff"_s);
    m_noStaff->setWordWrap(true);
    column->addWidget(m_noStaff);
    m_staffPicker = new QComboBox(columnWidget);
    m_staffPicker->setObjectName(u"timeClockStaffPicker"_s);
    m_staffPicker->setPlaceholderText(u"Staff member"_s);
    m_staffPicker->setAccessibleName(u"Staff member"_s);
    m_staffPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    column->addWidget(m_staffPicker);

    m_hint =
        plainLabel(u"Select your name, then enter your 4-digit time-clock PIN."_s, columnWidget);
    m_hint->setObjectName(u"timeClockHint"_s);
    m_hint->setWordWrap(true);
    m_hint->setProperty("muted", true);
    column->addWidget(m_hint);

    QToolButton *errorClose = nullptr;
    m_errorBanner = timeClockBanner(u"timeClockError"_s, LineIcon::error, colors.error,
                                    colors.onError, m_errorText, errorClose, columnWidget);
    column->addWidget(m_errorBanner);
    QToolButton *successClose = nullptr;
    m_successBanner =
        timeClockBanner(u"timeClockSuccess"_s, LineIcon::checkCircle, colors.primaryContainer,
                        colors.onPrimaryContainer, m_successText, successClose, columnWidget);
    column->addWidget(m_successBanner);

    m_pinDisplay = plainLabel(QString(), columnWidget);
    m_pinDisplay->setObjectName(u"timeClockPinDisplay"_s);
    m_pinDisplay->setAlignment(Qt::AlignCenter);
    m_pinDisplay->setProperty("textStyle", u"headlineMedium"_s);
    m_pinDisplay->setMinimumHeight(48);
    column->addWidget(m_pinDisplay);

    m_pad = new PinPad(columnWidget);
    m_pad->setObjectName(u"timeClockPad"_s);
    m_pad->setKeySize(64);
    column->addWidget(m_pad, 0, Qt::AlignHCenter);

    m_verify = makeButton(ButtonKind::filled, lineIcon(LineIcon::badge, colors.onPrimary),
                          u"Verify PIN"_s, columnWidget);
    m_verify->setObjectName(u"timeClockVerify"_s);
    column->addWidget(m_verify);

    m_verifiedBox = new QWidget(columnWidget);
    auto *verified = new QVBoxLayout(m_verifiedBox);
    verified->setContentsMargins(0, 0, 0, 0);
    verified->setSpacing(8);
    m_statusLine = styledPlainLabel(QString(), u"titleMedium"_s, m_verifiedBox);
    m_statusLine->setObjectName(u"timeClockStatus"_s);
    m_statusLine->setAlignment(Qt::AlignCenter);
    verified->addWidget(m_statusLine);
    m_verifiedText = plainLabel(u"Verified for 30 seconds. Choose an action."_s, m_verifiedBox);
    m_verifiedText->setObjectName(u"timeClockVerified"_s);
    m_verifiedText->setAlignment(Qt::AlignCenter);
    m_verifiedText->setWordWrap(true);
    verified->addWidget(m_verifiedText);
    m_actionGrid = new QGridLayout;
    m_actionGrid->setSpacing(8);
    verified->addLayout(m_actionGrid);
    struct TimeClockActionLook {
        const char *action;
        QString label;
        ButtonKind kind;
        LineIcon icon;
        bool destructive;
    };
    const TimeClockActionLook looks[] = {
        {"clock_in", u"Clock In"_s, ButtonKind::filled, LineIcon::signIn, false},
        {"clock_out", u"Clock Out"_s, ButtonKind::filled, LineIcon::logout, true},
        {"break_start", u"Start Break"_s, ButtonKind::outlined, LineIcon::pause, false},
        {"break_end", u"End Break"_s, ButtonKind::outlined, LineIcon::play, false},
    };
    for (const TimeClockActionLook &look : looks) {
        const QColor iconColour =
            look.kind == ButtonKind::filled ? colors.onPrimary : colors.primary;
        QPushButton *button =
            makeButton(look.kind, lineIcon(look.icon, iconColour), look.label, m_verifiedBox);
        button->setObjectName(u"timeClockAction_"_s + QLatin1String(look.action));
        button->setProperty("destructive", look.destructive);
        const QString action = QLatin1String(look.action);
        connect(button, &QPushButton::clicked, this,
                [this, action] { m_tasks.start(submit(action), u"[TimeClock] punch"_s); });
        m_actions.append({action, button});
    }
    m_cancelVerification = makeButton(ButtonKind::text, u"Cancel / Change staff"_s, m_verifiedBox);
    m_cancelVerification->setObjectName(u"timeClockCancelVerification"_s);
    verified->addWidget(m_cancelVerification, 0, Qt::AlignHCenter);
    column->addWidget(m_verifiedBox);
    column->addStretch(1);

    connect(m_staffRetry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(timeClockStaffProvider); });
    connect(m_staffPicker, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_pickerItems.size())
            chooseStaff(m_pickerItems.at(index).first);
    });
    connect(errorClose, &QToolButton::clicked, this,
            [this] { m_container.notifier(timeClockProvider)->clearError(); });
    connect(successClose, &QToolButton::clicked, this,
            [this] { m_container.notifier(timeClockProvider)->clearLastAction(); });
    connect(m_pad, &PinPad::digitPressed, this, &TimeClockScreen::typeDigit);
    connect(m_pad, &PinPad::backspacePressed, this, [this] {
        if (m_container.read(timeClockProvider).isSaving || m_pin.isEmpty())
            return;
        m_pin.chop(1);
        render();
    });
    connect(m_pad, &PinPad::clearPressed, this, [this] {
        if (m_container.read(timeClockProvider).isSaving)
            return;
        m_pin.clear();
        render();
    });
    connect(m_verify, &QPushButton::clicked, this,
            [this] { m_tasks.start(verify(), u"[TimeClock] verify"_s); });
    connect(m_pad, &PinPad::enterPressed, this, [this] {
        if (m_verify->isVisible())
            m_tasks.start(verify(), u"[TimeClock] verify"_s);
    });
    // A picker with focus would take typed digits as a search of its names.
    m_staffPicker->installEventFilter(this);
    m_verify->installEventFilter(this);
    connect(m_cancelVerification, &QPushButton::clicked, this, [this] {
        cancelReset();
        m_pin.clear();
        m_container.notifier(timeClockProvider)->clearLastAction();
        render();
    });
}

void TimeClockScreen::typeDigit(const QString &digit)
{
    if (m_container.read(timeClockProvider).isSaving)
        return;
    // A fifth digit is ignored.
    if (m_pin.size() >= 4)
        return;
    m_pin += digit;
    render();
}

void TimeClockScreen::chooseStaff(const QString &staffId)
{
    cancelReset();
    m_staffId = staffId;
    m_pin.clear();
    const std::shared_ptr<TimeClockNotifier> holder = m_container.notifier(timeClockProvider);
    holder->clearLastAction();
    holder->clearError();
    render();
}

bool TimeClockScreen::resetTimerRunning() const
{
    return m_resetTimer && m_resetTimer->isActive();
}

void TimeClockScreen::cancelReset()
{
    if (m_resetTimer)
        m_resetTimer->stop();
}

void TimeClockScreen::clearPadEntry()
{
    m_pin.clear();
    m_staffId.reset();
}

bool TimeClockScreen::ready() const
{
    if (m_pin.size() != 4 || m_container.read(timeClockProvider).isSaving || !m_staffId)
        return false;
    const AsyncValue<QList<RestaurantStaffModel>> staff = m_container.read(timeClockStaffProvider);
    if (!staff.hasValue() || staff.hasError())
        return false;
    for (const RestaurantStaffModel &member : staff.value())
        if (member.id() == *m_staffId && member.status() == StaffStatus::active)
            return true;
    return false;
}

QList<QPushButton *> TimeClockScreen::actionButtons() const
{
    QList<QPushButton *> out;
    for (const auto &[action, button] : m_actions)
        if (!button->isHidden())
            out.append(button);
    return out;
}

bool TimeClockScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_pad && m_pad->isVisible() && m_pad->isEnabled()) {
        // Enter on the picker or the button is the pad's Enter too, handled once here.
        if (m_pad->handleKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> TimeClockScreen::verify()
{
    if (!m_staffId || !ready() || m_verifying)
        co_return;
    const QPointer<TimeClockScreen> alive(this);
    const std::shared_ptr<TimeClockNotifier> holder = m_container.notifier(timeClockProvider);
    m_verifying = true;
    auto verifying = holder->verifyPin(m_pin, *m_staffId);
    const bool verified = co_await std::move(verifying);
    if (!alive)
        co_return;
    m_verifying = false;
    if (!verified) {
        m_pin.clear();
        render();
        co_return;
    }
    if (!m_resetTimer)
        m_resetTimer = m_container.read(clockProvider)->createTimer();
    m_resetTimer->start(std::chrono::seconds(kResetSeconds), false, [this] {
        if (m_container.read(timeClockProvider).isSaving)
            return;
        clearPadEntry();
        m_container.notifier(timeClockProvider)->clearLastAction();
        render();
    });
    render();
}

QCoro::Task<> TimeClockScreen::submit(QString action)
{
    if (!m_staffId || !ready())
        co_return;
    cancelReset();
    const QPointer<TimeClockScreen> alive(this);
    const std::shared_ptr<TimeClockNotifier> holder = m_container.notifier(timeClockProvider);
    const QString pin = m_pin;
    const QString staffId = *m_staffId;
    std::optional<QCoro::Task<bool>> punching;
    if (action == u"clock_in"_s)
        punching.emplace(holder->clockIn(pin, staffId));
    else if (action == u"clock_out"_s)
        punching.emplace(holder->clockOut(pin, staffId));
    else if (action == u"break_start"_s)
        punching.emplace(holder->startBreak(pin, staffId));
    else
        punching.emplace(holder->endBreak(pin, staffId));
    co_await std::move(*punching);
    if (!alive)
        co_return;
    // Whatever the outcome, the pad is ready for the next person.
    clearPadEntry();
    render();
}

void TimeClockScreen::renderPadStaff()
{
    const AsyncValue<QList<RestaurantStaffModel>> staff = m_container.read(timeClockStaffProvider);
    const bool saving = m_container.read(timeClockProvider).isSaving;
    const bool loading = staff.isLoading() && !staff.hasValue();
    const bool failed = staff.hasError() && !staff.isLoading();
    m_staffProgress->setVisible(loading || (staff.isLoading() && staff.hasError()));
    m_staffError->setVisible(failed);
    m_staffRetry->setVisible(failed);
    if (failed)
        m_staffError->setText(schedulingErrorMessage(staff.error()));
    QList<std::pair<QString, QString>> items;
    if (staff.hasValue() && !failed) {
        for (const RestaurantStaffModel &member : staff.value())
            if (member.status() == StaffStatus::active)
                items.append({member.id(), member.fullName()});
    }
    const bool listed = staff.hasValue() && !failed;
    m_noStaff->setVisible(listed && items.isEmpty());
    m_staffPicker->setVisible(listed && !items.isEmpty());
    if (items != m_pickerItems) {
        m_pickerItems = items;
        const QSignalBlocker quiet(m_staffPicker);
        m_staffPicker->clear();
        for (const auto &[id, name] : items)
            m_staffPicker->addItem(name, id);
    }
    int at = -1;
    for (int i = 0; m_staffId && i < m_pickerItems.size(); ++i)
        if (m_pickerItems.at(i).first == *m_staffId)
            at = i;
    if (m_staffPicker->currentIndex() != at) {
        const QSignalBlocker quiet(m_staffPicker);
        m_staffPicker->setCurrentIndex(at);
    }
    m_staffPicker->setEnabled(!saving);
}

void TimeClockScreen::renderPad()
{
    const TimeClockState state = m_container.read(timeClockProvider);
    renderPadStaff();

    m_errorBanner->setVisible(state.error.has_value());
    m_errorText->setText(state.error.value_or(QString()));
    const bool verified = timeClockHasAttendance(state);
    m_successBanner->setVisible(state.lastAction.has_value() && !verified);
    if (state.lastAction && !verified)
        m_successText->setText(timeClockSummariseAction(*state.lastAction));

    QStringList dots;
    for (qsizetype i = 0; i < m_pin.size(); ++i)
        dots << u"•"_s;
    m_pinDisplay->setText(m_pin.isEmpty() ? u"— — — —"_s : dots.join(QLatin1Char(' ')));

    m_pad->setVisible(!verified);
    for (QPushButton *key : m_pad->findChildren<QPushButton *>())
        key->setEnabled(!state.isSaving);

    const bool isReady = ready();
    m_verify->setVisible(!verified);
    m_verify->setEnabled(isReady);
    m_verifiedBox->setVisible(verified);
    if (!verified)
        return;
    const TimeClockAttendance &attendance = *state.lastAction->attendance();
    m_statusLine->setText(u"Status: "_s + timeClockStatusLabel(attendance.status()));
    QList<QPushButton *> shown;
    for (const auto &[action, button] : m_actions) {
        const bool offered = attendance.offers(action);
        button->setVisible(offered);
        button->setEnabled(isReady);
        m_actionGrid->removeWidget(button);
        if (offered)
            shown.append(button);
    }
    const bool twoPerRow = m_verifiedBox->width() >= 360 && fontInfo().pixelSize() <= 20;
    const int columns = twoPerRow ? 2 : 1;
    for (int i = 0; i < shown.size(); ++i)
        m_actionGrid->addWidget(shown.at(i), i / columns, i % columns);
    m_cancelVerification->setEnabled(!state.isSaving);
}

// ---- the attendance review --------------------------------------------------------------

void TimeClockScreen::buildReview(QVBoxLayout *outer)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *access = new QStackedWidget(this);
    access->setObjectName(u"timeClockAccess"_s);

    m_accessSpinner = makeLoadingPage(access);
    access->addWidget(m_accessSpinner);

    m_accessFailure = new QWidget(access);
    auto *failureColumn = new QVBoxLayout(m_accessFailure);
    failureColumn->addStretch(1);
    m_accessError = timeClockCentredText(u"timeClockAccessError"_s, QString(), m_accessFailure);
    failureColumn->addWidget(m_accessError);
    m_accessRetry = makeButton(ButtonKind::text, u"Retry access"_s, m_accessFailure);
    m_accessRetry->setObjectName(u"timeClockRetryAccess"_s);
    failureColumn->addWidget(m_accessRetry, 0, Qt::AlignCenter);
    failureColumn->addStretch(1);
    access->addWidget(m_accessFailure);

    m_noAccess = timeClockCentredText(
        u"timeClockNoAccess"_s, u"Only owners and managers can review team attendance."_s, access);
    access->addWidget(m_noAccess);

    m_review = new QWidget(access);
    m_review->setObjectName(u"timeClockReview"_s);
    auto *reviewColumn = new QVBoxLayout(m_review);
    reviewColumn->setContentsMargins(0, 0, 0, 0);
    reviewColumn->setSpacing(0);
    m_reviewScroll = new QScrollArea(m_review);
    m_reviewScroll->setWidgetResizable(true);
    m_reviewScroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(m_reviewScroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(10);
    m_reviewScroll->setWidget(body);
    reviewColumn->addWidget(m_reviewScroll, 1);

    // Team now: collapsed until tapped.
    m_teamNow = new QToolButton(body);
    m_teamNow->setObjectName(u"timeClockTeamNow"_s);
    m_teamNow->setCheckable(true);
    m_teamNow->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_teamNow->setArrowType(Qt::RightArrow);
    m_teamNow->setAutoRaise(true);
    column->addWidget(m_teamNow);
    m_teamArea = new QScrollArea(body);
    m_teamArea->setObjectName(u"timeClockTeamArea"_s);
    m_teamArea->setFixedHeight(kTimeClockTeamHeight);
    m_teamArea->setWidgetResizable(true);
    auto *teamHolder = new QWidget(m_teamArea);
    m_teamGrid = new QGridLayout(teamHolder);
    m_teamGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_teamArea->setWidget(teamHolder);
    m_teamArea->hide();
    column->addWidget(m_teamArea);

    auto *filters = new QHBoxLayout;
    filters->setSpacing(8);
    auto *staffBox = new QWidget(body);
    staffBox->setFixedWidth(kTimeClockFilterWidth);
    auto *staffColumn = new QVBoxLayout(staffBox);
    staffColumn->setContentsMargins(0, 0, 0, 0);
    m_filterProgress = timeClockThinBar(u"timeClockFilterLoading"_s, staffBox);
    staffColumn->addWidget(m_filterProgress);
    m_filterFailure = new QWidget(staffBox);
    auto *failureRow = new QHBoxLayout(m_filterFailure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    m_filterError = plainLabel(QString(), m_filterFailure);
    m_filterError->setObjectName(u"timeClockFilterError"_s);
    m_filterError->setWordWrap(true);
    failureRow->addWidget(m_filterError, 1);
    m_filterRetry = makeButton(ButtonKind::text, u"Retry staff"_s, m_filterFailure);
    m_filterRetry->setObjectName(u"timeClockFilterRetry"_s);
    failureRow->addWidget(m_filterRetry);
    staffColumn->addWidget(m_filterFailure);
    m_staffFilter = new QComboBox(staffBox);
    m_staffFilter->setObjectName(u"timeClockStaffFilter"_s);
    m_staffFilter->setAccessibleName(u"Staff member"_s);
    m_staffFilter->setToolTip(u"Staff member"_s);
    staffColumn->addWidget(m_staffFilter);
    filters->addWidget(staffBox);
    m_dateRange = makeButton(ButtonKind::text, lineIcon(LineIcon::dateRange, colors.primary),
                             QString(), body);
    m_dateRange->setObjectName(u"timeClockDateRange"_s);
    filters->addWidget(m_dateRange);
    m_clearDates = makeButton(ButtonKind::text, u"Clear dates"_s, body);
    m_clearDates->setObjectName(u"timeClockClearDates"_s);
    filters->addWidget(m_clearDates);
    m_managePin = makeButton(ButtonKind::text, lineIcon(LineIcon::key, colors.primary),
                             u"Manage time-clock PIN"_s, body);
    m_managePin->setObjectName(u"timeClockManagePin"_s);
    filters->addWidget(m_managePin);
    filters->addStretch(1);
    column->addLayout(filters);

    m_reviewError = plainLabel(QString(), body);
    m_reviewError->setObjectName(u"timeClockReviewError"_s);
    m_reviewError->setWordWrap(true);
    m_reviewError->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    column->addWidget(m_reviewError);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"timeClockTabs"_s);
    m_tabs->setDocumentMode(true);
    m_entriesPages = new QStackedWidget;
    m_entriesEmpty =
        timeClockCentredText(u"timeClockEntriesEmpty"_s, u"No entries yet"_s, m_entriesPages);
    m_entriesPages->addWidget(m_entriesEmpty);
    m_entriesList =
        timeClockScrollingColumn(m_entriesPages, m_entriesColumn, u"timeClockEntries"_s);
    m_tabs->addTab(m_entriesPages, u"Entries"_s);
    m_flaggedPages = new QStackedWidget;
    m_flaggedEmpty =
        timeClockCentredText(u"timeClockFlaggedEmpty"_s, u"No flagged entries"_s, m_flaggedPages);
    m_flaggedPages->addWidget(m_flaggedEmpty);
    m_flaggedList =
        timeClockScrollingColumn(m_flaggedPages, m_flaggedColumn, u"timeClockFlagged"_s);
    m_tabs->addTab(m_flaggedPages, u"Flagged"_s);
    m_flaggedBadge = plainLabel(QString());
    m_flaggedBadge->setObjectName(u"timeClockFlaggedBadge"_s);
    m_flaggedBadge->setStyleSheet(
        u"QLabel { background-color: %1; color: %2; border-radius: 8px; padding: 1px 6px; }"_s.arg(
            timeClockErrorTint(), colors.error.name()));
    m_tabs->tabBar()->setTabButton(1, QTabBar::RightSide, m_flaggedBadge);
    m_flaggedBadge->hide();
    m_gate = new RestaurantDataGate(
        false, false, [this] { loadPage(m_container.read(timeClockProvider).page); }, m_tabs, body);
    m_gate->setMinimumHeight(280);
    column->addWidget(m_gate);

    auto *pager = new QHBoxLayout;
    pager->setContentsMargins(16, 4, 16, 8);
    pager->addStretch(1);
    m_previous = new QToolButton(m_review);
    m_previous->setObjectName(u"timeClockPreviousPage"_s);
    m_previous->setIcon(lineIcon(LineIcon::chevronLeft, colors.onSurface, colors.outline));
    m_previous->setToolTip(u"Previous page"_s);
    m_previous->setAccessibleName(u"Previous page"_s);
    pager->addWidget(m_previous);
    m_pageText = plainLabel(QString(), m_review);
    m_pageText->setObjectName(u"timeClockPageText"_s);
    pager->addWidget(m_pageText);
    m_next = new QToolButton(m_review);
    m_next->setObjectName(u"timeClockNextPage"_s);
    m_next->setIcon(lineIcon(LineIcon::chevronRight, colors.onSurface, colors.outline));
    m_next->setToolTip(u"Next page"_s);
    m_next->setAccessibleName(u"Next page"_s);
    pager->addWidget(m_next);
    pager->addStretch(1);
    reviewColumn->addLayout(pager);
    access->addWidget(m_review);
    outer->addWidget(access, 1);

    connect(m_accessRetry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(schedulingManagerProvider); });
    connect(m_teamNow, &QToolButton::toggled, this, [this](bool open) {
        m_teamArea->setVisible(open);
        m_teamNow->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    connect(m_filterRetry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(schedulingStaffProvider); });
    connect(m_staffFilter, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_filterIds.size())
            return;
        const QString id = m_filterIds.at(index);
        m_staffId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
        loadPage(1);
    });
    connect(m_dateRange, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickDates(), u"[TimeClock] dates"_s); });
    connect(m_clearDates, &QPushButton::clicked, this, [this] {
        m_startDate.reset();
        m_endDate.reset();
        loadPage(1);
    });
    connect(m_managePin, &QPushButton::clicked, this,
            [this] { m_tasks.start(managePin(), u"[TimeClock] PIN"_s); });
    connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        m_flaggedOnly = index == 1;
        loadPage(1);
    });
    connect(m_previous, &QToolButton::clicked, this,
            [this] { loadPage(m_container.read(timeClockProvider).page - 1); });
    connect(m_next, &QToolButton::clicked, this,
            [this] { loadPage(m_container.read(timeClockProvider).page + 1); });
}

void TimeClockScreen::loadPage(int page)
{
    TimeClockEntriesQuery query;
    query.flaggedOnly = m_flaggedOnly;
    query.startDate = m_startDate;
    query.endDate = m_endDate;
    query.staffId = m_staffId;
    query.page = std::max(1, page);
    m_tasks.start(
        [](std::shared_ptr<TimeClockNotifier> holder,
           TimeClockEntriesQuery asked) -> QCoro::Task<> {
            co_await holder->load(asked);
        }(m_container.notifier(timeClockProvider), std::move(query)),
        u"[TimeClock] load"_s);
}

void TimeClockScreen::applyDateRange(const QDate &first, const QDate &last)
{
    m_startDate = timeClockDay(first);
    m_endDate = timeClockDay(last);
    loadPage(1);
}

QCoro::Task<> TimeClockScreen::pickDates()
{
    const QPointer<TimeClockScreen> alive(this);
    const std::optional<QString> restaurant = m_container.read(selectedRestaurantIdProvider);
    const QDate today = m_container.read(clockProvider)->now().date();
    const QDate start = m_startDate ? QDate::fromString(*m_startDate, Qt::ISODate) : today;
    const QDate end = m_endDate ? QDate::fromString(*m_endDate, Qt::ISODate) : today;
    auto *dialog = new DateRangeDialog(QDate(2020, 1, 1), today.addDays(366), start, end, this);
    const QPointer<DateRangeDialog> held(dialog);
    const int result = co_await showModal(dialog);
    if (!alive || !held) {
        if (held)
            held->deleteLater();
        co_return;
    }
    const QDate first = held->startDay();
    const QDate last = held->endDay();
    held->deleteLater();
    if (result != QDialog::Accepted || m_container.read(selectedRestaurantIdProvider) != restaurant)
        co_return;
    applyDateRange(first, last);
}

QCoro::Task<> TimeClockScreen::confirmClearFlag(QString entryId, QString name)
{
    const QPointer<TimeClockScreen> alive(this);
    const std::optional<QString> restaurant = m_container.read(selectedRestaurantIdProvider);
    auto asking = confirm(this, u"Clear attendance flag?"_s,
                          u"Mark this flagged punch for %1 as reviewed."_s.arg(name),
                          u"Clear flag"_s, u"Cancel"_s);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !alive || m_container.read(selectedRestaurantIdProvider) != restaurant)
        co_return;
    const std::shared_ptr<TimeClockNotifier> holder = m_container.notifier(timeClockProvider);
    auto clearing = holder->clearFlag(entryId);
    const bool cleared = co_await std::move(clearing);
    if (cleared && alive)
        loadPage(1);
}

QCoro::Task<> TimeClockScreen::managePin()
{
    const std::optional<QString> restaurant = m_container.read(selectedRestaurantIdProvider);
    const AsyncValue<QList<RestaurantStaffModel>> staff = m_container.read(schedulingStaffProvider);
    if (!restaurant || !m_staffId || !staff.hasValue() || staff.hasError())
        co_return;
    std::optional<RestaurantStaffModel> member;
    for (const RestaurantStaffModel &candidate : staff.value()) {
        if (candidate.id() == *m_staffId && candidate.status() == StaffStatus::active) {
            member = candidate;
            break;
        }
    }
    if (!member)
        co_return;
    const QPointer<TimeClockScreen> alive(this);
    auto showing =
        showTimeClockPinDialog(this, m_container, *restaurant, member->id(), member->fullName());
    const std::optional<QString> text = co_await std::move(showing);
    if (!text || !alive || m_container.read(selectedRestaurantIdProvider) != restaurant)
        co_return;
    const std::shared_ptr<TimeClockNotifier> holder = m_container.notifier(timeClockProvider);
    holder->clearError();
    holder->clearLastAction();
    SnackBar::show(this, *text);
}

QList<QPushButton *> TimeClockScreen::teamChips() const
{
    return m_teamChips;
}

QList<QFrame *> TimeClockScreen::entryCards() const
{
    return m_entriesColumn ? m_entriesColumn->cards() : QList<QFrame *>();
}

QList<QFrame *> TimeClockScreen::flaggedCards() const
{
    return m_flaggedColumn ? m_flaggedColumn->cards() : QList<QFrame *>();
}

QPushButton *TimeClockScreen::clearFlagButton(QFrame *card)
{
    return card ? card->findChild<QPushButton *>(u"timeClockClearFlag"_s) : nullptr;
}

void TimeClockScreen::renderReviewStaff()
{
    const AsyncValue<QList<RestaurantStaffModel>> staff = m_container.read(schedulingStaffProvider);
    const bool loading = m_container.read(timeClockProvider).isLoading;
    const bool failed = staff.hasError() && !staff.isLoading();
    m_filterProgress->setVisible(staff.isLoading() && (!staff.hasValue() || staff.hasError()));
    m_filterFailure->setVisible(failed);
    if (failed)
        m_filterError->setText(schedulingErrorMessage(staff.error()));
    const bool listed = staff.hasValue() && !failed;
    m_staffFilter->setVisible(listed);
    QList<QString> ids{QString()};
    QStringList names{u"All staff"_s};
    bool pinnable = false;
    if (listed) {
        for (const RestaurantStaffModel &member : staff.value()) {
            ids.append(member.id());
            names.append(member.fullName());
            pinnable = pinnable || (m_staffId && member.id() == *m_staffId &&
                                    member.status() == StaffStatus::active);
        }
    }
    if (ids != m_filterIds) {
        m_filterIds = ids;
        const QSignalBlocker quiet(m_staffFilter);
        m_staffFilter->clear();
        for (int i = 0; i < ids.size(); ++i)
            m_staffFilter->addItem(names.at(i), ids.at(i));
    }
    const int at = m_staffId ? int(m_filterIds.indexOf(*m_staffId)) : 0;
    if (m_staffFilter->currentIndex() != at) {
        const QSignalBlocker quiet(m_staffFilter);
        m_staffFilter->setCurrentIndex(at);
    }
    m_staffFilter->setEnabled(!loading);
    m_managePin->setEnabled(listed && pinnable);
}

void TimeClockScreen::renderTeam()
{
    const TimeClockState state = m_container.read(timeClockProvider);
    const bool shown = state.hasLoaded && !state.error;
    m_teamNow->setVisible(shown);
    m_teamArea->setVisible(shown && m_teamNow->isChecked());
    int working = 0;
    int onBreak = 0;
    for (const TeamMemberStatus &member : state.teamStatus) {
        working += member.status() == u"working"_s ? 1 : 0;
        onBreak += member.status() == u"on_break"_s ? 1 : 0;
    }
    m_teamNow->setText(u"Team now: %1 working, %2 on break"_s.arg(working).arg(onBreak));
    if (!m_shownTeam || *m_shownTeam != state.teamStatus) {
        m_shownTeam = state.teamStatus;
        for (QPushButton *chip : std::as_const(m_teamChips)) {
            chip->hide();
            chip->deleteLater();
        }
        m_teamChips.clear();
        int at = 0;
        for (const TeamMemberStatus &member : state.teamStatus) {
            const QString label = member.name().value_or(QString()) + u" - "_s +
                                  timeClockStatusLabel(member.status());
            QPushButton *chip = makeButton(ButtonKind::outlined, label);
            chip->setObjectName(u"timeClockTeamChip"_s);
            const std::optional<QString> id = member.id();
            connect(chip, &QPushButton::clicked, this, [this, id] {
                m_staffId = id;
                loadPage(1);
            });
            m_teamGrid->addWidget(chip, at / 3, at % 3);
            m_teamChips.append(chip);
            ++at;
        }
    }
    for (QPushButton *chip : std::as_const(m_teamChips))
        chip->setEnabled(!state.isLoading);
}

void TimeClockScreen::renderLists()
{
    const TimeClockState state = m_container.read(timeClockProvider);
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    auto build = [&](const QList<TimeEntryRecord> &entries, bool flagged, CardColumn *column,
                     QWidget *list) {
        column->clear();
        for (const TimeEntryRecord &entry : entries) {
            auto *card = new QFrame(list);
            card->setObjectName(flagged ? u"timeClockFlaggedCard"_s : u"timeClockEntryCard"_s);
            card->setProperty("card", true);
            if (flagged)
                card->setStyleSheet(u"QFrame#timeClockFlaggedCard { background-color: %1; "
                                    "border-radius: 8px; }"_s.arg(timeClockErrorTint()));
            auto *row = new QHBoxLayout(card);
            row->setContentsMargins(12, 10, 8, 10);
            auto *icon = new QLabel(card);
            icon->setPixmap(lineIconPixmap(flagged ? LineIcon::warning : LineIcon::schedule,
                                           flagged ? colors.error : colors.primary, 22, ratio));
            row->addWidget(icon);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            const QString name = entry.staffName().value_or(u"Unknown"_s);
            QLabel *title = styledPlainLabel(name, u"titleSmall"_s, card);
            title->setObjectName(u"timeClockCardTitle"_s);
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            texts->addWidget(title);
            QLabel *subtitle = plainLabel(timeClockEntrySubtitle(entry), card);
            subtitle->setObjectName(u"timeClockCardSubtitle"_s);
            subtitle->setWordWrap(true);
            subtitle->setProperty("muted", true);
            texts->addWidget(subtitle);
            row->addLayout(texts, 1);
            const std::optional<QString> &id = entry.id();
            if (flagged) {
                QPushButton *clear = makeButton(ButtonKind::text, u"Clear flag"_s, card);
                clear->setObjectName(u"timeClockClearFlag"_s);
                clear->setToolTip(u"Clear flag"_s);
                clear->setEnabled(!state.isSaving && id.has_value());
                if (id) {
                    connect(clear, &QPushButton::clicked, this, [this, entryId = *id, name] {
                        m_tasks.start(confirmClearFlag(entryId, name), u"[TimeClock] clear flag"_s);
                    });
                }
                row->addWidget(clear, 0, Qt::AlignVCenter);
            }
            column->addCard(card);
        }
    };
    if (!m_shownEntries || *m_shownEntries != state.entries) {
        m_shownEntries = state.entries;
        build(state.entries, false, m_entriesColumn, m_entriesList);
        m_entriesPages->setCurrentWidget(
            state.entries.isEmpty() ? static_cast<QWidget *>(m_entriesEmpty) : m_entriesList);
    }
    if (!m_shownFlagged || *m_shownFlagged != state.flagged || m_shownSaving != state.isSaving) {
        m_shownFlagged = state.flagged;
        m_shownSaving = state.isSaving;
        build(state.flagged, true, m_flaggedColumn, m_flaggedList);
        m_flaggedPages->setCurrentWidget(
            state.flagged.isEmpty() ? static_cast<QWidget *>(m_flaggedEmpty) : m_flaggedList);
    }
    m_flaggedBadge->setText(u"%1 on page"_s.arg(state.flagged.size()));
    m_flaggedBadge->setVisible(!state.flagged.isEmpty());
}

void TimeClockScreen::renderReview()
{
    const AsyncValue<bool> manager = m_container.read(schedulingManagerProvider);
    auto *access = qobject_cast<QStackedWidget *>(m_review->parentWidget());
    if (manager.hasError() && !manager.isLoading()) {
        m_accessError->setText(schedulingErrorMessage(manager.error()));
        access->setCurrentWidget(m_accessFailure);
    } else if (!manager.hasValue() || manager.isLoading()) {
        access->setCurrentWidget(m_accessSpinner);
    } else if (!manager.value()) {
        access->setCurrentWidget(m_noAccess);
    } else {
        access->setCurrentWidget(m_review);
    }

    const TimeClockState state = m_container.read(timeClockProvider);
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);

    renderTeam();
    renderReviewStaff();
    m_dateRange->setText(
        m_startDate ? u"Date range: %1 - %2"_s.arg(*m_startDate, m_endDate.value_or(QString()))
                    : u"Date range: All dates"_s);
    m_dateRange->setEnabled(!state.isLoading);
    m_clearDates->setVisible(m_startDate.has_value());
    m_clearDates->setEnabled(!state.isLoading);
    m_reviewError->setVisible(state.error.has_value());
    m_reviewError->setText(state.error.value_or(QString()));
    m_gate->setFlags(state.isLoading, state.hasLoaded);
    {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(m_flaggedOnly ? 1 : 0);
    }
    renderLists();
    m_previous->setEnabled(!state.isLoading && state.page >= 2);
    m_next->setEnabled(!state.isLoading && state.page < state.lastPage);
    m_pageText->setText(u"Page %1 of %2"_s.arg(state.page).arg(state.lastPage));
}

void TimeClockScreen::render()
{
    if (m_attendanceMode)
        renderReview();
    else
        renderPad();
}

void TimeClockScreen::onRestaurantChanged()
{
    cancelReset();
    m_pin.clear();
    m_staffId.reset();
    m_startDate.reset();
    m_endDate.reset();
    m_flaggedOnly = false;
    render();
    if (m_attendanceMode) {
        QTimer::singleShot(0, this, [this] { loadPage(1); });
    }
}

void TimeClockScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_gate)
        m_gate->setMinimumHeight(std::max(280, height() - 200));
    if (!m_attendanceMode)
        render();
}

} // namespace kelvra

#include "moc_time_clock_screen.cpp"
