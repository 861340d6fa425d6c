#pragma once

#include "data/api/restaurant/table_qr_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The table code and guest request client over the restaurant client; rebuilt only with it.
extern const Provider<std::shared_ptr<TableQrApi>> tableQrApiProvider;

} // namespace kelvra
