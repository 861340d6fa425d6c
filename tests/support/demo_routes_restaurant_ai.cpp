// Demo routes of the bistro's assistant. A chat message without a "conversation_id" opens a
// conversation (the first one is "42") and every answer carries its id; an id the server never
// gave is refused. Insights come in every severity (one bare: no title, message or severity),
// suggestions under their own member, and a dismissal is kept for this backend's life.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <map>
#include <memory>
#include <set>
#include <string>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

struct DemoAssistantBook {
    // Each conversation's number of messages.
    std::map<std::string, int> conversations;
    int nextConversation = 42;
    std::set<std::string> dismissed;
    Json insights = Json::array();
    Json suggestions = Json::array();
};

std::shared_ptr<DemoAssistantBook> demoAssistantBook()
{
    auto book = std::make_shared<DemoAssistantBook>();
    book->insights = Json::array({
        {{"id", "in-1"},
         {"title", "Walk-in fridge above 5 °C"},
         {"message", "The walk-in read 7 °C twice since noon."},
         {"severity", "critical"}},
        {{"id", "in-2"},
         {"title", "Labour at 34 % of sales"},
         {"description", "Tuesday lunch ran two servers over the cover count."},
         {"severity", "medium"}},
        {{"id", "in-3"},
         {"title", "Friday covers up 12 %"},
         {"body", "Best Friday of the quarter; the terrace filled by 20:00."},
         {"severity", "success"}},
        {{"id", "in-4"},
         {"title", "Reef fish sells out by 21:00"},
         {"message", "Guests asked for it after it ran out on four nights."},
         {"severity", "info"}},
        {{"id", "in-5"}},
        {{"title", "Card terminal offline at 14:10"},
         {"message", "Back online after six minutes."},
         {"severity", "high"}},
    });
    book->suggestions = Json::array({
        {{"id", "sg-1"},
         {"title", "Promote the mango lassi at lunch"},
         {"description", "It pairs with the three best-selling curries."},
         {"severity", "success"}},
        {{"id", "sg-2"}, {"title", "Start the prep of the rice at 17:30"}, {"severity", "warning"}},
    });
    return book;
}

Json notDismissed(const Json &entries, const std::set<std::string> &dismissed)
{
    Json kept = Json::array();
    for (const Json &entry : entries)
        if (!dismissed.contains(entry.value("id", std::string())))
            kept.push_back(entry);
    return kept;
}

std::string demoAssistantAnswer(const std::string &message, int position)
{
    std::string lower;
    for (const char c : message)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    std::string answer;
    if (lower.find("top seller") != std::string::npos)
        answer = "This week's top sellers: grilled reef fish (48), mas huni wraps (36) and "
                 "mango lassi (31).";
    else if (lower.find("labor") != std::string::npos || lower.find("labour") != std::string::npos)
        answer = "Labour cost is 31 % of sales this week, down from 34 % last week.";
    else if (lower.find("promote") != std::string::npos)
        answer = "Promote the mango lassi: it has the best margin of the drinks and pairs with "
                 "the curries.";
    else if (lower.find("slow") != std::string::npos)
        answer = "Your next slow hour is 15:00 to 16:00; last week it averaged four covers.";
    else
        answer = "I looked at the bistro's figures for \"" + message + "\": nothing unusual.";
    if (position > 1)
        answer += " (Message " + std::to_string(position) + " of this conversation.)";
    return answer;
}

} // namespace

void registerDemoRestaurantAiRoutes(FakeBackend &restaurant)
{
    const std::shared_ptr<DemoAssistantBook> book = demoAssistantBook();
    restaurant.on(
        "POST", u"/api/v1/ai/chat"_s,
        demoBistroWriteRoute([book](const Json &body, const RouteParams &) {
            const Json &message = json::member(body, "message");
            if (!message.is_string() || message.get<std::string>().empty())
                return FakeResponse::json(
                    422, Json{{"message", "The message field is required."},
                              {"errors", {{"message", {"The message field is required."}}}}});
            std::string id;
            const Json &held = json::member(body, "conversation_id");
            if (held.is_null()) {
                id = std::to_string(book->nextConversation++);
                book->conversations[id] = 0;
            } else if (!held.is_string() ||
                       !book->conversations.contains(held.get<std::string>())) {
                return FakeResponse::json(404, Json{{"message", "Conversation not found."}});
            } else {
                id = held.get<std::string>();
            }
            const int position = ++book->conversations[id];
            return FakeResponse::json(
                200, Json{{"data",
                           {{"message", demoAssistantAnswer(message.get<std::string>(), position)},
                            {"conversation_id", id}}}});
        }));
    restaurant.on("GET", u"/api/v1/ai/insights"_s,
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(
                          200, Json{{"data", notDismissed(book->insights, book->dismissed)}});
                  }));
    restaurant.on("GET", u"/api/v1/ai/suggestions"_s,
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(
                          200,
                          Json{{"suggestions", notDismissed(book->suggestions, book->dismissed)}});
                  }));
    restaurant.on("POST", u"/api/v1/ai/insights/:id/dismiss"_s,
                  demoBistroWriteRoute([book](const Json &, const RouteParams &params) {
                      const std::string id = params.value(u"id"_s).toStdString();
                      for (const Json *entries : {&book->insights, &book->suggestions}) {
                          for (const Json &entry : *entries) {
                              if (entry.value("id", std::string()) != id ||
                                  book->dismissed.contains(id))
                                  continue;
                              book->dismissed.insert(id);
                              return FakeResponse::json(200, Json{{"success", true}});
                          }
                      }
                      return FakeResponse::json(404, Json{{"message", "Insight not found."}});
                  }));
}

} // namespace kelvra::test
