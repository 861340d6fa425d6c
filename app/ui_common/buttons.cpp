#include "ui_common/buttons.h"

#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

QString buttonKindName(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::elevated:
        return u"elevated"_s;
    case ButtonKind::filled:
        return u"filled"_s;
    case ButtonKind::outlined:
        return u"outlined"_s;
    case ButtonKind::text:
        return u"text"_s;
    }
    return u"elevated"_s;
}

void setButtonKind(QAbstractButton *button, ButtonKind kind)
{
    button->setProperty("kind", buttonKindName(kind));
}

QPushButton *makeButton(ButtonKind kind, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(withoutMnemonic(text), parent);
    setButtonKind(button, kind);
    return button;
}

QPushButton *makeButton(ButtonKind kind, const QIcon &icon, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(icon, withoutMnemonic(text), parent);
    setButtonKind(button, kind);
    return button;
}

QString withoutMnemonic(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace kelvra
