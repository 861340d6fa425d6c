#include "features/restaurant/common/ui/restaurant_error_band.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantErrorBand::RestaurantErrorBand(const QString &page, QWidget *parent)
    : QFrame(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QString name = page + u"Error"_s;
    setObjectName(name);
    setStyleSheet(u"QFrame#%1 { background-color: %2; }"_s.arg(name, colors.error.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::error, colors.onError, 20, devicePixelRatioF()));
    row->addWidget(icon);
    m_text = plainLabel(QString(), this);
    m_text->setObjectName(name + u"Text"_s);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(u"color: %1;"_s.arg(colors.onError.name()));
    row->addWidget(m_text, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(name + u"Close"_s);
    m_close->setIcon(lineIcon(LineIcon::close, colors.onError));
    m_close->setAutoRaise(true);
    m_close->setToolTip(u"Close"_s);
    row->addWidget(m_close);
    hide();
}

void RestaurantErrorBand::showError(const std::optional<QString> &error)
{
    setVisible(error.has_value());
    m_text->setText(error.value_or(QString()));
}

} // namespace kelvra

#include "moc_restaurant_error_band.cpp"
