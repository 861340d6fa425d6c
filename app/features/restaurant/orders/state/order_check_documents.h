#pragma once
// The guest check of an order as a document: its PDF for the preview and its e-mail to a guest,
// over the restaurant order client. Failures reach the caller unchanged.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>

namespace kelvra {

class ProviderContainer;

// The order's check, then that check's PDF, checked to be one.
QCoro::Task<QByteArray> loadGuestCheckPdf(ProviderContainer &container, QString orderId);
QCoro::Task<> emailGuestCheck(ProviderContainer &container, QString orderId, QString address);

// A failure as the diagnostic log may keep it: its kind, HTTP status and message, never the
// request's address, query, headers or body.
QString guestCheckFailureLogText(std::exception_ptr failure);

} // namespace kelvra
