#include "features/auth/ui/limited_width_column.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

LimitedWidthColumn::LimitedWidthColumn(int maxContentWidth, QWidget *parent, bool fillHeight)
    : QWidget(parent)
    , m_content(new QWidget(this))
    , m_column(new QVBoxLayout(m_content))
    , m_maxContentWidth(maxContentWidth)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->addWidget(m_content, 0, fillHeight ? Qt::AlignHCenter : Qt::AlignHCenter | Qt::AlignTop);
    m_column->setContentsMargins(0, 0, 0, 0);
}

void LimitedWidthColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = layout()->contentsMargins();
    const int available = width() - margins.left() - margins.right();
    m_content->setFixedWidth(width() > kWideFrom ? std::min(available, m_maxContentWidth)
                                                 : std::max(available, 0));
}

QWidget *scrollingColumn(LimitedWidthColumn *column, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(column);
    return scroll;
}

} // namespace kelvra

#include "moc_limited_width_column.cpp"
