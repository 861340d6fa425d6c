#include "features/restaurant/settings/ui/restaurant_settings_screen.h"

#include "data/models/restaurant/restaurant_concept.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/common/state/restaurant_settings_provider.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/settings/state/restaurant_platform_config_provider.h"
#include "features/restaurant/settings/state/restaurant_profile_form.h"
#include "features/restaurant/settings/ui/restaurant_pricing_settings_panel.h"
#include "features/restaurant/settings/ui/restaurant_profile_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Sunday first: the titles of the hours cards.
const QStringList &restaurantHoursSundayFirst()
{
    static const QStringList days{u"sunday"_s,   u"monday"_s, u"tuesday"_s, u"wednesday"_s,
                                  u"thursday"_s, u"friday"_s, u"saturday"_s};
    return days;
}

QCoro::Task<std::optional<QTime>> restaurantHoursPickTime(QWidget *parent, QTime initial)
{
    return pickTimeOfDay(parent, initial, u"restaurantHoursTimePicker"_s);
}

// The holder is held by each call, so a store switch that replaces it cannot free it while
// its write or load is under way.
QCoro::Task<> restaurantSettingsLoadOn(std::shared_ptr<RestaurantSettingsNotifier> holder)
{
    co_await holder->load();
}

QCoro::Task<bool> restaurantSettingsWriteOn(std::shared_ptr<RestaurantSettingsNotifier> holder,
                                            Json changes)
{
    co_return co_await holder->updateSettings(std::move(changes));
}

// The pricing panel waits for the write and reads its outcome from the state.
QCoro::Task<> restaurantPricingWriteOn(std::shared_ptr<RestaurantSettingsNotifier> holder,
                                       Json changes)
{
    co_await holder->updateSettings(std::move(changes));
}

QCoro::Task<bool> restaurantHoursWriteOn(std::shared_ptr<RestaurantSettingsNotifier> holder,
                                         Json hours)
{
    co_return co_await holder->updateHours(std::move(hours));
}

QCoro::Task<bool> restaurantProfileWriteOn(std::shared_ptr<RestaurantSettingsNotifier> holder,
                                           Json changes)
{
    co_return co_await holder->updateProfile(std::move(changes));
}

std::optional<QString> restaurantSettingsStoreOf(ProviderContainer &container)
{
    const AuthState auth = container.read(sessionContextProvider);
    if (!auth.selectedStore())
        return std::nullopt;
    return auth.selectedStore()->id();
}

// The profile dialog's save: refused once the screen is gone or another store is selected
// than the one the dialog was opened for.
QCoro::Task<> restaurantProfileSave(QPointer<RestaurantSettingsScreen> screen,
                                    ProviderContainer *container, std::optional<QString> openedFor,
                                    Json body)
{
    if (!screen || restaurantSettingsStoreOf(*container) != openedFor)
        throw AppException(RestaurantSettingsScreen::restaurantChangedText());
    std::shared_ptr<RestaurantSettingsNotifier> holder =
        container->notifier(restaurantSettingsProvider);
    const bool saved = co_await restaurantProfileWriteOn(holder, std::move(body));
    if (saved)
        co_return;
    if (holder->state().error)
        throw AppException(*holder->state().error);
    throw AppException(u"Restaurant changed while saving."_s);
}

QLabel *restaurantSettingsHeading(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"titleMedium"_s);
    return label;
}

QLabel *restaurantSettingsMuted(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QFrame *restaurantSettingsCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    card->setFrameShape(QFrame::StyledPanel);
    return card;
}

// A page that scrolls, its column at most `maxWidth` wide (0: the page's width).
QVBoxLayout *restaurantSettingsScrollColumn(QWidget *page, int maxWidth)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *body = new QWidget(scroll);
    if (maxWidth > 0)
        body->setMaximumWidth(maxWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(8);
    scroll->setWidget(body);
    return column;
}

QWidget *restaurantSettingsCentredMessage(const QString &text, const QString &objectName)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    QLabel *label = restaurantSettingsMuted(text, page);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(label);
    column->addStretch(1);
    return page;
}

// A labelled, outlined box whose value can be selected and copied.
void restaurantSettingsReadOnlyField(QVBoxLayout *column, const QString &label,
                                     const QString &value, QWidget *parent)
{
    QLabel *caption = plainLabel(label, parent);
    caption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(caption);
    auto *field = new QLineEdit(value.isEmpty() ? u"Not set"_s : value, parent);
    field->setObjectName(u"restaurantProfileValue_"_s + label);
    field->setAccessibleName(label);
    field->setReadOnly(true);
    caption->setBuddy(field);
    column->addWidget(field);
}

