#include "features/auth/ui/store_details_screen.h"

#include "features/auth/state/onboarding_provider.h"
#include "features/auth/ui/onboarding_page.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kStoreDetailsContentWidth = 500;

QLineEdit *loadingField(const QString &name, const QString &text, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setText(text);
    return field;
}

QString currencyText(const CurrencyOption &option)
{
    return option.symbol() + u" - "_s + option.name() + u" ("_s + option.code() + u")"_s;
}

QString timezoneText(const TimezoneOption &option)
{
    if (!option.offset() || option.offset()->isEmpty())
        return option.label();
    return option.label() + u" ("_s + *option.offset() + u")"_s;
}

} // namespace

const QList<QPair<QString, QString>> &StoreDetailsScreen::countries()
{
    static const QList<QPair<QString, QString>> list{
        {u"MV"_s, u"Maldives"_s},       {u"US"_s, u"United States"_s},
        {u"GB"_s, u"United Kingdom"_s}, {u"CA"_s, u"Canada"_s},
        {u"AU"_s, u"Australia"_s},      {u"DE"_s, u"Germany"_s},
        {u"FR"_s, u"France"_s},         {u"IN"_s, u"India"_s},
        {u"JP"_s, u"Japan"_s},          {u"BR"_s, u"Brazil"_s},
        {u"MX"_s, u"Mexico"_s},         {u"AE"_s, u"United Arab Emirates"_s},
        {u"SG"_s, u"Singapore"_s},      {u"NZ"_s, u"New Zealand"_s},
        {u"ZA"_s, u"South Africa"_s},   {u"NG"_s, u"Nigeria"_s},
        {u"KE"_s, u"Kenya"_s},          {u"EG"_s, u"Egypt"_s},
        {u"PH"_s, u"Philippines"_s},    {u"MY"_s, u"Malaysia"_s},
        {u"ID"_s, u"Indonesia"_s},
    };
    return list;
}

