// The customer editor's form without widgets: the checks Save makes before any approval, the
// tags, the permissions an approval must grant and the hint that says so, and the writes: an
// edit sends only what changed (no protected field left as it was, even for a holder of
// "customers:write"), a creation keeps one request id for every try.

#include "features/customers/state/customer_editor_form.h"

#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

const CustomerEditorRights kCustomerEditorAllRights{true, true};
const CustomerEditorRights kCustomerEditorNoRights{false, false};

CustomerModel customerEditorStored()
{
    return CustomerModel::fromJson(Json{{"id", "c-7"},
                                        {"email", "mariyam@example.mv"},
                                        {"first_name", "Mariyam"},
                                        {"last_name", "Shareef"},
                                        {"phone", "+9607701001"},
                                        {"accepts_marketing", true},
                                        {"tags", Json::array({"vip", "wholesale"})},
                                        {"note", "Pays on Fridays"},
                                        {"custom_fields", {{"member_no", "A-7"}, {"size", "XXL"}}},
                                        {"tax_exempt", false},
                                        {"credit_limit", 500}});
}

QList<OrderCustomFieldModel> customerEditorDefinitions()
{
    return {OrderCustomFieldModel::fromJson(
                Json{{"key", "member_no"}, {"label", "Member no"}, {"type", "text"}}),
            OrderCustomFieldModel::fromJson(Json{{"key", "size"},
                                                 {"label", "Shirt size"},
                                                 {"type", "select"},
                                                 {"options", Json::array({"S", "M", "L"})},
                                                 {"required", true}})};
}

CustomerEditorForm customerEditorEditing()
{
    CustomerEditorForm form(QStringLiteral("c-7"));
    form.start(customerEditorStored());
    form.setDefinitions(customerEditorDefinitions());
    return form;
}

} // namespace

TEST(CustomerEditorFormTest, SaveIsRefusedBeforeAnyApprovalWithoutContactOrWithABadLimit)
{
    struct Case {
        const char *email;
        const char *phone;
        const char *limit;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {"", "  ", "", QStringLiteral("Provide at least an email or phone.")},
        {"", "7771234", "", std::nullopt},
        {"a@b.mv", "", "-1", QStringLiteral("Credit limit must be a positive number.")},
        {"a@b.mv", "", "abc", QStringLiteral("Credit limit must be a positive number.")},
        {"a@b.mv", "", "inf", QStringLiteral("Credit limit must be a positive number.")},
        {"a@b.mv", "", "0", std::nullopt},
        {"a@b.mv", "", " 250.5 ", std::nullopt},
    };
    for (const Case &c : cases) {
        CustomerEditorForm form;
        form.email = QString::fromUtf8(c.email);
        form.phone = QString::fromUtf8(c.phone);
        form.creditLimitText = QString::fromUtf8(c.limit);
        // A limit that cannot be read asks for no approval: the refusal comes first.
        EXPECT_EQ(form.saveRefusal(), c.refusal) << c.email << "|" << c.phone << "|" << c.limit;
    }
    CustomerEditorForm zero;
    zero.creditLimitText = QStringLiteral("0");
    EXPECT_EQ(zero.newCreditLimit(), 0.0);
    EXPECT_EQ(zero.missingPermissions(kCustomerEditorNoRights),
              QStringList{QStringLiteral("customers:credit_limit")})
        << "zero is a new limit too";

    EXPECT_EQ(CustomerEditorForm::emailError(QStringLiteral("mariyam@example")),
              QStringLiteral("Enter a valid email"));
    EXPECT_EQ(CustomerEditorForm::emailError(QStringLiteral("a b@c.mv")),
              QStringLiteral("Enter a valid email"));
    EXPECT_EQ(CustomerEditorForm::emailError(QStringLiteral(" a@b.mv ")), std::nullopt);
    EXPECT_EQ(CustomerEditorForm::emailError(QString()), std::nullopt);
}

TEST(CustomerEditorFormTest, TagsTrimRefuseDuplicatesAndCountOrder)
{
    CustomerEditorForm form = customerEditorEditing();
    EXPECT_FALSE(form.tagsChanged());
    EXPECT_FALSE(form.addTag(QStringLiteral("  vip ")));
    EXPECT_FALSE(form.addTag(QStringLiteral("   ")));
    EXPECT_TRUE(form.addTag(QStringLiteral(" VIP ")));
    EXPECT_EQ(form.tags(), (QStringList{"vip", "wholesale", "VIP"}));
    form.removeTag(QStringLiteral("VIP"));
    EXPECT_FALSE(form.tagsChanged());

    // Removed and added again: it moved to the end, which is a change.
    form.removeTag(QStringLiteral("vip"));
    form.addTag(QStringLiteral("vip"));
    EXPECT_EQ(form.tags(), (QStringList{"wholesale", "vip"}));
    EXPECT_TRUE(form.tagsChanged());
    EXPECT_EQ(form.missingPermissions(kCustomerEditorNoRights),
              QStringList{QStringLiteral("customers:write")});
    EXPECT_TRUE(form.missingPermissions(kCustomerEditorAllRights).isEmpty());
}