// A switch row: the key's label, on only for the value true.
QCheckBox *restaurantSettingsSwitchCard(QVBoxLayout *column, const QString &key, bool on,
                                        QWidget *parent)
{
    QFrame *card = restaurantSettingsCard(parent);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 16, 10);
    row->addWidget(plainLabel(restaurantSettingsLabel(key), card), 1);
    auto *box = new QCheckBox(card);
    box->setObjectName(u"restaurantSettingsSwitch_"_s + key);
    box->setAccessibleName(restaurantSettingsLabel(key));
    box->setChecked(on);
    row->addWidget(box);
    column->addWidget(card);
    return box;
}

} // namespace

RestaurantHoursTimePicker restaurantHoursSystemTimePicker()
{
    return restaurantHoursPickTime;
}

QString restaurantSettingsLabel(const QString &key)
{
    QStringList pieces = QString(key).replace(u'_', u' ').split(u' ');
    for (QString &piece : pieces) {
        if (!piece.isEmpty())
            piece[0] = piece.at(0).toUpper();
    }
    return pieces.join(u' ');
}

RestaurantHoursEditorDialog::RestaurantHoursEditorDialog(QWidget *parent, RestaurantHoursForm week,
                                                         RestaurantHoursTimePicker picker)
    : QDialog(parent)
    , m_week(std::move(week))
    , m_picker(std::move(picker))
{
    setObjectName(u"restaurantHoursEditor"_s);
    setWindowTitle(u"Weekly operating hours"_s);
    resize(540, 620);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 20, 0, 12);
    QLabel *title = plainLabel(u"Weekly operating hours"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    title->setContentsMargins(24, 0, 24, 0);
    outer->addWidget(title);
    auto *page = new QWidget(this);
    QVBoxLayout *column = restaurantSettingsScrollColumn(page, 0);
    outer->addWidget(page, 1);
    QWidget *body = column->parentWidget();

    for (int day = 0; day < m_week.size(); ++day) {
        Row row;
        auto *line = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(restaurantSettingsLabel(m_week.day(day).name), body));
        row.subtitle = restaurantSettingsMuted(QString(), body);
        texts->addWidget(row.subtitle);
        line->addLayout(texts, 1);
        row.open = new QCheckBox(body);
        row.open->setObjectName(u"restaurantHoursOpen_"_s + QString::number(day));
        line->addWidget(row.open, 0, Qt::AlignVCenter);
        column->addLayout(line);
        row.times = new QWidget(body);
        auto *times = new QHBoxLayout(row.times);
        times->setContentsMargins(0, 0, 0, 8);
        row.openTime = makeButton(ButtonKind::outlined, QString(), row.times);
        row.openTime->setObjectName(u"restaurantHoursOpenTime_"_s + QString::number(day));
        row.openTime->setAutoDefault(false);
        row.closeTime = makeButton(ButtonKind::outlined, QString(), row.times);
        row.closeTime->setObjectName(u"restaurantHoursCloseTime_"_s + QString::number(day));
        row.closeTime->setAutoDefault(false);
        row.openTime->setMinimumHeight(40);
        row.closeTime->setMinimumHeight(40);
        times->addWidget(row.openTime, 1);
        times->addWidget(row.closeTime, 1);
        column->addWidget(row.times);
        m_rows.append(row);

        connect(row.open, &QCheckBox::toggled, this, [this, day](bool open) {
            m_week.setClosed(day, !open);
            showDay(day);
        });
        connect(row.openTime, &QPushButton::clicked, this, [this, day] {
            m_tasks.start(pick(day, RestaurantHoursForm::End::open), u"[RestaurantHours] open"_s);
        });
        connect(row.closeTime, &QPushButton::clicked, this, [this, day] {
            m_tasks.start(pick(day, RestaurantHoursForm::End::close), u"[RestaurantHours] close"_s);
        });
        const QSignalBlocker quiet(row.open);
        row.open->setChecked(!m_week.day(day).closed);
        showDay(day);
    }
    column->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(24, 8, 24, 0);
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"restaurantHoursCancel"_s);
    m_cancel->setAutoDefault(false);
    m_save = makeButton(ButtonKind::filled, u"Save hours"_s, this);
    m_save->setObjectName(u"restaurantHoursSave"_s);
    m_save->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    outer->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
}

