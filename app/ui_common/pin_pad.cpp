#include "ui_common/pin_pad.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kKeySpacing = 12;

} // namespace

PinPad::PinPad(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"pinPad"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kKeySpacing);
    m_grid->setVerticalSpacing(16);

    for (int digit = 0; digit <= 9; ++digit) {
        QPushButton *key = makeKey();
        key->setText(QString::number(digit));
        key->setObjectName(u"pinKey%1"_s.arg(digit));
        connect(key, &QPushButton::clicked, this,
                [this, digit] { Q_EMIT digitPressed(QString::number(digit)); });
        m_digits.append(key);
    }
    for (int digit = 1; digit <= 9; ++digit)
        m_grid->addWidget(m_digits[digit], (digit - 1) / 3, (digit - 1) % 3);

    m_clear = makeKey();
    m_clear->setObjectName(u"pinClearKey"_s);
    m_clear->setToolTip(u"Clear"_s);
    connect(m_clear, &QPushButton::clicked, this, &PinPad::clearPressed);
    m_backspace = makeKey();
    m_backspace->setObjectName(u"pinBackspaceKey"_s);
    m_backspace->setToolTip(u"Backspace"_s);
    connect(m_backspace, &QPushButton::clicked, this, &PinPad::backspacePressed);
    m_grid->addWidget(m_clear, 3, 0);
    m_grid->addWidget(m_digits[0], 3, 1);
    m_grid->addWidget(m_backspace, 3, 2);
    restyle();
}

QPushButton *PinPad::makeKey()
{
    auto *key = new QPushButton(this);
    key->setProperty("pinKey", true);
    // Taps arrive as synthesised mouse presses; the focus stays with the page.
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    return key;
}

void PinPad::setKeySize(int size)
{
    if (size == m_keySize)
        return;
    m_keySize = size;
    restyle();
}

void PinPad::setRowSpacing(int spacing)
{
    m_grid->setVerticalSpacing(spacing);
}

void PinPad::restyle()
{
    const ColorScheme &colors = appliedTheme().colors();
    const int labelPixels = qRound(m_keySize * 0.4);
    const int iconPixels = qRound(m_keySize * 0.35);
    setStyleSheet(u"QPushButton[pinKey=\"true\"] { border-radius: %1px; padding: 0px;"
                  " font-size: %2px; background-color: %3; color: %4; border: 1px solid %5; }"
                  " QPushButton[pinKey=\"true\"]:pressed { background-color: %6; }"
                  " QPushButton[pinKey=\"true\"]:disabled { color: %7; }"_s.arg(m_keySize / 2)
                      .arg(labelPixels)
                      .arg(colors.surfaceContainerHighest.name(), colors.onSurface.name(),
                           colors.outlineVariant.name(), colors.primaryContainer.name(),
                           colors.outline.name()));
    for (QPushButton *key : m_digits)
        key->setFixedSize(m_keySize, m_keySize);
    for (QPushButton *key : {m_clear, m_backspace}) {
        key->setFixedSize(m_keySize, m_keySize);
        key->setIconSize(QSize(iconPixels, iconPixels));
    }
    m_clear->setIcon(lineIcon(LineIcon::close, colors.onSurface, colors.outline));
    m_backspace->setIcon(lineIcon(LineIcon::backspace, colors.onSurface, colors.outline));
}

bool PinPad::handleKeyPress(const QKeyEvent *event)
{
    if (!event || event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return false;
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        Q_EMIT digitPressed(QString::number(key - Qt::Key_0));
        return true;
    }
    switch (key) {
    case Qt::Key_Backspace:
        Q_EMIT backspacePressed();
        return true;
    case Qt::Key_Escape:
        Q_EMIT clearPressed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT enterPressed();
        return true;
    default:
        return false;
    }
}

void PinPad::keyPressEvent(QKeyEvent *event)
{
    if (isEnabled() && handleKeyPress(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_pin_pad.cpp"