StoreDetailsScreen::StoreDetailsScreen(ProviderContainer &container, Router &router,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"storeDetailsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const OnboardingPage page =
        buildOnboardingPage(this, u"Store Details"_s, kStoreDetailsContentWidth);
    connect(page.back, &QToolButton::clicked, this, [this] { go(u"/create-store"_s); });
    addOnboardingProgress(page, 0.8, u"Step 4 of 4"_s);
    addOnboardingHeader(page, static_cast<int>(LineIcon::settings), u"Final Details"_s,
                        u"Configure your store's regional settings"_s);

    page.column->addWidget(onboardingCaption(u"Country"_s, page.body));
    m_country = new QComboBox(page.body);
    m_country->setObjectName(u"countryBox"_s);
    for (const auto &[code, name] : countries())
        m_country->addItem(name, code);
    m_country->setCurrentIndex(0);
    page.column->addWidget(m_country);

    page.column->addWidget(onboardingCaption(u"Currency"_s, page.body));
    m_currencyLoading = loadingField(u"currencyLoading"_s, u"Loading currencies..."_s, page.body);
    page.column->addWidget(m_currencyLoading);
    m_currencyBox = new QComboBox(page.body);
    m_currencyBox->setObjectName(u"currencyBox"_s);
    m_currencyBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_currencyBox->setMinimumContentsLength(20);
    page.column->addWidget(m_currencyBox);

    page.column->addWidget(onboardingCaption(u"Timezone"_s, page.body));
    m_timezoneLoading = loadingField(u"timezoneLoading"_s, u"Loading timezones..."_s, page.body);
    page.column->addWidget(m_timezoneLoading);
    m_timezoneBox = new QComboBox(page.body);
    m_timezoneBox->setObjectName(u"timezoneBox"_s);
    m_timezoneBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_timezoneBox->setMinimumContentsLength(20);
    page.column->addWidget(m_timezoneBox);
    connect(m_currencyBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index >= 0)
            m_currency = m_currencyBox->itemData(index).toString();
    });
    connect(m_timezoneBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index >= 0)
            m_timezone = m_timezoneBox->itemData(index).toString();
    });

    m_retry = makeButton(ButtonKind::text, QString(), page.body);
    m_retry->setObjectName(u"retryButton"_s);
    m_retry->setIcon(lineIcon(LineIcon::refresh, colors.primary, colors.outline));
    m_retry->hide();
    page.column->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(onboardingProvider)->loadConfigOptions(),
                      u"[Onboarding] options"_s);
    });

    // Summary.
    auto *summary = new QFrame(page.body);
    summary->setObjectName(u"storeSummary"_s);
    QColor tint = colors.primary;
    tint.setAlphaF(0.06);
    summary->setStyleSheet(
        u"QFrame#storeSummary { background-color: %1; border-radius: 12px; }"_s.arg(
            tint.name(QColor::HexArgb)));
    auto *grid = new QGridLayout(summary);
    auto *summaryTitle = new QLabel(u"Store Summary"_s, summary);
    summaryTitle->setProperty("textStyle", u"titleMedium"_s);
    grid->addWidget(summaryTitle, 0, 0, 1, 3);
    const std::pair<LineIcon, QString> rows[] = {{LineIcon::storefront, u"Store Name"_s},
                                                 {LineIcon::globe, u"Store URL"_s},
                                                 {LineIcon::shoppingBag, u"Business Type"_s}};
    int row = 1;
    for (const auto &[icon, caption] : rows) {
        auto *image = new QLabel(summary);
        image->setObjectName(u"summaryIcon"_s);
        image->setPixmap(lineIconPixmap(icon, colors.primary, 20, devicePixelRatioF()));
        grid->addWidget(image, row, 0);
        auto *name = new QLabel(caption, summary);
        name->setProperty("muted", true);
        grid->addWidget(name, row, 1);
        QLabel *value = plainLabel(QString(), summary);
        value->setObjectName(u"summaryValue"_s);
        grid->addWidget(value, row, 2);
        m_summary.append({caption, value});
        ++row;
    }
    grid->setColumnStretch(2, 1);
    page.column->addWidget(summary);

    m_create = makeButton(ButtonKind::filled, u"Create My Store"_s, page.body);
    m_create->setObjectName(u"createStoreButton"_s);
    m_create->setIcon(lineIcon(LineIcon::rocket, colors.onPrimary));
    m_create->setFixedHeight(56);
    page.column->addWidget(m_create);
    connect(m_create, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleCreateStore(), u"[Onboarding] create store"_s); });
    page.column->addStretch(1);

    m_state = m_container.listen(onboardingProvider,
                                 [this](const OnboardingState *previous,
                                        const OnboardingState &next) { onState(previous, next); });
    apply(m_container.read(onboardingProvider));
}

StoreDetailsScreen::~StoreDetailsScreen()
{
    m_state.close();
}

QLabel *StoreDetailsScreen::summaryValue(const QString &caption) const
{
    for (const auto &[name, label] : m_summary) {
        if (name == caption)
            return label;
    }
    return nullptr;
}

QString StoreDetailsScreen::selectedCountry() const
{
    return m_country->currentData().toString();
}

void StoreDetailsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    loadOptionsLater();
}

void StoreDetailsScreen::loadOptionsLater()
{
    QPointer<StoreDetailsScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_tasks.start(
                    self->m_container.notifier(onboardingProvider)->loadConfigOptions(),
                    u"[Onboarding] options"_s);
        },
        Qt::QueuedConnection);
}

void StoreDetailsScreen::onState(const OnboardingState *previous, const OnboardingState &next)
{
    if (previous && previous->isRestaurant() != next.isRestaurant()) {
        // The other backend's options: the choices start over.
        m_currency.reset();
        m_timezone.reset();
        loadOptionsLater();
    }
    apply(next);
    if (next.errorMessage() && (!previous || previous->errorMessage() != next.errorMessage())) {
        const QString text = *next.errorMessage();
        SnackBarOptions options;
        options.tone = SnackBarTone::error;
        if (text.toLower().contains(u"email"_s)) {
            options.duration = std::chrono::seconds(8);
            options.actionLabel = u"Add email"_s;
            options.persistUntilAction = true;
            QPointer<StoreDetailsScreen> self(this);
            options.onAction = [self] {
                if (self)
                    self->go(u"/complete-profile"_s);
            };
        }
        SnackBar::show(this, text, std::move(options));
        QMetaObject::invokeMethod(
            this, [this] { m_container.notifier(onboardingProvider)->clearError(); },
            Qt::QueuedConnection);
    }
}

