#include "ui_common/shell/rail_list.h"

#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

RailList makeRailList(QWidget *parent, bool expanded, int collapsedMargin)
{
    RailList rail;
    rail.scroll = new QScrollArea(parent);
    rail.scroll->setFrameShape(QFrame::NoFrame);
    rail.scroll->setWidgetResizable(true);
    rail.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!expanded)
        rail.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rail.scroll->viewport()->setAutoFillBackground(false);
    rail.list = new QWidget;
    rail.list->setAutoFillBackground(false);
    rail.column = new QVBoxLayout(rail.list);
    const int side = expanded ? 8 : collapsedMargin;
    rail.column->setContentsMargins(side, 0, side, 8);
    rail.column->setSpacing(2);
    return rail;
}

QLabel *railSectionLabel(const QString &text, int leftMargin, QWidget *parent)
{
    auto *label = new QLabel(text.toUpper(), parent);
    label->setProperty("muted", true);
    label->setProperty("textStyle", QStringLiteral("labelSmall"));
    label->setContentsMargins(leftMargin, 12, 0, 4);
    return label;
}

} // namespace kelvra
