// The demo store's catalogue: products with barcodes, SKUs, a PLU item sold by weight,
// variants with options and a pack, the code lookup and the selling-side collections. Every
// demo retail store sells the same catalogue; stock at a location is the store stock, halved
// in the back store. A larger catalogue (a shop of 100,000 products) follows the hand-made
// products with generated ones, each made from its number when a page asks for it.

#include "support/demo_routes.h"

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/fake_backend.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <cstdio>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace kelvra::test {

namespace {

struct CatalogueDemoVariant {
    const char *id;
    const char *title;
    const char *sku;
    const char *barcode;
    const char *plu; // null: none
    double price;
    int stock;
    const char *option1 = nullptr;
    const char *parent = nullptr; // a pack's base variant
    int packQuantity = 1;
    bool byWeight = false;
};

struct CatalogueDemoProduct {
    const char *id;
    const char *title;
    const char *vendor;
    const char *type;
    const char *tags;
    const char *optionName; // null: no options
    std::vector<CatalogueDemoVariant> variants;
    std::vector<const char *> collections;
};

const char *const kCatalogueDemoSince = "2026-01-05T09:00:00Z";

// The first five agree with the stock levels the inventory routes serve.
const std::vector<CatalogueDemoProduct> &catalogueDemoProducts()
{
    static const std::vector<CatalogueDemoProduct> list{
        {"p-1",
         "Coconut water",
         "Island Springs",
         "Drinks",
         "drinks, cold",
         nullptr,
         {{"v-1", "330 ml", "CW-330", "8901234500011", nullptr, 18.5, 4}},
         {"c-1"}},
        {"p-2",
         "Tuna flakes",
         "Demo Supplies",
         "Pantry",
         "tinned, fish",
         nullptr,
         {{"v-2", "185 g", "TF-185", "8901234500028", nullptr, 32.0, 48}},
         {"c-3"}},
        {"p-3",
         "Basmati rice",
         "Demo Supplies",
         "Pantry",
         "rice, staples",
         nullptr,
         {{"v-3", "5 kg", "BR-5000", "8901234500035", nullptr, 145.0, 17}},
         {"c-3"}},
        {"p-4",
         "Sun hat",
         "Reef Wear",
         "Apparel",
         "beach",
         nullptr,
         {{"v-4", "One size", "SH-01", "8901234500042", nullptr, 120.0, 0}},
         {"c-2"}},
        {"p-5",
         "Reef-safe sunscreen",
         "Reef Wear",
         "Health",
         "beach, sun care",
         nullptr,
         {{"v-5", "SPF 50", "SS-50", "8901234500059", nullptr, 210.0, 23}},
         {"c-2"}},
        {"p-6",
         "Fresh yellowfin tuna",
         "Male Fish Market",
         "Fresh",
         "fish, fresh",
         nullptr,
         {{"v-6", "Per kg", "YFT-KG", "2000000000060", "4011", 120.0, 0, nullptr, nullptr, 1,
           true}},
         {"c-3"}},
        {"p-7",
         "Cola",
         "Demo Bottlers",
         "Drinks",
         "drinks, soda",
         "Flavour",
         {{"v-7", "Cola Zero 330 ml", "COLA-Z-330", "8901234500073", nullptr, 12.0, 60, "Zero"},
          {"v-8", "Cola Classic 330 ml", "COLA-C-330", "8901234500080", nullptr, 12.0, 35,
           "Classic"},
          {"v-9", "Cola Zero 6 x 330 ml", "COLA-Z-6PK", "8901234500097", nullptr, 66.0, 10, "Zero",
           "v-7", 6}},
         {"c-1"}},
        {"p-8",
         "Beach T-shirt",
         "Reef Wear",
         "Apparel",
         "beach, cotton",
         "Size",
         {{"v-10", "S", "TEE-S", "8901234500103", nullptr, 150.0, 6, "S"},
          {"v-11", "M", "TEE-M", "8901234500110", nullptr, 150.0, 9, "M"},
          {"v-12", "L", "TEE-L", "8901234500127", nullptr, 160.0, 2, "L"}},
         {"c-2"}},
    };
    return list;
}

struct CatalogueDemoCollection {
    const char *id;
    const char *title;
    const char *slug;
};

const std::vector<CatalogueDemoCollection> &catalogueDemoCollections()
{
    static const std::vector<CatalogueDemoCollection> list{
        {"c-1", "Drinks", "drinks"},
        {"c-2", "Beach", "beach"},
        {"c-3", "Pantry and fresh", "pantry-and-fresh"},
    };
    return list;
}

// ---- generated products: number n (from 1) is position (hand-made count + n - 1)

constexpr std::array<const char *, 16> kCatalogueGeneratedNouns{
    "Cola", "Coconut", "Tuna",   "Rice",    "Biscuits", "Noodles", "Juice", "Chips",
    "Tea",  "Soap",    "Coffee", "Yoghurt", "Bread",    "Cheese",  "Water", "Chocolate"};
constexpr std::array<const char *, 10> kCatalogueGeneratedKinds{
    "zero", "classic", "light", "spicy", "sweet", "organic", "golden", "island", "extra", "mini"};
constexpr std::array<const char *, 4> kCatalogueGeneratedVendors{"Demo Supplies", "Island Springs",
                                                                 "Demo Bottlers", "Reef Wear"};
constexpr std::array<const char *, 4> kCatalogueGeneratedTypes{"Drinks", "Pantry", "Snacks",
                                                               "Household"};
const char *const kCatalogueGeneratedIdPrefix = "g-";
const char *const kCatalogueGeneratedSkuPrefix = "GEN-";
const char *const kCatalogueGeneratedBarcodePrefix = "8909";

int catalogueHandMadeCount()
{
    return static_cast<int>(catalogueDemoProducts().size());
}

// An EAN-13 with its check digit, so a scanner's code reads as a real one.
std::string catalogueGeneratedBarcode(int number)
{
    char digits[14];
    std::snprintf(digits, sizeof digits, "%s%08d", kCatalogueGeneratedBarcodePrefix, number);
    int sum = 0;
    for (int index = 0; index < 12; ++index)
        sum += (digits[index] - '0') * (index % 2 == 0 ? 1 : 3);
    digits[12] = static_cast<char>('0' + (10 - sum % 10) % 10);
    digits[13] = '\0';
    return digits;
}

// The generated product's texts, kept alive for the CatalogueDemoProduct that points into them.
struct CatalogueGeneratedTexts {
    std::string id;
    std::string variantId;
    std::string title;
    std::string sku;
    std::string barcode;
    std::string collection;
};

CatalogueGeneratedTexts catalogueGeneratedTexts(int number)
{
    const auto at = static_cast<std::size_t>(number);
    CatalogueGeneratedTexts texts;
    texts.id = kCatalogueGeneratedIdPrefix + std::to_string(number);
    texts.variantId = "gv-" + std::to_string(number);
    texts.title = std::string(kCatalogueGeneratedNouns[at % kCatalogueGeneratedNouns.size()]) +
                  ' ' +
                  kCatalogueGeneratedKinds[(at / kCatalogueGeneratedNouns.size()) %
                                           kCatalogueGeneratedKinds.size()] +
                  ' ' + std::to_string(number);
    char sku[16];
    std::snprintf(sku, sizeof sku, "%s%06d", kCatalogueGeneratedSkuPrefix, number);
    texts.sku = sku;
    texts.barcode = catalogueGeneratedBarcode(number);
    texts.collection = "c-" + std::to_string(1 + number % 3);
    return texts;
}

// Prices from 1.00 to 499.99 in whole cents; every 25th product is out of stock.
CatalogueDemoProduct catalogueGeneratedProduct(int number, const CatalogueGeneratedTexts &texts)
{
    const auto at = static_cast<std::size_t>(number);
    const double price =
        static_cast<double>(100 + static_cast<std::int64_t>(number) * 7919 % 49900) / 100.0;
    const int stock = number % 25 == 0 ? 0 : 1 + (number * 13) % 60;
    return CatalogueDemoProduct{texts.id.c_str(),
                                texts.title.c_str(),
                                kCatalogueGeneratedVendors[at % kCatalogueGeneratedVendors.size()],
                                kCatalogueGeneratedTypes[at % kCatalogueGeneratedTypes.size()],
                                "generated",
                                nullptr,
                                {{texts.variantId.c_str(), "Each", texts.sku.c_str(),
                                  texts.barcode.c_str(), nullptr, price, stock}},
                                {texts.collection.c_str()}};
}

// The number of a generated product's id, SKU or barcode; 0 when the text is none of these.
int catalogueGeneratedNumber(const QString &text, int generated)
{
    QString digits;
    if (text.startsWith(QLatin1String(kCatalogueGeneratedIdPrefix)))
        digits = text.mid(2);
    else if (text.startsWith(QLatin1String(kCatalogueGeneratedSkuPrefix)))
        digits = text.mid(4);
    else if (text.size() == 13 && text.startsWith(QLatin1String(kCatalogueGeneratedBarcodePrefix)))
        digits = text.mid(4, 8);
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok || number < 1 || number > generated)
        return 0;
    const CatalogueGeneratedTexts texts = catalogueGeneratedTexts(number);
    const std::string exact = text.toStdString();
    return exact == texts.id || exact == texts.sku || exact == texts.barcode ? number : 0;
}

// The catalogue served: the hand-made products, then `generated` ones. A position's product is
// made when asked for, so a page of a large catalogue costs only its own products.
class CatalogueDemoServed {
public:
    explicit CatalogueDemoServed(int products)
        : m_generated(std::max(0, products - catalogueHandMadeCount()))
    {}

    int size() const { return catalogueHandMadeCount() + m_generated; }

    // Calls `use` with the position's product; its texts live as long as the call.
    template<typename Use> auto with(int position, Use use) const
    {
        if (position < catalogueHandMadeCount())
            return use(catalogueDemoProducts()[static_cast<std::size_t>(position)]);
        const int number = position - catalogueHandMadeCount() + 1;
        const CatalogueGeneratedTexts texts = catalogueGeneratedTexts(number);
        return use(catalogueGeneratedProduct(number, texts));
    }

    // The position of the product with this id, or of the one whose variant has this code.
    std::optional<int> positionOfGenerated(const QString &text) const
    {
        const int number = catalogueGeneratedNumber(text, m_generated);
        if (number == 0)
            return std::nullopt;
        return catalogueHandMadeCount() + number - 1;
    }

    int generated() const { return m_generated; }

private:
    int m_generated;
};

Json catalogueDemoText(const char *value)
{
    return value ? Json(value) : Json(nullptr);
}

// Stock at a location: the store stock on the floor, half of it in the back store.
std::optional<int> catalogueDemoLocationStock(const CatalogueDemoVariant &variant,
                                              const QString &locationId)
{
    if (locationId.isEmpty())
        return std::nullopt;
    return locationId.endsWith(QStringLiteral("-back")) ? variant.stock / 2 : variant.stock;
}

Json catalogueDemoVariantJson(const CatalogueDemoProduct &product,
                              const CatalogueDemoVariant &variant, int position,
                              const QString &locationId)
{
    const std::optional<int> atLocation = catalogueDemoLocationStock(variant, locationId);
    return Json{{"id", variant.id},
                {"product_id", product.id},
                {"title", variant.title},
                {"sku", variant.sku},
                {"barcode", variant.barcode},
                {"plu_code", catalogueDemoText(variant.plu)},
                {"price", variant.price},
                {"compare_at_price", nullptr},
                {"cost_price", variant.price * 0.6},
                {"cost_mode", variant.parent ? "derived" : "manual"},
                {"packaging_cost", variant.parent ? Json(1.5) : Json(nullptr)},
                {"inventory_quantity", variant.byWeight ? 0 : variant.stock},
                {"location_inventory_quantity", atLocation ? Json(*atLocation) : Json(nullptr)},
                {"inventory_selling_quantity", variant.byWeight ? Json(8.5) : Json(nullptr)},
                {"inventory_selling_unit_code", variant.byWeight ? Json("kg") : Json(nullptr)},
                {"inventory_policy", "deny"},
                {"parent_variant_id", catalogueDemoText(variant.parent)},
                {"pack_quantity", variant.packQuantity},
                {"is_pack_variant", variant.parent != nullptr},
                {"option1", catalogueDemoText(variant.option1)},
                {"option2", nullptr},
                {"option3", nullptr},
                {"image_url", nullptr},
                {"image", nullptr},
                {"requires_shipping", true},
                {"taxable", true},
                {"in_stock", variant.byWeight || variant.stock > 0},
                {"on_sale", false},
                {"weight", variant.byWeight ? Json(nullptr) : Json(0.4)},
                {"weight_unit", "kg"},
                {"sell_by_weight", variant.byWeight},
                {"sell_by_unit", false},
                {"weight_unit_price", variant.byWeight ? Json(variant.price) : Json(nullptr)},
                {"unit_price", nullptr},
                {"tare_weight", nullptr},
                {"tare_value", nullptr},
                {"tare_unit_code", nullptr},
                {"selling_unit", nullptr},
                {"base_unit_code", variant.byWeight ? Json("kg") : Json(nullptr)},
                {"selling_unit_code", variant.byWeight ? Json("kg") : Json(nullptr)},
                {"price_unit_code", variant.byWeight ? Json("kg") : Json(nullptr)},
                {"position", position},
                {"created_at", kCatalogueDemoSince},
                {"updated_at", kCatalogueDemoSince}};
}

// The backend that serves the pictures (registerDemoRegisterRoutes); loopback only, so a demo
// build never fetches from elsewhere.
std::string &catalogueDemoImageOrigin()
{
    static std::string origin = "http://127.0.0.1";
    return origin;
}

Json catalogueDemoImagesJson(const CatalogueDemoProduct &product)
{
    return Json::array({Json{
        {"id", std::string(product.id) + "-img"},
        {"src", catalogueDemoImageOrigin() + "/demo/images/" + std::string(product.id) + ".png"},
        {"alt", product.title},
        {"position", 1},
        {"variant_ids", Json::array()}}});
}

std::pair<double, double> catalogueDemoPriceRange(const CatalogueDemoProduct &product)
{
    double low = product.variants.front().price;
    double high = low;
    for (const CatalogueDemoVariant &variant : product.variants) {
        low = std::min(low, variant.price);
        high = std::max(high, variant.price);
    }
    return {low, high};
}

Json catalogueDemoProductJson(const CatalogueDemoProduct &product, const QString &locationId)
{
    Json variants = Json::array();
    int total = 0;
    for (std::size_t index = 0; index < product.variants.size(); ++index) {
        variants.push_back(catalogueDemoVariantJson(product, product.variants[index],
                                                    static_cast<int>(index) + 1, locationId));
        total += product.variants[index].stock;
    }
    Json options = Json::array();
    if (product.optionName) {
        Json values = Json::array();
        for (const CatalogueDemoVariant &variant : product.variants) {
            if (variant.option1 &&
                std::find(values.begin(), values.end(), variant.option1) == values.end())
                values.push_back(variant.option1);
        }
        options.push_back(Json{{"id", std::string(product.id) + "-opt-1"},
                               {"name", product.optionName},
                               {"position", 1},
                               {"values", std::move(values)}});
    }
    Json collections = Json::array();
    for (const char *collection : product.collections)
        collections.push_back(collection);
    const auto [low, high] = catalogueDemoPriceRange(product);
    return Json{{"id", product.id},
                {"title", product.title},
                {"slug", QString::fromUtf8(product.title)
                             .toLower()
                             .replace(QLatin1Char(' '), QLatin1Char('-'))
                             .toStdString()},
                {"description", std::string(product.title) + " from " + product.vendor + "."},
                {"description_html", nullptr},
                {"vendor", product.vendor},
                {"product_type", product.type},
                {"status", "active"},
                {"tags", product.tags},
                {"images", catalogueDemoImagesJson(product)},
                {"variants", std::move(variants)},
                {"options", std::move(options)},
                {"price_min", low},
                {"price_max", high},
                {"total_inventory", total},
                {"is_published", true},
                {"published_at", kCatalogueDemoSince},
                {"created_at", kCatalogueDemoSince},
                {"updated_at", kCatalogueDemoSince},
                {"collection_ids", std::move(collections)}};
}

// A search text's words, lower-cased; the server matches each on its own.
QStringList catalogueDemoWords(const QString &search)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return search.toLower().split(blanks, Qt::SkipEmptyParts);
}

