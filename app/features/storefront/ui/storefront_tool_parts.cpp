#include "features/storefront/ui/storefront_tool_parts.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QIcon>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

QHBoxLayout *storefrontToolHeader(QWidget *owner, LineIcon icon, const QString &title,
                                  const QString &line)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 12, 8);
    auto *mark = new QLabel(owner);
    mark->setPixmap(
        lineIconPixmap(icon, appliedTheme().colors().primary, 28, owner->devicePixelRatioF()));
    header->addWidget(mark);
    auto *titles = new QVBoxLayout;
    titles->addWidget(styledPlainLabel(title, u"titleLarge"_s, owner));
    QLabel *below = styledPlainLabel(line, u"bodySmall"_s, owner);
    below->setProperty("muted", true);
    titles->addWidget(below);
    header->addLayout(titles, 1);
    return header;
}

QToolButton *storefrontToolButton(QWidget *owner, const QString &name, const QIcon &icon,
                                  const QString &tip)
{
    auto *button = new QToolButton(owner);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setToolTip(tip);
    return button;
}

QProgressBar *storefrontBusyBar(QWidget *owner)
{
    auto *bar = new QProgressBar(owner);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(2);
    return bar;
}

QWidget *storefrontLoadingView(const QString &name)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    auto *spinner = new QProgressBar(holder);
    spinner->setObjectName(name);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 4);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    return holder;
}

QWidget *storefrontErrorView(const QString &name, const QString &message,
                             std::function<void()> retry)
{
    auto *view = new QWidget;
    view->setObjectName(name);
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    QLabel *text = styledPlainLabel(message, u"bodyMedium"_s, view);
    text->setObjectName(name + u"Text"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton *again = makeButton(ButtonKind::filled,
                                    lineIcon(LineIcon::refresh, appliedTheme().colors().onPrimary),
                                    u"Retry"_s, view);
    again->setObjectName(name + u"Retry"_s);
    QObject::connect(again, &QPushButton::clicked, view, [retry] {
        if (retry)
            retry();
    });
    column->addWidget(again, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

QPushButton *storefrontEmptyState(QWidget *owner, LineIcon icon, const QString &title,
                                  const QString &action, qreal ratio)
{
    auto *column = new QVBoxLayout(owner);
    column->addStretch(1);
    auto *mark = new QLabel(owner);
    mark->setPixmap(lineIconPixmap(icon, appliedTheme().colors().outline, 56, ratio));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addWidget(styledPlainLabel(title, u"titleMedium"_s, owner), 0, Qt::AlignHCenter);
    QPushButton *button = makeButton(ButtonKind::filled, action, owner);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return button;
}

StorefrontScrollPage storefrontScrollPage(const QString &name)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return {scroll, new QWidget(scroll)};
}

void storefrontDropContent(QStackedWidget *body, QWidget *&content)
{
    if (!content)
        return;
    body->removeWidget(content);
    content->hide();
    content->deleteLater();
    content = nullptr;
}

} // namespace kelvra
