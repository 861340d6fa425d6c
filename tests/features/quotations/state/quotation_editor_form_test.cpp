// The quotation editor's form without widgets: a line's texts as they start and as they read
// back as numbers, a picked product filling a line, the checks, the request body in its key
// order with what it leaves out, and a loaded quotation taken into the form.

#include "features/quotations/state/quotation_editor_form.h"
#include "features/quotations/state/quotation_product_search.h"
#include "features/quotations/state/quotation_texts.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kQuotationFormNow(QDate(2026, 12, 13), QTime(9, 30));

QStringList quotationFormKeys(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys << QString::fromStdString(key);
    return keys;
}

QuotationItemModel quotationFormItem(Json fields)
{
    Json item{{"id", "li-1"}, {"title", "Mango juice"}};
    item.update(fields);
    return QuotationItemModel::fromJson(item);
}

QuotationModel quotationFormLoaded(Json fields)
{
    Json quotation{{"id", "qt_7"}, {"quotation_number", "Q-7"}, {"status", "sent"}};
    quotation.update(fields);
    return QuotationModel::fromJson(quotation);
}

ProductModel quotationFormProduct(Json variants)
{
    return ProductModel::fromJson(
        Json{{"id", "p-1"}, {"title", "Shirt"}, {"variants", std::move(variants)}});
}

} // namespace

TEST(QuotationEditorFormTest, ANewQuotationStartsWithOneBlankLineAndThirtyDaysToAccept)
{
    QuotationEditorForm form(std::nullopt, kQuotationFormNow);
    EXPECT_EQ(form.title(), u"New quotation"_s);
    ASSERT_EQ(form.lines().size(), 1);
    const QuotationLineDraft &line = form.lines().first();
    EXPECT_EQ(line.quantityText, u"1"_s);
    EXPECT_EQ(line.priceText, QString());
    EXPECT_EQ(line.discountText, QString());
    EXPECT_EQ(form.issueDate, QDate(2026, 12, 13));
    EXPECT_EQ(form.validUntil, QDate(2027, 1, 12));
    EXPECT_EQ(quotationDateText(form.issueDate), u"Dec 13, 2026"_s);
    EXPECT_EQ(quotationDateText(std::nullopt), u"—"_s);

    // The one line cannot go; a second one can, and then only one is left again.
    form.removeLine(line.key());
    EXPECT_EQ(form.lines().size(), 1);
    EXPECT_FALSE(form.canRemoveLines());
    const std::uint64_t second = form.addBlankLine();
    EXPECT_TRUE(form.canRemoveLines());
    form.removeLine(second);
    EXPECT_EQ(form.lines().size(), 1);
    EXPECT_FALSE(form.canRemoveLines());

    // An edit waits for its quotation.
    const QuotationEditorForm editing(u"qt_7"_s, kQuotationFormNow);
    EXPECT_TRUE(editing.lines().isEmpty());
    EXPECT_EQ(editing.title(), u"Edit quotation"_s);
}

