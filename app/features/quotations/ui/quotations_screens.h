#pragma once
// The back office's quotation screens, for the router.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addQuotationScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
