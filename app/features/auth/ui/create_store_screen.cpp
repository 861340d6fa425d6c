#include "features/auth/ui/create_store_screen.h"

#include "features/auth/state/onboarding_provider.h"
#include "features/auth/ui/onboarding_page.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_concept_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QMouseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kCreateStoreContentWidth = 500;
const QString kRestaurantType = u"restaurant"_s;

LineIcon restaurantConceptIcon(const QString &value)
{
    if (value == u"cafe_bakery")
        return LineIcon::kitchen;
    if (value == u"food_truck" || value == u"ghost_kitchen")
        return LineIcon::localShipping;
    if (value == u"catering")
        return LineIcon::roomService;
    if (value == u"multi_concept")
        return LineIcon::storefront;
    if (value == u"fine_dining")
        return LineIcon::restaurantTable;
    return LineIcon::restaurant;
}

QString typeCardText(const QString &title, const QString &subtitle, bool selected)
{
    return withoutMnemonic((selected ? u"✓ "_s : QString()) + title + u"\n"_s + subtitle);
}

} // namespace

RestaurantTypeTile::RestaurantTypeTile(const RestaurantConcept &entry, bool selected,
                                       QWidget *parent)
    : QFrame(parent)
    , m_value(entry.value())
    , m_serviceModel(entry.serviceModel())
    , m_selected(selected)
{
    setObjectName(u"restaurantTypeTile"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(u"QFrame#restaurantTypeTile { border: %1px solid %2; border-radius: 12px; }"_s
                      .arg(selected ? 2 : 1)
                      .arg((selected ? colors.primary : colors.outlineVariant).name()));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(this);
    icon->setPixmap(
        lineIconPixmap(restaurantConceptIcon(m_value), colors.primary, 28, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The catalogue may come from the server: plain text.
    QLabel *label = styledPlainLabel(entry.label(), u"titleSmall"_s, this);
    label->setObjectName(u"conceptLabel"_s);
    texts->addWidget(label);
    QLabel *description = styledPlainLabel(entry.description(), u"bodySmall"_s, this);
    description->setWordWrap(true);
    description->setProperty("muted", true);
    texts->addWidget(description);
    QLabel *service = styledPlainLabel(serviceLine(), u"labelSmall"_s, this);
    service->setObjectName(u"serviceLine"_s);
    service->setStyleSheet(u"color: %1;"_s.arg(colors.primary.name()));
    texts->addWidget(service);
    row->addLayout(texts, 1);
    if (selected) {
        auto *check = new QLabel(this);
        check->setObjectName(u"selectedMark"_s);
        check->setPixmap(
            lineIconPixmap(LineIcon::checkCircle, colors.primary, 22, devicePixelRatioF()));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
}

QString RestaurantTypeTile::serviceLine() const
{
    if (m_serviceModel == u"counter")
        return u"Order at the counter"_s;
    if (m_serviceModel == u"off_premise")
        return u"Takeout & delivery only"_s;
    return u"Table service"_s;
}

void RestaurantTypeTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT tapped(m_value);
}

void RestaurantTypeTile::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // A disabled tile at half opacity.
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
    } else {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.5);
        setGraphicsEffect(fade);
    }
}

