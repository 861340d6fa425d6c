// The "Bank Transfers" page and its captured-transfers list, offscreen against the demo backend:
// Kelvra Demo Mart's monitor with its phone and fourteen transfers, matching one to an order,
// the set-up from Kelvra Demo Outlet's introduction, and turning the monitor off.

#include "data/models/auth_models.h"
#include "features/transfers/ui/incoming_transfers_view.h"
#include "features/transfers/ui/transfer_monitor_screen.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/ref.h"
#include "session/session_context.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/manual_animation_driver.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/segmented_buttons.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kMonitorSettingsPath = u"/api/v1/transfer-monitor/settings"_s;

class TransferMonitorScreenTest : public BackendSessionFixture {
protected:
    TransferMonitorScreenTest()
    {
        registerDemoRetailRoutes(retail);
        registerDemoTransferMonitorRoutes(retail, restaurant);
        container.overrideProvider(sessionContextProvider, [this](Ref &) {
            AuthState state;
            return SessionContext(state.copyWith(
                {.selectedStore = StoreModel::fromJson(Json{
                     {"id", storeId.toStdString()}, {"name", "Kelvra Demo"}, {"currency", "MVR"}}),
                 .selectedStoreBackend = StoreBackend::retail}));
        });
        signInAt(QString::fromLatin1(demo::kMartId));
    }

    void signInAt(const QString &id)
    {
        storeId = id;
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001."_s + id + u".501"_s);
        container.invalidate(sessionContextProvider);
    }

    std::unique_ptr<TransferMonitorScreen> open()
    {
        auto screen = std::make_unique<TransferMonitorScreen>(container);
        screen->resize(900, 1400);
        screen->show();
        settle(*screen);
        return screen;
    }
    void settle(TransferMonitorScreen &screen)
    {
        waitUntil([&] {
            if (screen.shown() == u"loading"_s)
                return false;
            if (!screen.transfersView())
                return true;
            return screen.transfersView()->stateText() != u"Loading…"_s && screen.devicesState() &&
                   screen.devicesState()->text() != u"Loading…"_s;
        });
        drainEvents();
    }
    static QStringList badges(IncomingTransfersView *view)
    {
        QStringList texts;
        for (int row = 0; row < view->rowCount(); ++row)
            texts << view->model()->rowTexts(row).badge;
        return texts;
    }
    // A press on a row's painted button, where the user would press it.
    static void press(IncomingTransfersView *view, const QRect &button)
    {
        ASSERT_FALSE(button.isNull());
        QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, button.center());
    }
    template<typename T> T *shownChild(const QString &name = QString())
    {
        T *found = nullptr;
        waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                for (T *child : top->findChildren<T *>(name)) {
                    if (child->isVisible())
                        found = child;
                }
                if (auto *self = qobject_cast<T *>(top);
                    self && self->isVisible() && (name.isEmpty() || self->objectName() == name))
                    found = self;
            }
            return found != nullptr;
        });
        return found;
    }

    QString storeId;
};

} // namespace

