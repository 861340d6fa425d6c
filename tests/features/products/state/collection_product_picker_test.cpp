// The collection's product picker: products already in the collection are not offered, a
// search of several words matches across title, vendor, tags and variant codes with case and
// accents ignored, and the selection keeps its order and survives searches that hide it.

#include "features/products/state/collection_product_picker.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

ProductModel pickerProduct(const char *id, const char *title, const char *vendor, Json tags,
                           const char *sku = "SKU")
{
    return ProductModel::fromJson(
        Json{{"id", id},
             {"title", title},
             {"vendor", vendor},
             {"tags", std::move(tags)},
             {"variants", Json::array({Json{{"id", std::string(id) + "-v"},
                                            {"title", "Default"},
                                            {"sku", sku},
                                            {"barcode", "890123"},
                                            {"price", 5}}})}});
}

QStringList titlesListed(const CollectionProductPicker &picker, const QString &query)
{
    QStringList titles;
    for (int position : picker.listed(query))
        titles << picker.candidates()[position].title();
    return titles;
}

} // namespace

TEST(CollectionProductPickerTest, SearchesFoldedTextsOfTheProductsNotInTheCollection)
{
    const CollectionProductPicker picker(
        {pickerProduct("p1", "Crème brûlée", "Café Paris", Json::array({"dessert", "summer"})),
         pickerProduct("p2", "Sun hat", "Reef Wear", Json::array({"summer"}), "HAT-01"),
         pickerProduct("p3", "Cola", "Demo Bottlers", Json::array({"drinks"}))},
        {QStringLiteral("p3")});

    EXPECT_EQ(titlesListed(picker, QString()), (QStringList{"Crème brûlée", "Sun hat"}))
        << "the collection's own products are left out";
    struct Case {
        const char *query;
        QStringList titles;
    };
    const Case cases[] = {
        {"creme SUMMER", {"Crème brûlée"}}, // title and tag, accents and case ignored
        {"  cafe  ", {"Crème brûlée"}},     // vendor, trimmed
        {"summer", {"Crème brûlée", "Sun hat"}},
        {"hat-01", {"Sun hat"}}, // a variant's SKU
        {"summer cola", {}},     // every word must occur
        {"drinks", {}},          // only in a product left out
    };
    for (const Case &c : cases)
        EXPECT_EQ(titlesListed(picker, QString::fromUtf8(c.query)), c.titles) << c.query;

    EXPECT_EQ(CollectionProductPicker::nothingListedText(QStringLiteral("  ")),
              QStringLiteral("All products are already in this collection"));
    EXPECT_EQ(CollectionProductPicker::nothingListedText(QStringLiteral("zzz")),
              QStringLiteral("No matching products"));
    EXPECT_TRUE(CollectionProductPicker({}, {}).listed(QString()).isEmpty());
}

TEST(CollectionProductPickerTest, SelectionKeepsItsOrderAcrossSearches)
{
    CollectionProductPicker picker({pickerProduct("p1", "Alpha", "V", Json::array()),
                                    pickerProduct("p2", "Beta", "V", Json::array()),
                                    pickerProduct("p3", "Gamma", "V", Json::array())},
                                   {});
    picker.toggle(QStringLiteral("p3"));
    picker.toggle(QStringLiteral("p1"));
    picker.toggle(QStringLiteral("p2"));
    EXPECT_EQ(titlesListed(picker, QStringLiteral("alpha")), QStringList{"Alpha"});
    EXPECT_EQ(picker.addLabel(), QStringLiteral("Add 3")) << "hidden ones still count";
    EXPECT_EQ(picker.selection(), (QStringList{"p3", "p1", "p2"}));
    picker.toggle(QStringLiteral("p1"));
    EXPECT_EQ(picker.selection(), (QStringList{"p3", "p2"}));
    EXPECT_FALSE(picker.isSelected(QStringLiteral("p1")));
}