CreateStoreScreen::CreateStoreScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_debounce(container.read(clockProvider)->createTimer())
{
    setObjectName(u"createStoreScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const QColor muted = colors.onSurfaceVariant;
    const EnvConfig config = m_container.read(envConfigProvider);
    const OnboardingPage page =
        buildOnboardingPage(this, u"Create Store"_s, kCreateStoreContentWidth);
    connect(page.back, &QToolButton::clicked, this, [this] { go(u"/verify-email"_s); });
    addOnboardingProgress(page, 0.6, u"Step 3 of 4"_s);
    addOnboardingHeader(page, static_cast<int>(LineIcon::storefront), u"Set Up Your Store"_s,
                        u"Let's get the basics of your store set up"_s);

    page.column->addWidget(onboardingCaption(u"Store Name"_s, page.body));
    m_name = new QLineEdit(page.body);
    m_name->setObjectName(u"storeNameField"_s);
    m_name->setPlaceholderText(u"Enter your store name"_s);
    m_name->setMaxLength(100);
    m_name->addAction(lineIcon(LineIcon::storefront, muted), QLineEdit::LeadingPosition);
    page.column->addWidget(m_name);
    m_nameError = onboardingFieldError(page.body, u"storeNameError"_s);
    page.column->addWidget(m_nameError);

    page.column->addWidget(onboardingCaption(u"Store Subdomain"_s, page.body));
    auto *slugRow = new QHBoxLayout;
    slugRow->setSpacing(6);
    m_slug = new QLineEdit(page.body);
    m_slug->setObjectName(u"subdomainField"_s);
    m_slug->setPlaceholderText(u"my-store"_s);
    m_slug->setMaxLength(50);
    // Other characters, capitals too, are not taken.
    m_slug->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[a-z0-9-]*"_s), m_slug));
    m_slug->addAction(lineIcon(LineIcon::globe, muted), QLineEdit::LeadingPosition);
    slugRow->addWidget(m_slug, 1);
    m_suffix = new QLabel(u"."_s + config.storefrontDomain, page.body);
    m_suffix->setObjectName(u"subdomainSuffix"_s);
    m_suffix->setTextFormat(Qt::PlainText);
    m_suffix->setProperty("muted", true);
    slugRow->addWidget(m_suffix);
    m_ring = new ProgressRing(18, 2.0, QColor(), page.body);
    m_ring->setObjectName(u"slugCheckRing"_s);
    m_ring->hide();
    slugRow->addWidget(m_ring);
    m_mark = new QLabel(page.body);
    m_mark->setObjectName(u"slugMark"_s);
    m_mark->setFixedSize(22, 22);
    m_mark->hide();
    slugRow->addWidget(m_mark);
    page.column->addLayout(slugRow);
    m_slugError = onboardingFieldError(page.body, u"subdomainError"_s);
    page.column->addWidget(m_slugError);
    m_chipRow = new QWidget(page.body);
    auto *chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto *chip = makeButton(ButtonKind::outlined, QString(), m_chipRow);
        chip->setObjectName(u"suggestionChip"_s);
        chips->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, chip] {
            m_handEdited = true;
            m_slug->setText(chip->text());
            checkSlugAvailability(chip->text());
        });
    }
    chips->addStretch(1);
    m_chipRow->hide();
    page.column->addWidget(m_chipRow);
    connect(m_name, &QLineEdit::textEdited, this, &CreateStoreScreen::onNameChanged);
    connect(m_slug, &QLineEdit::textEdited, this, &CreateStoreScreen::onSlugChanged);
    connect(m_name, &QLineEdit::returnPressed, m_slug, [this] { m_slug->setFocus(); });

    // Business type.
    auto *typeTitle = new QLabel(u"Business Type"_s, page.body);
    typeTitle->setProperty("textStyle", u"titleMedium"_s);
    page.column->addWidget(typeTitle);
    auto *typeLine =
        new QLabel(u"Select the type of business to customize your POS experience"_s, page.body);
    typeLine->setProperty("muted", true);
    typeLine->setWordWrap(true);
    page.column->addWidget(typeLine);
    auto *cards = new QHBoxLayout;
    m_retail = makeButton(ButtonKind::outlined, QString(), page.body);
    m_retail->setObjectName(u"retailCard"_s);
    m_retail->setIcon(lineIcon(LineIcon::shoppingBag, colors.primary));
    m_retail->setCheckable(true);
    m_retail->setMinimumHeight(72);
    cards->addWidget(m_retail, 1);
    m_restaurant = makeButton(ButtonKind::outlined, QString(), page.body);
    m_restaurant->setObjectName(u"restaurantCard"_s);
    m_restaurant->setIcon(lineIcon(LineIcon::restaurant, colors.primary));
    m_restaurant->setCheckable(true);
    m_restaurant->setMinimumHeight(72);
    cards->addWidget(m_restaurant, 1);
    page.column->addLayout(cards);
    // A restaurant is offered only where this build creates restaurants.
    m_restaurant->setVisible(config.restaurantOnboardingEnabled);
    connect(m_retail, &QPushButton::clicked, this, [this] { pickType(u"retail"_s); });
    connect(m_restaurant, &QPushButton::clicked, this, [this] { pickType(kRestaurantType); });

    // Restaurant concept.
    m_conceptSection = new QWidget(page.body);
    auto *conceptLayout = new QVBoxLayout(m_conceptSection);
    conceptLayout->setContentsMargins(0, 0, 0, 0);
    auto *conceptTitle = new QLabel(u"Restaurant Concept"_s, m_conceptSection);
    conceptTitle->setProperty("textStyle", u"titleMedium"_s);
    conceptLayout->addWidget(conceptTitle);
    auto *conceptLine = new QLabel(
        u"Pick the closest match. It sets the service style (table, counter or takeout & "
        "delivery), order types and features. You can change any of these later in Settings."_s,
        m_conceptSection);
    conceptLine->setProperty("muted", true);
    conceptLine->setWordWrap(true);
    conceptLayout->addWidget(conceptLine);
    m_conceptList = new QVBoxLayout;
    conceptLayout->addLayout(m_conceptList);
    m_conceptSection->hide();
    page.column->addWidget(m_conceptSection);

    m_continue = makeButton(ButtonKind::filled, u"Continue"_s, page.body);
    m_continue->setObjectName(u"continueButton"_s);
    m_continue->setIcon(lineIcon(LineIcon::chevronRight, colors.onPrimary));
    m_continue->setLayoutDirection(Qt::RightToLeft); // the arrow after the text
    m_continue->setFixedHeight(52);
    page.column->addWidget(m_continue);
    connect(m_continue, &QPushButton::clicked, this, &CreateStoreScreen::handleContinue);
    page.column->addStretch(1);

    m_state = m_container.listen(
        onboardingProvider,
        [this](const OnboardingState *, const OnboardingState &next) { apply(next); });
    m_concepts = m_container.listen(
        restaurantConceptCatalogProvider,
        [this](const AsyncValue<QList<RestaurantConcept>> *,
               const AsyncValue<QList<RestaurantConcept>> &) { showConcepts(); });
    showConcepts();
    apply(m_container.read(onboardingProvider));
}

