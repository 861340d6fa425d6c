#pragma once
// How a failed restaurant order action reads: the sentence shown, the text form and the text
// the log may carry. The order holder, order entry and the order history share them.

#include <QtCore/QString>

#include <exception>

namespace kelvra {

// The sentence a failed order action shows: an application error's or a state error's message,
// a failed answer's "message", else "Connection interrupted. Check the connection and retry."
// for a transport failure and "Could not update the order. Refresh it and retry." for anything
// else. The failure is logged without address, query, body or headers.
QString restaurantOrderError(std::exception_ptr failure);
// A failure's text form: "Bad state: " + message for a state error, an application error's
// toString(), else its what().
QString restaurantOrderFailureText(std::exception_ptr failure);
// A failure as the log may name it: a failed request's kind, HTTP status and only an answered
// request's message (a transport's own text may name the host); else as
// restaurantOrderFailureText. Empty without a failure.
QString restaurantOrderFailureLogText(std::exception_ptr failure);

} // namespace kelvra
