#include "features/auth/ui/chip_flow.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QLabel>

namespace kelvra {
namespace {

constexpr int kChipGap = 6;

QString css(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

QString chipStyle(ChipFlow::Tone tone)
{
    const ColorScheme &c = appliedTheme().colors();
    QColor background = c.surfaceContainerHighest;
    QColor foreground = c.onSurfaceVariant;
    QString border = QStringLiteral("none");
    switch (tone) {
    case ChipFlow::Tone::tertiary:
        background = c.tertiary;
        background.setAlphaF(0.16);
        foreground = c.tertiary;
        break;
    case ChipFlow::Tone::secondary:
        background = c.secondaryContainer;
        foreground = c.onSecondaryContainer;
        break;
    case ChipFlow::Tone::neutral:
        break;
    case ChipFlow::Tone::outlined:
        background = Qt::transparent;
        border = QStringLiteral("1px solid ") + css(c.outline);
        break;
    }
    return QStringLiteral("QLabel { background-color: %1; color: %2; border: %3; "
                          "border-radius: 6px; padding: 2px 8px; font-size: 11px; }")
        .arg(css(background), css(foreground), border);
}

} // namespace

ChipFlow::ChipFlow(bool wrap, QWidget *parent)
    : QWidget(parent)
    , m_wrap(wrap)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QLabel *ChipFlow::addChip(const QString &text, Tone tone)
{
    auto *chip = new QLabel(text, this);
    chip->setTextFormat(Qt::PlainText);
    chip->setProperty("chipTone", int(tone));
    chip->setStyleSheet(chipStyle(tone));
    chip->show();
    m_chips.append(chip);
    updateGeometry();
    return chip;
}

QStringList ChipFlow::texts() const
{
    QStringList out;
    for (const QLabel *chip : m_chips)
        out << chip->text();
    return out;
}

int ChipFlow::place(int width, bool apply) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QLabel *chip : m_chips) {
        const QSize size = chip->sizeHint();
        if (m_wrap && x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + kChipGap;
            lineHeight = 0;
        }
        if (apply)
            chip->setGeometry(x, y, size.width(), size.height());
        x += size.width() + kChipGap;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight;
}

int ChipFlow::heightForWidth(int width) const
{
    return place(width, false);
}

QSize ChipFlow::sizeHint() const
{
    int width = 0;
    for (const QLabel *chip : m_chips)
        width += chip->sizeHint().width() + kChipGap;
    return {width, place(width, false)};
}

QSize ChipFlow::minimumSizeHint() const
{
    return {0, place(m_wrap ? 0 : sizeHint().width(), false)};
}

void ChipFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

} // namespace kelvra

#include "moc_chip_flow.cpp"
