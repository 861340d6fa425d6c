#include "ui_common/quantity_stepper.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace kelvra {
namespace {

constexpr int kStepperButtonSize = 36;
constexpr int kStepperCompactButtonSize = 28;

// The icon set has a plus but no minus: a single round stroke.
QIcon stepperMinusIcon(const QColor &color, const QColor &disabled)
{
    QIcon icon;
    for (const auto &[mode, c] : {std::pair{QIcon::Normal, color}, {QIcon::Disabled, disabled}}) {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5, 12), QPointF(19, 12));
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace

int QuantityBounds::clamp(int quantity) const
{
    if (maximum)
        quantity = std::min(quantity, *maximum);
    return std::max(quantity, minimum);
}

QuantityStepper::QuantityStepper(QWidget *parent)
    : QWidget(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_minus = new QToolButton(this);
    m_minus->setObjectName(QStringLiteral("stepperMinus"));
    m_minus->setIcon(stepperMinusIcon(colors.onSurface, colors.outline));
    m_minus->setToolTip(tr("Decrease"));
    m_plus = new QToolButton(this);
    m_plus->setObjectName(QStringLiteral("stepperPlus"));
    m_plus->setIcon(lineIcon(LineIcon::plus, colors.onSurface, colors.outline));
    m_plus->setToolTip(tr("Increase"));
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(36);
    QFont font = m_label->font();
    font.setBold(true);
    m_label->setFont(font);
    row->addWidget(m_minus);
    row->addWidget(m_label);
    row->addWidget(m_plus);
    setCompact(false);
    connect(m_minus, &QToolButton::clicked, this, [this] { setValue(m_value - 1); });
    connect(m_plus, &QToolButton::clicked, this, [this] { setValue(m_value + 1); });
    refresh();
}

void QuantityStepper::setValue(int value)
{
    value = m_bounds.clamp(value);
    if (value == m_value)
        return;
    m_value = value;
    refresh();
    Q_EMIT valueChanged(m_value);
}

void QuantityStepper::setBounds(QuantityBounds bounds)
{
    m_bounds = bounds;
    const int clamped = m_bounds.clamp(m_value);
    if (clamped != m_value) {
        m_value = clamped;
        refresh();
        Q_EMIT valueChanged(m_value);
        return;
    }
    refresh();
}

void QuantityStepper::setCompact(bool compact)
{
    const int size = compact ? kStepperCompactButtonSize : kStepperButtonSize;
    for (QToolButton *button : {m_minus, m_plus}) {
        button->setFixedSize(size, size);
        button->setIconSize(QSize(size / 2 + 2, size / 2 + 2));
    }
}

void QuantityStepper::refresh()
{
    m_label->setText(QString::number(m_value));
    m_minus->setEnabled(m_bounds.canDecrease(m_value));
    m_plus->setEnabled(m_bounds.canIncrease(m_value));
}

} // namespace kelvra

#include "moc_quantity_stepper.cpp"