CreateStoreScreen::~CreateStoreScreen()
{
    *m_alive = false;
    m_state.close();
    m_concepts.close();
}

void CreateStoreScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    QPointer<CreateStoreScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_container.notifier(onboardingProvider)->loadConfigOptions();
        },
        Qt::QueuedConnection);
}

QString CreateStoreScreen::generateSlug(const QString &name)
{
    static const QRegularExpression dropped(u"[^a-z0-9\\s-]"_s);
    static const QRegularExpression spaces(u"\\s+"_s);
    static const QRegularExpression hyphens(u"-+"_s);
    QString slug = name.toLower().trimmed();
    slug.remove(dropped);
    slug.replace(spaces, u"-"_s);
    slug.replace(hyphens, u"-"_s);
    return slug;
}

void CreateStoreScreen::onNameChanged(const QString &text)
{
    const std::shared_ptr<OnboardingNotifier> onboarding = m_container.notifier(onboardingProvider);
    if (!m_handEdited && !text.isEmpty()) {
        const QString slug = generateSlug(text);
        m_slug->setText(slug);
        onboarding->updateStoreForm({.slug = slug});
        checkSlugAvailability(slug);
    }
    onboarding->updateStoreForm({.name = text});
}

void CreateStoreScreen::onSlugChanged(const QString &text)
{
    m_handEdited = true;
    checkSlugAvailability(text);
    m_container.notifier(onboardingProvider)->updateStoreForm({.slug = text});
}

void CreateStoreScreen::checkSlugAvailability(const QString &slug)
{
    m_debounce->stop();
    if (slug.isEmpty()) {
        m_checking = false;
        apply(m_container.read(onboardingProvider));
        return;
    }
    m_checking = true;
    apply(m_container.read(onboardingProvider));
    std::weak_ptr<bool> alive = m_alive;
    m_debounce->start(std::chrono::milliseconds(500), false, [this, alive, slug] {
        auto check = [](CreateStoreScreen *screen, std::weak_ptr<bool> alive,
                        QString slug) -> QCoro::Task<> {
            const std::shared_ptr<OnboardingNotifier> onboarding =
                screen->m_container.notifier(onboardingProvider);
            co_await onboarding->checkSlugAvailability(slug);
            if (alive.expired())
                co_return;
            screen->m_checking = false;
            screen->apply(screen->m_container.read(onboardingProvider));
        };
        if (!alive.expired())
            m_tasks.start(check(this, alive, slug), u"[Onboarding] subdomain check"_s);
    });
}

void CreateStoreScreen::pickType(const QString &type)
{
    m_type = type;
    m_container.notifier(onboardingProvider)->updateStoreForm({.storeType = type});
    if (!m_slug->text().trimmed().isEmpty())
        checkSlugAvailability(m_slug->text().trimmed());
    apply(m_container.read(onboardingProvider));
}

