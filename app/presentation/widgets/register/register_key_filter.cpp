#include "presentation/widgets/register/register_key_filter.h"

#include "presentation/providers/register_scan_controller.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

namespace kelvra {

RegisterKeyFilter::RegisterKeyFilter(QWidget *screen, QLineEdit *searchField,
                                     RegisterScanController *controller, QObject *parent)
    : QObject(parent ? parent : screen)
    , m_screen(screen)
    , m_searchField(searchField)
    , m_controller(controller)
{
    if (auto *app = QCoreApplication::instance())
        app->installEventFilter(this);
    if (searchField && controller) {
        connect(searchField, &QLineEdit::textEdited, controller,
                [controller](const QString &text) { controller->handleSearch(text); });
    }
}

RegisterKeyFilter::~RegisterKeyFilter()
{
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool RegisterKeyFilter::belongsToScreen(QWidget *widget) const
{
    // isAncestorOf stops at window borders: a dialog over the register is not its child.
    return m_screen && widget && m_screen->isAncestorOf(widget);
}

bool RegisterKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_controller)
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!belongsToScreen(receiver))
        return false;
    const bool propagated = event == m_lastEvent && m_lastReceiver && receiver != m_lastReceiver
                            && receiver->isAncestorOf(m_lastReceiver);
    m_lastEvent = event;
    m_lastReceiver = receiver;
    if (propagated)
        return false;

    auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat() || key->key() == Qt::Key_F9)
        return false;
    const qint64 stamp = qint64(key->timestamp());
    const bool searchHasFocus = m_searchField && m_searchField->hasFocus();
    if (searchHasFocus) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_controller->tasks().start(m_controller->submitProductSearch(m_searchField->text()),
                                        QStringLiteral("RegisterKeyFilter.enter"));
            return true;
        }
        if (!key->text().isEmpty())
            m_controller->noteSearchKeyTime(stamp);
        return false;
    }
    m_controller->handleKey({.key = key->key(),
                             .text = key->text(),
                             .timestampMs = stamp,
                             .searchHasFocus = false});
    return false;
}

} // namespace kelvra
