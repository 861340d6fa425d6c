#include "features/orders/ui/order_dialog_fields.h"

#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kOrderDialogNarrowWidth = 480;

void orderDialogCaption(const QString &caption, QWidget *parent, QVBoxLayout *layout)
{
    QLabel *label = plainLabel(caption, parent);
    label->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(label);
}

} // namespace

QPlainTextEdit *orderDialogNoteField(const QString &caption, const QString &objectName,
                                     QWidget *parent, QVBoxLayout *layout)
{
    orderDialogCaption(caption, parent, layout);
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(caption);
    field->setTabChangesFocus(true);
    const QFontMetrics metrics(field->font());
    field->setFixedHeight(metrics.lineSpacing() * 2 + 24);
    layout->addWidget(field);
    return field;
}

QLineEdit *orderDialogLineField(const QString &caption, const QString &objectName,
                                const QString &hint, QWidget *parent, QVBoxLayout *layout)
{
    orderDialogCaption(caption, parent, layout);
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(caption);
    field->setPlaceholderText(hint);
    field->setMaxLength(500);
    layout->addWidget(field);
    return field;
}

void markOrderDialogUrlField(QLineEdit *field)
{
    field->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
}

QCheckBox *orderDialogSwitch(const QString &title, const QString &detail, const QString &objectName,
                             QWidget *parent, QVBoxLayout *layout)
{
    auto *box = new QCheckBox(withoutMnemonic(title), parent);
    box->setObjectName(objectName);
    box->setChecked(true);
    layout->addWidget(box);
    if (!detail.isEmpty()) {
        QLabel *line = plainLabel(detail, parent);
        line->setProperty("textStyle", u"bodySmall"_s);
        line->setProperty("muted", true);
        line->setWordWrap(true);
        line->setContentsMargins(24, 0, 0, 0);
        layout->addWidget(line);
    }
    return box;
}

QComboBox *orderDialogChoices(const QString &caption, const QString &objectName,
                              const QList<OrderChoice> &choices, const QString &start,
                              QWidget *parent, QVBoxLayout *layout)
{
    orderDialogCaption(caption, parent, layout);
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(caption);
    for (const OrderChoice &choice : choices)
        box->addItem(choice.label, choice.value);
    box->setCurrentIndex(std::max(0, box->findData(start)));
    layout->addWidget(box);
    return box;
}

OrderDialogFrame orderDialogFrame(QDialog *dialog, const QString &title, int fixedWidth)
{
    QWidget *window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (window && window->width() < kOrderDialogNarrowWidth)
        dialog->setFixedWidth(std::max(240, window->width() - 16));
    else if (fixedWidth > 0)
        dialog->setFixedWidth(fixedWidth);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(8);
    QLabel *heading = plainLabel(title, dialog);
    heading->setObjectName(u"orderDialogTitle"_s);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    outer->addWidget(heading);
    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(u"orderDialogScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(u"orderDialogBody"_s);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 4, 0);
    body->setSpacing(8);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    return OrderDialogFrame{body, outer};
}

void fitOrderDialogBody(QDialog *dialog)
{
    auto *scroll = dialog->findChild<QScrollArea *>(u"orderDialogScroll"_s);
    if (!scroll || !scroll->widget())
        return;
    QWidget *window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const int room = window ? window->height() - 160 : 600;
    scroll->setMinimumHeight(std::max(80, std::min(scroll->widget()->sizeHint().height(), room)));
}

} // namespace kelvra
