#pragma once
// One identifier or scanned code as a single path segment. Every character that could end
// the segment or start a query or fragment ("/", "?", "#", "%", space, "+", non-ASCII) is
// percent-encoded, so a value can never reach another resource of a signed-in session.

#include <QtCore/QLatin1StringView>
#include <QtCore/QString>

namespace kelvra {

// Throws InvalidPathArgument (code "invalid_path_argument") for an empty value, or for "."
// and "..". `name` is the argument's name, used in the message.
QString pathSegment(const QString &value, QLatin1StringView name);

} // namespace kelvra
