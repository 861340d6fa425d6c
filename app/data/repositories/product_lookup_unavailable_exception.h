#pragma once
// A scanned code or a location search that cannot be answered: the server failed or cannot
// be reached, and the device has no answer of its own. It carries no text; the screen that
// catches it says so in its own words.

#include <exception>

namespace kelvra {

class ProductLookupUnavailableException : public std::exception {
public:
    const char *what() const noexcept override { return "product lookup unavailable"; }
};

} // namespace kelvra
