#pragma once
// A shop's database file with a large catalogue already stored, as a device that has synced
// it holds one: the demo backend's products (demo_routes.h, hand-made then generated, the
// generated ones with the members selling reads) in the catalogue's local copy as the program
// stores it, one row per product in the catalogue tables. Written straight into the file
// rather than through the repository, so a test of 100,000 products starts in seconds. Made once
// per test program in a folder of its own; each test copies it into its own home.

#include <QtCore/QString>

namespace kelvra::test {

// The path of the file holding the first `products` demo products; made on the first call
// for that size.
QString largeCatalogueDatabase(int products);

// Copies that file to where the program opens its database in the current test's home.
void installLargeCatalogueDatabase(int products);

} // namespace kelvra::test