TEST(CustomerEditorFormTest, AnEditSendsOnlyWhatChanged)
{
    CustomerEditorForm form = customerEditorEditing();
    form.note = QStringLiteral("Pays on Mondays");
    // Even a holder of every right sends no protected field left as it was.
    EXPECT_EQ(CustomersApi::updateBody(form.updateWrite(kCustomerEditorAllRights, std::nullopt)),
              (Json{{"note", "Pays on Mondays"}}));

    // A cleared email or phone is kept by the server; a cleared last name is cleared.
    form = customerEditorEditing();
    form.email.clear();
    form.phone = QStringLiteral("  ");
    form.lastName.clear();
    form.acceptsMarketing = false;
    EXPECT_EQ(CustomersApi::updateBody(form.updateWrite(kCustomerEditorAllRights, std::nullopt)),
              (Json{{"last_name", ""}, {"accepts_marketing", false}}));

    // A changed extra field sends every definition's value; keys without one are not sent.
    form = customerEditorEditing();
    EXPECT_EQ(form.customText(QStringLiteral("size")), QString()) << "XXL is no option";
    form.setCustomText(QStringLiteral("size"), QStringLiteral("L"));
    EXPECT_EQ(CustomersApi::updateBody(form.updateWrite(kCustomerEditorAllRights, std::nullopt)),
              (Json{{"custom_fields", {{"member_no", "A-7"}, {"size", "L"}}}}));

    // A protected change without the right goes only with the approval's token.
    form = customerEditorEditing();
    form.taxExempt = true;
    form.creditLimitText = QStringLiteral("750");
    EXPECT_EQ(form.missingPermissions(kCustomerEditorNoRights),
              (QStringList{"customers:write", "customers:credit_limit"}));
    const CustomerWrite unapproved = form.updateWrite(kCustomerEditorNoRights, std::nullopt);
    EXPECT_EQ(CustomersApi::updateBody(unapproved), (Json{{"credit_limit", 750.0}}));
    const CustomerWrite approved =
        form.updateWrite(kCustomerEditorNoRights, QStringLiteral("elevated-1"));
    EXPECT_EQ(CustomersApi::updateBody(approved),
              (Json{{"tax_exempt", true}, {"credit_limit", 750.0}}));
    EXPECT_EQ(approved.elevatedToken, QStringLiteral("elevated-1"));
    EXPECT_FALSE(form.updateWrite(kCustomerEditorNoRights, QString()).elevatedToken);
}

TEST(CustomerEditorFormTest, ACreationKeepsOneRequestIdAndSendsWhatItHas)
{
    CustomerEditorForm form;
    EXPECT_TRUE(form.isNew());
    EXPECT_TRUE(form.requestId().startsWith(QStringLiteral("offline_")));
    form.phone = QStringLiteral(" 7771234 ");
    form.firstName = QStringLiteral(" Aisha ");
    form.streetAddress = QStringLiteral(" Lot 4 ");
    const NewCustomer first = form.newCustomer(kCustomerEditorAllRights, std::nullopt);
    EXPECT_EQ(first.requestId, form.requestId());
    EXPECT_EQ(form.newCustomer(kCustomerEditorAllRights, std::nullopt).requestId, form.requestId())
        << "every try of the same opening";
    EXPECT_NE(CustomerEditorForm().requestId(), form.requestId());
    EXPECT_EQ(first.phone, QStringLiteral("7771234"));
    EXPECT_FALSE(first.email);
    EXPECT_EQ(first.firstName, QStringLiteral("Aisha"));
    EXPECT_EQ(first.lastName, QString());
    EXPECT_EQ(first.address, QStringLiteral("Lot 4"));
    // No tags and no exemption: nothing protected, so an offline creation may go ahead.
    EXPECT_FALSE(first.tags);
    EXPECT_FALSE(first.taxExempt);
    EXPECT_FALSE(first.creditLimit);
    EXPECT_EQ(form.approvalReason(), QStringLiteral("Create customer with elevated fields"));
    EXPECT_EQ(customerEditorEditing().approvalReason(),
              QStringLiteral("Edit customer Mariyam Shareef"));
}

