#pragma once
// A payment's moment as the payments pages show it: the server's UTC text read and written in
// local time as every other page writes a date and time ("28 Dec 2026, 18:45"). Text that is no
// moment stays as the server sent it.

#include <QtCore/QString>

namespace kelvra {

QString paymentMomentText(const QString &serverText);

} // namespace kelvra
