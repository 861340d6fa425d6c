#pragma once
// The one-line text session screens show for a failure: a request failure's own message or
// an application error's text where there is one, else a readable sentence by the kind of
// failure its text names.

#include <QtCore/QString>

#include <exception>

namespace kelvra {

QString authErrorMessage(std::exception_ptr error);

} // namespace kelvra
