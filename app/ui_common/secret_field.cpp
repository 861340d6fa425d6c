#include "ui_common/secret_field.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

namespace kelvra {
namespace {

class SecretFieldFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void protectSecretField(QLineEdit *field)
{
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->installEventFilter(new SecretFieldFilter(field));
}

void emptySecretField(QLineEdit *field)
{
    if (field)
        field->setText(QString());
}

} // namespace kelvra