// Every word occurs, letter case ignored, in one of the product's texts: title, vendor, type,
// tags, and each variant's title, SKU and barcode. No words match everything.
bool catalogueDemoMatchesWords(const CatalogueDemoProduct &product, const QStringList &words)
{
    if (words.isEmpty())
        return true;
    QStringList texts{QString::fromUtf8(product.title), QString::fromUtf8(product.vendor),
                      QString::fromUtf8(product.type), QString::fromUtf8(product.tags)};
    for (const CatalogueDemoVariant &variant : product.variants)
        texts << QString::fromUtf8(variant.title) << QString::fromUtf8(variant.sku)
              << QString::fromUtf8(variant.barcode);
    for (QString &text : texts)
        text = text.toLower();
    return std::all_of(words.cbegin(), words.cend(), [&texts](const QString &word) {
        return std::any_of(texts.cbegin(), texts.cend(),
                           [&word](const QString &text) { return text.contains(word); });
    });
}

// Every word begins a word of the title (at its start or after a character that is neither
// letter nor digit): the server lists these first.
bool catalogueDemoWordsBeginTitleWords(const QString &productTitle, const QStringList &words)
{
    const QString title = productTitle.toLower();
    return std::all_of(words.cbegin(), words.cend(), [&title](const QString &word) {
        for (qsizetype at = title.indexOf(word); at >= 0; at = title.indexOf(word, at + 1)) {
            if (at == 0 || !title.at(at - 1).isLetterOrNumber())
                return true;
        }
        return false;
    });
}