void RestaurantHoursEditorDialog::showDay(int day)
{
    const Row &row = m_rows.at(day);
    const RestaurantHoursDay entry = m_week.day(day);
    row.subtitle->setText(entry.span());
    row.times->setVisible(!entry.closed);
    row.openTime->setText(u"Open: "_s + entry.open);
    row.closeTime->setText(u"Close: "_s + entry.close);
}

QCoro::Task<> RestaurantHoursEditorDialog::pick(int day, RestaurantHoursForm::End end)
{
    const TaskScope::Token open = m_tasks.token();
    const RestaurantHoursDay entry = m_week.day(day);
    const QTime start = restaurantHoursPickerStart(
        end == RestaurantHoursForm::End::open ? entry.open : entry.close);
    auto picking = m_picker(this, start);
    const std::optional<QTime> picked = co_await std::move(picking);
    if (!open || !picked)
        co_return;
    m_week.setTime(day, end, *picked);
    showDay(day);
}

RestaurantSettingsScreen::RestaurantSettingsScreen(
    ProviderContainer &container, QWidget *parent,
    std::function<QWidget *(QWidget *)> bankTransfersPage)
    : QWidget(parent)
    , m_container(container)
    , m_timePicker(restaurantHoursSystemTimePicker())
{
    setObjectName(u"restaurantSettingsScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Restaurant Settings"_s);
    m_refresh = addRefreshButton(bar, u"restaurantSettingsRefresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"restaurantSettingsLoading"_s);
    outer->addWidget(bar);

    m_banner = new RestaurantErrorBand(u"restaurantSettings"_s, this);
    outer->addWidget(m_banner);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"restaurantSettingsTabs"_s);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDocumentMode(true);
    auto addTab = [this](const QString &label) {
        auto *page = new QWidget(m_tabs);
        auto *host = new QVBoxLayout(page);
        host->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(page, withoutMnemonic(label));
        return host;
    };
    m_profileHost = addTab(u"Profile"_s);
    m_hoursHost = addTab(u"Hours"_s);
    m_featuresHost = addTab(u"Features"_s);
    m_pricingHost = addTab(u"Tax & Discounts"_s);
    m_receiptsHost = addTab(u"Receipts"_s);
    m_stationsHost = addTab(u"Kitchen Stations"_s);
    // "Bank Transfers" hosts another area's page, only when this build has it.
    if (bankTransfersPage) {
        QVBoxLayout *host = addTab(u"Bank Transfers"_s);
        if (QWidget *page = bankTransfersPage(host->parentWidget()))
            host->addWidget(page);
    }
    outer->addWidget(m_tabs, 1);

    connect(m_refresh, &QToolButton::clicked, this, &RestaurantSettingsScreen::load);
    connect(m_banner->closeButton(), &QToolButton::clicked, this,
            [this] { m_container.notifier(restaurantSettingsProvider)->clearError(); });

    m_settingsWatch = m_container.listen(restaurantSettingsProvider,
                                         [this](const auto *, const auto &) { showState(); });
    m_profileWatch = m_container.listen(restaurantServiceProfileProvider,
                                        [this](const auto *, const auto &) { showState(); });
    m_storeWatch = m_container.listenSelect(
        sessionContextProvider,
        [](const AuthState &auth) -> std::optional<QString> {
            if (!auth.selectedStore())
                return std::nullopt;
            return auth.selectedStore()->id();
        },
        [this](const auto *, const auto &) {
            // After the current frame, and only while the page is still there.
            QTimer::singleShot(0, this, &RestaurantSettingsScreen::load);
            QTimer::singleShot(0, this, &RestaurantSettingsScreen::showKitchenStations);
        });
    // Made when its tab is first shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { showKitchenStations(); });
    showState();
    QTimer::singleShot(0, this, &RestaurantSettingsScreen::load);
}

RestaurantSettingsScreen::~RestaurantSettingsScreen()
{
    m_tasks.end();
}

QCheckBox *RestaurantSettingsScreen::capabilitySwitch(const QString &key) const
{
    for (const auto &[name, box] : m_capabilities) {
        if (name == key)
            return box;
    }
    return nullptr;
}

