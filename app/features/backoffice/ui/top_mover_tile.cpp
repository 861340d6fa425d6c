#include "features/backoffice/ui/top_mover_tile.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

TopMoverTile::TopMoverTile(int rank, const DashboardTopProduct &product, const QString &currency,
                           QWidget *parent)
    : QFrame(parent)
    , m_rank(rank)
    , m_product(product)
{
    setObjectName(u"topMoverTile"_s);
    const ColorScheme &colors = appliedTheme().colors();
    if (isTappable())
        setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);

    // The picture with the rank badge over its top left corner.
    auto *picture = new QWidget(this);
    picture->setFixedSize(60, 60);
    auto *image = new QLabel(picture);
    image->setObjectName(u"topMoverImage"_s);
    image->setGeometry(8, 8, 52, 52);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(
        lineIconPixmap(LineIcon::productBox, colors.onSurfaceVariant, 22, devicePixelRatioF()));
    image->setStyleSheet(QStringLiteral("background:%1;border-radius:8px;")
                             .arg(colors.surfaceContainerHighest.name()));
    auto *badge = new QLabel(QString::number(rank), picture);
    badge->setObjectName(u"rankBadge"_s);
    badge->setAlignment(Qt::AlignCenter);
    badge->setGeometry(0, 0, 22, 22);
    badge->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:11px;"
                                        "font-size:11px;font-weight:600;")
                             .arg(colors.primary.name(), colors.onPrimary.name()));
    row->addWidget(picture);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(u"topMoverTitle"_s);
    m_title->setProperty("textStyle", u"titleSmall"_s);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_title);
    m_subtitle = new QLabel(subtitleText(), this);
    m_subtitle->setObjectName(u"topMoverSubtitle"_s);
    m_subtitle->setProperty("muted", true);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_revenue = new QLabel(formatMoneyCents(product.revenueCents(), currency), this);
    m_revenue->setObjectName(u"topMoverRevenue"_s);
    m_revenue->setProperty("textStyle", u"titleSmall"_s);
    row->addWidget(m_revenue);
    elideTitle();
}

QString TopMoverTile::titleText() const
{
    return m_product.title();
}

QString TopMoverTile::subtitleText() const
{
    return QString::number(m_product.quantity()) + u" sold"_s;
}

QString TopMoverTile::revenueText() const
{
    return m_revenue->text();
}

void TopMoverTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isTappable() && rect().contains(event->pos()))
        Q_EMIT tapped(m_product.productId());
}

void TopMoverTile::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    elideTitle();
}

void TopMoverTile::elideTitle()
{
    const int available = qMax(0, m_title->width());
    m_title->setText(available > 0 ? m_title->fontMetrics().elidedText(m_product.title(),
                                                                       Qt::ElideRight, available)
                                   : m_product.title());
    m_title->setToolTip(m_product.title());
}

} // namespace kelvra

#include "moc_top_mover_tile.cpp"