bool catalogueDemoInStock(const CatalogueDemoProduct &product)
{
    return std::any_of(product.variants.begin(), product.variants.end(),
                       [](const CatalogueDemoVariant &v) { return v.byWeight || v.stock > 0; });
}

FakeResponse catalogueDemoOk(Json body)
{
    return FakeResponse::json(200, std::move(body));
}

FakeResponse catalogueDemoFailure(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

// Signed-in callers only; the token itself is checked by the sign-in routes.
bool catalogueDemoSignedIn(const RecordedRequest &request)
{
    return request.header("authorization").startsWith("Bearer ");
}

// One page of a list, with the pagination block the product pages carry.
Json catalogueDemoPage(const std::vector<Json> &all, int page, int perPage)
{
    perPage = std::max(1, perPage);
    page = std::max(1, page);
    const int total = static_cast<int>(all.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    Json data = Json::array();
    for (int index = (page - 1) * perPage; index < std::min(total, page * perPage); ++index)
        data.push_back(all[static_cast<std::size_t>(index)]);
    return Json{{"data", std::move(data)},
                {"meta",
                 {{"current_page", page},
                  {"last_page", lastPage},
                  {"per_page", perPage},
                  {"total", total}}}};
}

// ---- a page as text: building a page of a large catalogue as JSON trees cost the backend more
// than the client's whole handling of it

// A JSON string as Json::dump writes it; the demo's texts need no escape beyond these.
void catalogueDemoAppendText(std::string &out, const char *value)
{
    if (!value) {
        out += "null";
        return;
    }
    for (const char *c = value; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20) {
            out += Json(value).dump();
            return;
        }
    }
    out += '"';
    for (const char *c = value; *c; ++c) {
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
    out += '"';
}

void catalogueDemoAppendText(std::string &out, const std::string &value)
{
    catalogueDemoAppendText(out, value.c_str());
}

// Reals as Json::dump writes them ("5.0", "18.5").
void catalogueDemoAppendReal(std::string &out, double value)
{
    out += Json(value).dump();
}

// True for the products catalogueDemoAppendSimpleProduct writes: one plain variant, sold by
// the unit, no options (every generated product).
bool catalogueDemoIsSimple(const CatalogueDemoProduct &product)
{
    if (product.optionName || product.variants.size() != 1)
        return false;
    const CatalogueDemoVariant &variant = product.variants.front();
    return !variant.byWeight && !variant.parent && !variant.plu && !variant.option1 &&
           variant.packQuantity == 1;
}

// The text of catalogueDemoProductJson(product, locationId).dump() for a simple product.
void catalogueDemoAppendSimpleProduct(std::string &out, const CatalogueDemoProduct &product,
                                      const QString &locationId)
{
    const CatalogueDemoVariant &variant = product.variants.front();
    const std::optional<int> atLocation = catalogueDemoLocationStock(variant, locationId);
    const std::string id = product.id;
    const std::string title = product.title;
    const std::string stock = std::to_string(variant.stock);
    const std::string slug = QString::fromUtf8(product.title)
                                 .toLower()
                                 .replace(QLatin1Char(' '), QLatin1Char('-'))
                                 .toStdString();

    out += "{\"id\":";
    catalogueDemoAppendText(out, id);
    out += ",\"title\":";
    catalogueDemoAppendText(out, title);
    out += ",\"slug\":";
    catalogueDemoAppendText(out, slug);
    out += ",\"description\":";
    catalogueDemoAppendText(out, title + " from " + product.vendor + ".");
    out += ",\"description_html\":null,\"vendor\":";
    catalogueDemoAppendText(out, product.vendor);
    out += ",\"product_type\":";
    catalogueDemoAppendText(out, product.type);
    out += ",\"status\":\"active\",\"tags\":";
    catalogueDemoAppendText(out, product.tags);
    out += ",\"images\":[{\"id\":";
    catalogueDemoAppendText(out, id + "-img");
    out += ",\"src\":";
    catalogueDemoAppendText(out, catalogueDemoImageOrigin() + "/demo/images/" + id + ".png");
    out += ",\"alt\":";
    catalogueDemoAppendText(out, title);
    out += ",\"position\":1,\"variant_ids\":[]}],\"variants\":[{\"id\":";
    catalogueDemoAppendText(out, variant.id);
    out += ",\"product_id\":";
    catalogueDemoAppendText(out, id);
    out += ",\"title\":";
    catalogueDemoAppendText(out, variant.title);
    out += ",\"sku\":";
    catalogueDemoAppendText(out, variant.sku);
    out += ",\"barcode\":";
    catalogueDemoAppendText(out, variant.barcode);
    out += ",\"plu_code\":null,\"price\":";
    catalogueDemoAppendReal(out, variant.price);
    out += ",\"compare_at_price\":null,\"cost_price\":";
    catalogueDemoAppendReal(out, variant.price * 0.6);
    out += ",\"cost_mode\":\"manual\",\"packaging_cost\":null,\"inventory_quantity\":";
    out += stock;
    out += ",\"location_inventory_quantity\":";
    out += atLocation ? std::to_string(*atLocation) : std::string("null");
    out += ",\"inventory_selling_quantity\":null,\"inventory_selling_unit_code\":null,"
           "\"inventory_policy\":\"deny\",\"parent_variant_id\":null,\"pack_quantity\":1,"
           "\"is_pack_variant\":false,\"option1\":null,\"option2\":null,\"option3\":null,"
           "\"image_url\":null,\"image\":null,\"requires_shipping\":true,\"taxable\":true,"
           "\"in_stock\":";
    out += variant.stock > 0 ? "true" : "false";
    out += ",\"on_sale\":false,\"weight\":";
    catalogueDemoAppendReal(out, 0.4);
    out += ",\"weight_unit\":\"kg\",\"sell_by_weight\":false,\"sell_by_unit\":false,"
           "\"weight_unit_price\":null,\"unit_price\":null,\"tare_weight\":null,"
           "\"tare_value\":null,\"tare_unit_code\":null,\"selling_unit\":null,"
           "\"base_unit_code\":null,\"selling_unit_code\":null,\"price_unit_code\":null,"
           "\"position\":1,\"created_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += ",\"updated_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += "}],\"options\":[],\"price_min\":";
    catalogueDemoAppendReal(out, variant.price);
    out += ",\"price_max\":";
    catalogueDemoAppendReal(out, variant.price);
    out += ",\"total_inventory\":";
    out += stock;
    out += ",\"is_published\":true,\"published_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += ",\"created_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += ",\"updated_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += ",\"collection_ids\":[";
    for (std::size_t index = 0; index < product.collections.size(); ++index) {
        if (index > 0)
            out += ',';
        catalogueDemoAppendText(out, product.collections[index]);
    }
    out += "]}";
}

void catalogueDemoAppendProduct(std::string &out, const CatalogueDemoProduct &product,
                                const QString &locationId)
{
    if (catalogueDemoIsSimple(product))
        catalogueDemoAppendSimpleProduct(out, product, locationId);
    else
        out += json::dump(catalogueDemoProductJson(product, locationId)).toStdString();
}