QCheckBox *RestaurantSettingsScreen::ruleSwitch(const QString &key) const
{
    for (const auto &[name, box] : m_rules) {
        if (name == key)
            return box;
    }
    return nullptr;
}

// The tab's page works for one restaurant: another selected store gets a fresh one.
void RestaurantSettingsScreen::showKitchenStations()
{
    const std::optional<QString> store = selectedStoreId();
    if (!m_stations && m_tabs->currentWidget() != m_stationsHost->parentWidget())
        return;
    if (m_stations && store == m_stationsStore)
        return;
    delete m_stations;
    m_stationsStore = store;
    m_stations = new RestaurantPreparationPrinterSettingsScreen(m_container, true);
    m_stationsHost->addWidget(m_stations);
}

std::optional<QString> RestaurantSettingsScreen::selectedStoreId() const
{
    return restaurantSettingsStoreOf(m_container);
}

void RestaurantSettingsScreen::load()
{
    m_tasks.start(restaurantSettingsLoadOn(m_container.notifier(restaurantSettingsProvider)),
                  u"[RestaurantSettings] load"_s);
}

void RestaurantSettingsScreen::writeSettings(Json changes)
{
    m_tasks.start(restaurantSettingsWriteOn(m_container.notifier(restaurantSettingsProvider),
                                            std::move(changes)),
                  u"[RestaurantSettings] settings"_s);
}

std::optional<QString> RestaurantSettingsScreen::restaurantType() const
{
    const RestaurantSettingsState state = m_container.read(restaurantSettingsProvider);
    if (std::optional<QString> type = restaurantProfileType(state))
        return type;
    return m_container.read(restaurantServiceProfileProvider).type();
}

void RestaurantSettingsScreen::showState()
{
    const RestaurantSettingsState state = m_container.read(restaurantSettingsProvider);
    const bool loadEnded = m_wasLoading && !state.isLoading && !state.error;
    m_wasLoading = state.isLoading;

    m_banner->showError(state.error);

    showProfile(state);
    showHours(state);
    showFeatures(state);
    showPricing(state, loadEnded);
    showReceipts(state);
    showEnabled(state);
}

void RestaurantSettingsScreen::showEnabled(const RestaurantSettingsState &state)
{
    const bool busy = state.isLoading || state.isSaving;
    m_refresh->setEnabled(!busy);
    // The ring stands in for the icon while a load runs.
    m_refresh->setIcon(state.isLoading
                           ? QIcon()
                           : lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface,
                                      appliedTheme().colors().outline));
    m_refreshRing->move((m_refresh->width() - m_refreshRing->width()) / 2,
                        (m_refresh->height() - m_refreshRing->height()) / 2);
    m_refreshRing->setVisible(state.isLoading);
    if (m_editProfile)
        m_editProfile->setEnabled(!busy);
    if (m_editHours)
        m_editHours->setEnabled(!state.isSaving);
    for (QPushButton *segment : m_segments)
        segment->setEnabled(!state.isSaving);
    if (m_defaults)
        m_defaults->setEnabled(!state.isSaving);
    // A switch or segment shows what the state holds, so a refused write turns it back.
    const RestaurantServiceModel model =
        m_container.read(restaurantServiceProfileProvider).serviceModel();
    const QList<RestaurantServiceModel> models = restaurantServiceModels();
    for (qsizetype i = 0; i < m_segments.size() && i < models.size(); ++i)
        m_segments.at(i)->setChecked(models.at(i) == model);
    for (const auto &[key, box] : m_capabilities) {
        box->setEnabled(!state.isSaving);
        box->setChecked(restaurantSettingsSwitchOn(state.features.switches, key));
    }
    for (const auto &[key, box] : m_rules) {
        box->setEnabled(!state.isSaving);
        box->setChecked(restaurantSettingsSwitchOn(state.settings.rules, key));
    }
    if (m_pricing)
        m_pricing->setSaving(state.isSaving);
    if (m_receipts)
        m_receipts->setBusy(busy);
}

