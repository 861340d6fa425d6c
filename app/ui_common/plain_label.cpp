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

QLabel *styledPlainLabel(const QString &text, const QString &textStyle, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    if (!textStyle.isEmpty())
        label->setProperty("textStyle", textStyle);
    return label;
}

} // namespace kelvra