// One page of positions of the served catalogue, with the pagination block the product pages
// carry; only the page's own products are made, each written as text.
FakeResponse catalogueDemoPositionsPageText(const CatalogueDemoServed &served,
                                            const std::vector<int> &positions, int page,
                                            int perPage, const QString &locationId)
{
    perPage = std::max(1, perPage);
    page = std::max(1, page);
    const int total = static_cast<int>(positions.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    std::string out = "{\"data\":[";
    const qint64 first = qint64(page - 1) * perPage;
    for (qint64 index = first; index < std::min<qint64>(total, first + perPage); ++index) {
        if (index > first)
            out += ',';
        served.with(positions[static_cast<std::size_t>(index)],
                    [&](const CatalogueDemoProduct &product) {
                        catalogueDemoAppendProduct(out, product, locationId);
                    });
    }
    out += "],\"meta\":";
    out += Json{{"current_page", page},
                {"last_page", lastPage},
                {"per_page", perPage},
                {"total", total}}
               .dump();
    out += '}';
    return FakeResponse::raw(200, QByteArray::fromStdString(out), "application/json");
}

int catalogueDemoIntQuery(const RecordedRequest &request, const char *key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(QString::fromUtf8(key)).toInt(&ok);
    return ok ? value : fallback;
}

// ---- the catalogue's writes: products created, changed or deleted through the editor's
// routes, laid over the hand-made and generated products, and the products that are not
// active (which the register never lists)

struct CatalogueDemoEdits {
    // A product's JSON as it stands after a write, by id; the served one for the others.
    std::map<std::string, Json> written;
    std::set<std::string> deleted;
    // Products outside the served catalogue (created, or seeded not active), newest first.
    std::vector<std::string> outside;
    // A create's answer by its Idempotency-Key: a repeated key answers the first product.
    std::map<QByteArray, Json> createsByKey;
    int nextProduct = 1;
    int nextVariant = 1;
    // Counts the writes: a list built before the last one is out of date.
    std::uint64_t revision = 0;

    // Whether a write touched a product of the served catalogue.
    bool touchesServed() const
    {
        for (const auto &entry : written) {
            if (std::find(outside.begin(), outside.end(), entry.first) == outside.end())
                return true;
        }
        return std::any_of(deleted.begin(), deleted.end(), [this](const std::string &id) {
            return std::find(outside.begin(), outside.end(), id) == outside.end();
        });
    }
};

std::string catalogueDemoServedId(const CatalogueDemoServed &served, int position)
{
    if (position < catalogueHandMadeCount())
        return catalogueDemoProducts()[static_cast<std::size_t>(position)].id;
    (void)served;
    return kCatalogueGeneratedIdPrefix + std::to_string(position - catalogueHandMadeCount() + 1);
}

// The same words rule as catalogueDemoMatchesWords, over a product's JSON.
bool catalogueDemoJsonMatchesWords(const Json &product, const QStringList &words)
{
    if (words.isEmpty())
        return true;
    QStringList texts;
    for (const char *key : {"title", "vendor", "product_type"})
        texts << json::toQString(json::member(product, key));
    const Json &tags = json::member(product, "tags");
    if (tags.is_array()) {
        for (const Json &tag : tags)
            texts << json::toQString(tag);
    } else {
        texts << json::toQString(tags);
    }
    const Json &variants = json::member(product, "variants");
    if (variants.is_array()) {
        for (const Json &variant : variants) {
            for (const char *key : {"title", "sku", "barcode"})
                texts << json::toQString(json::member(variant, key));
        }
    }
    for (QString &text : texts)
        text = text.toLower();
    return std::all_of(words.cbegin(), words.cend(), [&texts](const QString &word) {
        return std::any_of(texts.cbegin(), texts.cend(),
                           [&word](const QString &text) { return text.contains(word); });
    });
}

bool catalogueDemoJsonInStock(const Json &product)
{
    const Json &variants = json::member(product, "variants");
    if (!variants.is_array())
        return false;
    return std::any_of(variants.begin(), variants.end(), [](const Json &variant) {
        return json::member(variant, "sell_by_weight") == Json(true) ||
               (json::member(variant, "inventory_quantity").is_number() &&
                json::member(variant, "inventory_quantity").get<double>() > 0);
    });
}

// "all" lists every status; an empty status, the active ones.
bool catalogueDemoStatusMatches(const Json &product, const QString &status)
{
    if (status == QLatin1String("all"))
        return true;
    const QString own = json::toQString(json::member(product, "status"));
    return own == (status.isEmpty() ? QStringLiteral("active") : status);
}

// One listed product: a position of the served catalogue or a written product.
struct CatalogueDemoEntry {
    int position = -1;
    const Json *product = nullptr;
};

// The lists the listing route built, by their query's filter, for the catalogue as it stood
// at `revision`: the pages of one query are cut from one list instead of a list built again
// for each page (a million products' download asks for 10,000 pages).
struct CatalogueDemoListings {
    struct Filter {
        QString status;
        QStringList words;
        bool inStockOnly = false;
        bool operator<(const Filter &other) const
        {
            return std::tie(status, words, inStockOnly) <
                   std::tie(other.status, other.words, other.inStockOnly);
        }
    };
    // A page's text as it was answered, while the catalogue stays as it was: a download of a
    // large catalogue asks every page again at each launch, and writing their text anew would
    // cost the loopback server more than the client spends reading them.
    struct Page {
        Filter filter;
        int page = 1;
        int perPage = 1;
        QString location;
        std::string origin;
        bool operator<(const Page &other) const
        {
            return std::tie(filter, page, perPage, location, origin) <
                   std::tie(other.filter, other.page, other.perPage, other.location, other.origin);
        }
    };
    // Only the last few filters are kept.
    static constexpr std::size_t kKept = 8;
    // Page texts past this many bytes are written each time instead of kept.
    static constexpr qsizetype kPageBytesKept = qsizetype(1536) * 1024 * 1024;
    std::uint64_t revision = 0;
    std::map<Filter, std::shared_ptr<const std::vector<CatalogueDemoEntry>>> lists;
    std::map<Page, QByteArray> pages;
    qsizetype pageBytes = 0;

    void clear()
    {
        lists.clear();
        pages.clear();
        pageBytes = 0;
    }
};

FakeResponse catalogueDemoEntriesPageText(const CatalogueDemoServed &served,
                                          const std::vector<CatalogueDemoEntry> &entries, int page,
                                          int perPage, const QString &locationId)
{
    perPage = std::max(1, perPage);
    page = std::max(1, page);
    const int total = static_cast<int>(entries.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    std::string out = "{\"data\":[";
    const qint64 first = qint64(page - 1) * perPage;
    for (qint64 index = first; index < std::min<qint64>(total, first + perPage); ++index) {
        if (index > first)
            out += ',';
        const CatalogueDemoEntry &entry = entries[static_cast<std::size_t>(index)];
        if (entry.product) {
            out += json::dump(*entry.product).toStdString();
        } else {
            served.with(entry.position, [&](const CatalogueDemoProduct &product) {
                catalogueDemoAppendProduct(out, product, locationId);
            });
        }
    }
    out += "],\"meta\":";
    out += Json{{"current_page", page},
                {"last_page", lastPage},
                {"per_page", perPage},
                {"total", total}}
               .dump();
    out += '}';
    return FakeResponse::raw(200, QByteArray::fromStdString(out), "application/json");
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
QString catalogueDemoCsvField(QString text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The list's export: the listed products as CSV, or the first of them on one PDF page.
FakeResponse catalogueDemoExport(const CatalogueDemoServed &served,
                                 const std::vector<CatalogueDemoEntry> &entries,
                                 const QString &format)
{
    QStringList lines{QStringLiteral("title,status,vendor,product_type,price_min,price_max")};
    for (const CatalogueDemoEntry &entry : entries) {
        const Json product = entry.product
                                 ? *entry.product
                                 : served.with(entry.position, [](const CatalogueDemoProduct &p) {
                                       return catalogueDemoProductJson(p, QString());
                                   });
        lines << QStringList{catalogueDemoCsvField(json::toQString(json::member(product, "title"))),
                             json::toQString(json::member(product, "status")),
                             catalogueDemoCsvField(
                                 json::toQString(json::member(product, "vendor"))),
                             catalogueDemoCsvField(
                                 json::toQString(json::member(product, "product_type"))),
                             json::textOf(json::member(product, "price_min")),
                             json::textOf(json::member(product, "price_max"))}
                     .join(QLatin1Char(','));
        if (format == QLatin1String("pdf") && lines.size() > 40)
            break;
    }
    if (format == QLatin1String("pdf")) {
        QByteArray content = "BT /F1 9 Tf 36 806 Td 12 TL ";
        for (const QString &line : lines)
            content += demoPdfText(line) + " Tj T* ";
        content += "ET";
        return FakeResponse::raw(200, demoOnePagePdf(content, 595, 842), "application/pdf")
            .withHeader("Content-Disposition", "attachment; filename=\"products.pdf\"");
    }
    return FakeResponse::raw(200, lines.join(QLatin1Char('\n')).toUtf8() + '\n', "text/csv")
        .withHeader("Content-Disposition", "attachment; filename=\"products.csv\"");
}

// The seeded products that are not active: one draft, one archived.
void catalogueDemoSeedInactive(CatalogueDemoEdits &edits)
{
    const CatalogueDemoProduct draft{
        "p-9",
        "Gift wrap",
        "Demo Supplies",
        "Household",
        "gifts",
        nullptr,
        {{"v-13", "Roll", "GW-ROLL", "8901234500134", nullptr, 25.0, 12}},
        {}};
    const CatalogueDemoProduct archived{
        "p-10",
        "Straw hat",
        "Reef Wear",
        "Apparel",
        "beach",
        nullptr,
        {{"v-14", "One size", "STH-01", "8901234500141", nullptr, 95.0, 0}},
        {}};
    for (const auto &[product, status] :
         {std::pair{&draft, "draft"}, std::pair{&archived, "archived"}}) {
        Json json = catalogueDemoProductJson(*product, QString());
        json["status"] = status;
        json["is_published"] = false;
        json["published_at"] = nullptr;
        edits.written[product->id] = std::move(json);
        edits.outside.push_back(product->id);
    }
}

// The product of this id as the routes serve it now; null when there is none.
Json catalogueDemoCurrentProduct(const CatalogueDemoServed &served, const CatalogueDemoEdits &edits,
                                 const std::string &id)
{
    if (edits.deleted.count(id))
        return Json();
    if (const auto found = edits.written.find(id); found != edits.written.end())
        return found->second;
    const QString text = QString::fromStdString(id);
    for (const CatalogueDemoProduct &product : catalogueDemoProducts()) {
        if (text == QLatin1String(product.id))
            return catalogueDemoProductJson(product, QString());
    }
    if (const std::optional<int> position = served.positionOfGenerated(text);
        position && text.startsWith(QLatin1String(kCatalogueGeneratedIdPrefix)))
        return served.with(*position, [](const CatalogueDemoProduct &product) {
            return catalogueDemoProductJson(product, QString());
        });
    return Json();
}

// The text fields of a multipart form, nested again from their bracketed names
// ("variants[0][price]"); files are left out. Numbers stay texts, as a server reads a form.
Json catalogueDemoFormFields(const RecordedRequest &request)
{
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    Json out = Json::object();
    if (at < 0)
        return out;
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray marker = "--" + boundary;
    qsizetype from = request.body.indexOf(marker);
    while (from >= 0) {
        const qsizetype start = from + marker.size();
        const qsizetype next = request.body.indexOf(marker, start);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start, next - start);
        from = next;
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split < 0)
            continue;
        const QByteArray head = part.left(split);
        if (head.contains("filename="))
            continue;
        const qsizetype nameAt = head.indexOf("name=\"");
        if (nameAt < 0)
            continue;
        const qsizetype nameEnd = head.indexOf('"', nameAt + 6);
        const QString name = QString::fromUtf8(head.mid(nameAt + 6, nameEnd - nameAt - 6));
        QByteArray value = part.mid(split + 4);
        if (value.endsWith("\r\n"))
            value.chop(2);
        // "variants[0][price]" -> variants, 0, price
        QStringList keys;
        const qsizetype open = name.indexOf(QLatin1Char('['));
        keys << name.left(open < 0 ? name.size() : open);
        for (qsizetype index = open; index >= 0 && index < name.size();) {
            const qsizetype close = name.indexOf(QLatin1Char(']'), index);
            if (close < 0)
                break;
            keys << name.mid(index + 1, close - index - 1);
            index = name.indexOf(QLatin1Char('['), close);
        }
        Json *node = &out;
        for (qsizetype index = 0; index < keys.size(); ++index) {
            const QString &key = keys[index];
            bool isIndex = false;
            const int number = key.toInt(&isIndex);
            const bool last = index + 1 == keys.size();
            if (isIndex && (node->is_null() || node->is_array())) {
                if (node->is_null())
                    *node = Json::array();
                while (static_cast<int>(node->size()) <= number)
                    node->push_back(Json());
                node = &(*node)[static_cast<std::size_t>(number)];
            } else {
                if (node->is_null())
                    *node = Json::object();
                node = &(*node)[key.toStdString()];
            }
            if (last)
                *node = value.toStdString();
        }
    }
    return out;
}

// A form's "1" and "0", and numbers written as text, read as the server reads them.
double catalogueDemoNumberOf(const Json &value, double fallback = 0)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double number = QString::fromStdString(value.get<std::string>()).toDouble(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

bool catalogueDemoFlagOf(const Json &value, bool fallback)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return value.get<std::string>() == "1" || value.get<std::string>() == "true";
    if (value.is_number())
        return value.get<double>() != 0;
    return fallback;
}

Json catalogueDemoTextOr(const Json &value)
{
    return value.is_string() && !value.get<std::string>().empty() ? value : Json(nullptr);
}

// A variant as the server stores it from a create or add-variant body.
Json catalogueDemoWrittenVariant(CatalogueDemoEdits &edits, const std::string &productId,
                                 const Json &body, int position)
{
    const double price = catalogueDemoNumberOf(json::member(body, "price"));
    const Json &quantity = json::member(body, "inventory_quantity");
    const int stock = quantity.is_null() ? 0 : static_cast<int>(catalogueDemoNumberOf(quantity));
    const Json &parent = json::member(body, "parent_variant_id");
    const Json title = catalogueDemoTextOr(json::member(body, "title"));
    Json variant{
        {"id", "v-new-" + std::to_string(edits.nextVariant++)},
        {"product_id", productId},
        {"title", title.is_null() ? Json("Default") : title},
        {"sku", catalogueDemoTextOr(json::member(body, "sku"))},
        {"barcode", catalogueDemoTextOr(json::member(body, "barcode"))},
        {"plu_code", catalogueDemoTextOr(json::member(body, "plu_code"))},
        {"price", price},
        {"compare_at_price", nullptr},
        {"cost_price", json::member(body, "cost_price").is_null()
                           ? Json(nullptr)
                           : Json(catalogueDemoNumberOf(json::member(body, "cost_price")))},
        {"inventory_quantity", stock},
        {"inventory_policy", json::member(body, "inventory_policy").is_string()
                                 ? json::member(body, "inventory_policy")
                                 : Json("deny")},
        {"parent_variant_id", catalogueDemoTextOr(parent)},
        {"pack_quantity",
         static_cast<int>(catalogueDemoNumberOf(json::member(body, "pack_quantity"), 1))},
        {"is_pack_variant", catalogueDemoTextOr(parent).is_string()},
        {"taxable", catalogueDemoFlagOf(json::member(body, "taxable"), true)},
        {"sell_by_weight", catalogueDemoFlagOf(json::member(body, "sell_by_weight"), false)},
        {"sell_by_unit", catalogueDemoFlagOf(json::member(body, "sell_by_unit"), false)},
        {"in_stock", stock > 0},
        {"position", position},
        {"created_at", demoNowIso()},
        {"updated_at", demoNowIso()}};
    for (const char *key : {"option1", "option2", "option3", "weight_unit", "base_unit_code",
                            "selling_unit_code", "price_unit_code", "tare_unit_code"})
        variant[key] = catalogueDemoTextOr(json::member(body, key));
    for (const char *key : {"weight_unit_price", "unit_price", "tare_weight", "tare_value"}) {
        const Json &value = json::member(body, key);
        variant[key] = value.is_null() ? Json(nullptr) : Json(catalogueDemoNumberOf(value));
    }
    return variant;
}

// Price range and stock follow the variants.
void catalogueDemoSumUp(Json &product)
{
    const Json &variants = product["variants"];
    double low = 0;
    double high = 0;
    int total = 0;
    bool first = true;
    for (const Json &variant : variants) {
        const double price = catalogueDemoNumberOf(json::member(variant, "price"));
        low = first ? price : std::min(low, price);
        high = first ? price : std::max(high, price);
        first = false;
        total +=
            static_cast<int>(catalogueDemoNumberOf(json::member(variant, "inventory_quantity")));
    }
    product["price_min"] = first ? Json(nullptr) : Json(low);
    product["price_max"] = first ? Json(nullptr) : Json(high);
    product["total_inventory"] = total;
}

Json catalogueDemoTagsOf(const Json &tags)
{
    Json out = Json::array();
    if (tags.is_array()) {
        for (const Json &tag : tags)
            out.push_back(json::toQString(tag).toStdString());
    } else if (tags.is_string()) {
        for (const QString &tag :
             QString::fromStdString(tags.get<std::string>()).split(QLatin1Char(','))) {
            if (!tag.trimmed().isEmpty())
                out.push_back(tag.trimmed().toStdString());
        }
    }
    return out;
}

// The product a create body makes.
Json catalogueDemoCreatedProduct(CatalogueDemoEdits &edits, const Json &body)
{
    const std::string id = "p-new-" + std::to_string(edits.nextProduct++);
    const std::string title = json::toQString(json::member(body, "title")).toStdString();
    Json variants = Json::array();
    const Json &sent = json::member(body, "variants");
    if (sent.is_array()) {
        for (const Json &variant : sent)
            variants.push_back(catalogueDemoWrittenVariant(edits, id, variant,
                                                           static_cast<int>(variants.size()) + 1));
    }
    if (variants.empty())
        variants.push_back(catalogueDemoWrittenVariant(edits, id, Json{{"price", 0}}, 1));
    Json options = Json::array();
    const Json &sentOptions = json::member(body, "options");
    if (sentOptions.is_array()) {
        for (const Json &option : sentOptions) {
            options.push_back(Json{{"id", id + "-opt-" + std::to_string(options.size() + 1)},
                                   {"name", json::member(option, "name")},
                                   {"position", static_cast<int>(options.size()) + 1},
                                   {"values", json::member(option, "values").is_array()
                                                  ? json::member(option, "values")
                                                  : Json::array()}});
        }
    }
    const Json &status = json::member(body, "status");
    Json product{{"id", id},
                 {"title", title},
                 {"slug", QString::fromStdString(title)
                              .toLower()
                              .replace(QLatin1Char(' '), QLatin1Char('-'))
                              .toStdString()},
                 {"description", catalogueDemoTextOr(json::member(body, "description"))},
                 {"description_html", catalogueDemoTextOr(json::member(body, "description_html"))},
                 {"vendor", catalogueDemoTextOr(json::member(body, "vendor"))},
                 {"product_type", catalogueDemoTextOr(json::member(body, "product_type"))},
                 {"status", status.is_string() ? status : Json("active")},
                 {"tags", catalogueDemoTagsOf(json::member(body, "tags"))},
                 {"images", Json::array()},
                 {"variants", std::move(variants)},
                 {"options", std::move(options)},
                 {"is_published", false},
                 {"published_at", nullptr},
                 {"created_at", demoNowIso()},
                 {"updated_at", demoNowIso()},
                 {"collection_ids", Json::array()}};
    catalogueDemoSumUp(product);
    return product;
}

void registerCatalogueDemoWriteRoutes(FakeBackend &retail, const CatalogueDemoServed &served,
                                      std::shared_ptr<CatalogueDemoEdits> edits)
{
    const auto current = [served, edits](const RouteParams &params) {
        return catalogueDemoCurrentProduct(served, *edits,
                                           params.value(QStringLiteral("id")).toStdString());
    };
    const auto store = [edits](Json product) {
        product["updated_at"] = demoNowIso();
        catalogueDemoSumUp(product);
        const std::string id = product["id"].get<std::string>();
        edits->written[id] = product;
        ++edits->revision;
        return product;
    };

    retail.on("POST", QStringLiteral("/api/v1/products"),
              [edits](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty()) {
                      if (const auto found = edits->createsByKey.find(key);
                          found != edits->createsByKey.end())
                          return FakeResponse::json(201, found->second);
                  }
                  const bool form = request.header("content-type").startsWith("multipart/");
                  const Json body = form ? catalogueDemoFormFields(request) : request.json();
                  if (json::toQString(json::member(body, "title")).trimmed().isEmpty())
                      return FakeResponse::json(
                          422, Json{{"message", "The title field is required."},
                                    {"errors", {{"title", {"The title field is required."}}}}});
                  Json product = catalogueDemoCreatedProduct(*edits, body);
                  const std::string id = product["id"].get<std::string>();
                  edits->written[id] = product;
                  edits->outside.insert(edits->outside.begin(), id);
                  ++edits->revision;
                  Json answer{{"data", std::move(product)}};
                  if (!key.isEmpty())
                      edits->createsByKey[key] = answer;
                  return FakeResponse::json(201, std::move(answer));
              });

    retail.on("PUT", QStringLiteral("/api/v1/products/:id"),
              [current, store](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json product = current(params);
                  if (product.is_null())
                      return catalogueDemoFailure(404, "Product not found.");
                  const Json body = request.json();
                  // Only what was sent changes.
                  for (const char *key : {"title", "description", "description_html", "vendor",
                                          "product_type", "status"}) {
                      if (body.is_object() && body.contains(key))
                          product[key] = body[key];
                  }
                  if (body.is_object() && body.contains("tags"))
                      product["tags"] = catalogueDemoTagsOf(body["tags"]);
                  return catalogueDemoOk(Json{{"data", store(std::move(product))}});
              });

    retail.on("DELETE", QStringLiteral("/api/v1/products/:id"),
              [current, edits](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  if (current(params).is_null())
                      return catalogueDemoFailure(404, "Product not found.");
                  const std::string id = params.value(QStringLiteral("id")).toStdString();
                  edits->deleted.insert(id);
                  edits->written.erase(id);
                  ++edits->revision;
                  return FakeResponse::empty(204);
              });

    retail.on("POST", QStringLiteral("/api/v1/products/:id/publish"),
              [current, store](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json product = current(params);
                  if (product.is_null())
                      return catalogueDemoFailure(404, "Product not found.");
                  const Json body = request.body.isEmpty() ? Json::object() : request.json();
                  const Json &at = json::member(body, "published_at");
                  // Publishing makes the product active; a time ahead schedules it.
                  product["status"] = "active";
                  product["is_published"] = true;
                  product["published_at"] = at.is_string() ? at : Json(demoNowIso());
                  return catalogueDemoOk(Json{{"data", store(std::move(product))}});
              });

    retail.on("POST", QStringLiteral("/api/v1/products/:id/unpublish"),
              [current, store](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json product = current(params);
                  if (product.is_null())
                      return catalogueDemoFailure(404, "Product not found.");
                  product["is_published"] = false;
                  product["published_at"] = nullptr;
                  return catalogueDemoOk(Json{{"data", store(std::move(product))}});
              });

    retail.on(
        "POST", QStringLiteral("/api/v1/products/:id/variants"),
        [current, store, edits](const RecordedRequest &request, const RouteParams &params) {
            if (!catalogueDemoSignedIn(request))
                return catalogueDemoFailure(401, "Unauthenticated.");
            Json product = current(params);
            if (product.is_null())
                return catalogueDemoFailure(404, "Product not found.");
            const bool form = request.header("content-type").startsWith("multipart/");
            const Json body = form ? catalogueDemoFormFields(request) : request.json();
            const Json &parent = json::member(body, "parent_variant_id");
            if (parent.is_string()) {
                const Json &variants = product["variants"];
                const bool known =
                    std::any_of(variants.begin(), variants.end(),
                                [&](const Json &v) { return json::member(v, "id") == parent; });
                if (!known)
                    return FakeResponse::json(
                        422, Json{{"message", "The parent variant is not of this product."}});
            }
            // A SKU names one variant of the product.
            const Json sku = catalogueDemoTextOr(json::member(body, "sku"));
            if (sku.is_string()) {
                const Json &variants = product["variants"];
                if (std::any_of(variants.begin(), variants.end(),
                                [&](const Json &v) { return json::member(v, "sku") == sku; }))
                    return FakeResponse::json(
                        422, Json{{"message", "The sku has already been taken."},
                                  {"errors", {{"sku", {"The sku has already been taken."}}}}});
            }
            Json variant =
                catalogueDemoWrittenVariant(*edits, product["id"].get<std::string>(), body,
                                            static_cast<int>(product["variants"].size()) + 1);
            product["variants"].push_back(variant);
            store(std::move(product));
            return FakeResponse::json(201, Json{{"data", std::move(variant)}});
        });

    retail.on("GET", QStringLiteral("/api/v1/vendors/names"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json names = Json::array();
                  for (const CatalogueDemoProduct &product : catalogueDemoProducts()) {
                      if (std::find(names.begin(), names.end(), product.vendor) == names.end())
                          names.push_back(product.vendor);
                  }
                  return catalogueDemoOk(Json{{"data", {{"names", std::move(names)}}}});
              });

    const DemoCatalogueWrites writes{[served, edits](const std::string &id) {
                                         return catalogueDemoCurrentProduct(served, *edits, id);
                                     },
                                     store, catalogueDemoFormFields};
    registerDemoVariantRoutes(retail, writes);
    registerDemoProductImageRoutes(retail, writes);
}

} // namespace

