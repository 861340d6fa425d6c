#include "features/backoffice/ui/dashboard_parts.h"

#include "features/backoffice/state/dashboard_view.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra::dashboard_ui {

QString dashboardRgba(QColor color, double alpha)
{
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(int(alpha * 255));
}

QColor dashboardRiseColor()
{
    return QColor(0x38, 0x8E, 0x3C);
}

QColor dashboardFallColor()
{
    return QColor(0xD3, 0x2F, 0x2F);
}

SurfaceCard::SurfaceCard(QWidget *parent, int padding)
    : QFrame(parent)
{
    setObjectName(u"dashboardSurfaceCard"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(u"QFrame#dashboardSurfaceCard { background: %1; border: 1px solid %2; "
                  "border-radius: 16px; }"_s.arg(colors.surface.name(),
                                                 dashboardRgba(colors.outlineVariant, 0.6)));
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(padding, padding, padding, padding);
    m_body->setSpacing(8);
}

SectionHeader::SectionHeader(const QString &title, const QString &actionLabel,
                             std::function<void()> action, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(title, this);
    m_title->setObjectName(u"sectionTitle"_s);
    m_title->setProperty("textStyle", u"titleMedium"_s);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    row->addWidget(m_title, 1);
    if (!actionLabel.isEmpty() && action) {
        auto *button = makeButton(ButtonKind::text, actionLabel, this);
        button->setObjectName(u"sectionAction"_s);
        connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        row->addWidget(button);
        m_action = button;
    }
}

QString SectionHeader::title() const
{
    return m_title->text();
}

DeltaChip::DeltaChip(double percent, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"deltaChip"_s);
    const DashboardDelta delta = dashboardDelta(percent);
    m_rise = delta.rise;
    const QColor tone = color();
    setStyleSheet(u"QFrame#deltaChip { background: %1; border-radius: 8px; }"_s.arg(
        dashboardRgba(tone, 0.12)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(2);
    auto *arrow = new QLabel(this);
    arrow->setPixmap(lineIconPixmap(m_rise ? LineIcon::arrowUpward : LineIcon::arrowDownward, tone,
                                    12, devicePixelRatioF()));
    row->addWidget(arrow);
    m_text = new QLabel(delta.text, this);
    m_text->setObjectName(u"deltaText"_s);
    m_text->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(tone.name()));
    row->addWidget(m_text);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString DeltaChip::text() const
{
    return m_text->text();
}

QColor DeltaChip::color() const
{
    return m_rise ? dashboardRiseColor() : dashboardFallColor();
}

EmptyState::EmptyState(LineIcon icon, const QString &message, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"dashboardEmptyState"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(8);
    auto *image = new QLabel(this);
    image->setPixmap(lineIconPixmap(icon, colors.onSurfaceVariant, 28, devicePixelRatioF()));
    image->setAlignment(Qt::AlignCenter);
    column->addWidget(image);
    m_message = new QLabel(message, this);
    m_message->setProperty("textStyle", u"bodySmall"_s);
    m_message->setProperty("muted", true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_message);
}

QString EmptyState::message() const
{
    return m_message->text();
}

StatusPill::StatusPill(const QString &label, const QColor &color, QWidget *parent)
    : QLabel(label, parent)
{
    setObjectName(u"statusPill"_s);
    setStyleSheet(u"QLabel#statusPill { color: %1; background: %2; border-radius: 9px; "
                  "padding: 2px 8px; font-size: 11px; font-weight: 600; }"_s.arg(
                      color.name(), dashboardRgba(color, 0.12)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace kelvra::dashboard_ui

#include "moc_dashboard_parts.cpp"
