#include "features/sessions/ui/open_session_screen.h"

#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "features/sessions/state/session_provider.h"
#include "features/sessions/ui/denomination_counter.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kOpenSessionFormWidth = 450;
constexpr int kOpenSessionWideWindow = 800;
const int kOpenSessionQuickAmounts[] = {100, 200, 500, 1000};

QFrame *openSessionCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    return card;
}

} // namespace

OpenSessionScreen::OpenSessionScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_clock(*container.read(clockProvider))
{
    setObjectName(u"openSessionScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());
    layout->addWidget(divider(this));

    m_body = new QStackedWidget(this);
    auto *checking = new QWidget(m_body);
    auto *checkingColumn = new QVBoxLayout(checking);
    checkingColumn->addStretch(1);
    auto *ring = new ProgressRing(36, 3.0, QColor(), checking);
    ring->setObjectName(u"openSessionChecking"_s);
    checkingColumn->addWidget(ring, 0, Qt::AlignHCenter);
    checkingColumn->addStretch(1);
    m_body->addWidget(checking);
    m_form = buildForm();
    m_body->addWidget(m_form);
    layout->addWidget(m_body, 1);

    m_auth = m_container.listen(sessionContextProvider,
                                [this](const AuthState *, const AuthState &) { refreshAuth(); });
    m_locations = m_container.listen(
        locationsProvider,
        [this](const AsyncValue<QList<LocationModel>> *, const AsyncValue<QList<LocationModel>> &) {
            onLocations();
        },
        true);
    refreshAuth();
    refreshCountState();
}

OpenSessionScreen::~OpenSessionScreen()
{
    m_tasks.end();
    m_auth.close();
    m_locations.close();
}

QWidget *OpenSessionScreen::buildAppBar()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *appBar = new AppBar(this);
    m_back = appBar->addButton({.objectName = u"backToBackofficeButton"_s,
                                .toolTip = u"Back to Backoffice"_s,
                                .mutedWhenDisabled = true,
                                .takesFocus = false});
    connect(m_back, &QToolButton::clicked, this, [this] { leaveTo(u"/backoffice/dashboard"_s); });
    appBar->addTitle(u"Open Session"_s, {.textStyle = u"titleLarge"_s});
    m_backoffice = makeButton(ButtonKind::text, u"Backoffice"_s, appBar);
    m_backoffice->setObjectName(u"backofficeButton"_s);
    m_backoffice->setAutoDefault(false);
    m_backoffice->setIcon(lineIcon(LineIcon::dashboard, colors.primary, colors.outline));
    connect(m_backoffice, &QPushButton::clicked, this,
            [this] { leaveTo(u"/backoffice/dashboard"_s); });
    appBar->addWidget(m_backoffice);
    return appBar;
}

QWidget *OpenSessionScreen::buildInfoCard(QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    QFrame *card = openSessionCard(parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(0);
    const QDateTime now = m_clock.now().toLocalTime();
    const struct {
        LineIcon icon;
        QString label;
        QLabel **value;
        QString text;
    } rows[] = {
        {LineIcon::storefront, u"Store"_s, &m_storeValue, QString()},
        {LineIcon::person, u"Cashier"_s, &m_cashierValue, QString()},
        {LineIcon::dateRange, u"Date"_s, &m_dateValue, now.date().toString(Qt::ISODate)},
        {LineIcon::schedule, u"Time"_s, &m_timeValue,
         QLocale::system().toString(now.time(), QLocale::ShortFormat)},
    };
    bool first = true;
    for (const auto &row : rows) {
        if (!first)
            column->addWidget(divider(card));
        first = false;
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 10, 0, 10);
        auto *icon = new QLabel(card);
        icon->setPixmap(lineIconPixmap(row.icon, colors.onSurfaceVariant, 20, devicePixelRatioF()));
        line->addWidget(icon);
        QLabel *caption = sessionText(row.label, "bodyMedium", card);
        caption->setProperty("muted", true);
        line->addWidget(caption, 1);
        QLabel *value = sessionText(row.text, "bodyMedium", card);
        value->setObjectName(u"info_"_s + row.label);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
        *row.value = value;
        column->addLayout(line);
    }
    return card;
}