Json demoCatalogueProduct(const QString &productId)
{
    for (const CatalogueDemoProduct &product : catalogueDemoProducts()) {
        if (productId == QLatin1String(product.id))
            return catalogueDemoProductJson(product, QString());
    }
    return Json();
}

Json demoCatalogueProductAt(int position)
{
    const CatalogueDemoServed served(position + 1);
    return served.with(position, [](const CatalogueDemoProduct &product) {
        return catalogueDemoProductJson(product, QString());
    });
}

int demoCatalogueHandMadeCount()
{
    return catalogueHandMadeCount();
}

DemoGeneratedProduct demoGeneratedProduct(int number)
{
    const CatalogueGeneratedTexts texts = catalogueGeneratedTexts(number);
    const CatalogueDemoProduct product = catalogueGeneratedProduct(number, texts);
    const CatalogueDemoVariant &variant = product.variants.front();
    return DemoGeneratedProduct{texts.id,
                                texts.variantId,
                                texts.title,
                                product.vendor,
                                product.type,
                                texts.sku,
                                texts.barcode,
                                texts.collection,
                                catalogueDemoImagesJson(product)[0]["src"].get<std::string>(),
                                variant.price,
                                variant.stock};
}

std::function<Json(const QString &)> registerDemoCatalogueRoutes(FakeBackend &retail, int products)
{
    catalogueDemoImageOrigin() = retail.baseUrl().toString().toStdString();
    const CatalogueDemoServed served(products);
    const auto productJson = [served](int position, const QString &location) {
        return served.with(position, [&location](const CatalogueDemoProduct &product) {
            return catalogueDemoProductJson(product, location);
        });
    };
    // Registered from the general to the particular: the latest match answers.
    auto edits = std::make_shared<CatalogueDemoEdits>();
    catalogueDemoSeedInactive(*edits);
    retail.on("GET", QStringLiteral("/api/v1/products/:id"),
              [served, edits](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json product = catalogueDemoCurrentProduct(
                      served, *edits, params.value(QStringLiteral("id")).toStdString());
                  if (product.is_null())
                      return catalogueDemoFailure(404, "Product not found.");
                  return catalogueDemoOk(Json{{"data", std::move(product)}});
              });

    const auto listings = std::make_shared<CatalogueDemoListings>();
    // The products a listing query matches, newest made first, then in catalogue order.
    const auto buildListing = [served, edits](const CatalogueDemoListings::Filter &filter) {
        const QString &status = filter.status;
        const QStringList &words = filter.words;
        const bool inStockOnly = filter.inStockOnly;
        const bool everything = words.isEmpty() && !inStockOnly;
        const auto keepWritten = [&](const Json &product) {
            return catalogueDemoStatusMatches(product, status) &&
                   catalogueDemoJsonMatchesWords(product, words) &&
                   (!inStockOnly || catalogueDemoJsonInStock(product));
        };
        std::vector<CatalogueDemoEntry> matching;
        // Newest first: the products made outside the served catalogue.
        for (const std::string &id : edits->outside) {
            const auto found = edits->written.find(id);
            if (found != edits->written.end() && !edits->deleted.count(id) &&
                keepWritten(found->second))
                matching.push_back({-1, &found->second});
        }
        // The served catalogue is active until a write says otherwise.
        const bool touched = edits->touchesServed();
        if (touched || status.isEmpty() || status == QLatin1String("active") ||
            status == QLatin1String("all")) {
            const bool servedStatus = status.isEmpty() || status == QLatin1String("active") ||
                                      status == QLatin1String("all");
            matching.reserve(matching.size() + static_cast<std::size_t>(served.size()));
            for (int position = 0; position < served.size(); ++position) {
                if (touched) {
                    const std::string id = catalogueDemoServedId(served, position);
                    if (edits->deleted.count(id))
                        continue;
                    if (const auto found = edits->written.find(id); found != edits->written.end()) {
                        if (keepWritten(found->second))
                            matching.push_back({-1, &found->second});
                        continue;
                    }
                }
                if (!servedStatus)
                    continue;
                // A page of the whole list makes only its own products.
                const bool keep =
                    everything || served.with(position, [&](const CatalogueDemoProduct &product) {
                        return catalogueDemoMatchesWords(product, words) &&
                               (!inStockOnly || catalogueDemoInStock(product));
                    });
                if (keep)
                    matching.push_back({position, nullptr});
            }
        }
        return matching;
    };
    retail.on(
        "GET", QStringLiteral("/api/v1/products"),
        [served, edits, listings, buildListing](const RecordedRequest &request,
                                                const RouteParams &) {
            if (!catalogueDemoSignedIn(request))
                return catalogueDemoFailure(401, "Unauthenticated.");
            const QString location = request.queryValue(QStringLiteral("location_id"));
            const CatalogueDemoListings::Filter filter{
                request.queryValue(QStringLiteral("status")),
                catalogueDemoWords(request.queryValue(QStringLiteral("search"))),
                request.queryValue(QStringLiteral("in_stock")) == "true"};
            if (listings->revision != edits->revision ||
                (!listings->lists.count(filter) &&
                 listings->lists.size() >= CatalogueDemoListings::kKept)) {
                listings->clear();
                listings->revision = edits->revision;
            }
            auto &kept = listings->lists[filter];
            if (!kept)
                kept =
                    std::make_shared<const std::vector<CatalogueDemoEntry>>(buildListing(filter));
            // Held here: a route called meanwhile may drop the cache.
            const std::shared_ptr<const std::vector<CatalogueDemoEntry>> matching = kept;
            const QString format = request.queryValue(QStringLiteral("format"));
            if (!format.isEmpty())
                return catalogueDemoExport(served, *matching, format);
            const CatalogueDemoListings::Page key{filter, catalogueDemoIntQuery(request, "page", 1),
                                                  catalogueDemoIntQuery(request, "per_page", 50),
                                                  location, catalogueDemoImageOrigin()};
            if (const auto found = listings->pages.find(key); found != listings->pages.end())
                return FakeResponse::raw(200, found->second, "application/json");
            FakeResponse answer =
                catalogueDemoEntriesPageText(served, *matching, key.page, key.perPage, location);
            if (listings->pageBytes + answer.rawBody.size() <=
                CatalogueDemoListings::kPageBytesKept) {
                listings->pageBytes += answer.rawBody.size();
                listings->pages.emplace(key, answer.rawBody);
            }
            return answer;
        });

    retail.on("GET", QStringLiteral("/api/v1/products/search"),
              [served, edits, productJson](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  const QString query = request.queryValue(QStringLiteral("q"));
                  const QString location = request.queryValue(QStringLiteral("location_id"));
                  const int limit = catalogueDemoIntQuery(request, "limit", 20);
                  const QStringList words = catalogueDemoWords(query);
                  // The active products whose title words the query's words begin, newest made
                  // first and then in catalogue order, then those that only contain them; at most
                  // `limit` in all. A written product answers as it was written.
                  Json data = Json::array();
                  Json later = Json::array();
                  const auto full = [&] { return static_cast<int>(data.size()) >= limit; };
                  const auto take = [&](int rank, const std::function<Json()> &product) {
                      if (rank == 1 && !full())
                          data.push_back(product());
                      else if (rank == 2 && static_cast<int>(later.size()) < limit)
                          later.push_back(product());
                  };
                  const auto writtenRank = [&words](const Json &product) {
                      if (!catalogueDemoStatusMatches(product, QString()) ||
                          !catalogueDemoJsonMatchesWords(product, words))
                          return 0;
                      return catalogueDemoWordsBeginTitleWords(
                                 json::toQString(json::member(product, "title")), words)
                                 ? 1
                                 : 2;
                  };
                  if (!words.isEmpty()) {
                      for (const std::string &id : edits->outside) {
                          const auto found = edits->written.find(id);
                          if (found == edits->written.end() || edits->deleted.count(id))
                              continue;
                          take(writtenRank(found->second), [&] { return found->second; });
                      }
                  }
                  const bool touched = edits->touchesServed();
                  for (int position = 0; position < served.size() && !words.isEmpty() && !full();
                       ++position) {
                      if (touched) {
                          const std::string id = catalogueDemoServedId(served, position);
                          if (edits->deleted.count(id))
                              continue;
                          if (const auto found = edits->written.find(id);
                              found != edits->written.end()) {
                              take(writtenRank(found->second), [&] { return found->second; });
                              continue;
                          }
                      }
                      const int rank =
                          served.with(position, [&words](const CatalogueDemoProduct &product) {
                              if (!catalogueDemoMatchesWords(product, words))
                                  return 0;
                              return catalogueDemoWordsBeginTitleWords(
                                         QString::fromUtf8(product.title), words)
                                         ? 1
                                         : 2;
                          });
                      take(rank, [&] { return productJson(position, location); });
                  }
                  for (Json &product : later) {
                      if (full())
                          break;
                      data.push_back(std::move(product));
                  }
                  return catalogueDemoOk(Json{{"data", std::move(data)}});
              });

    retail.on("GET", QStringLiteral("/api/v1/products/product-types"),
              [served](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json types = Json::array();
                  std::vector<const char *> all;
                  for (const CatalogueDemoProduct &product : catalogueDemoProducts())
                      all.push_back(product.type);
                  if (served.generated() > 0)
                      all.insert(all.end(), kCatalogueGeneratedTypes.begin(),
                                 kCatalogueGeneratedTypes.end());
                  for (const char *type : all) {
                      if (std::find(types.begin(), types.end(), type) == types.end())
                          types.push_back(type);
                  }
                  return catalogueDemoOk(Json{{"data", {{"product_types", std::move(types)}}}});
              });

    retail.on("GET", QStringLiteral("/api/v1/products/tags"),
              [served](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json tags = Json::array();
                  std::vector<const char *> all;
                  for (const CatalogueDemoProduct &product : catalogueDemoProducts())
                      all.push_back(product.tags);
                  if (served.generated() > 0)
                      all.push_back("generated");
                  for (const char *listed : all) {
                      for (const QString &tag : QString::fromUtf8(listed).split(QLatin1Char(','))) {
                          const std::string text = tag.trimmed().toStdString();
                          if (std::find(tags.begin(), tags.end(), text) == tags.end())
                              tags.push_back(text);
                      }
                  }
                  return catalogueDemoOk(Json{{"data", {{"tags", std::move(tags)}}}});
              });

    // A scanned code: barcode, SKU or PLU code, exactly as printed.
    retail.on("GET", QStringLiteral("/api/v1/products/lookup/:code"),
              [served](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  const QString code = params.value(QStringLiteral("code"));
                  const auto answer =
                      [&code](const CatalogueDemoProduct &product) -> std::optional<FakeResponse> {
                      for (std::size_t index = 0; index < product.variants.size(); ++index) {
                          const CatalogueDemoVariant &variant = product.variants[index];
                          const bool hit = code == QLatin1String(variant.barcode) ||
                                           code == QLatin1String(variant.sku) ||
                                           (variant.plu && code == QLatin1String(variant.plu));
                          if (!hit)
                              continue;
                          const Json full = catalogueDemoProductJson(product, QString());
                          Json summary = Json::object();
                          for (const char *key : {"id", "title", "slug", "vendor", "product_type",
                                                  "status", "price_min", "price_max", "images"})
                              summary[key] = json::member(full, key);
                          return catalogueDemoOk(
                              Json{{"data",
                                    {{"variant", json::member(full, "variants")[index]},
                                     {"product", std::move(summary)}}}});
                      }
                      return std::nullopt;
                  };
                  for (const CatalogueDemoProduct &product : catalogueDemoProducts()) {
                      if (std::optional<FakeResponse> found = answer(product))
                          return std::move(*found);
                  }
                  if (const std::optional<int> position = served.positionOfGenerated(code)) {
                      if (std::optional<FakeResponse> found = served.with(*position, answer))
                          return std::move(*found);
                  }
                  return catalogueDemoFailure(404, "No product has this code.");
              });

    retail.on("GET", QStringLiteral("/api/v1/collections"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  std::vector<Json> all;
                  for (const CatalogueDemoCollection &collection : catalogueDemoCollections()) {
                      all.push_back(Json{{"id", collection.id},
                                         {"title", collection.title},
                                         {"slug", collection.slug},
                                         {"description", nullptr},
                                         {"description_html", nullptr},
                                         {"image_url", nullptr},
                                         {"sort_order", "manual"},
                                         {"published_at", kCatalogueDemoSince},
                                         {"created_at", kCatalogueDemoSince},
                                         {"updated_at", kCatalogueDemoSince}});
                  }
                  return catalogueDemoOk(
                      catalogueDemoPage(all, catalogueDemoIntQuery(request, "page", 1),
                                        catalogueDemoIntQuery(request, "per_page", 50)));
              });

    // A collection's members, found once: the served catalogue never changes, and walking a
    // million products for every page made each page cost the whole catalogue.
    const auto members = std::make_shared<std::map<QString, std::vector<int>>>();
    retail.on("GET", QStringLiteral("/api/v1/collections/:id/products"),
              [served, members](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  const QString id = params.value(QStringLiteral("id"));
                  const bool known = std::any_of(catalogueDemoCollections().begin(),
                                                 catalogueDemoCollections().end(),
                                                 [&id](const CatalogueDemoCollection &c) {
                                                     return id == QLatin1String(c.id);
                                                 });
                  if (!known)
                      return catalogueDemoFailure(404, "Collection not found.");
                  const QString location = request.queryValue(QStringLiteral("location_id"));
                  auto found = members->find(id);
                  if (found == members->end()) {
                      std::vector<int> listed;
                      for (int position = 0; position < served.size(); ++position) {
                          const bool member =
                              served.with(position, [&id](const CatalogueDemoProduct &product) {
                                  return std::any_of(
                                      product.collections.begin(), product.collections.end(),
                                      [&id](const char *c) { return id == QLatin1String(c); });
                              });
                          if (member)
                              listed.push_back(position);
                      }
                      found = members->emplace(id, std::move(listed)).first;
                  }
                  return catalogueDemoPositionsPageText(
                      served, found->second, catalogueDemoIntQuery(request, "page", 1),
                      catalogueDemoIntQuery(request, "per_page", 50), location);
              });

    registerCatalogueDemoWriteRoutes(retail, served, edits);
    return [served, edits](const QString &id) {
        Json product = catalogueDemoCurrentProduct(served, *edits, id.toStdString());
        if (!product.is_null())
            return product;
        // A variant's id: the product holding it.
        const auto holds = [&id](const Json &candidate) {
            const Json &variants = json::member(candidate, "variants");
            return variants.is_array() &&
                   std::any_of(variants.begin(), variants.end(), [&id](const Json &variant) {
                       return json::toQString(json::member(variant, "id")) == id;
                   });
        };
        for (const auto &[productId, written] : edits->written) {
            if (!edits->deleted.count(productId) && holds(written))
                return written;
        }
        for (const CatalogueDemoProduct &own : catalogueDemoProducts()) {
            if (edits->written.count(own.id) || edits->deleted.count(own.id))
                continue;
            Json candidate = catalogueDemoProductJson(own, QString());
            if (holds(candidate))
                return candidate;
        }
        if (id.startsWith(QLatin1String("gv-")))
            return catalogueDemoCurrentProduct(served, *edits, "g-" + id.mid(3).toStdString());
        return Json();
    };
}

} // namespace kelvra::test
