// The catalogue's answers (a product, a page of products, a collection's products, a barcode
// lookup), each product then kept in the catalogue and sold the way the register sells it: a
// line per variant and the cart's sums.

#include "data/models/product_model.h"
#include "data/models/sale/cart_state.h"
#include "data/repositories/product_catalogue.h"
#include "fuzz/fuzz_answer.h"

namespace {

void sellVariantsForFuzz(const QList<kelvra::VariantModel> &variants, const QString &title)
{
    using namespace kelvra;
    QList<CartItem> lines;
    for (const VariantModel &variant : variants) {
        (void)variant.displayInventoryText();
        (void)variant.formatPrice(QStringLiteral("MVR "));
        const CartItem line =
            toCartItem(variant, title, std::nullopt, 1, variant.inventorySellingQuantity());
        (void)line.maxCartQuantity();
        (void)line.canSetQuantity(2);
        lines.append(line);
    }
    const CartState cart({.items = lines});
    (void)cart.totalItems();
    (void)cart.discountedSubtotalCents();
    (void)cart.totalCents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    const Json &body = json::member(answer, "data");
    QList<ProductModel> products;
    fuzz::eachRecord(body, [&](const Json &element) {
        const ProductModel product = ProductModel::fromJson(element);
        sellVariantsForFuzz(product.variants(), product.title());
        products.append(product);
    });
    fuzz::eachRecord(body, [](const Json &element) { (void)CollectionModel::fromJson(element); });
    fuzz::readOrRefuse([&] {
        const BarcodeLookupResult found = BarcodeLookupResult::fromJson(body);
        sellVariantsForFuzz({found.variant()}, found.product().title());
    });
    ProductCatalogue catalogue(products);
    catalogue.merge(products);
    (void)catalogue.lookupPluBarcodeOrSku(QStringLiteral("4011"));
    (void)catalogue.search(QStringLiteral("cola 6"), QStringLiteral("active"), 20);
    return 0;
}