void StoreDetailsScreen::apply(const OnboardingState &state)
{
    const bool busy = state.isLoading();
    const bool missing = state.currencies().isEmpty() || state.timezones().isEmpty();

    m_filling = true;
    m_currencyBox->clear();
    for (const CurrencyOption &option : state.currencies())
        m_currencyBox->addItem(currencyText(option), option.code());
    m_timezoneBox->clear();
    for (const TimezoneOption &option : state.timezones())
        m_timezoneBox->addItem(timezoneText(option), option.value());
    m_currencyBox->setCurrentIndex(m_currency ? m_currencyBox->findData(*m_currency) : -1);
    m_timezoneBox->setCurrentIndex(m_timezone ? m_timezoneBox->findData(*m_timezone) : -1);
    m_filling = false;

    m_currencyLoading->setVisible(state.currencies().isEmpty());
    m_currencyBox->setVisible(!state.currencies().isEmpty());
    m_timezoneLoading->setVisible(state.timezones().isEmpty());
    m_timezoneBox->setVisible(!state.timezones().isEmpty());
    m_country->setEnabled(!busy);
    m_currencyBox->setEnabled(!busy);
    m_timezoneBox->setEnabled(!busy);

    // The error text stands in the state only until the snack bar shows it.
    const bool retry = missing && state.errorMessage().has_value();
    m_retry->setVisible(retry);
    if (retry)
        m_retry->setText(*state.errorMessage());
    m_retry->setEnabled(!busy);

    summaryValue(u"Store Name"_s)->setText(state.storeName().value_or(u"Not set"_s));
    summaryValue(u"Store URL"_s)
        ->setText(state.storeSlug().value_or(u"not-set"_s) + u"."_s +
                  m_container.read(envConfigProvider).storefrontDomain);
    summaryValue(u"Business Type"_s)->setText(state.isRestaurant() ? u"Restaurant"_s : u"Retail"_s);

    m_create->setText(busy ? u"Creating Store..."_s : u"Create My Store"_s);
    m_create->setEnabled(!busy && !missing);

    if (!missing && (!m_currency || !m_timezone)) {
        QPointer<StoreDetailsScreen> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->autoSelectDefaults();
            },
            Qt::QueuedConnection);
    }
}

void StoreDetailsScreen::autoSelectDefaults()
{
    const OnboardingState state = m_container.read(onboardingProvider);
    if (state.currencies().isEmpty() || state.timezones().isEmpty())
        return;
    if (!m_currency) {
        m_currency = state.currencies().first().code();
        for (const CurrencyOption &option : state.currencies()) {
            if (option.code() == u"MVR") {
                m_currency = option.code();
                break;
            }
        }
    }
    if (!m_timezone) {
        m_timezone = state.timezones().first().value();
        for (const TimezoneOption &option : state.timezones()) {
            if (option.value() == u"Indian/Maldives") {
                m_timezone = option.value();
                break;
            }
        }
    }
    apply(state);
}

QCoro::Task<> StoreDetailsScreen::handleCreateStore()
{
    if (!m_currency || !m_timezone || selectedCountry().isEmpty())
        co_return;
    QPointer<StoreDetailsScreen> self(this);
    const std::shared_ptr<OnboardingNotifier> onboarding = m_container.notifier(onboardingProvider);
    onboarding->updateStoreForm(
        {.country = selectedCountry(), .currency = *m_currency, .timezone = *m_timezone});
    const bool created = co_await onboarding->createStore();
    if (created && self && isVisible())
        go(u"/setup-complete"_s);
}

void StoreDetailsScreen::go(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

} // namespace kelvra

#include "moc_store_details_screen.cpp"
