#include "ui_common/transfers/incoming_transfers_opener.h"

namespace kelvra {
namespace {

IncomingTransfersSheetShow &registeredIncomingTransfersSheet()
{
    static IncomingTransfersSheetShow show;
    return show;
}

} // namespace

IncomingTransfersSheetRegistration::IncomingTransfersSheetRegistration(
    IncomingTransfersSheetShow show)
{
    registeredIncomingTransfersSheet() = std::move(show);
}

IncomingTransfersSheetShow incomingTransfersSheetOpener()
{
    return registeredIncomingTransfersSheet();
}

} // namespace kelvra
