#include "ui_common/plain_label.h"

#include <QtWidgets/QLabel>

namespace kelvra {

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace kelvra
