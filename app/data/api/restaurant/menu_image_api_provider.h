#pragma once

#include "data/api/restaurant/menu_image_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The image sources over the restaurant client; rebuilt only with it.
extern const Provider<std::shared_ptr<AiApi>> aiApiProvider;
extern const Provider<std::shared_ptr<FileUploadApi>> fileUploadApiProvider;

} // namespace kelvra