QWidget *OpenSessionScreen::buildForm()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 24, 16, 24);
    m_column = new QWidget(holder);
    centre->addWidget(m_column, 1, Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(holder);

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *tile = new QLabel(m_column);
    tile->setFixedSize(80, 80);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(u"background-color: %1; border-radius: 20px;"_s.arg(
        colors.primaryContainer.name(QColor::HexArgb)));
    tile->setPixmap(
        lineIconPixmap(LineIcon::pointOfSale, colors.onPrimaryContainer, 44, devicePixelRatioF()));
    column->addWidget(tile, 0, Qt::AlignHCenter);
    QLabel *heading = sessionText(u"Start Your Shift"_s, "headlineSmall", m_column);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    QLabel *line = sessionText(u"Enter your opening cash float to begin the session"_s,
                               "bodyMedium", m_column);
    line->setProperty("muted", true);
    line->setAlignment(Qt::AlignHCenter);
    line->setWordWrap(true);
    column->addWidget(line);

    column->addWidget(buildInfoCard(m_column));

    // Location area.
    m_locationBusy = new QProgressBar(m_column);
    m_locationBusy->setObjectName(u"locationsProgress"_s);
    m_locationBusy->setRange(0, 0);
    m_locationBusy->setTextVisible(false);
    m_locationBusy->setFixedHeight(4);
    column->addWidget(m_locationBusy);
    m_locationFailure = sessionText(u"Failed to load locations"_s, "bodyMedium", m_column);
    m_locationFailure->setObjectName(u"locationsFailure"_s);
    m_locationFailure->setProperty("error", true);
    column->addWidget(m_locationFailure);
    m_locationArea = new QWidget(m_column);
    auto *locationColumn = new QVBoxLayout(m_locationArea);
    locationColumn->setContentsMargins(0, 0, 0, 0);
    locationColumn->setSpacing(4);
    auto *locationCaption = new QHBoxLayout;
    auto *warehouse = new QLabel(m_locationArea);
    warehouse->setPixmap(
        lineIconPixmap(LineIcon::warehouse, colors.onSurfaceVariant, 18, devicePixelRatioF()));
    locationCaption->addWidget(warehouse);
    locationCaption->addWidget(sessionText(u"Inventory Location"_s, "labelLarge", m_locationArea),
                               1);
    locationColumn->addLayout(locationCaption);
    m_location = new QComboBox(m_locationArea);
    m_location->setObjectName(u"locationBox"_s);
    connect(m_location, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_locationList.size())
            m_selected = m_locationList.at(index);
    });
    locationColumn->addWidget(m_location);
    m_locationError = sessionFieldError(u"locationError"_s, m_locationArea);
    locationColumn->addWidget(m_locationError);
    column->addWidget(m_locationArea);

    // Opening float.
    auto *floatColumn = new QVBoxLayout;
    floatColumn->setSpacing(4);
    floatColumn->addWidget(sessionText(u"Opening Float"_s, "labelLarge", m_column));
    auto *floatRow = new QHBoxLayout;
    floatRow->setSpacing(8);
    m_floatPrefix = sessionText(QString(), "titleMedium", m_column);
    floatRow->addWidget(m_floatPrefix);
    m_float = new QLineEdit(m_column);
    m_float->setObjectName(u"openingFloatField"_s);
    m_float->setPlaceholderText(u"0.00"_s);
    applyAmountFilter(m_float);
    floatRow->addWidget(m_float, 1);
    floatColumn->addLayout(floatRow);
    m_floatError = sessionFieldError(u"openingFloatError"_s, m_column);
    floatColumn->addWidget(m_floatError);
    m_computed = sessionText(u"Computed from denomination count below"_s, "bodySmall", m_column);
    m_computed->setObjectName(u"computedFromCountLine"_s);
    m_computed->setProperty("muted", true);
    floatColumn->addWidget(m_computed);
    column->addLayout(floatColumn);

    // Quick amounts.
    auto *quickRow = new QHBoxLayout;
    quickRow->setSpacing(8);
    for (const int amount : kOpenSessionQuickAmounts) {
        auto *chip = makeButton(ButtonKind::outlined, QString(), m_column);
        chip->setObjectName(u"quickAmount_"_s + QString::number(amount));
        chip->setAutoDefault(false);
        // Four to a row: the amount needs the room more than the padding does.
        chip->setStyleSheet(u"QPushButton { padding-left: 4px; padding-right: 4px; }"_s);
        chip->setMinimumWidth(0);
        connect(chip, &QPushButton::clicked, this,
                [this, amount] { m_float->setText(QString::number(amount)); });
        quickRow->addWidget(chip, 1);
        m_quick.append(chip);
    }
    column->addLayout(quickRow);

    m_countControl = new SessionCountControl(u"Count by denomination"_s, m_column);
    connect(m_countControl, &SessionCountControl::countRequested, this,
            [this] { m_tasks.start(openCountSheet(), u"[OpenSession] count sheet"_s); });
    connect(m_countControl, &SessionCountControl::countDropped, this, [this] {
        m_counts.clear();
        m_float->clear();
        refreshCountState();
    });
    column->addWidget(m_countControl);

    auto *noteColumn = new QVBoxLayout;
    noteColumn->setSpacing(4);
    auto *noteCaption = new QHBoxLayout;
    auto *noteIcon = new QLabel(m_column);
    noteIcon->setPixmap(
        lineIconPixmap(LineIcon::note, colors.onSurfaceVariant, 18, devicePixelRatioF()));
    noteCaption->addWidget(noteIcon);
    noteCaption->addWidget(sessionText(u"Note (optional)"_s, "labelLarge", m_column), 1);
    noteColumn->addLayout(noteCaption);
    m_note = new QPlainTextEdit(m_column);
    m_note->setObjectName(u"openingNoteField"_s);
    m_note->setPlaceholderText(u"Add any notes for this session..."_s);
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 2 + 40);
    noteColumn->addWidget(m_note);
    column->addLayout(noteColumn);

    m_backdateCard = new SessionBackdateCard(u"Backdate session (manager only)"_s, m_column);
    connect(m_backdateCard, &SessionBackdateCard::switchedOn, this, [this] {
        m_tasks.start(pickBackdate(m_clock.now().toLocalTime()), u"[OpenSession] backdate"_s);
    });
    connect(m_backdateCard, &SessionBackdateCard::switchedOff, this, [this] {
        m_backdate.reset();
        m_backdateCard->setBackdate(std::nullopt);
    });
    connect(m_backdateCard, &SessionBackdateCard::timeTapped, this, [this] {
        if (m_backdate)
            m_tasks.start(pickBackdate(*m_backdate), u"[OpenSession] backdate"_s);
    });
    column->addWidget(m_backdateCard);

    m_open = new SessionActionButton(u"Open Session"_s, lineIcon(LineIcon::play, colors.onPrimary),
                                     colors.primary, colors.onPrimary, m_column);
    m_open->setObjectName(u"openSessionButton"_s);
    m_open->setFixedHeight(52);
    connect(m_open, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleOpenSession(), u"[OpenSession] open"_s); });
    column->addWidget(m_open);
    column->addStretch(1);
    return scroll;
}

