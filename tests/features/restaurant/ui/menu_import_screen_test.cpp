// The menu import page offscreen over the real session holder and the restaurant client on
// loopback: the review refusing bad prices by row, the import body in the backend's key order,
// an uncertain answer that keeps the page locked until "Retry same import" resends the very
// same JSON, a refusal that unlocks it, the photo consent, files past the size limit refused
// before they are read, extracted rows appended and shown as typed, and the template and the
// export saved through the save dialog (a JSON answer or a redirect saves nothing).

#include "features/restaurant/menu/ui/menu_import_screen.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/json_fields.h"
#include "support/recording_save_file_dialog.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kMenuImportPath = u"/api/v1/menu-imports"_s;

class MenuImportPicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString,
                                                    QStringList extensions) override
    {
        asked.append(extensions);
        if (answers.isEmpty())
            co_return std::nullopt;
        co_return answers.takeFirst();
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
    QList<std::optional<PickedFile>> answers;
    QList<QStringList> asked;
};

class MenuImportScreenTest : public SessionHolderFixture {
protected:
    MenuImportScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        setFilePickerForTests(picker);
        setSaveFileDialogForTests(saver);
        host.resize(1100, 760);
        screen = new MenuImportScreen(container, menus(), &host);
        screen->resize(host.size());
        QObject::connect(screen, &MenuImportScreen::finished, &host,
                         [this](bool imported) { finished = imported; });
        host.show();
    }
    ~MenuImportScreenTest() override
    {
        delete screen;
        drainEvents();
        setFilePickerForTests(nullptr);
        setSaveFileDialogForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
    }

    static QList<RestaurantMenuModel> menus()
    {
        return {
            RestaurantMenuModel(RestaurantMenuModel::Fields{.id = u"menu-1"_s, .name = u"Main"_s}),
            RestaurantMenuModel(
                RestaurantMenuModel::Fields{.id = u"menu-2"_s, .name = u"Drinks"_s})};
    }

    void chooseMenu(int index)
    {
        screen->menuField()->setCurrentIndex(index);
        Q_EMIT screen->menuField()->activated(index);
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    void addRow(const QString &category, const QString &name, const QString &price)
    {
        screen->addRowButton()->click();
        const MenuImportScreen::RowCard &card = screen->rowCards().last();
        type(card.category, category);
        type(card.name, name);
        type(card.price, price);
    }
    ConfirmDialog *shownQuestion()
    {
        ConfirmDialog *found = nullptr;
        waitUntil([&] {
            found = screen->findChild<ConfirmDialog *>();
            return found && found->isVisible();
        });
        return found;
    }
    QString error() const
    {
        return screen->errorLabel()->isVisibleTo(screen) ? screen->errorLabel()->text() : QString();
    }
    QList<QByteArray> sentImports() const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &request : restaurant.requests("POST", kMenuImportPath))
            out.append(request.body);
        return out;
    }
    // A file in the test's folder with `bytes`.
    PickedFile file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        return PickedFile{path, name, qint64(bytes.size())};
    }

    std::shared_ptr<MenuImportPicker> picker = std::make_shared<MenuImportPicker>();
    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();
    QTemporaryDir folder;
    QWidget host;
    MenuImportScreen *screen = nullptr;
    std::optional<bool> finished;

private:
    QString m_sheet;
};

