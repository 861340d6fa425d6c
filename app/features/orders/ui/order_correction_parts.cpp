#include "features/orders/ui/order_correction_parts.h"

#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

QWidget *correctionPreviewRow(const CorrectionPreviewRow &row, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(u"previewRow"_s);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 2, 0, 2);
    const QString style = row.emphasize ? u"titleMedium"_s : u"bodyMedium"_s;
    QLabel *label = plainLabel(row.label, widget);
    label->setObjectName(u"previewLabel"_s);
    label->setProperty("textStyle", style);
    layout->addWidget(label, 1);
    QLabel *amount = plainLabel(row.amount, widget);
    amount->setObjectName(u"previewAmount"_s);
    amount->setProperty("textStyle", style);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(amount);
    return widget;
}

QLabel *correctionErrorLine(const QString &objectName, QWidget *parent)
{
    QLabel *line = plainLabel(QString(), parent);
    line->setObjectName(objectName);
    line->setProperty("error", true);
    line->setProperty("textStyle", u"bodySmall"_s);
    line->setWordWrap(true);
    line->hide();
    return line;
}

void showCorrectionFieldError(QWidget *field, QLabel *line, const std::optional<QString> &message)
{
    line->setText(message.value_or(QString()));
    line->setVisible(message.has_value());
    if (field && field->property("error").toBool() != message.has_value())
        setStyleProperty(field, "error", message.has_value());
}

void fitCorrectionContent(QDialog *dialog, QScrollArea *scroll, QWidget *content)
{
    const QWidget *host = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const int cap = host ? std::max(240, host->height() - 220) : 560;
    content->layout()->activate();
    scroll->setMinimumHeight(std::min(cap, content->sizeHint().height()));
    dialog->adjustSize();
}

void clearCorrectionRows(QLayout *rows)
{
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

} // namespace kelvra