TEST_F(TransferMonitorScreenTest, TheMartsMonitorShowsItsPhoneAndPendingTransfers)
{
    const auto screen = open();
    ASSERT_EQ(screen->shown(), u"monitor"_s);
    ASSERT_EQ(screen->modeButtons().size(), 2);
    EXPECT_TRUE(screen->modeButtons()[0]->isChecked());
    EXPECT_EQ(screen->modeButtons()[1]->text(), u"Auto-match"_s);
    EXPECT_TRUE(screen->verifySwitch()->isChecked());
    EXPECT_EQ(screen->lastRowButton()->text(),
              u"Amount tolerance\nNear-amount transfers within MVR 2.00 can be matched manually, "
              u"with the difference shown."_s);
    ASSERT_EQ(screen->deviceRows().size(), 1);
    EXPECT_TRUE(shownTexts(screen->deviceRows().front()).contains(u"Last alert: 12m ago"_s));
    EXPECT_EQ(screen->deviceRows()
                  .front()
                  ->findChild<QLabel *>(u"transferDeviceIcon"_s)
                  ->property("lineIcon"),
              static_cast<int>(LineIcon::mobile))
        << "the Mart's phone is an Android one";

    IncomingTransfersView *view = screen->transfersView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleLabel()->text(), u"Captured transfers"_s);
    EXPECT_EQ(view->rowCount(), 7);
    EXPECT_EQ(badges(view), QStringList(7, u"Pending"_s));
    int unreadable = -1;
    for (int row = 0; row < view->rowCount(); ++row) {
        if (!view->model()->rowTexts(row).rawText.isEmpty())
            unreadable = row;
    }
    ASSERT_GE(unreadable, 0);
    const QStringList unreadableTexts = view->model()->rowTexts(unreadable).shown();
    EXPECT_TRUE(unreadableTexts.contains(u"Unreadable alert"_s));
    EXPECT_TRUE(unreadableTexts.contains(u"Match to order"_s));
    EXPECT_TRUE(unreadableTexts.contains(u"Ignore"_s));
    EXPECT_FALSE(view->primaryButtonRect(unreadable).isNull());
    EXPECT_FALSE(saveSnapshot(screen.get(), u"transfer_monitor_mart"_s).isEmpty());

    view->filterBox()->setCurrentIndex(3);
    waitUntil([&] { return view->rowCount() == 14; });
    const QStringList all = badges(view);
    EXPECT_TRUE(all.contains(u"Auto-matched"_s));
    EXPECT_TRUE(all.contains(u"Matched"_s));
    EXPECT_TRUE(all.contains(u"Ignored"_s));
    EXPECT_FALSE(retail.lastRequest().hasQueryItem(u"status"_s)) << "All asks for every status";
    // A settled transfer offers no buttons, and a press where they would be does nothing.
    const int ignoresBefore =
        retail.count("POST", u"/api/v1/transfer-monitor/transfers/:id/ignore"_s);
    for (int row = 0; row < view->rowCount(); ++row) {
        const IncomingTransferRowTexts &texts = view->model()->rowTexts(row);
        EXPECT_EQ(!view->ignoreButtonRect(row).isNull(), texts.badge == u"Pending"_s);
        EXPECT_EQ(texts.shown().contains(u"Ignore"_s), texts.badge == u"Pending"_s);
    }
    for (int row = 0; row < view->rowCount(); ++row) {
        if (view->model()->rowTexts(row).pending)
            continue;
        const QRect card = view->listView()->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {},
                          QPoint(card.right() - 40, card.bottom() - 24));
    }
    drainEvents();
    EXPECT_EQ(retail.count("POST", u"/api/v1/transfer-monitor/transfers/:id/ignore"_s),
              ignoresBefore);
    EXPECT_FALSE(saveSnapshot(view, u"incoming_transfers_all"_s).isEmpty());

    // Pulled down, the page reads its settings, phones and transfers again.
    const int reads = retail.count("GET", kMonitorSettingsPath);
    auto *pull = screen->findChild<PullToRefreshWatcher *>();
    ASSERT_NE(pull, nullptr);
    Q_EMIT pull->refreshRequested();
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kMonitorSettingsPath) > reads; }));
}

TEST_F(TransferMonitorScreenTest, MatchToOrderSettlesThePendingTransfer)
{
    const auto screen = open();
    IncomingTransfersView *view = screen->transfersView();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->rowCount(), 0);
    EXPECT_TRUE(view->model()->rowTexts(0).shown().contains(u"MVR 450.00"_s));
    press(view, view->primaryButtonRect(0));

    auto *sheet = shownChild<BottomSheet>(u"transferCandidateSheet"_s);
    ASSERT_NE(sheet, nullptr);
    const QStringList texts = shownTexts(sheet);
    EXPECT_TRUE(texts.contains(u"Unpaid transfer orders for MVR 450.00:"_s));
    QList<QPushButton *> rows = sheet->findChildren<QPushButton *>(u"transferCandidateRow"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->text().startsWith(u"Order #1001\nMVR 450.00"_s));
    EXPECT_TRUE(rows[1]->text().startsWith(u"Order #1002\nMVR 452.00 (differs by 2.00)"_s));
    EXPECT_FALSE(isUniform(QImage(saveSnapshot(sheet, u"incoming_transfers_candidates"_s))));
    rows[0]->click();

    waitUntil([&] { return !shownSnack(screen.get()).isEmpty(); });
    EXPECT_EQ(shownSnack(screen.get()), u"Matched to order #1001 — payment recorded."_s);
    const QList<RecordedRequest> matches =
        retail.requests("POST", u"/api/v1/transfer-monitor/transfers/:id/match"_s);
    ASSERT_EQ(matches.size(), 1);
    const RecordedRequest match = matches.front();
    EXPECT_EQ(match.path, u"/api/v1/transfer-monitor/transfers/tr-1/match"_s);
    EXPECT_EQ(match.body, R"({"order_id":"ord-1001"})");
    EXPECT_FALSE(match.header("Idempotency-Key").isEmpty());
    waitUntil([&] { return view->rowCount() == 6; });
    EXPECT_EQ(view->rowCount(), 6);
}

