#include "features/register/ui/register_key_filter.h"

#include "features/register/state/register_scan_controller.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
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
    if (!m_screen || !widget)
        return false;
    // isAncestorOf stops at window borders: a dialog over the register is not its child.
    if (m_screen->isAncestorOf(widget))
        return true;
    // With no control focused the window itself gets the keys.
    return widget == m_screen->window() && !QApplication::focusWidget() && m_screen->isVisible();
}

namespace {

// A control that takes typing keeps every character; others get none of a scan's.
bool registerKeyTargetTakesText(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

} // namespace

bool RegisterKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_controller)
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    // A key goes first to the focused control, or to the window when none has focus, then
    // on to the parents while ignored: only that first delivery counts. (Telling hops apart by
    // the event's address fails: the platform makes each key event at the same address.)
    QWidget *first = QApplication::focusWidget();
    if (!receiver || receiver != (first ? first : receiver->window()))
        return false;
    if (!belongsToScreen(receiver))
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
    const QString before = m_controller->scanBuffer();
    const bool scanners = m_controller->handleKey(
        {.key = key->key(), .text = key->text(), .timestampMs = stamp, .searchHasFocus = false});
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto *edit = qobject_cast<QLineEdit *>(receiver);
    // This key may begin a scan: a text field's text from before it (the field has not had
    // the key yet) comes back if the keys turn out to be a scan.
    const QString &after = m_controller->scanBuffer();
    if (!enter && after.size() == 1 && before != after) {
        m_typedInto = edit;
        m_textBeforeScan = edit ? edit->text() : QString();
    }
    if (!scanners)
        return false;
    if (enter) {
        if (edit && edit == m_typedInto)
            edit->setText(m_textBeforeScan);
        m_typedInto.clear();
        return true;
    }
    return !registerKeyTargetTakesText(receiver);
}

} // namespace kelvra

#include "moc_register_key_filter.cpp"
