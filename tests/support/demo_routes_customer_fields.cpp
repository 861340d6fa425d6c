// The demo store's extra customer fields, asked when a customer is created at the till: a
// required loyalty card number, a birthday, a preferred contact channel and a free note.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

namespace kelvra::test {

void registerDemoCustomerFieldRoutes(FakeBackend &retail)
{
    retail.onJson("GET", QStringLiteral("/api/v1/pos/app-config/customer-fields"),
                  Json{{"data",
                        {{"custom_fields",
                          {{{"key", "loyalty_card"},
                            {"label", "Loyalty card"},
                            {"type", "text"},
                            {"placeholder", "LC-00000"},
                            {"required", true}},
                           {{"key", "birthday"},
                            {"label", "Birthday"},
                            {"type", "date"},
                            {"placeholder", "YYYY-MM-DD"}},
                           {{"key", "contact_channel"},
                            {"label", "Preferred contact"},
                            {"type", "select"},
                            {"options", {"SMS", "Email", "Phone call"}}},
                           {{"key", "note"}, {"label", "Note"}, {"type", "textarea"}}}}}}});
}

} // namespace kelvra::test
