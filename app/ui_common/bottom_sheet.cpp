#include "ui_common/bottom_sheet.h"

#include "ui_common/show_modal.h"

#include <QtCore/QEvent>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollArea>

#include <algorithm>

namespace kelvra {
namespace {

constexpr int kSheetSlideMs = 200;
constexpr double kSheetMaxHeightShare = 0.9;
constexpr int kSheetScrimAlpha = 82; // about a third: the window stays readable behind

} // namespace

BottomSheet::BottomSheet(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_anchor(parent ? parent->window() : nullptr)
{
    // The panel's rounded top corners show the window behind them.
    setAttribute(Qt::WA_TranslucentBackground);
    m_panel = new QFrame(this);
    m_panel->setProperty("bottomSheet", true);
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(24, 12, 24, 24);
    m_panelLayout->setSpacing(16);

    auto *handle = new QFrame(m_panel);
    handle->setProperty("sheetHandle", true);
    handle->setFixedSize(32, 4);
    m_panelLayout->addWidget(handle, 0, Qt::AlignHCenter);

    m_slide = new QPropertyAnimation(m_panel, "pos", this);
    m_slide->setDuration(kSheetSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);

    m_panel->installEventFilter(this);
    if (m_anchor)
        m_anchor->installEventFilter(this);
}

void BottomSheet::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content)
        m_panelLayout->addWidget(content, 1);
    if (isVisible())
        place();
}

void BottomSheet::setMaxSheetWidth(int width)
{
    m_maxWidth = std::max(1, width);
    if (isVisible())
        place();
}

void BottomSheet::setHeightShares(SheetHeightShares shares)
{
    m_shares = shares;
    m_share = shares.initial;
    if (isVisible())
        place();
}

QCoro::Task<int> BottomSheet::execAsync()
{
    return showModal(this);
}

QRect BottomSheet::restingPanelRect() const
{
    const int width = std::min(this->width(), m_maxWidth);
    if (m_shares) {
        const int height = static_cast<int>(this->height() * m_share);
        return {(this->width() - width) / 2, this->height() - height, width, height};
    }
    const int wanted = m_panelLayout->hasHeightForWidth()
                           ? m_panelLayout->totalHeightForWidth(width)
                           : m_panel->sizeHint().height();
    const int height = std::min(wanted, static_cast<int>(this->height() * kSheetMaxHeightShare));
    return {(this->width() - width) / 2, this->height() - height, width, height};
}

void BottomSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shares)
        m_share = m_shares->initial;
    place();
    m_slide->stop();
    const QRect rest = restingPanelRect();
    m_panel->setGeometry(rest);
    if (m_animated) {
        m_slide->setStartValue(QPoint(rest.x(), height()));
        m_slide->setEndValue(rest.topLeft());
        m_panel->move(rest.x(), height());
        m_slide->start();
    }
}

void BottomSheet::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_slide->stop();
    m_dragStartY.reset();
    m_panel->setGeometry(restingPanelRect());
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_anchor && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    if (watched == m_panel) {
        // Content that grows or shrinks after opening keeps the panel fitted to it.
        if (event->type() == QEvent::LayoutRequest && isVisible() && !m_dragStartY &&
            m_slide->state() != QAbstractAnimation::Running)
            m_panel->setGeometry(restingPanelRect());
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return dragPanel(static_cast<QMouseEvent *>(event));
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Presses on the panel itself (not taken by a control inside it) never reach the scrim; moving
// down drags the panel, and letting go past a third of its height dismisses the sheet.
bool BottomSheet::dragPanel(QMouseEvent *event)
{
    const int y = qRound(event->globalPosition().y());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton && m_slide->state() != QAbstractAnimation::Running) {
            m_dragStartY = y;
            m_dragOffset = 0;
            m_dragStartShare = m_share;
        }
        return true;
    case QEvent::MouseMove:
        if (m_dragStartY && m_shares && height() > 0) {
            // Up to the most, down to the least; further down the panel leaves as usual.
            const double share = m_dragStartShare - double(y - *m_dragStartY) / height();
            m_share = std::clamp(share, m_shares->least, m_shares->most);
            m_dragOffset = std::max(0, static_cast<int>((m_shares->least - share) * height()));
            m_panel->setGeometry(restingPanelRect().translated(0, m_dragOffset));
        } else if (m_dragStartY) {
            m_dragOffset = std::max(0, y - *m_dragStartY);
            m_panel->move(restingPanelRect().topLeft() + QPoint(0, m_dragOffset));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (m_dragStartY && event->button() == Qt::LeftButton) {
            m_dragStartY.reset();
            const QRect rest = restingPanelRect();
            if (m_dragOffset > rest.height() / 3) {
                reject();
            } else if (m_dragOffset > 0) {
                m_slide->setStartValue(m_panel->pos());
                m_slide->setEndValue(rest.topLeft());
                m_slide->start();
            }
            m_dragOffset = 0;
        }
        return true;
    default:
        return true;
    }
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kSheetScrimAlpha));
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton &&
        !m_panel->geometry().contains(event->position().toPoint())) {
        event->accept();
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

// The sheet covers its window; the panel sits on the window's bottom edge.
void BottomSheet::place()
{
    QRect area;
    if (m_anchor)
        area = m_anchor->geometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    if (geometry() != area)
        setGeometry(area);
    else if (!m_dragStartY && m_slide->state() != QAbstractAnimation::Running)
        m_panel->setGeometry(restingPanelRect());
}

void BottomSheet::reject()
{
    if (mayDismiss())
        QDialog::reject();
}

void BottomSheet::closeEvent(QCloseEvent *event)
{
    if (!mayDismiss()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

SheetScrollList addSheetScrollList(QWidget *content)
{
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    scroll->setWidget(list);
    outer->addWidget(scroll);
    return {list, column};
}

} // namespace kelvra

#include "moc_bottom_sheet.cpp"
