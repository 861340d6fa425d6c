#pragma once
// The fields the order action dialogs share: a caption above a one-line or two-line text
// field, a switch with its explaining line, a titled drop-down, and a scrolling body whose
// width follows the window (full width under 480 logical pixels, fixed above).

#include "features/orders/state/order_action_rules.h"

#include <QtCore/QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace kelvra {

// A text field for up to two lines under `caption`.
QPlainTextEdit *orderDialogNoteField(const QString &caption, const QString &objectName,
                                     QWidget *parent, QVBoxLayout *layout);
QLineEdit *orderDialogLineField(const QString &caption, const QString &objectName,
                                const QString &hint, QWidget *parent, QVBoxLayout *layout);
// A web-address field: no automatic capitals.
void markOrderDialogUrlField(QLineEdit *field);
// A switch that starts on, with `detail` beneath it when given.
QCheckBox *orderDialogSwitch(const QString &title, const QString &detail, const QString &objectName,
                             QWidget *parent, QVBoxLayout *layout);
// The choices' labels, each holding its value as item data.
QComboBox *orderDialogChoices(const QString &caption, const QString &objectName,
                              const QList<OrderChoice> &choices, const QString &start,
                              QWidget *parent, QVBoxLayout *layout);

// Lays `dialog` out as a title, a scrolling body and a closing row; answers the body's layout
// and the dialog's outer layout for the closing row.
struct OrderDialogFrame {
    QVBoxLayout *body = nullptr;
    QVBoxLayout *outer = nullptr;
};
OrderDialogFrame orderDialogFrame(QDialog *dialog, const QString &title, int fixedWidth);
// Once the body is filled: the body shows whole when the window has room, else it scrolls.
void fitOrderDialogBody(QDialog *dialog);

} // namespace kelvra