QLabel *OpenSessionScreen::infoValue(const QString &label) const
{
    return findChild<QLabel *>(u"info_"_s + label);
}

void OpenSessionScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_tasks.start(checkExistingSession(), u"[OpenSession] check"_s);
}

void OpenSessionScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = window() && window()->width() > kOpenSessionWideWindow;
    m_column->setMaximumWidth(wide ? kOpenSessionFormWidth : QWIDGETSIZE_MAX);
    m_column->setMinimumWidth(wide ? kOpenSessionFormWidth : 0);
}

QCoro::Task<> OpenSessionScreen::checkExistingSession()
{
    QPointer<OpenSessionScreen> self(this);
    auto notifier = m_container.notifier(sessionProvider);
    co_await notifier->loadCurrentSession();
    if (!self)
        co_return;
    if (m_container.read(sessionProvider).hasOpenSession()) {
        leaveTo(u"/"_s);
        co_return;
    }
    m_waitingForLocations = true;
    onLocations();
}

void OpenSessionScreen::onLocations()
{
    const AsyncValue<QList<LocationModel>> value = m_container.read(locationsProvider);
    const QList<LocationModel> *list = value.valueOrNull();
    const bool loading = value.isLoading();
    const bool failed = value.hasError();
    m_locationBusy->setVisible(loading);
    m_locationFailure->setVisible(!loading && failed);
    m_locationList = (!loading && !failed && list) ? *list : QList<LocationModel>{};
    m_locationArea->setVisible(!m_locationList.isEmpty());
    m_location->clear();
    for (const LocationModel &location : m_locationList)
        m_location->addItem(location.name());
    if (m_selected) {
        if (!m_locationList.contains(*m_selected))
            m_selected.reset();
    }
    if (m_waitingForLocations && !loading) {
        m_waitingForLocations = false;
        if (!m_locationList.isEmpty())
            m_selected = m_locationList.first();
        finishChecking();
    }
    m_location->setCurrentIndex(m_selected ? static_cast<int>(m_locationList.indexOf(*m_selected))
                                           : -1);
}

void OpenSessionScreen::finishChecking()
{
    m_checking = false;
    m_body->setCurrentWidget(m_form);
}

void OpenSessionScreen::refreshAuth()
{
    const AuthState auth = m_container.read(sessionContextProvider);
    m_currency = sessionCurrencyCode(auth);
    const std::optional<StoreModel> &store = auth.selectedStore();
    m_storeValue->setText(store && !store->name().isEmpty() ? store->name() : u"Store"_s);
    const std::optional<StaffModel> &staff = auth.staff();
    m_cashierValue->setText(staff && !staff->name().isEmpty() ? staff->name() : u"Staff"_s);
    m_floatPrefix->setText(m_currency);
    for (qsizetype i = 0; i < m_quick.size(); ++i)
        m_quick.at(i)->setText(m_currency + u' ' + QString::number(kOpenSessionQuickAmounts[i]));
    const bool mayBackdate = auth.hasPermission(u"pos:backdate"_s);
    m_backdateCard->setVisible(mayBackdate);
    if (!mayBackdate) {
        m_backdate.reset();
        m_backdateCard->setBackdate(std::nullopt);
    }
    refreshCountState();
}