void RestaurantSettingsScreen::showProfile(const RestaurantSettingsState &state)
{
    if (m_shownProfile && *m_shownProfile == state.profile)
        return;
    m_shownProfile = state.profile;
    delete m_profileContent;
    m_editProfile = nullptr;
    if (!state.profile) {
        m_profileContent =
            restaurantSettingsCentredMessage(u"No profile loaded"_s, u"restaurantProfileEmpty"_s);
        m_profileHost->addWidget(m_profileContent);
        return;
    }
    m_profileContent = new QWidget;
    QVBoxLayout *column = restaurantSettingsScrollColumn(m_profileContent, 900);
    QWidget *body = column->parentWidget();
    const RestaurantProfileForm profile = RestaurantProfileForm::fromStored(*state.profile);
    column->addWidget(restaurantSettingsHeading(u"Restaurant & contact"_s, body));
    restaurantSettingsReadOnlyField(column, u"Name"_s, profile.name, body);
    restaurantSettingsReadOnlyField(column, u"Email"_s, profile.email, body);
    restaurantSettingsReadOnlyField(column, u"Phone"_s, profile.phone, body);
    column->addSpacing(8);
    column->addWidget(restaurantSettingsHeading(u"Currency & local time"_s, body));
    restaurantSettingsReadOnlyField(column, u"Timezone"_s, profile.timezone, body);
    restaurantSettingsReadOnlyField(column, u"Currency"_s, profile.currency, body);
    QStringList address;
    for (const QString &part :
         {profile.addressLine1, profile.city, profile.state, profile.postalCode}) {
        if (!part.isEmpty())
            address.append(part);
    }
    restaurantSettingsReadOnlyField(column, u"Address"_s, address.join(u", "_s), body);
    column->addSpacing(12);
    m_editProfile = makeButton(ButtonKind::filled, u"Edit Profile"_s, body);
    m_editProfile->setObjectName(u"restaurantSettingsEditProfile"_s);
    column->addWidget(m_editProfile, 0, Qt::AlignLeft);
    column->addStretch(1);
    connect(m_editProfile, &QPushButton::clicked, this, &RestaurantSettingsScreen::editProfile);
    m_profileHost->addWidget(m_profileContent);
}

void RestaurantSettingsScreen::showHours(const RestaurantSettingsState &state)
{
    if (m_shownHours && *m_shownHours == state.hours)
        return;
    m_shownHours = state.hours;
    delete m_hoursContent;
    m_hoursContent = new QWidget;
    QVBoxLayout *column = restaurantSettingsScrollColumn(m_hoursContent, 900);
    QWidget *body = column->parentWidget();
    const ColorScheme &colors = appliedTheme().colors();
    const QList<RestaurantHoursDay> entries = restaurantHoursDays(state.hours);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RestaurantHoursDay &entry = entries.at(i);
        QFrame *card = restaurantSettingsCard(body);
        card->setObjectName(u"restaurantHoursCard"_s);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(16, 10, 16, 10);
        auto *icon = new QLabel(card);
        icon->setPixmap(lineIconPixmap(entry.closed ? LineIcon::close : LineIcon::schedule,
                                       colors.onSurfaceVariant, 22, devicePixelRatioF()));
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        qsizetype index = restaurantHoursSundayFirst().indexOf(entry.day);
        if (index < 0)
            index = i % 7;
        static const QStringList titles{u"Sunday"_s,   u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s,
                                        u"Thursday"_s, u"Friday"_s, u"Saturday"_s};
        texts->addWidget(plainLabel(titles.at(index), card));
        texts->addWidget(restaurantSettingsMuted(entry.span(), card));
        row->addLayout(texts, 1);
        column->addWidget(card);
    }
    column->addSpacing(8);
    m_editHours = makeButton(ButtonKind::filled, u"Edit weekly hours"_s, body);
    m_editHours->setObjectName(u"restaurantSettingsEditHours"_s);
    column->addWidget(m_editHours, 0, Qt::AlignLeft);
    column->addStretch(1);
    connect(m_editHours, &QPushButton::clicked, this, &RestaurantSettingsScreen::editHours);
    m_hoursHost->addWidget(m_hoursContent);
}

