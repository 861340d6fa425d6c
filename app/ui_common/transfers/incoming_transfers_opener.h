#pragma once
// Where the orders screen opens the captured bank transfers as a sheet. The transfers area puts
// its sheet here at start-up; without it the orders screen offers no bank-transfers button.

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace kelvra {

class ProviderContainer;

// Opens the sheet over `caller`'s window and completes when it has closed, once the pending
// count and the transfer lists have been asked to read again.
using IncomingTransfersSheetShow =
    std::function<QCoro::Task<>(ProviderContainer &container, QWidget *caller)>;

class IncomingTransfersSheetRegistration {
public:
    explicit IncomingTransfersSheetRegistration(IncomingTransfersSheetShow show);
};

// None while no sheet is built.
IncomingTransfersSheetShow incomingTransfersSheetOpener();

} // namespace kelvra