void OpenSessionScreen::refreshCountState()
{
    const bool counted = !m_counts.isEmpty();
    m_float->setReadOnly(counted);
    m_computed->setVisible(counted);
    for (QPushButton *chip : m_quick)
        chip->setEnabled(!counted);
    m_countControl->setCounted(
        counted ? std::optional<QString>(u"Counted: "_s + m_currency + u' ' + m_float->text())
                : std::nullopt);
}

QCoro::Task<> OpenSessionScreen::openCountSheet()
{
    QPointer<OpenSessionScreen> self(this);
    auto sheet = showDenominationCounterSheet(
        this, m_currency,
        m_counts.isEmpty() ? std::nullopt : std::optional<DenominationCounts>(m_counts),
        u"Count opening float by denomination"_s);
    const std::optional<DenominationCountResult> result = co_await std::move(sheet);
    if (!self || !result)
        co_return;
    m_counts = result->counts;
    m_float->setText(formatAmount(result->total));
    refreshCountState();
}

QCoro::Task<> OpenSessionScreen::pickBackdate(QDateTime from)
{
    QPointer<OpenSessionScreen> self(this);
    auto pick = pickSessionDateTime(
        this, m_pickers, SessionPickWindow{m_clock.now().toLocalTime(), std::nullopt}, from);
    const std::optional<QDateTime> picked = co_await std::move(pick);
    if (!self || !picked)
        co_return;
    m_backdate = picked;
    m_backdateCard->setBackdate(m_backdate);
}

bool OpenSessionScreen::validate()
{
    QString locationMessage;
    if (!m_locationArea->isHidden() && !m_selected)
        locationMessage = u"Please select a location"_s;
    showSessionFieldError(m_location, m_locationError, locationMessage);

    QString floatMessage;
    const QString text = m_float->text().trimmed();
    if (text.isEmpty()) {
        floatMessage = u"Please enter opening float amount"_s;
    } else {
        floatMessage =
            sessionAmountProblem(text, u"Amount cannot be negative"_s).value_or(QString());
    }
    showSessionFieldError(m_float, m_floatError, floatMessage);
    return locationMessage.isEmpty() && floatMessage.isEmpty();
}

QCoro::Task<> OpenSessionScreen::handleOpenSession()
{
    if (m_submitting || !validate())
        co_return;
    QPointer<OpenSessionScreen> self(this);
    m_submitting = true;
    m_open->setBusy(true);
    try {
        const double openingFloat = typedDecimalToReal(
            readTypedDecimal(m_float->text(), typedMoneyRule()).scaled.value_or(0), 2);
        const QString noteText = m_note->toPlainText();
        const std::optional<QString> note =
            noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
        const std::optional<LocationModel> location = m_selected;
        const std::optional<QString> locationId =
            location ? std::optional<QString>(location->id()) : std::nullopt;
        const std::optional<Json> counts =
            m_counts.isEmpty() ? std::nullopt
                               : std::optional<Json>(denominationCountsJson(m_counts));

        auto notifier = m_container.notifier(sessionProvider);
        auto opening = notifier->openSession(locationId, note, m_backdate, counts,
                                             Money::fromReal(openingFloat, m_currency));
        const bool opened = co_await std::move(opening);
        if (!self)
            co_return;
        if (opened) {
            if (location) {
                auto selecting =
                    m_container.notifier(selectedLocationProvider)->selectLocation(*location);
                co_await std::move(selecting);
                if (!self)
                    co_return;
            }
            showSessionMessage(this, u"Session opened successfully"_s, SessionMessageTone::success);
            leaveTo(u"/"_s);
        } else {
            const SessionState refused = m_container.read(sessionProvider);
            const std::optional<QString> error = refused.error;
            if (refused.alreadyOpen) {
                auto notifierAgain = m_container.notifier(sessionProvider);
                auto reloading = notifierAgain->reloadCurrentSession();
                co_await std::move(reloading);
                if (!self)
                    co_return;
                showSessionMessage(this, u"You already have an open session"_s,
                                   SessionMessageTone::info);
                leaveTo(u"/"_s);
            } else {
                showSessionMessage(this, error.value_or(u"Failed to open session"_s),
                                   SessionMessageTone::error);
            }
        }
    } catch (...) {
        if (self)
            showSessionMessage(this,
                               u"Failed to open session: "_s +
                                   userMessage(std::current_exception(), {.familyMessage = false}),
                               SessionMessageTone::error);
    }
    if (self) {
        m_submitting = false;
        m_open->setBusy(false);
    }
}

void OpenSessionScreen::leaveTo(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

} // namespace kelvra

#include "moc_open_session_screen.cpp"