void RestaurantSettingsScreen::showFeatures(const RestaurantSettingsState &state)
{
    const std::optional<QString> type = restaurantType();
    const RestaurantServiceProfile serviceProfile =
        m_container.read(restaurantServiceProfileProvider);
    const auto key = std::make_tuple(state.settings, state.features, type,
                                     restaurantServiceModelWireText(serviceProfile.serviceModel()));
    if (m_shownFeaturesKey && *m_shownFeaturesKey == key)
        return;
    m_shownFeaturesKey = key;
    delete m_featuresContent;
    m_segments.clear();
    m_defaults = nullptr;
    m_capabilities.clear();
    m_rules.clear();
    const bool noSettings = !state.settings.present;
    const bool noFeatures = state.features.switches.isEmpty();
    if (noSettings && noFeatures) {
        m_featuresContent =
            restaurantSettingsCentredMessage(u"No settings"_s, u"restaurantFeaturesEmpty"_s);
        m_featuresHost->addWidget(m_featuresContent);
        return;
    }
    m_featuresContent = new QWidget;
    QVBoxLayout *column = restaurantSettingsScrollColumn(m_featuresContent, 900);
    QWidget *body = column->parentWidget();

    const QString label = RestaurantConcept::labelFor(type);
    QFrame *style = restaurantSettingsCard(body);
    style->setObjectName(u"restaurantServiceStyleCard"_s);
    auto *styleColumn = new QVBoxLayout(style);
    styleColumn->setContentsMargins(16, 12, 16, 12);
    styleColumn->addWidget(restaurantSettingsHeading(u"Service style"_s, style));
    QLabel *line = restaurantSettingsMuted(
        u"Controls the home screen and how orders are taken. Concept: "_s + label + u"."_s, style);
    line->setObjectName(u"restaurantServiceStyleLine"_s);
    styleColumn->addWidget(line);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto *group = new QButtonGroup(style);
    group->setExclusive(true);
    for (RestaurantServiceModel model : restaurantServiceModels()) {
        QPushButton *segment =
            makeButton(ButtonKind::outlined, restaurantServiceModelLabel(model), style);
        segment->setObjectName(u"restaurantServiceStyle_"_s +
                               restaurantServiceModelWireText(model));
        segment->setCheckable(true);
        segment->setChecked(model == serviceProfile.serviceModel());
        segment->setMinimumHeight(44);
        group->addButton(segment);
        segments->addWidget(segment, 1);
        m_segments.append(segment);
        connect(segment, &QPushButton::clicked, this, [this, model, serviceProfile] {
            if (model == serviceProfile.serviceModel())
                return;
            writeSettings(
                Json{{"settings",
                      {{"service_model", restaurantServiceModelWireText(model).toStdString()}}}});
        });
    }
    styleColumn->addLayout(segments);
    if (type) {
        m_defaults = makeButton(ButtonKind::text, u"Apply "_s + label + u" defaults"_s, style);
        m_defaults->setObjectName(u"restaurantConceptDefaults"_s);
        styleColumn->addWidget(m_defaults, 0, Qt::AlignLeft);
        connect(m_defaults, &QPushButton::clicked, this,
                &RestaurantSettingsScreen::applyConceptDefaults);
    }
    column->addWidget(style);

    column->addSpacing(8);
    column->addWidget(restaurantSettingsHeading(u"Restaurant capabilities"_s, body));
    {
        for (const std::pair<QString, bool> &feature : state.features.switches) {
            const QString featureKey = feature.first;
            QCheckBox *box = restaurantSettingsSwitchCard(column, featureKey, feature.second, body);
            m_capabilities.append({featureKey, box});
            connect(box, &QCheckBox::clicked, this, [this, featureKey](bool on) {
                writeSettings(Json{{"features", {{featureKey.toStdString(), on}}}});
            });
        }
    }
    column->addSpacing(8);
    column->addWidget(restaurantSettingsHeading(u"Service rules"_s, body));
    {
        for (const std::pair<QString, bool> &rule : state.settings.rules) {
            const QString ruleKey = rule.first;
            if (ruleKey.startsWith(u"receipt_"_s))
                continue;
            QCheckBox *box = restaurantSettingsSwitchCard(column, ruleKey, rule.second, body);
            m_rules.append({ruleKey, box});
            connect(box, &QCheckBox::clicked, this, [this, ruleKey](bool on) {
                writeSettings(Json{{"settings", {{ruleKey.toStdString(), on}}}});
            });
        }
    }
    column->addStretch(1);
    m_featuresHost->addWidget(m_featuresContent);
}

void RestaurantSettingsScreen::showPricing(const RestaurantSettingsState &state, bool loadEnded)
{
    const auto key = std::make_tuple(state.taxConfig, state.tipConfig, state.settings);
    if (m_pricing && !loadEnded && m_shownPricingKey && *m_shownPricingKey == key)
        return;
    // A load gives the panel the backend's values again; a failed save keeps what was typed.
    m_shownPricingKey = key;
    delete m_pricing;
    ProviderContainer *container = &m_container;
    m_pricing = new RestaurantPricingSettingsPanel(
        state.taxConfig, state.tipConfig, state.settings, state.isSaving, [container](Json body) {
            return restaurantPricingWriteOn(container->notifier(restaurantSettingsProvider),
                                            std::move(body));
        });
    m_pricingHost->addWidget(m_pricing);
}

