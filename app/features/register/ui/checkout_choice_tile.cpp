#include "features/register/ui/checkout_choice_tile.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace kelvra {

namespace {

constexpr int kChoiceTileIconSize = 22;

QLabel *choiceTileText(QWidget *parent)
{
    auto *label = plainLabel(QString(), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

CheckoutChoiceTile::CheckoutChoiceTile(QWidget *parent)
    : QPushButton(parent)
{
    setButtonKind(this, ButtonKind::outlined);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_icon = choiceTileText(this);
    m_icon->setFixedSize(kChoiceTileIconSize, kChoiceTileIconSize);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title = choiceTileText(this);
    m_title->setProperty("textStyle", QStringLiteral("titleSmall"));
    titleRow->addWidget(m_title);
    m_badge = choiceTileText(this);
    m_badge->setObjectName(QStringLiteral("choiceTileBadge"));
    m_badge->setProperty("textStyle", QStringLiteral("labelSmall"));
    m_badge->setProperty("muted", true);
    m_badge->hide();
    titleRow->addWidget(m_badge);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    m_subtitle = choiceTileText(this);
    m_subtitle->setProperty("muted", true);
    m_subtitle->setWordWrap(true);
    m_subtitle->hide();
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_trailing = choiceTileText(this);
    m_trailing->hide();
    row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    m_check = choiceTileText(this);
    m_check->setFixedSize(kChoiceTileIconSize, kChoiceTileIconSize);
    m_check->setPixmap(lineIconPixmap(LineIcon::checkCircle, appliedTheme().colors().primary,
                                      kChoiceTileIconSize));
    m_check->hide();
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    m_end = choiceTileText(this);
    m_end->setFixedSize(kChoiceTileIconSize, kChoiceTileIconSize);
    m_end->hide();
    row->addWidget(m_end, 0, Qt::AlignVCenter);
}

void CheckoutChoiceTile::setTrailingIcon(LineIcon icon)
{
    m_end->setPixmap(
        lineIconPixmap(icon, appliedTheme().colors().onSurfaceVariant, kChoiceTileIconSize - 4));
    m_end->show();
}

void CheckoutChoiceTile::setLeading(LineIcon icon, bool accent)
{
    const ColorScheme &colors = appliedTheme().colors();
    m_icon->setPixmap(lineIconPixmap(icon, accent ? colors.primary : colors.onSurfaceVariant,
                                     kChoiceTileIconSize));
}

void CheckoutChoiceTile::setTitle(const QString &title)
{
    m_fullTitle = title;
    // Elided by width so one long name never widens the sheet.
    const QString elided = m_title->fontMetrics().elidedText(title, Qt::ElideRight, 420);
    m_title->setText(elided);
    m_title->setToolTip(elided == title ? QString() : title);
    updateGeometry();
}

void CheckoutChoiceTile::setBadge(const QString &badge)
{
    m_badge->setText(badge);
    m_badge->setVisible(!badge.isEmpty());
}

void CheckoutChoiceTile::setSubtitle(const QString &subtitle, int maxLines)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_subtitle->setMaximumHeight(m_subtitle->fontMetrics().lineSpacing() * std::max(1, maxLines) +
                                 2);
    updateGeometry();
}

void CheckoutChoiceTile::setTrailing(const QString &text)
{
    m_trailing->setText(text);
    m_trailing->setVisible(!text.isEmpty());
}

void CheckoutChoiceTile::setCurrent(bool current)
{
    m_current = current;
    m_check->setVisible(current);
}

QString CheckoutChoiceTile::title() const
{
    return m_fullTitle;
}
QString CheckoutChoiceTile::badge() const
{
    return m_badge->text();
}
QString CheckoutChoiceTile::subtitle() const
{
    return m_subtitle->text();
}
QString CheckoutChoiceTile::trailing() const
{
    return m_trailing->text();
}

QSize CheckoutChoiceTile::sizeHint() const
{
    const QSize content = layout()->sizeHint();
    return {std::max(content.width(), 200), std::max(content.height(), 56)};
}

QWidget *checkoutEmptyPlaceholder(LineIcon icon, const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("checkoutEmpty"));
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    auto *glyph = new QLabel(box);
    glyph->setPixmap(lineIconPixmap(icon, appliedTheme().colors().outline, 48));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto *label = plainLabel(text, box);
    label->setObjectName(QStringLiteral("checkoutEmptyText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

} // namespace kelvra

#include "moc_checkout_choice_tile.cpp"
