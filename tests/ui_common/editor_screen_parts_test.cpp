// The editor kit on a small dialog (a required name, a price to the cent, an optional count)
// whose save goes through the retail client to the loopback backend: a typed figure refused
// beside its field, a 422's messages on the fields they name with the dialog kept as typed,
// and the same request id on the retry after an answer that never came.

#include "ui_common/editor_screen_parts.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "support/retail_client_fixture.h"

#include <QtCore/QSet>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kEditorKitPath = u"/api/v1/things"_s;

QCoro::Task<> postEditorThing(std::shared_ptr<ApiClient> client, Json body, QString key)
{
    auto posting = postJson(std::move(client), kEditorKitPath, std::move(body), answerAsSent,
                            idempotentWriteOptions(key));
    co_await std::move(posting);
}

class EditorFormTest : public RetailClientFixture {
protected:
    EditorFormTest()
    {
        for (auto [edit, message] :
             {std::pair{&name, &nameMessage}, std::pair{&price, &priceMessage},
              std::pair{&count, &countMessage}}) {
            *edit = new QLineEdit(&form);
            *message = fieldErrorLabel(&form);
        }
        skuMessage = fieldErrorLabel(&form);
        fields.addText(u"name"_s, name, nameMessage, true);
        fields.addFigure(u"price"_s, price, priceMessage, typedMoneyRule());
        fields.addFigure(u"count"_s, count, countMessage, typedWholeRule(), true);
        fields.addPlace(u"sku"_s, skuMessage);
    }

    Json body() const
    {
        Json body = {{"name", name->text().toStdString()},
                     {"price", typedDecimalToReal(*fields.figure(u"price"_s), 2)}};
        if (const std::optional<qint64> typed = fields.figure(u"count"_s))
            body["count"] = *typed;
        return body;
    }
    // Sends the form under the editor's key, as an editor's "Save" does.
    DialogSaveResult save()
    {
        form.setResult(0);
        const Json sent = body();
        const QString id = key->sending(sent);
        std::shared_ptr<ApiClient> api = client;
        const DialogSaveResult result = await(runDialogSave(
            &form, {saveButton}, [api, sent, id] { return postEditorThing(api, sent, id); }));
        key->answered(sent, result.failure);
        return result;
    }
    QList<QByteArray> keysSent() const
    {
        QList<QByteArray> keys;
        for (const RecordedRequest &request : backend.requests("POST", kEditorKitPath))
            keys << request.header("Idempotency-Key");
        return keys;
    }

    QDialog form;
    QPushButton *saveButton = new QPushButton(u"Save"_s, &form);
    QLineEdit *name = nullptr;
    QLineEdit *price = nullptr;
    QLineEdit *count = nullptr;
    QLabel *nameMessage = nullptr;
    QLabel *priceMessage = nullptr;
    QLabel *countMessage = nullptr;
    QLabel *skuMessage = nullptr;
    EditorFields fields;
    std::shared_ptr<EditorWriteKey> key = std::make_shared<EditorWriteKey>();
};

} // namespace

TEST_F(EditorFormTest, ATypedFigureIsReadByItsRuleOrRefusedBesideItsField)
{
    struct Case {
        QString name;
        QString price;
        QString count;
        QString nameProblem;
        QString priceProblem;
        QString countProblem;
    };
    const QList<Case> cases{
        {u"Mug"_s, u"12.5"_s, QString(), {}, {}, {}},
        {QString(), u"12.5"_s, QString(), u"Required"_s, {}, {}},
        {u"Mug"_s, QString(), QString(), {}, u"Enter a number."_s, {}},
        {u"Mug"_s, u"12.345"_s, u"3"_s, {}, u"Use at most 2 decimals."_s, {}},
        {u"Mug"_s, u"1.2.3"_s, u"-1"_s, {}, u"Enter a number."_s, u"Enter 0 or more."_s},
        {u"  "_s, u"inf"_s, u"2.5"_s, u"Required"_s, u"Enter a number."_s,
         u"Enter a whole number."_s},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE((test.name + u"|"_s + test.price + u"|"_s + test.count).toStdString());
        name->setText(test.name);
        price->setText(test.price);
        count->setText(test.count);
        const bool read = test.nameProblem.isEmpty() && test.priceProblem.isEmpty() &&
                          test.countProblem.isEmpty();
        EXPECT_EQ(fields.check(), read);
        EXPECT_EQ(fields.message(u"name"_s), test.nameProblem);
        EXPECT_EQ(fields.message(u"price"_s), test.priceProblem);
        EXPECT_EQ(fields.message(u"count"_s), test.countProblem);
        EXPECT_EQ(priceMessage->isHidden(), test.priceProblem.isEmpty());
    }
    price->setText(u"12.5"_s);
    EXPECT_EQ(fields.figure(u"price"_s), std::optional<qint64>(1250)) << "to the cent, exactly";
    EXPECT_EQ(fields.figure(u"count"_s), std::nullopt) << "refused";
    count->setText(QString());
    EXPECT_EQ(fields.figure(u"count"_s), std::nullopt) << "blank";
    name->setText(u"Mug"_s);
    EXPECT_TRUE(fields.check());
    EXPECT_TRUE(priceMessage->isHidden() && countMessage->isHidden() && nameMessage->isHidden());
}