TEST_F(TransferMonitorScreenTest, TheOutletSetsUpInRecordModeAndTurnsItOffAgain)
{
    signInAt(QString::fromLatin1(demo::kOutletId));
    const auto screen = open();
    ASSERT_EQ(screen->shown(), u"intro"_s);
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"Verify bank transfers automatically"_s));
    EXPECT_FALSE(saveSnapshot(screen.get(), u"transfer_monitor_intro"_s).isEmpty());
    screen->setUpButton()->click();

    auto *flow = shownChild<TransferSetupFlow>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->step(), TransferSetupFlow::Step::mode);
    EXPECT_EQ(flow->mode(), u"record"_s);
    flow->continueButton()->click();
    EXPECT_EQ(flow->step(), TransferSetupFlow::Step::device);
    flow->pairButton()->click();
    waitUntil([&] { return !flow->tokenShown().isEmpty(); });
    const RecordedRequest pairing = retail.lastRequest();
    EXPECT_EQ(pairing.body, R"({"name":"Owner's phone"})");
    EXPECT_FALSE(pairing.header("Idempotency-Key").isEmpty());
    EXPECT_TRUE(flow->tokenShown().startsWith(u"kpt_demo_"_s));
    EXPECT_EQ(flow->urlShown(), u"https://ingest.kelvra.test/t/demo-outlet"_s);
    EXPECT_FALSE(saveSnapshot(flow, u"transfer_monitor_pairing"_s).isEmpty());

    flow->finishButton()->click();
    waitUntil([&] { return flow->step() == TransferSetupFlow::Step::done; });
    const RecordedRequest saved = retail.lastRequest();
    EXPECT_EQ(saved.method, "PUT");
    EXPECT_EQ(saved.json()["enabled"], true);
    EXPECT_TRUE(saved.json()["auto_approve_limit"].is_null());
    flow->doneButton()->click();
    waitUntil([&] { return screen->shown() == u"monitor"_s; });
    settle(*screen);
    ASSERT_EQ(screen->shown(), u"monitor"_s);
    EXPECT_EQ(screen->deviceRows().size(), 2);

    store->set(QString(StorageKeys::transferCaptureToken), u"left-over"_s);
    screen->turnOffButton()->click();
    auto *question = shownChild<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shownTexts(question).contains(
        u"Captured transfers are kept, but new bank alerts will no longer be recorded."_s));
    question->confirmButton()->click();
    waitUntil([&] { return screen->shown() == u"intro"_s; });
    const QList<RecordedRequest> puts = retail.requests("PUT", kMonitorSettingsPath);
    ASSERT_FALSE(puts.isEmpty());
    EXPECT_EQ(puts.back().json()["enabled"], false);
    const auto storage = container.read(secureStorageProvider);
    EXPECT_EQ(await(storage->read(QString(StorageKeys::transferCaptureEnabled))), u"false"_s);
    EXPECT_EQ(await(storage->read(QString(StorageKeys::transferCaptureToken))), std::nullopt);
    EXPECT_EQ(await(storage->read(QString(StorageKeys::transferCaptureIngestUrl))), std::nullopt);
}

TEST_F(TransferMonitorScreenTest, SettingsThatCannotBeReadOfferARetry)
{
    retail.onJson("GET", kMonitorSettingsPath, {{"message", "down"}}, 503);
    const auto screen = open();
    ASSERT_EQ(screen->shown(), u"error"_s);
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"Could not load transfer monitor settings."_s));
    retail.clearRoutes();
    registerDemoRetailRoutes(retail);
    registerDemoTransferMonitorRoutes(retail, restaurant);
    screen->retryButton()->click();
    waitUntil([&] { return screen->shown() == u"monitor"_s; });
    EXPECT_EQ(screen->shown(), u"monitor"_s);
}

