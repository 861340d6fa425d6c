#include "features/auth/ui/setup_complete_screen.h"

#include "features/auth/state/auth_provider.h"
#include "features/auth/state/onboarding_provider.h"
#include "features/auth/ui/limited_width_column.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kSetupCompleteContentWidth = 500;

QPixmap successMark(qreal ratio)
{
    constexpr int size = 120;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor halo = material::green700();
    halo.setAlphaF(0.18);
    painter.setBrush(halo);
    painter.drawEllipse(QRectF(0, 0, size, size));
    painter.setBrush(material::green700());
    painter.drawEllipse(QRectF(18, 18, size - 36, size - 36));
    painter.drawPixmap(35, 35, lineIconPixmap(LineIcon::check, Qt::white, 50, ratio));
    return pixmap;
}

} // namespace

SetupCompleteScreen::SetupCompleteScreen(ProviderContainer &container, Router &router,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"setupCompleteScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *columnWidget = new LimitedWidthColumn(kSetupCompleteContentWidth);
    layout->addWidget(scrollingColumn(columnWidget, this));
    QWidget *body = columnWidget->content();
    QVBoxLayout *column = columnWidget->column();
    column->setSpacing(12);
    column->addStretch(1);

    auto *mark = new QLabel(body);
    mark->setPixmap(successMark(devicePixelRatioF()));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    auto *title = new QLabel(u"🎉 Congratulations!"_s, body);
    title->setObjectName(u"congratulations"_s);
    title->setProperty("textStyle", u"headlineMedium"_s);
    column->addWidget(title, 0, Qt::AlignHCenter);
    // The store's name comes from the server: plain text.
    m_ready = styledPlainLabel(QString(), u"titleMedium"_s, body);
    m_ready->setObjectName(u"readyLabel"_s);
    m_ready->setStyleSheet(u"color: %1;"_s.arg(colors.primary.name()));
    m_ready->setAlignment(Qt::AlignHCenter);
    m_ready->setWordWrap(true);
    column->addWidget(m_ready);
    auto *message = new QLabel(
        u"Your store has been successfully created. You're all set to start selling!"_s, body);
    message->setProperty("muted", true);
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(true);
    column->addWidget(message);

    auto *steps = new QFrame(body);
    steps->setObjectName(u"nextSteps"_s);
    QColor tint = colors.primary;
    tint.setAlphaF(0.06);
    steps->setStyleSheet(u"QFrame#nextSteps { background-color: %1; border-radius: 12px; }"_s.arg(
        tint.name(QColor::HexArgb)));
    auto *grid = new QGridLayout(steps);
    auto *bulb = new QLabel(steps);
    bulb->setPixmap(lineIconPixmap(LineIcon::info, colors.primary, 20, devicePixelRatioF()));
    grid->addWidget(bulb, 0, 0);
    auto *stepsTitle = new QLabel(u"Next Steps"_s, steps);
    stepsTitle->setProperty("textStyle", u"titleMedium"_s);
    grid->addWidget(stepsTitle, 0, 1);
    const std::tuple<LineIcon, QString, QString> rows[] = {
        {LineIcon::productBox, u"Add Products"_s, u"Start adding your inventory to the system"_s},
        {LineIcon::people, u"Invite Staff"_s, u"Add team members and set their permissions"_s},
        {LineIcon::settings, u"Configure Settings"_s,
         u"Set up payment methods, receipts, and more"_s},
        {LineIcon::pointOfSale, u"Make Your First Sale"_s, u"Start processing transactions!"_s},
    };
    int row = 1;
    for (const auto &[icon, heading, description] : rows) {
        auto *image = new QLabel(steps);
        image->setPixmap(lineIconPixmap(icon, colors.primary, 22, devicePixelRatioF()));
        grid->addWidget(image, row, 0, Qt::AlignTop);
        auto *texts = new QLabel(u"<b>%1</b><br>%2"_s.arg(heading, description), steps);
        texts->setTextFormat(Qt::RichText);
        texts->setWordWrap(true);
        grid->addWidget(texts, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    column->addWidget(steps);

    m_signIn = makeButton(ButtonKind::filled, u"Sign In to Your Store"_s, body);
    m_signIn->setObjectName(u"signInToStoreButton"_s);
    m_signIn->setIcon(lineIcon(LineIcon::signIn, colors.onPrimary));
    m_signIn->setFixedHeight(56);
    column->addWidget(m_signIn);
    connect(m_signIn, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleSignIn(), u"[Onboarding] into the store"_s); });
    auto *guide = makeButton(ButtonKind::text, u"View Getting Started Guide"_s, body);
    guide->setObjectName(u"guideButton"_s);
    guide->setIcon(lineIcon(LineIcon::info, colors.primary));
    column->addWidget(guide, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_state = m_container.listen(
        onboardingProvider, [this](const OnboardingState *, const OnboardingState &) { apply(); });
    apply();
}

SetupCompleteScreen::~SetupCompleteScreen()
{
    m_state.close();
}

void SetupCompleteScreen::apply()
{
    const OnboardingState state = m_container.read(onboardingProvider);
    const QString name = state.createdStore() ? state.createdStore()->name()
                                              : state.storeName().value_or(u"Your Store"_s);
    m_ready->setText(name + u" is ready to go!"_s);
}

QCoro::Task<> SetupCompleteScreen::handleSignIn()
{
    QPointer<SetupCompleteScreen> self(this);
    try {
        co_await m_container.notifier(onboardingProvider)->completeOnboarding();
    } catch (...) {
        // The mark could not be written: the page stays, nothing to say.
        co_return;
    }
    if (!self)
        co_return;
    co_await m_container.notifier(authProvider)->refreshPlatformStores();
    if (self && isVisible() && m_router)
        m_router->go(u"/store-select"_s);
}

} // namespace kelvra

#include "moc_setup_complete_screen.cpp"
