#include "ui_common/shell/theme_option_row.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kThemeOptionIconSize = 24;

QLabel *iconLabel(LineIcon icon, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, kThemeOptionIconSize));
    label->setFixedSize(kThemeOptionIconSize, kThemeOptionIconSize);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

ThemeOptionRow::ThemeOptionRow(const QString &title, const QString &subtitle, LineIcon icon,
                               ThemeMode mode, ThemeMode activeMode, QWidget *parent)
    : QAbstractButton(parent)
    , m_mode(mode)
    , m_activeMode(activeMode)
{
    setObjectName(u"themeOption"_s);
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    const ColorScheme &colors = appliedTheme().colors();
    const bool marked = isMarked();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(16);
    layout->addWidget(iconLabel(icon, marked ? colors.primary : colors.onSurfaceVariant, this));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(title, this);
    m_title->setProperty("textStyle", u"bodyLarge"_s);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (marked) {
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        m_title->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(colors.primary.name()));
    }
    m_subtitle = plainLabel(subtitle, this);
    m_subtitle->setProperty("textStyle", u"bodySmall"_s);
    m_subtitle->setProperty("muted", true);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    layout->addLayout(texts, 1);

    if (marked) {
        auto *check = iconLabel(LineIcon::check, colors.primary, this);
        check->setObjectName(u"themeOptionCheck"_s);
        layout->addWidget(check);
    }
}

QString ThemeOptionRow::title() const
{
    return m_title->text();
}

QString ThemeOptionRow::subtitle() const
{
    return m_subtitle->text();
}

QSize ThemeOptionRow::sizeHint() const
{
    return layout()->sizeHint().expandedTo(QSize(280, 56));
}

void ThemeOptionRow::paintEvent(QPaintEvent *)
{
    if (!underMouse() && !isDown() && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = appliedTheme().colors().onSurface;
    wash.setAlphaF(isDown() ? 0.12 : 0.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(rect(), 8, 8);
}

} // namespace kelvra

#include "moc_theme_option_row.cpp"