TEST(CustomerEditorFormTest, AFailedCreationKeepsItsRequestIdOnlyWhileItsOutcomeIsUnknown)
{
    const struct {
        const char *name;
        std::exception_ptr failure;
        bool keeps;
    } cases[] = {
        {"duplicate", std::make_exception_ptr(DuplicateCustomerException(QStringLiteral("Exists"))),
         false},
        {"forbidden", std::make_exception_ptr(CustomerPermissionException(QStringLiteral("No"))),
         false},
        {"refused", std::make_exception_ptr(std::runtime_error("The phone is invalid.")), false},
        {"unknown or put off",
         std::make_exception_ptr(CustomerWriteUncertainException("Try later")), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CustomerEditorForm form;
        const QString before = form.requestId();
        form.creationFailed(c.failure);
        EXPECT_EQ(form.requestId() == before, c.keeps);
        EXPECT_TRUE(form.requestId().startsWith(QStringLiteral("offline_")));
        EXPECT_EQ(form.newCustomer(kCustomerEditorAllRights, std::nullopt).requestId,
                  form.requestId());
    }
}

TEST(CustomerEditorFormTest, TheApprovalHintNamesWhatIsMissing)
{
    EXPECT_EQ(CustomerEditorForm::approvalHint({true, false}),
              QStringLiteral("Saving changes to credit limit will prompt a manager PIN (or your "
                             "account password) for approval."));
    EXPECT_EQ(CustomerEditorForm::approvalHint({false, true}),
              QStringLiteral("Saving changes to tags or tax-exempt will prompt a manager PIN (or "
                             "your account password) for approval."));
    EXPECT_EQ(CustomerEditorForm::approvalHint({false, false}),
              QStringLiteral("Saving changes to tags, tax-exempt or credit limit will prompt a "
                             "manager PIN (or your account password) for approval."));
    EXPECT_EQ(CustomerEditorForm::approvalHint({true, true}), std::nullopt);
}

TEST(CustomerEditorFormTest, ASelectValueNoOptionNamesShowsNoneAndBlocksWhenRequired)
{
    CustomerEditorForm form = customerEditorEditing();
    const OrderCustomFieldModel size = form.definitions()[1];
    EXPECT_EQ(form.customFieldError(size), QStringLiteral("Shirt size is required"));
    EXPECT_FALSE(form.fieldsValid());
    form.setCustomText(QStringLiteral("size"), QStringLiteral("M"));
    EXPECT_TRUE(form.fieldsValid());
}

TEST(CustomerEditorFormTest, AFailedSaveReadsAsTheServersMessageOrWithItsPrefix)
{
    EXPECT_EQ(
        CustomerEditorForm::saveFailureText(std::make_exception_ptr(
            DuplicateCustomerException(QStringLiteral("A customer with this phone exists.")))),
        QStringLiteral("A customer with this phone exists."));
    EXPECT_EQ(CustomerEditorForm::saveFailureText(
                  std::make_exception_ptr(CustomerPermissionException(QStringLiteral("No.")))),
              QStringLiteral("No."));
    EXPECT_EQ(CustomerEditorForm::saveFailureText(
                  std::make_exception_ptr(std::runtime_error(kCustomerProtectedFieldsOffline))),
              QStringLiteral("Failed to save: Exception: Connect to save tags, tax exemption or a "
                             "credit limit."));
}

TEST(CustomerEditorFormTest, AddressesListTheDefaultFirst)
{
    const auto order = [](const Json &customer) {
        QStringList ids;
        for (const CustomerAddress &address :
             customerAddressesDefaultFirst(CustomerModel::fromJson(customer)))
            ids << *address.id() + (address.isDefault() ? u"*"_qs : QString());
        return ids;
    };
    const Json addresses = Json::array({{{"id", 1}, {"address1", "A"}, {"is_default", true}},
                                        {{"id", 2}, {"address1", "B"}},
                                        {{"id", 3}, {"address1", "C"}, {"is_default", true}}});
    // The customer's default address decides, even over a stale flag of another.
    EXPECT_EQ(
        order(Json{{"id", "c-7"}, {"addresses", addresses}, {"default_address", {{"id", 3}}}}),
        (QStringList{"3*", "1", "2"}));
    EXPECT_EQ(order(Json{{"id", "c-7"}, {"addresses", addresses}}), (QStringList{"1*", "3*", "2"}));
    EXPECT_EQ(customerAddressDeleteMessage(false), QStringLiteral("This will remove the address."));
    EXPECT_EQ(customerAddressDeleteMessage(true),
              QStringLiteral("This will remove the address.\nIt is the default address \u2014 "
                             "another address will be promoted."));
}
