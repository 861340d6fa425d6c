#include "features/auth/ui/welcome_screen.h"

#include "features/auth/ui/app_mark.h"
#include "features/auth/ui/limited_width_column.h"
#include "features/auth/ui/version_text.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/router/built_screens.h"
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

constexpr int kWelcomeContentWidth = 500;

// The icon on a tinted rounded square, as one picture.
QPixmap tileIcon(LineIcon icon, const ColorScheme &colors, qreal ratio)
{
    constexpr int size = 44;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor tint = colors.primary;
    tint.setAlphaF(0.14);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(0, 0, size, size), 12, 12);
    painter.drawPixmap(10, 10, lineIconPixmap(icon, colors.primary, 24, ratio));
    return pixmap;
}

} // namespace

WelcomeScreen::WelcomeScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"welcomeScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *columnWidget = new LimitedWidthColumn(kWelcomeContentWidth);
    page->addWidget(scrollingColumn(columnWidget, this));
    QWidget *body = columnWidget->content();
    QVBoxLayout *column = columnWidget->column();
    column->setSpacing(12);

    column->addWidget(appMark(100, true, body), 0, Qt::AlignHCenter);
    auto *name = new QLabel(u"Kelvra POS"_s, body);
    name->setProperty("textStyle", u"headlineLarge"_s);
    column->addWidget(name, 0, Qt::AlignHCenter);
    auto *tagline = new QLabel(u"Point of Sale System"_s, body);
    tagline->setProperty("muted", true);
    column->addWidget(tagline, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    auto *headline = new QLabel(u"Welcome to the Future of Retail"_s, body);
    headline->setObjectName(u"welcomeTitle"_s);
    headline->setProperty("textStyle", u"headlineSmall"_s);
    headline->setAlignment(Qt::AlignHCenter);
    headline->setWordWrap(true);
    column->addWidget(headline);
    auto *message = new QLabel(u"A powerful, modern point of sale system designed to help your "
                               "business grow. Get started in minutes."_s,
                               body);
    message->setProperty("muted", true);
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(8);

    // Four tiles on a tinted panel; none reacts to input.
    auto *panel = new QFrame(body);
    panel->setObjectName(u"featureStrip"_s);
    QColor panelTint = colors.primary;
    panelTint.setAlphaF(0.06);
    panel->setStyleSheet(
        u"QFrame#featureStrip { background-color: %1; border-radius: 16px; }"_s.arg(
            panelTint.name(QColor::HexArgb)));
    auto *tiles = new QGridLayout(panel);
    tiles->setContentsMargins(12, 16, 12, 16);
    const std::pair<LineIcon, QString> features[] = {
        {LineIcon::speedometer, u"Fast Checkout"_s},
        {LineIcon::cloudSync, u"Offline Ready"_s},
        {LineIcon::productBox, u"Inventory"_s},
        {LineIcon::insights, u"Reports"_s},
    };
    int index = 0;
    for (const auto &[icon, text] : features) {
        auto *image = new QLabel(panel);
        image->setPixmap(tileIcon(icon, colors, ratio));
        tiles->addWidget(image, 0, index, Qt::AlignHCenter);
        auto *label = new QLabel(text, panel);
        label->setProperty("textStyle", u"labelMedium"_s);
        label->setAlignment(Qt::AlignHCenter);
        tiles->addWidget(label, 1, index, Qt::AlignHCenter);
        tiles->setColumnStretch(index, 1);
        m_features.append(label);
        ++index;
    }
    column->addWidget(panel);
    column->addSpacing(8);

    m_createAccount = makeButton(ButtonKind::filled, u"Create Account"_s, body);
    m_createAccount->setObjectName(u"createAccountButton"_s);
    m_createAccount->setIcon(lineIcon(LineIcon::rocket, colors.onPrimary));
    m_createAccount->setFixedHeight(56);
    column->addWidget(m_createAccount);
    m_signIn = makeButton(ButtonKind::outlined, u"Sign In"_s, body);
    m_signIn->setObjectName(u"signInButton"_s);
    m_signIn->setIcon(lineIcon(LineIcon::signIn, colors.primary));
    m_signIn->setFixedHeight(56);
    column->addWidget(m_signIn);
    // Offered once account creation is built.
    m_createAccount->setHidden(
        !container.read(builtScreensProvider).offers(router, u"/register"_s));
    connect(m_createAccount, &QPushButton::clicked, this, [this] {
        if (m_router)
            m_router->go(u"/register"_s);
    });
    connect(m_signIn, &QPushButton::clicked, this, [this] {
        if (m_router)
            m_router->go(u"/login"_s);
    });

    auto *terms =
        new QLabel(u"By continuing, you agree to our Terms of Service and Privacy Policy"_s, body);
    terms->setProperty("muted", true);
    terms->setProperty("textStyle", u"bodySmall"_s);
    terms->setAlignment(Qt::AlignHCenter);
    terms->setWordWrap(true);
    column->addWidget(terms);

    m_version = new QLabel(body);
    m_version->setObjectName(u"versionLabel"_s);
    m_version->setProperty("muted", true);
    m_version->setProperty("textStyle", u"bodySmall"_s);
    column->addWidget(m_version, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_versionSubscription = watchVersion(m_container, [this] { showVersion(); });
    showVersion();
}

WelcomeScreen::~WelcomeScreen()
{
    m_versionSubscription.close();
}

QStringList WelcomeScreen::featureLabels() const
{
    QStringList labels;
    for (const QLabel *label : m_features)
        labels << label->text();
    return labels;
}

void WelcomeScreen::showVersion()
{
    const std::optional<QString> version = availableVersion(m_container);
    m_version->setText(version ? u"Version "_s + *version : QString());
}

} // namespace kelvra

#include "moc_welcome_screen.cpp"
