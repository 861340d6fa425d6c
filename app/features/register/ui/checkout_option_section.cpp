#include "features/register/ui/checkout_option_section.h"

#include "features/cart/state/cart_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace kelvra {

CheckoutOptionSection::CheckoutOptionSection(ProviderContainer &container, CheckoutModel &model,
                                             QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
}

CheckoutOptionSection::~CheckoutOptionSection() = default;

QString CheckoutOptionSection::currency() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency() && !store->currency()->isEmpty())
        return *store->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

void CheckoutOptionSection::notify(const QString &text, SnackBarTone tone)
{
    SnackBar::show(this, text, liftedSnackOptions(tone, std::nullopt, snack_duration::standard));
}

void CheckoutOptionSection::watchCartAndSession()
{
    m_watch.push_back(m_container.listen(
        cartProvider, [this](const CartState *, const CartState &) { refresh(); }));
    m_watch.push_back(m_container.listen(
        sessionContextProvider, [this](const AuthState *, const AuthState &) { refresh(); }));
}

QHBoxLayout *CheckoutOptionSection::addHeaderRow(LineIcon icon, const QString &title)
{
    m_headerIconKind = icon;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_headerIcon = new QLabel(this);
    m_headerIcon->setFixedSize(20, 20);
    row->addWidget(m_headerIcon);
    m_headerTitle = new QLabel(title, this);
    m_headerTitle->setTextFormat(Qt::PlainText);
    m_headerTitle->setProperty("textStyle", QStringLiteral("titleSmall"));
    QFont font = m_headerTitle->font();
    font.setWeight(QFont::DemiBold);
    m_headerTitle->setFont(font);
    row->addWidget(m_headerTitle);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    paintHeader(appliedTheme().colors().onSurfaceVariant);
    return row;
}

void CheckoutOptionSection::paintHeader(const QColor &color)
{
    m_headerIcon->setPixmap(lineIconPixmap(m_headerIconKind, color, 20, devicePixelRatioF()));
    m_headerTitle->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

QPushButton *checkoutSectionTextButton(const QString &text, std::optional<LineIcon> icon,
                                       const QColor &color, QWidget *parent)
{
    auto *button = makeButton(ButtonKind::text, text, parent);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    if (icon)
        button->setIcon(lineIcon(*icon, color));
    button->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return button;
}

QColor checkoutStoreCreditAmber()
{
    return QColor(0xFF, 0xA0, 0x00);
}

} // namespace kelvra

#include "moc_checkout_option_section.cpp"