TEST_F(EditorFormTest, ARefusalsMessagesGoOnTheirFieldsAndTheFormIsKept)
{
    backend.onJson("POST", kEditorKitPath,
                   {{"message", "The given data was invalid."},
                    {"errors",
                     {{"name", {"The name has already been taken.", "Second message."}},
                      {"sku", {"The sku is taken."}},
                      {"colour", {"No such colour."}}}}},
                   422);
    name->setText(u"Mug"_s);
    price->setText(u"4.20"_s);
    ASSERT_TRUE(fields.check());
    const DialogSaveResult refused = save();
    ASSERT_TRUE(refused.failure);
    EXPECT_FALSE(isUncertainOutcome(refused.failure));
    EXPECT_NE(form.result(), int(QDialog::Accepted)) << "the dialog stays";
    EXPECT_TRUE(saveButton->isEnabled());
    const QList<FieldMessage> messages = refusalFieldMessages(refused.failure);
    EXPECT_EQ(messages, (QList<FieldMessage>{{u"name"_s, u"The name has already been taken."_s},
                                             {u"sku"_s, u"The sku is taken."_s},
                                             {u"colour"_s, u"No such colour."_s}}));
    EXPECT_EQ(fields.place(messages), QStringList{u"No such colour."_s})
        << "what names no field is left to the editor's own message";
    EXPECT_EQ(fields.message(u"name"_s), u"The name has already been taken."_s);
    EXPECT_EQ(fields.message(u"sku"_s), u"The sku is taken."_s);
    EXPECT_EQ(name->text(), u"Mug"_s);
    EXPECT_EQ(price->text(), u"4.20"_s);
    name->setText(u"Mug 2"_s);
    EXPECT_EQ(fields.message(u"name"_s), QString()) << "an edit takes its message away";
    EXPECT_EQ(fields.message(u"sku"_s), u"The sku is taken."_s);

    backend.onJson("POST", kEditorKitPath, {{"data", {{"id", "t1"}}}}, 201);
    EXPECT_FALSE(save().failure);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    const QList<QByteArray> keys = keysSent();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys[1], keys[0]) << "an edited body after a refusal is a new write";
    EXPECT_EQ(backend.requests("POST", kEditorKitPath)[1].json()["name"], Json("Mug 2"));
}

TEST_F(EditorFormTest, TheRetryAfterALostAnswerSendsTheSameRequestId)
{
    bool dropping = true;
    QSet<QByteArray> written;
    backend.on("POST", kEditorKitPath,
               [&dropping, &written](const RecordedRequest &request, const RouteParams &) {
                   written.insert(request.header("Idempotency-Key"));
                   const FakeResponse made = FakeResponse::json(201, {{"data", {{"id", "t1"}}}});
                   // Written, then the link drops: on every attempt, the transport's own too.
                   return dropping ? made.withEnding(FakeResponse::Ending::close) : made;
               });
    name->setText(u"Mug"_s);
    price->setText(u"4.20"_s);
    ASSERT_TRUE(fields.check());
    const DialogSaveResult lost = save();
    ASSERT_TRUE(lost.failure);
    EXPECT_TRUE(isUncertainOutcome(lost.failure));
    EXPECT_TRUE(refusalFieldMessages(lost.failure).isEmpty());
    EXPECT_NE(form.result(), int(QDialog::Accepted)) << "the dialog stays for the retry";
    EXPECT_TRUE(saveButton->isEnabled());
    const qsizetype lostAttempts = keysSent().size();
    dropping = false;
    EXPECT_FALSE(save().failure);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    const QList<QByteArray> keys = keysSent();
    ASSERT_GT(keys.size(), lostAttempts);
    EXPECT_FALSE(keys[0].isEmpty());
    EXPECT_EQ(QSet<QByteArray>(keys.begin(), keys.end()).size(), 1)
        << "every attempt, the retry's too, under the first one's id";
    EXPECT_EQ(written.size(), 1);

    EXPECT_FALSE(save().failure);
    EXPECT_EQ(written.size(), 2) << "after a success the next save is another write";
}
