#include "features/auth/ui/store_card.h"

#include "data/models/platform_models.h"
#include "data/models/unified_store.h"
#include "features/auth/ui/store_type_presentation.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {
namespace {

constexpr int kBadge = 48;
constexpr int kRadius = 12;

QColor backgroundFor(bool selected)
{
    const ColorScheme &c = appliedTheme().colors();
    return selected ? c.primaryContainer : c.surface;
}

std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

StoreCard::StoreCard(QString key, const QString &name, LineIcon typeIcon, bool wrapChips,
                     QWidget *parent)
    : QFrame(parent)
    , m_key(std::move(key))
    , m_typeIcon(typeIcon)
    , m_background(backgroundFor(false))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("storeCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_fade->setDuration(200);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_background = value.value<QColor>();
        update();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    m_badge = new QLabel(this);
    m_badge->setFixedSize(kBadge, kBadge);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto *text = new QVBoxLayout;
    text->setSpacing(6);
    // Store names come from the server.
    m_name = plainLabel(name, this);
    m_name->setObjectName(QStringLiteral("storeName"));
    m_name->setProperty("textStyle", QStringLiteral("titleMedium"));
    QFont font = m_name->font();
    font.setWeight(QFont::DemiBold);
    m_name->setFont(font);
    text->addWidget(m_name);
    m_chips = new ChipFlow(wrapChips, this);
    text->addWidget(m_chips);
    row->addLayout(text, 1);
    m_check = new QLabel(this);
    m_check->setFixedSize(24, 24);
    m_check->setPixmap(lineIconPixmap(LineIcon::checkCircle, appliedTheme().colors().primary, 24,
                                      devicePixelRatioF()));
    m_check->hide();
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    paintBadge();
}

StoreCard *StoreCard::forUnifiedStore(const UnifiedStore &store, QWidget *parent)
{
    auto *card = new StoreCard(storeSelectionKey(store), store.name(), unifiedStoreIcon(store),
                               true, parent);
    card->m_logoUrl = nonEmpty(store.logoUrl());
    const bool restaurant = store.backend() == StoreBackend::restaurant;
    card->m_chips->addChip(unifiedStoreTypeLabel(store),
                           restaurant ? ChipFlow::Tone::tertiary : ChipFlow::Tone::secondary);
    if (store.role())
        card->m_chips->addChip(store.role()->toUpper(), ChipFlow::Tone::neutral);
    card->m_chips->addChip(restaurant ? QStringLiteral("Restaurant") : QStringLiteral("Retail"),
                           ChipFlow::Tone::outlined);
    return card;
}

StoreCard *StoreCard::forPlatformStore(const PlatformStore &store, QWidget *parent)
{
    auto *card =
        new StoreCard(store.id(), store.name(), storeTypeIcon(store.storeType()), false, parent);
    card->m_logoUrl = nonEmpty(store.logoUrl());
    card->m_chips->addChip(storeTypeLabel(store.storeType()),
                           store.storeType() == QStringLiteral("restaurant")
                               ? ChipFlow::Tone::tertiary
                               : ChipFlow::Tone::secondary);
    const std::optional<QString> role = store.pivot() ? store.pivot()->role() : std::nullopt;
    if (role)
        card->m_chips->addChip(role->toUpper(), ChipFlow::Tone::neutral);
    return card;
}

QString StoreCard::name() const
{
    return m_name->text();
}

void StoreCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_check->setVisible(selected);
    m_fade->stop();
    m_fade->setStartValue(m_background);
    m_fade->setEndValue(backgroundFor(selected));
    m_fade->start();
    paintBadge();
    update();
}

void StoreCard::setLogo(const QImage &logo)
{
    m_logo = logo;
    paintBadge();
}

void StoreCard::paintBadge()
{
    const ColorScheme &c = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(kBadge, kBadge) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, kBadge, kBadge), 10, 10);
    painter.setClipPath(clip);
    if (!m_logo.isNull()) {
        const QImage filled =
            m_logo.scaled(QSize(kBadge, kBadge) * ratio, Qt::KeepAspectRatioByExpanding,
                          Qt::SmoothTransformation);
        const QRect source((filled.width() - kBadge * ratio) / 2,
                           (filled.height() - kBadge * ratio) / 2, kBadge * ratio, kBadge * ratio);
        painter.drawImage(QRectF(0, 0, kBadge, kBadge), filled, source);
    } else {
        painter.fillRect(QRectF(0, 0, kBadge, kBadge),
                         m_selected ? c.primary : c.surfaceContainerHighest);
        painter.drawPixmap(
            12, 12,
            lineIconPixmap(m_typeIcon, m_selected ? c.onPrimary : c.onSurfaceVariant, 24, ratio));
    }
    painter.end();
    m_badge->setPixmap(pixmap);
}

void StoreCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped(m_key);
    QFrame::mouseReleaseEvent(event);
}

void StoreCard::paintEvent(QPaintEvent *)
{
    const ColorScheme &c = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_selected ? 2.0 : 1.0;
    QColor edge = m_selected ? c.primary : c.outline;
    if (!m_selected)
        edge.setAlphaF(0.3);
    painter.setPen(QPen(edge, border));
    painter.setBrush(m_background);
    const qreal inset = border / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius,
                            kRadius);
}

} // namespace kelvra

#include "moc_store_card.cpp"