TEST_F(MenuImportScreenTest, RefusesBadPricesByRowThenRetriesAnUncertainImportUnchanged)
{
    restaurant.onSequence("POST", kMenuImportPath,
                          {FakeResponse::json(503, {{"message", "Service unavailable."}}),
                           FakeResponse::json(201, {{"data", {{"created", 3}}}})});
    EXPECT_EQ(screen->menuField()->currentIndex(), -1) << "two menus: none is chosen for you";
    EXPECT_FALSE(screen->exportButton()->isEnabled());
    screen->saveButton()->click();
    EXPECT_EQ(error(), u"Select a menu and enter at least one valid item."_s);

    chooseMenu(0);
    addRow(u"Mains"_s, u"Grilled reef fish"_s, u"12"_s);
    addRow(u"Mains"_s, u"Tuna curry"_s, u"12.5"_s);
    addRow(u"Drinks"_s, u"Lime juice"_s, u"1"_s);
    for (const QString &bad : {u"12.345"_s, u".5"_s, u"5."_s, u"1,5"_s, u"100000000"_s}) {
        type(screen->rowCards()[2].price, bad);
        screen->saveButton()->click();
        EXPECT_EQ(error(),
                  u"Row 3 needs a category, name and valid price with at most two decimals."_s)
            << bad.toStdString();
    }
    saveSnapshot(&host, u"menu_import_review"_s);
    type(screen->rowCards()[2].price, u" 12.50 "_s);
    screen->rowCards()[2].kitchen->click();
    screen->saveButton()->click();
    ConfirmDialog *question = shownQuestion();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();

    ASSERT_TRUE(waitUntil([&] { return screen->saveButton()->text() == u"Retry same import"_s; }));
    EXPECT_EQ(error(), u"Service unavailable."_s + MenuImportController::uncertainSuffix());
    for (QWidget *locked : std::initializer_list<QWidget *>{
             screen->addRowButton(), screen->csvButton(), screen->photoButton(),
             screen->menuField(), screen->rowCards()[0].name, screen->rowCards()[2].remove})
        EXPECT_FALSE(locked->isEnabled()) << locked->metaObject()->className();
    EXPECT_TRUE(screen->saveButton()->isEnabled());
    EXPECT_EQ(finished, std::nullopt);

    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    EXPECT_EQ(finished, true);
    const QList<QByteArray> sent = sentImports();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1], sent[0]) << "the retry carries the same request id and rows";
    const Json body = Json::parse(sent[0].toStdString());
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{u"request_id"_s, u"menu_id"_s, u"items"_s}));
    EXPECT_EQ(fieldOf(body, "menu_id"), "menu-1");
    EXPECT_EQ(fieldOf(body, "items")[2], Json({{"category", "Drinks"},
                                               {"name", "Lime juice"},
                                               {"price", "12.50"},
                                               {"requires_kitchen", false}}));
    EXPECT_EQ(fieldOf(fieldOf(body, "items")[0], "price"), "12");
    EXPECT_EQ(fieldOf(fieldOf(body, "items")[1], "price"), "12.5");
}

TEST_F(MenuImportScreenTest, ARefusalUnlocksTheRowsAndTheNextAttemptIsANewImport)
{
    restaurant.onSequence(
        "POST", kMenuImportPath,
        {FakeResponse::json(422, {{"message", "The category Drinks is archived."}}),
         FakeResponse::json(201, {{"data", {{"created", 1}}}})});
    chooseMenu(1);
    addRow(u"Drinks"_s, u"Cola"_s, u"25"_s);
    screen->saveButton()->click();
    shownQuestion()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !error().isEmpty(); }));
    EXPECT_EQ(error(), u"The category Drinks is archived."_s);
    EXPECT_EQ(screen->saveButton()->text(), u"Review and create"_s);
    EXPECT_TRUE(screen->rowCards()[0].category->isEnabled());

    type(screen->rowCards()[0].category, u"Soft drinks"_s);
    screen->saveButton()->click();
    shownQuestion()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    const QList<QByteArray> sent = sentImports();
    ASSERT_EQ(sent.size(), 2);
    const Json first = Json::parse(sent[0].toStdString());
    const Json second = Json::parse(sent[1].toStdString());
    EXPECT_NE(fieldOf(first, "request_id"), fieldOf(second, "request_id"));
    EXPECT_EQ(fieldOf(fieldOf(second, "items")[0], "category"), "Soft drinks");
}

TEST_F(MenuImportScreenTest, PhotoConsentCancelSendsNothingAndExtractedRowsAppendAsTyped)
{
    restaurant.onJson("POST", u"/api/v1/menu-imports/photo"_s,
                      {{"data", Json::array({{{"category", "Breakfast"},
                                              {"name", "<b>Mas huni</b>"},
                                              {"price", "45.00"}}})}});
    restaurant.onJson("POST", u"/api/v1/menu-imports/csv"_s,
                      {{"data", Json::array({{{"category", "Drinks"},
                                              {"name", "Cola"},
                                              {"price", 25},
                                              {"requires_kitchen", false}}})}});
    screen->photoButton()->click();
    ConfirmDialog *consent = shownQuestion();
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->confirmButton()->text(), u"Continue"_s);
    saveOverHost(&host, consent, u"menu_import_consent"_s);
    consent->cancelButton()->click();
    drainEvents();
    EXPECT_TRUE(picker->asked.isEmpty()) << "no file is asked for after Cancel";
    EXPECT_EQ(restaurant.requests().size(), 0);

    picker->answers = {file(u"menu.jpg"_s, "jpeg bytes")};
    screen->photoButton()->click();
    shownQuestion()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->rowCards().size() == 1; }));
    EXPECT_EQ(picker->asked.first(), (QStringList{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s}));
    const RecordedRequest photo = restaurant.lastRequest();
    EXPECT_TRUE(photo.body.contains("name=\"photo\"; filename=\"menu.jpg\""));
    EXPECT_EQ(screen->rowCards()[0].name->text(), u"<b>Mas huni</b>"_s)
        << "an extracted name is kept as text, never read as markup";
    EXPECT_TRUE(screen->rowCards()[0].kitchen->isChecked()) << "absent means kitchen on";

    picker->answers = {file(u"menu.csv"_s, "category,name,price\r\nDrinks,Cola,25\r\n")};
    screen->csvButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->rowCards().size() == 2; }));
    EXPECT_TRUE(restaurant.lastRequest().body.contains("name=\"file\"; filename=\"menu.csv\""));
    EXPECT_EQ(screen->rowCards()[0].name->text(), u"<b>Mas huni</b>"_s) << "appended after";
    EXPECT_EQ(screen->rowCards()[1].price->text(), u"25"_s);
    EXPECT_FALSE(screen->rowCards()[1].kitchen->isChecked());
    EXPECT_EQ(screen->errorLabel()->textFormat(), Qt::PlainText);
}