void CreateStoreScreen::showConcepts()
{
    const AsyncValue<QList<RestaurantConcept>> loaded =
        m_container.read(restaurantConceptCatalogProvider);
    const QList<RestaurantConcept> concepts =
        loaded.valueOrNull() ? *loaded.valueOrNull() : RestaurantConcept::builtIn();
    for (RestaurantTypeTile *tile : m_tiles)
        tile->deleteLater();
    m_tiles.clear();
    const bool busy = m_container.read(onboardingProvider).isLoading();
    for (const RestaurantConcept &entry : concepts) {
        auto *tile = new RestaurantTypeTile(entry, entry.value() == m_concept, m_conceptSection);
        tile->setEnabled(!busy);
        m_conceptList->addWidget(tile);
        m_tiles.append(tile);
        connect(tile, &RestaurantTypeTile::tapped, this, [this](const QString &value) {
            m_concept = value;
            showConcepts();
        });
    }
}

void CreateStoreScreen::apply(const OnboardingState &state)
{
    const bool busy = state.isLoading();
    for (QWidget *input :
         std::initializer_list<QWidget *>{m_name, m_slug, m_retail, m_restaurant, m_continue})
        input->setEnabled(!busy);
    for (RestaurantTypeTile *tile : m_tiles)
        tile->setEnabled(!busy);

    const bool restaurant = m_type == kRestaurantType;
    m_retail->setChecked(!restaurant);
    m_restaurant->setChecked(restaurant);
    m_retail->setText(typeCardText(u"Retail"_s, u"Shops & Stores"_s, !restaurant));
    m_restaurant->setText(typeCardText(u"Restaurant"_s, u"Food & Dining"_s, restaurant));
    m_conceptSection->setVisible(restaurant);

    const ColorScheme &colors = appliedTheme().colors();
    const std::optional<SlugCheckResponse> &result = state.slugCheckResult();
    m_ring->setVisible(m_checking);
    m_mark->setVisible(!m_checking && result.has_value());
    if (result) {
        m_mark->setPixmap(
            result->available()
                ? lineIconPixmap(LineIcon::checkCircle, material::green700(), 22,
                                 devicePixelRatioF())
                : lineIconPixmap(LineIcon::close, colors.error, 22, devicePixelRatioF()));
        m_mark->setProperty("available", result->available());
    }
    const QStringList suggestions =
        result && !result->available() ? result->suggestions() : QStringList();
    for (int i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setVisible(i < suggestions.size());
        if (i < suggestions.size())
            m_chips[i]->setText(suggestions[i]);
    }
    m_chipRow->setVisible(!suggestions.isEmpty());
}

void CreateStoreScreen::handleContinue()
{
    static const QRegularExpression shape(u"^[a-z0-9][a-z0-9-]*[a-z0-9]$"_s);
    const QString name = m_name->text();
    QString nameProblem;
    if (name.isEmpty())
        nameProblem = u"Please enter your store name"_s;
    else if (name.trimmed().size() < 3)
        nameProblem = u"Store name must be at least 3 characters"_s;
    const QString slug = m_slug->text();
    QString slugProblem;
    const std::optional<SlugCheckResponse> result =
        m_container.read(onboardingProvider).slugCheckResult();
    if (slug.isEmpty())
        slugProblem = u"Please enter a subdomain"_s;
    else if (slug.size() < 3)
        slugProblem = u"Subdomain must be at least 3 characters"_s;
    else if (!shape.match(slug).hasMatch())
        slugProblem = u"Subdomain must start and end with a letter or number"_s;
    else if (result && !result->available())
        slugProblem = result->message().value_or(u"This subdomain is not available"_s);
    showOnboardingFieldError(m_name, m_nameError, nameProblem);
    showOnboardingFieldError(m_slug, m_slugError, slugProblem);
    if (!nameProblem.isEmpty() || !slugProblem.isEmpty())
        return;
    const bool restaurant = m_type == kRestaurantType;
    StoreFormUpdate update{.name = name.trimmed(), .slug = slug.trimmed(), .storeType = m_type};
    if (restaurant)
        update.restaurantType = m_concept;
    m_container.notifier(onboardingProvider)->updateStoreForm(update);
    go(u"/store-details"_s);
}

void CreateStoreScreen::go(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

} // namespace kelvra

#include "moc_create_store_screen.cpp"