TEST(QuotationEditorFormTest, LineTextsStartAsTheSpecifiedFormsAndReadBackAsNumbersOrZero)
{
    EXPECT_EQ(trimDouble(2.0), u"2"_s);
    EXPECT_EQ(trimDouble(2.5), u"2.5"_s);
    EXPECT_EQ(trimDouble(0.125), u"0.125"_s);

    const QuotationLineDraft loaded = QuotationLineDraft::fromItem(quotationFormItem(
        {{"quantity", 2.0}, {"unit_price", 12.5}, {"discount_amount", 0}, {"sku", nullptr}}));
    EXPECT_EQ(loaded.quantityText, u"2"_s);
    EXPECT_EQ(loaded.priceText, u"12.50"_s);
    EXPECT_EQ(loaded.discountText, QString());
    EXPECT_EQ(loaded.skuText, QString());
    EXPECT_EQ(QuotationLineDraft::fromItem(quotationFormItem({{"quantity", 2.5}})).quantityText,
              u"2.5"_s);
    EXPECT_EQ(QuotationLineDraft::fromItem(quotationFormItem({{"quantity", 0}})).quantityText,
              QString());

    struct Case {
        QString text;
        double number;
        bool quantityPasses;
    };
    const QList<Case> cases{
        {u"1.2.3"_s, 0, false}, {u" 2.5 "_s, 2.5, true},     {u"0"_s, 0, false},
        {QString(), 0, false},  {u"abc"_s, 0, false},        {u".5"_s, 0.5, true},
        {u"inf"_s, 0, false},   {u"12.345"_s, 12.345, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QuotationLineDraft line;
        line.quantityText = c.text;
        line.priceText = c.text;
        line.discountText = c.text;
        EXPECT_EQ(line.qty(), c.number);
        EXPECT_EQ(line.price(), c.number);
        EXPECT_EQ(line.disc(), c.number);
        EXPECT_EQ(QuotationEditorForm::quantityError(c.text),
                  c.quantityPasses ? std::nullopt : std::optional<QString>(u"> 0"_s));
    }
}

TEST(QuotationEditorFormTest, APickFillsTheLineKeepsATypedQuantityAndNamesTheVariant)
{
    const ProductModel shirt =
        quotationFormProduct(Json::array({{{"id", "v-red"},
                                           {"title", "Red"},
                                           {"sku", "SH-R"},
                                           {"price", 12.5},
                                           {"sell_by_weight", true},
                                           {"weight_unit", "kg"}},
                                          {{"id", "v-blue"}, {"title", "Blue"}, {"price", 13}}}));
    const ProductModel plain = quotationFormProduct(
        Json::array({{{"id", "v-1"}, {"title", "Default Title"}, {"price", 4}}}));

    const ProductPickResult red = quotationPickResult(shirt, shirt.variants().first());
    EXPECT_EQ(red.title, u"Shirt - Red"_s);
    EXPECT_EQ(quotationPickResult(plain, plain.variants().first()).title, u"Shirt"_s);
    EXPECT_EQ(quotationPickerSubtitle(shirt.variants().first()), u"SKU SH-R • 12.50"_s);
    EXPECT_EQ(quotationPickerSubtitle(shirt.variants().last()), u"13.00"_s);
    EXPECT_EQ(quotationPickerVariantLabel(shirt, shirt.variants().first()), u"Shirt — Red"_s);

    QuotationLineDraft typed;
    typed.quantityText = u"3"_s;
    typed.discountText = u"1.00"_s;
    typed.noteText = u"Gift wrap"_s;
    typed.applyProduct(red);
    EXPECT_EQ(typed.itemText, u"Shirt - Red"_s);
    EXPECT_EQ(typed.skuText, u"SH-R"_s);
    EXPECT_EQ(typed.priceText, u"12.50"_s);
    EXPECT_EQ(typed.quantityText, u"3"_s);
    EXPECT_EQ(typed.discountText, u"1.00"_s);
    EXPECT_EQ(typed.noteText, u"Gift wrap"_s);
    EXPECT_EQ(typed.productId, u"p-1"_s);
    EXPECT_EQ(typed.variantId, u"v-red"_s);
    EXPECT_TRUE(typed.soldByWeight);
    EXPECT_EQ(typed.weightUnit, u"kg"_s);

    // A cleared quantity becomes 1; a pick without a SKU clears the typed one.
    QuotationLineDraft cleared;
    cleared.quantityText = u"  "_s;
    cleared.skuText = u"OLD"_s;
    cleared.applyProduct(quotationPickResult(shirt, shirt.variants().last()));
    EXPECT_EQ(cleared.quantityText, u"1"_s);
    EXPECT_EQ(cleared.skuText, QString());
    EXPECT_FALSE(cleared.soldByWeight);
}

TEST(QuotationEditorFormTest, TheChecksNameTheFieldsAndAnUntitledQuotationIsRefused)
{
    QuotationEditorForm form(std::nullopt, kQuotationFormNow);
    form.customerName = u"   "_s;
    const std::uint64_t blank = form.lines().first().key();
    form.line(blank)->itemText = u"  "_s;
    form.line(blank)->quantityText = u"1.2.3"_s;
    const std::uint64_t titled = form.addBlankLine();
    form.line(titled)->itemText = u"Mango juice"_s;

    const QuotationEditorErrors errors = form.validate();
    EXPECT_EQ(errors.customerName, u"Customer name is required"_s);
    EXPECT_EQ(errors.item.value(blank), u"Required"_s);
    EXPECT_FALSE(errors.item.contains(titled));
    EXPECT_EQ(errors.quantity.value(blank), u"> 0"_s);
    EXPECT_FALSE(errors.quantity.contains(titled));
    EXPECT_FALSE(form.saveRefusal());

    form.customerName = u"Aminath"_s;
    form.line(blank)->quantityText = u"1"_s;
    form.line(titled)->itemText = QString();
    EXPECT_EQ(form.saveRefusal(), u"Add at least one item"_s);
}

TEST(QuotationEditorFormTest, APriceOrDiscountThatDoesNotReadStopsTheSaveInsteadOfGoingAsZero)
{
    enum Field { price, discount, orderDiscount };
    const struct {
        Field field;
        const char *typed;
        const char *problem; // none: the form passes
    } cases[] = {
        {price, "1.2.3", "Enter a number."},
        {price, "abc", "Enter a number."},
        {price, "12.1234567", "Use at most 6 decimals."},
        {price, "1000000000.01", "Enter 1000000000 or less."},
        {price, "", nullptr},
        {price, " 12.345 ", nullptr},
        {discount, "1.2.3", "Enter a number."},
        {discount, ".", "Enter a number."},
        {discount, "", nullptr},
        {discount, "0.5", nullptr},
        {orderDiscount, "1.2.3", "Enter a number."},
        {orderDiscount, "10..5", "Enter a number."},
        {orderDiscount, "", nullptr},
        {orderDiscount, "7.5", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QuotationEditorForm form(std::nullopt, kQuotationFormNow);
        form.customerName = u"Aminath"_s;
        QuotationLineDraft *line = form.line(form.lines().first().key());
        line->itemText = u"Mango juice"_s;
        const QString typed = QString::fromLatin1(c.typed);
        if (c.field == price)
            line->priceText = typed;
        else if (c.field == discount)
            line->discountText = typed;
        else
            form.discountValueText = typed;
        const QuotationEditorErrors errors = form.validate();
        EXPECT_EQ(errors.isEmpty(), c.problem == nullptr);
        const std::uint64_t key = line->key();
        const std::optional<QString> shown = c.field == price      ? errors.price.value(key)
                                             : c.field == discount ? errors.discount.value(key)
                                                                   : errors.discountValue;
        EXPECT_EQ(shown.value_or(QString()), QString::fromLatin1(c.problem ? c.problem : ""));
    }
    EXPECT_EQ(QuotationEditorForm::quantityError(u"1.1234567"_s), u"Use at most 6 decimals."_s);
    EXPECT_EQ(QuotationEditorForm::quantityError(u"1000001"_s), u"Enter 1000000 or less."_s);
}

TEST(QuotationEditorFormTest, ThePayloadKeepsTheKeyOrderAndLeavesOutWhatIsEmpty)
{
    QuotationEditorForm form(std::nullopt, kQuotationFormNow);
    form.customerId = u"c-9"_s;
    form.customerName = u"  Aminath Ali "_s;
    form.customerEmail = u" aminath@example.mv "_s;
    form.customerPhone = u"+960 777 1234"_s;
    form.note = u" Deliver after 4 pm "_s;
    form.terms = u"50% upfront"_s;
    form.discountType = u"fixed"_s;
    form.discountValueText = u"1.2.3"_s;
    QuotationLineDraft *picked = form.line(form.lines().first().key());
    picked->applyProduct(ProductPickResult{.title = u"Rice"_s,
                                           .unitPriceCents = 1250,
                                           .sku = u"RC-5"_s,
                                           .productId = u"p-2"_s,
                                           .variantId = u"v-2"_s,
                                           .soldByWeight = true,
                                           .weightUnit = u"kg"_s});
    picked->quantityText = u"2.5"_s;
    picked->discountText = u"1"_s;
    picked->noteText = u" Sealed bags "_s;
    form.line(form.addBlankLine())->itemText = u"   "_s; // left out
    QuotationLineDraft *typed = form.line(form.addBlankLine());
    typed->itemText = u" Delivery "_s;
    typed->skuText = u"  "_s;
    typed->priceText = u"1.2.3"_s;

    const Json body = form.payload();
    EXPECT_EQ(quotationFormKeys(body),
              (QStringList{u"customer_id"_s, u"customer_name"_s, u"customer_email"_s,
                           u"customer_phone"_s, u"issue_date"_s, u"valid_until"_s, u"note"_s,
                           u"terms"_s, u"discount_type"_s, u"discount_value"_s, u"items"_s}));
    EXPECT_EQ(fieldOf(body, "customer_name"), "Aminath Ali");
    EXPECT_EQ(fieldOf(body, "customer_email"), "aminath@example.mv");
    EXPECT_EQ(fieldOf(body, "issue_date"), "2026-12-13");
    EXPECT_EQ(fieldOf(body, "valid_until"), "2027-01-12");
    EXPECT_EQ(fieldOf(body, "note"), "Deliver after 4 pm");
    EXPECT_EQ(fieldOf(body, "discount_type"), "fixed");
    EXPECT_EQ(fieldOf(body, "discount_value"), 0.0);
    ASSERT_EQ(fieldOf(body, "items").size(), 2u);
    const Json &rice = fieldOf(body, "items")[0];
    EXPECT_EQ(quotationFormKeys(rice),
              (QStringList{u"product_id"_s, u"variant_id"_s, u"title"_s, u"sku"_s, u"unit_price"_s,
                           u"quantity"_s, u"discount_amount"_s, u"sold_by_weight"_s,
                           u"weight_unit"_s, u"note"_s}));
    EXPECT_EQ(fieldOf(rice, "unit_price"), 12.5);
    EXPECT_EQ(fieldOf(rice, "quantity"), 2.5);
    EXPECT_EQ(fieldOf(rice, "discount_amount"), 1.0);
    EXPECT_EQ(fieldOf(rice, "note"), "Sealed bags");
    const Json &delivery = fieldOf(body, "items")[1];
    EXPECT_EQ(quotationFormKeys(delivery),
              (QStringList{u"title"_s, u"unit_price"_s, u"quantity"_s, u"discount_amount"_s}));
    EXPECT_EQ(fieldOf(delivery, "title"), "Delivery");
    EXPECT_EQ(fieldOf(delivery, "unit_price"), 0.0);
    EXPECT_EQ(fieldOf(delivery, "quantity"), 1.0);

    // Nothing optional typed: only what is always sent.
    QuotationEditorForm bare(std::nullopt, kQuotationFormNow);
    bare.customerName = u"Walk-in"_s;
    bare.customerEmail = u"  "_s;
    bare.customerId = QString();
    EXPECT_EQ(quotationFormKeys(bare.payload()),
              (QStringList{u"customer_name"_s, u"issue_date"_s, u"valid_until"_s,
                           u"discount_type"_s, u"discount_value"_s, u"items"_s}));
    EXPECT_EQ(bare.payload()["discount_type"], "percentage");
    EXPECT_TRUE(bare.payload()["items"].empty());
}

TEST(QuotationEditorFormTest, ALoadedQuotationFillsTheFormAndUnreadableDatesKeepTheirValues)
{
    QuotationEditorForm form(u"qt_7"_s, kQuotationFormNow);
    form.hydrate(quotationFormLoaded(
        {{"customer_id", "c-9"},
         {"customer_name", "Aminath Ali"},
         {"customer_email", nullptr},
         {"issue_date", "13th of December"},
         {"valid_until", "2027-01-31"},
         {"discount_type", nullptr},
         {"discount_value", 0},
         {"terms", "Net 7"},
         {"items", Json::array({{{"id", "li-1"}, {"title", "Rice"}, {"quantity", 2}},
                                {{"id", "li-2"}, {"title", "Oil"}, {"unit_price", 12.5}}})}}));
    EXPECT_TRUE(form.isHydrated());
    EXPECT_EQ(form.title(), u"Edit Q-7"_s);
    EXPECT_EQ(form.customerName, u"Aminath Ali"_s);
    EXPECT_EQ(form.customerEmail, QString());
    EXPECT_EQ(form.terms, u"Net 7"_s);
    EXPECT_EQ(form.issueDate, QDate(2026, 12, 13)) << "an unreadable date keeps today's";
    EXPECT_EQ(form.validUntil, QDate(2027, 1, 31));
    EXPECT_EQ(form.discountType, u"percentage"_s);
    EXPECT_EQ(form.discountValueText, QString());
    ASSERT_EQ(form.lines().size(), 2);
    EXPECT_EQ(form.lines().at(0).itemText, u"Rice"_s);
    EXPECT_EQ(form.lines().at(0).quantityText, u"2"_s);
    EXPECT_EQ(form.lines().at(1).priceText, u"12.50"_s);
    const Json body = form.payload();
    EXPECT_EQ(fieldOf(body, "customer_id"), "c-9");
    EXPECT_EQ(fieldOf(body, "issue_date"), "2026-12-13");
    EXPECT_EQ(fieldOf(body, "discount_value"), 0.0);

    QuotationEditorForm timestamps(u"qt_8"_s, kQuotationFormNow);
    timestamps.hydrate(quotationFormLoaded({{"issue_date", "2026-11-02T22:15:00Z"},
                                            {"discount_type", "fixed"},
                                            {"discount_value", 5},
                                            {"quotation_number", nullptr}}));
    EXPECT_EQ(timestamps.issueDate, QDate(2026, 11, 2));
    EXPECT_EQ(timestamps.discountValueText, u"5.00"_s);
    EXPECT_EQ(timestamps.title(), u"Edit "_s);
    ASSERT_EQ(timestamps.lines().size(), 1) << "no items: one blank line";
    EXPECT_EQ(timestamps.lines().first().quantityText, u"1"_s);
}
