#pragma once
// The outline icons of the sign-in road, painted in code on a 24-unit grid like LineIcon.

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

namespace kelvra {

enum class SignInIcon {
    appMark, // the application's mark: a till on a rounded square
    speedometer,
    cloudSync,
    box,
    chart,
    rocket,
    signIn,
    envelope,
    telephone,
    lock,
    eye,
    eyeOff,
    arrowBack,
    dropDown,
    mobile,
    mailCheck,
    message,
    shield,
    key,
    logout,
    plus,
    checkCircle,
    storefront,
    restaurant,
    tools,
    pharmacy,
    cart,
};

QPixmap signInIconPixmap(SignInIcon icon, const QColor &color, int size = 24,
                         qreal devicePixelRatio = 1.0);
// Normal and disabled looks; the disabled one in `disabled` when given.
QIcon signInIcon(SignInIcon icon, const QColor &color, const QColor &disabled = QColor());

} // namespace kelvra
