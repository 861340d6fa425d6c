#include "ui_common/widgets/card_column.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLayoutItem>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

CardColumn::CardColumn(QMargins margins, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(margins);
    m_column->setSpacing(spacing);
    m_column->addStretch(1);
}

QScrollArea *CardColumn::scrolling(QWidget *parent, CardColumn *&column, const QString &objectName,
                                   QMargins margins, int spacing)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    column = new CardColumn(margins, spacing, scroll);
    scroll->setWidget(column);
    return scroll;
}

void CardColumn::addCard(QWidget *card, Qt::Alignment alignment)
{
    m_column->insertWidget(m_column->count() - 1, card, 0, alignment);
}

void CardColumn::clear()
{
    while (m_column->count() > 1) {
        QLayoutItem *item = m_column->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // Deleting now would pull the card from under a button's signal still running.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QList<QFrame *> CardColumn::cards(const QString &objectName) const
{
    QList<QFrame *> out;
    for (QWidget *widget : items()) {
        auto *card = qobject_cast<QFrame *>(widget);
        if (card && (objectName.isEmpty() || card->objectName() == objectName))
            out.append(card);
    }
    return out;
}

QList<QWidget *> CardColumn::items() const
{
    QList<QWidget *> out;
    for (int i = 0; i + 1 < m_column->count(); ++i)
        if (QWidget *widget = m_column->itemAt(i)->widget())
            out.append(widget);
    return out;
}

bool CardColumn::isEmpty() const
{
    return m_column->count() <= 1;
}

} // namespace kelvra
