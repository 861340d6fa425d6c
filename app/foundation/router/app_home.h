#pragma once
// Where a signed-in staff member lands: the register "/", the restaurant home "/restaurant"
// and the administrators' dashboard "/backoffice/dashboard". A path rule only, so the app's
// route table and the screen registry read the same one.

#include <QtCore/QString>

namespace kelvra {

bool isAppHomeLocation(const QString &path);

} // namespace kelvra