// The pairing code goes on the clipboard marked secret and comes off it after 60 s, unless
// something else was copied meanwhile.
TEST_F(TransferMonitorScreenTest, ThePairingCodeIsCopiedAsASecretForAMinute)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    copySensitiveText(u"kpt_secret"_s, clock);
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_EQ(clipboard->text(), u"kpt_secret"_s);
    EXPECT_EQ(clipboard->mimeData()->data(u"x-kde-passwordManagerHint"_s), "secret");
    clock.advance(std::chrono::seconds(59));
    EXPECT_EQ(clipboard->text(), u"kpt_secret"_s);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(clipboard->text(), QString());

    copySensitiveText(u"kpt_secret"_s, clock);
    clipboard->setText(u"something else"_s);
    clock.advance(std::chrono::seconds(60));
    EXPECT_EQ(clipboard->text(), u"something else"_s);
}

// The mode is one segmented choice and checkout verification a switch: each saves at once,
// and the page shows what the server kept.
TEST_F(TransferMonitorScreenTest, TheModeSegmentsAndTheVerifySwitchSaveAtOnce)
{
    const auto screen = open();
    ASSERT_EQ(screen->shown(), u"monitor"_s);
    ASSERT_NE(screen->modeControl(), nullptr);
    EXPECT_EQ(screen->modeControl()->selected(), u"record"_s);
    EXPECT_EQ(screen->modeNote(), nullptr) << "record mode has no auto-match line";

    const int puts = retail.count("PUT", kMonitorSettingsPath);
    QTest::mouseClick(screen->modeButtons()[1], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("PUT", kMonitorSettingsPath) == puts + 1; }));
    EXPECT_EQ(retail.requests("PUT", kMonitorSettingsPath).back().json()["mode"], "auto");
    ASSERT_TRUE(waitUntil([&] {
        return screen->modeControl() && screen->modeControl()->selected() == u"auto"_s &&
               screen->modeNote();
    }));
    EXPECT_EQ(screen->modeNote()->text(), u"Only a single exact-amount match is ever auto-paid; "
                                          u"ambiguous amounts wait for review."_s);
    EXPECT_FALSE(screen->modeButtons()[0]->isChecked()) << "one segment at a time";

    ASSERT_TRUE(screen->verifySwitch()->isChecked());
    QTest::mouseClick(screen->verifySwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("PUT", kMonitorSettingsPath) == puts + 2; }));
    const Json sent = retail.requests("PUT", kMonitorSettingsPath).back().json();
    EXPECT_EQ(sent["pos_dialog"], false);
    EXPECT_EQ(sent["mode"], "auto") << "the switch keeps the mode just saved";
    ASSERT_TRUE(
        waitUntil([&] { return screen->verifySwitch() && !screen->verifySwitch()->isChecked(); }));
    EXPECT_FALSE(saveSnapshot(screen.get(), u"transfer_monitor_auto"_s).isEmpty());
}

TEST(TransferMonitorPhoneIconTest, OnlyAnIosPhoneShowsTheIphone)
{
    struct Case {
        std::optional<QString> platform;
        LineIcon icon;
    };
    const Case cases[] = {
        {u"ios"_s, LineIcon::iphone},
        {u"android"_s, LineIcon::mobile},
        {std::nullopt, LineIcon::mobile},
        {QString(), LineIcon::mobile},
    };
    for (const Case &c : cases) {
        TransferIngestDeviceModel device;
        device.platform = c.platform;
        EXPECT_EQ(transferDeviceIcon(device), c.icon)
            << c.platform.value_or(u"none"_s).toStdString();
    }
}

// The set-up's steps change with a 200 ms cross-fade: the step left fades out over the next.
TEST_F(TransferMonitorScreenTest, TheSetUpStepsCrossFade)
{
    ManualAnimationDriver animations;
    signInAt(QString::fromLatin1(demo::kOutletId));
    const auto screen = open();
    ASSERT_EQ(screen->shown(), u"intro"_s);
    screen->setUpButton()->click();
    auto *flow = shownChild<TransferSetupFlow>();
    ASSERT_NE(flow, nullptr);
    EXPECT_FALSE(flow->isFading());
    flow->continueButton()->click();
    EXPECT_EQ(flow->step(), TransferSetupFlow::Step::device) << "the step changes at once";
    EXPECT_TRUE(flow->isFading());
    EXPECT_NE(flow->findChild<QLabel *>(u"transferStepFade"_s), nullptr);
    animations.step(std::chrono::milliseconds(100));
    EXPECT_TRUE(flow->isFading());
    animations.step(std::chrono::milliseconds(100));
    EXPECT_FALSE(flow->isFading());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(flow->findChild<QLabel *>(u"transferStepFade"_s), nullptr);
    EXPECT_TRUE(flow->pairButton()->isVisible());
    flow->reject();
}
