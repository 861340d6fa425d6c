#include "presentation/widgets/common/bottom_sheet.h"

#include "presentation/widgets/common/show_modal.h"

#include <QtCore/QEvent>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>

#include <algorithm>

namespace kelvra {
namespace {

constexpr int kSlideMs = 200;
constexpr double kMaxHeightShare = 0.9;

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
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);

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

QCoro::Task<int> BottomSheet::execAsync()
{
    return showModal(this);
}

void BottomSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
    m_slide->stop();
    if (m_animated) {
        m_slide->setStartValue(QPoint(0, height()));
        m_slide->setEndValue(QPoint(0, 0));
        m_panel->move(0, height());
        m_slide->start();
    } else {
        m_panel->move(0, 0);
    }
}

void BottomSheet::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_slide->state() != QAbstractAnimation::Running)
        m_panel->setGeometry(rect());
    else
        m_panel->resize(size());
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_anchor && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QDialog::eventFilter(watched, event);
}

void BottomSheet::place()
{
    QRect area;
    if (m_anchor)
        area = m_anchor->geometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    const int width = std::min(area.width(), m_maxWidth);
    const int wanted = m_panelLayout->hasHeightForWidth()
                           ? m_panelLayout->totalHeightForWidth(width)
                           : m_panel->sizeHint().height();
    const int height = std::min(wanted, static_cast<int>(area.height() * kMaxHeightShare));
    setGeometry(area.x() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height);
}

} // namespace kelvra
