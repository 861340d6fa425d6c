#include "features/register/ui/quotation_actions.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/quotations_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/navigation/state/router_provider.h"
#include "features/register/state/quotation_from_cart.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/document_share.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/file_save.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString quotationLocation(const QuotationModel &quotation)
{
    return u"/quotations/"_s + quotation.id();
}

SnackBarOptions quotationSnack(SnackBarTone tone)
{
    return liftedSnackOptions(tone, std::nullopt);
}

void quotationDismiss(QPointer<SnackBar> &snack)
{
    if (snack)
        snack->dismiss();
    snack.clear();
}

} // namespace

QuotationSavedDialog::QuotationSavedDialog(const QuotationModel &quotation, bool offerView,
                                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"quotationSavedDialog"_s);
    setWindowTitle(u"Quotation saved"_s);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto *title = plainLabel(u"Quotation saved"_s, this);
    title->setProperty("textStyle", u"titleLarge"_s);
    layout->addWidget(title);
    auto *text = plainLabel(u"Quotation "_s + quotation.quotationNumber() +
                                u" was saved. Continue selling to hold or checkout the current "
                                "cart, or share the PDF now."_s,
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_continue = makeButton(ButtonKind::text, u"Continue selling"_s, this);
    m_continue->setAutoDefault(false);
    buttons->addWidget(m_continue);
    m_share = makeButton(ButtonKind::outlined, u"Share PDF"_s, this);
    m_share->setAutoDefault(false);
    buttons->addWidget(m_share);
    connect(m_continue, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_share, &QPushButton::clicked, this, [this] { done(SharePdf); });
    if (offerView) {
        m_view = makeButton(ButtonKind::filled, u"View"_s, this);
        m_view->setDefault(true);
        buttons->addWidget(m_view);
        connect(m_view, &QPushButton::clicked, this, [this] { done(View); });
    }
    layout->addLayout(buttons);
}

QuotationActions::QuotationActions(ProviderContainer &container, QWidget *screen, Share share)
    : m_container(container)
    , m_screen(screen)
    , m_share(share ? std::move(share) : Share(&shareOrDownloadBytes))
{}

bool QuotationActions::screenShown() const
{
    return m_screen && m_screen->isVisible();
}

QCoro::Task<> QuotationActions::_saveCartAsQuotation(CartState cart)
{
    if (cart.isEmpty())
        co_return;
    // Made at the press: a resent create is the same quotation.
    const QString key = newIdempotencyKey();
    const Json body = quotationBodyFromCart(cart, m_container.read(clockProvider)->now());
    QPointer<SnackBar> saving;
    if (m_screen)
        saving = SnackBar::show(m_screen, u"Saving quotation\u2026"_s,
                                quotationSnack(SnackBarTone::plain));

    std::optional<QuotationModel> created;
    std::exception_ptr failure;
    try {
        const auto repository = m_container.read(quotationsRepositoryProvider);
        auto creating = repository->create(body, key);
        created = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!screenShown())
        co_return;
    quotationDismiss(saving);
    if (failure) {
        SnackBar::show(m_screen, u"Failed to save quotation: "_s + userMessage(failure),
                       quotationSnack(SnackBarTone::error));
        co_return;
    }
    SnackBar::show(m_screen, u"Quotation "_s + created->quotationNumber() + u" saved"_s,
                   quotationSnack(SnackBarTone::success));
    co_await _showQuotationSavedDialog(*created);
}

QCoro::Task<> QuotationActions::_showQuotationSavedDialog(QuotationModel quotation)
{
    if (!screenShown())
        co_return;
    const std::shared_ptr<Router> router = m_container.read(routerProvider);
    const bool offerView =
        router &&
        m_container.read(builtScreensProvider).offers(*router, quotationLocation(quotation));
    QPointer<QuotationSavedDialog> dialog(new QuotationSavedDialog(quotation, offerView, m_screen));
    const int choice = co_await showModal(dialog.data());
    if (dialog)
        dialog->deleteLater();
    if (!screenShown())
        co_return;
    if (choice == QuotationSavedDialog::SharePdf) {
        co_await _shareQuotationPdf(std::move(quotation));
        co_return;
    }
    if (choice != QuotationSavedDialog::View)
        co_return;
    // The cart must be on the device before the register goes away.
    const std::shared_ptr<CartNotifier> cart = m_container.notifier(cartProvider);
    co_await cart->flushPersist();
    if (screenShown() && router)
        router->go(quotationLocation(quotation));
}

QCoro::Task<> QuotationActions::_shareQuotationPdf(QuotationModel quotation)
{
    if (!m_screen)
        co_return;
    QPointer<SnackBar> downloading =
        SnackBar::show(m_screen, u"Downloading PDF\u2026"_s, quotationSnack(SnackBarTone::plain));
    const Share share = m_share;
    std::exception_ptr failure;
    try {
        const auto repository = m_container.read(quotationsRepositoryProvider);
        auto fetching = repository->downloadPdf(quotation.id());
        QByteArray bytes = co_await std::move(fetching);
        if (!screenShown())
            co_return;
        quotationDismiss(downloading);
        // The number comes from the server: it never picks a folder.
        const QString fileName =
            cleanFileName(quotation.quotationNumber() + u".pdf"_s, u"pdf"_s, u"quotation"_s);
        auto sharing = share(std::move(bytes), fileName);
        co_await std::move(sharing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && screenShown()) {
        quotationDismiss(downloading);
        SnackBar::show(m_screen, u"Failed to download PDF: "_s + userMessage(failure),
                       quotationSnack(SnackBarTone::error));
    }
}

} // namespace kelvra

#include "moc_quotation_actions.cpp"