void RestaurantSettingsScreen::showReceipts(const RestaurantSettingsState &state)
{
    // Another restaurant gets a fresh panel; the same one keeps its edit across loads.
    const QString profileId = restaurantProfileId(state);
    if (m_receipts && m_shownReceiptsProfileId && *m_shownReceiptsProfileId == profileId) {
        m_receipts->setConfig(state.receiptConfig);
        return;
    }
    m_shownReceiptsProfileId = profileId;
    delete m_receipts;
    ProviderContainer *container = &m_container;
    m_receipts = new RestaurantReceiptSettingsPanel(
        state.receiptConfig, state.isLoading || state.isSaving,
        [container](Json body) {
            return restaurantSettingsWriteOn(container->notifier(restaurantSettingsProvider),
                                             std::move(body));
        },
        [container](Json config, QString kind) {
            return previewRestaurantReceipt(*container, std::move(config), std::move(kind));
        });
    m_receiptsHost->addWidget(m_receipts);
}

void RestaurantSettingsScreen::editProfile()
{
    m_tasks.start(runEditProfile(), u"[RestaurantSettings] profile"_s);
}

QCoro::Task<> RestaurantSettingsScreen::runEditProfile()
{
    const RestaurantSettingsState state = m_container.read(restaurantSettingsProvider);
    if (state.isLoading || state.isSaving || !state.profile)
        co_return;
    const std::optional<QString> openedFor = selectedStoreId();
    const QPointer<RestaurantSettingsScreen> self(this);
    ProviderContainer *container = &m_container;
    auto showing = showRestaurantProfileDialog(
        this, *state.profile, m_container.read(restaurantPlatformConfigLoaderProvider),
        [self, container, openedFor](Json body) {
            return restaurantProfileSave(self, container, openedFor, std::move(body));
        });
    co_await std::move(showing);
}

void RestaurantSettingsScreen::editHours()
{
    m_tasks.start(runEditHours(), u"[RestaurantSettings] hours"_s);
}

QCoro::Task<> RestaurantSettingsScreen::runEditHours()
{
    const TaskScope::Token open = m_tasks.token();
    const RestaurantSettingsState state = m_container.read(restaurantSettingsProvider);
    QPointer<RestaurantHoursEditorDialog> dialog = new RestaurantHoursEditorDialog(
        this, RestaurantHoursForm::fromStored(state.hours), m_timePicker);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    if (!dialog)
        co_return;
    Json body = dialog->week().body();
    dialog->deleteLater();
    if (code != QDialog::Accepted || !open)
        co_return;
    // The outcome shows through the state: the banner, or the hours as reloaded.
    co_await restaurantHoursWriteOn(m_container.notifier(restaurantSettingsProvider),
                                    std::move(body));
}

void RestaurantSettingsScreen::applyConceptDefaults()
{
    const std::optional<QString> type = restaurantType();
    if (!type)
        return;
    m_tasks.start(runConceptDefaults(*type, RestaurantConcept::labelFor(type)),
                  u"[RestaurantSettings] concept defaults"_s);
}

QCoro::Task<> RestaurantSettingsScreen::runConceptDefaults(QString type, QString label)
{
    const TaskScope::Token open = m_tasks.token();
    auto asking = confirm(this, u"Apply "_s + label + u" defaults?"_s,
                          u"Service style, capabilities, tip suggestions and service rules will "
                          u"be reset to the recommended values for this concept. Menus, tables, "
                          u"staff and orders are not changed."_s,
                          u"Apply defaults"_s, u"Cancel"_s);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !open)
        co_return;
    Json changes = Json::object();
    changes["type"] = type.toStdString();
    changes["apply_type_defaults"] = true;
    const bool applied = co_await restaurantProfileWriteOn(
        m_container.notifier(restaurantSettingsProvider), std::move(changes));
    if (!open)
        co_return;
    SnackBar::show(this, applied ? label + u" defaults applied"_s
                                 : u"Could not apply defaults. Check the connection and retry."_s);
}

} // namespace kelvra

#include "moc_restaurant_settings_screen.cpp"
