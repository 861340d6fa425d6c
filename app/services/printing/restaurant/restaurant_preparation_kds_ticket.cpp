// A kitchen display's ticket through the preparation journal and transport.
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include <stdexcept>

namespace kelvra {

QCoro::Task<PreparationPrintJob>
RestaurantPreparationPrintService::printKdsTicket(KitchenTicketModel, PreparationPrinterDestination,
                                                  std::function<bool()>, bool)
{
    throw std::logic_error("printKdsTicket");
    co_return {};
}

} // namespace kelvra
