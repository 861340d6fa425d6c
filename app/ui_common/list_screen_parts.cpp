#include "ui_common/list_screen_parts.h"

#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *listMessageLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

ListMessagePage makeListMessagePage(QWidget *parent)
{
    ListMessagePage parts;
    parts.page = new QWidget(parent);
    auto *column = new QVBoxLayout(parts.page);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(8);
    column->addStretch(1);
    parts.icon = new QLabel(parts.page);
    parts.icon->setAlignment(Qt::AlignCenter);
    column->addWidget(parts.icon);
    parts.title = listMessageLabel(parts.page);
    parts.title->setProperty("textStyle", u"titleMedium"_s);
    column->addWidget(parts.title);
    parts.line = listMessageLabel(parts.page);
    parts.line->setProperty("muted", true);
    column->addWidget(parts.line);
    column->addStretch(1);
    return parts;
}

ListMessagePage addLoadingAndMessagePages(QStackedWidget *body)
{
    body->addWidget(centredPage(new ProgressRing(36, 3.0, QColor())));
    const ListMessagePage message = makeListMessagePage(body);
    body->addWidget(message.page);
    return message;
}

RowColumnPages makeRowColumnPages(QWidget *parent, const QString &emptyText)
{
    RowColumnPages parts;
    parts.pages = new QStackedWidget(parent);
    parts.pages->addWidget(centredPage(new ProgressRing(36, 3.0, QColor())));
    parts.empty = plainLabel(emptyText, parts.pages);
    parts.empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    parts.empty->setContentsMargins(0, 48, 0, 0);
    parts.pages->addWidget(parts.empty);
    parts.scroll = new QScrollArea(parts.pages);
    parts.scroll->setFrameShape(QFrame::NoFrame);
    parts.scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    parts.rows = new QVBoxLayout(list);
    parts.rows->setContentsMargins(0, 0, 0, 96);
    parts.rows->setSpacing(0);
    parts.rows->addStretch(1);
    parts.scroll->setWidget(list);
    parts.pages->addWidget(parts.scroll);
    return parts;
}

void placeFloatingButton(QWidget *button)
{
    QWidget *parent = button->parentWidget();
    if (!parent)
        return;
    button->adjustSize();
    button->move(parent->width() - button->width() - 16, parent->height() - button->height() - 16);
    button->raise();
}

} // namespace kelvra