TEST_F(MenuImportScreenTest, AFilePastFiveMegabytesIsRefusedBeforeItIsRead)
{
    restaurant.onJson("POST", u"/api/v1/menu-imports/csv"_s, {{"data", Json::array()}});
    // Larger on disk than the limit; the picker says so.
    const QString path = folder.filePath(u"huge.csv"_s);
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(5ll * 1024 * 1024 + 1));
    huge.close();
    picker->answers = {PickedFile{path, u"huge.csv"_s, 5ll * 1024 * 1024 + 1},
                       PickedFile{folder.filePath(u"gone.csv"_s), u"gone.csv"_s, 10}};
    screen->csvButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !error().isEmpty(); }));
    EXPECT_EQ(error(), u"Could not read the selected file. Files over 5 MB are not accepted."_s);
    screen->csvButton()->click();
    ASSERT_TRUE(waitUntil([&] { return error() == u"Could not read the selected file."_s; }));
    EXPECT_EQ(restaurant.requests().size(), 0);

    picker->answers = {file(u"empty.csv"_s, "category,name,price\r\n")};
    screen->csvButton()->click();
    ASSERT_TRUE(waitUntil([&] { return error() == u"No items were found in the file."_s; }));
}

TEST_F(MenuImportScreenTest, TemplateAndExportAreSavedOnlyAsCsv)
{
    screen->templateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return saver->suggested.size() == 1; }));
    drainEvents();
    EXPECT_EQ(saver->suggested.first(), u"restaurant_menu_template.csv"_s);
    QFile saved(saver->folder.filePath(u"restaurant_menu_template.csv"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), menuImportTemplateCsv());
    saved.close();
    saver->cancel = true;
    screen->templateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return saver->suggested.size() == 2; }));
    drainEvents();
    EXPECT_EQ(error(), QString()) << "a cancelled save says nothing";
    saver->cancel = false;

    const QString exportPath = u"/api/v1/menus/menu-1/export"_s;
    restaurant.onSequence(
        "GET", exportPath,
        {FakeResponse::raw(200, "category,name,price,requires_kitchen\r\nMains,Fish,80.00,yes\r\n",
                           "text/csv; charset=utf-8"),
         FakeResponse::json(200, {{"data", "category,name"}}),
         FakeResponse::empty(302).withHeader("Location", "/elsewhere.csv")});
    restaurant.on("GET", u"/elsewhere.csv"_s, FakeResponse::raw(200, "stolen", "text/csv"));
    chooseMenu(0);
    screen->exportButton()->click();
    ASSERT_TRUE(waitUntil([&] { return saver->suggested.size() == 3; }));
    drainEvents();
    EXPECT_EQ(saver->suggested.last(), u"restaurant_menu_export.csv"_s);
    QFile exported(saver->folder.filePath(u"restaurant_menu_export.csv"_s));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.readAll().contains("Mains,Fish,80.00,yes"));

    screen->exportButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !error().isEmpty(); }));
    EXPECT_EQ(error(), u"The backend did not return a CSV menu."_s);
    screen->exportButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", exportPath) == 3; }));
    ASSERT_TRUE(waitUntil([&] { return screen->exportButton()->isEnabled(); }));
    EXPECT_FALSE(error().isEmpty());
    EXPECT_EQ(restaurant.count("GET", u"/elsewhere.csv"_s), 0) << "a redirect is not followed";
    EXPECT_EQ(saver->suggested.size(), 3) << "neither answer is offered for saving";

    // Another restaurant selected since the page opened: nothing is asked for.
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Cafe"});
    });
    screen->exportButton()->click();
    EXPECT_EQ(error(), u"Select a menu in the current restaurant before exporting."_s);
    EXPECT_EQ(restaurant.count("GET", exportPath), 3);
}

} // namespace
} // namespace kelvra::test
