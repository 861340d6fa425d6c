#include "features/orders/ui/order_sheet_shell.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr double kOrderScreenSheetShare = 0.85;

} // namespace

OrderSheetShell::OrderSheetShell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"orderSheetShell"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    m_titleLabel = plainLabel(QString(), this);
    m_titleLabel->setObjectName(u"orderSheetShellTitle"_s);
    m_titleLabel->setProperty("textStyle", u"titleLarge"_s);
    QFont font = m_titleLabel->font();
    font.setBold(true);
    m_titleLabel->setFont(font);
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_titleLabel, 1);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    header->addLayout(m_actions);
    m_close = new QToolButton(this);
    m_close->setObjectName(u"orderSheetShellClose"_s);
    m_close->setAutoRaise(true);
    m_close->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().onSurface));
    m_close->setToolTip(u"Close"_s);
    connect(m_close, &QToolButton::clicked, this, &OrderSheetShell::closeRequested);
    header->addWidget(m_close);
    layout->addLayout(header);
    layout->addWidget(divider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"orderSheetShellScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll, 1);
}

void OrderSheetShell::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setToolTip(title);
    elideTitle();
}

QString OrderSheetShell::title() const
{
    return m_title;
}

void OrderSheetShell::setBody(QWidget *body)
{
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_body = body;
    m_scroll->setWidget(body);
}

void OrderSheetShell::addHeaderAction(QWidget *action)
{
    action->setParent(this);
    m_actions->addWidget(action);
}

void OrderSheetShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elideTitle();
}

void OrderSheetShell::elideTitle()
{
    const int width = m_titleLabel->width();
    m_titleLabel->setText(
        width > 0 ? m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, width)
                  : m_title);
}

BottomSheet *openOrderScreenSheet(QWidget *caller, QWidget *content, const QString &objectName)
{
    QWidget *window = caller ? caller->window() : nullptr;
    auto *sheet = new BottomSheet(window);
    sheet->setObjectName(objectName);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMaxSheetWidth(960);
    if (window)
        content->setMinimumHeight(static_cast<int>(window->height() * kOrderScreenSheetShare));
    sheet->setContent(content);
    return sheet;
}

} // namespace kelvra

#include "moc_order_sheet_shell.cpp"
