#include "features/restaurant/floor/ui/floor_combine_bar.h"

#include "features/restaurant/floor/state/floor_table_actions_model.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

FloorCombineBar::FloorCombineBar(qsizetype selected, std::function<void()> onCancel,
                                 std::function<void()> onCombine, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"floorCombineBar"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(u"QFrame#floorCombineBar { background-color: %1; border-radius: 24px; }"
                  "QFrame#floorCombineBar QLabel { color: %2; }"_s.arg(
                      colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(8);
    QLabel *icon = plainLabel(QString(), this);
    icon->setPixmap(lineIconPixmap(LineIcon::restaurantTable, colors.onPrimaryContainer, 20,
                                   devicePixelRatioF()));
    row->addWidget(icon);
    m_count = plainLabel(floorCombineBarText(selected), this);
    m_count->setObjectName(u"floorCombineCount"_s);
    m_count->setProperty("textStyle", u"labelLarge"_s);
    m_count->setStyleSheet(u"font-weight: 600;"_s);
    row->addWidget(m_count, 1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"floorCombineCancel"_s);
    row->addWidget(m_cancel);
    // The theme has no tonal kind: the filled one stands in.
    m_combine = makeButton(ButtonKind::filled, u"Combine"_s, this);
    m_combine->setObjectName(u"floorCombineConfirm"_s);
    m_combine->setEnabled(bool(onCombine));
    row->addWidget(m_combine);
    if (onCancel)
        connect(m_cancel, &QPushButton::clicked, this, std::move(onCancel));
    if (onCombine)
        connect(m_combine, &QPushButton::clicked, this, std::move(onCombine));
}

} // namespace kelvra

#include "moc_floor_combine_bar.cpp"
