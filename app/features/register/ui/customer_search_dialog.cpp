#include "features/register/ui/customer_search_dialog.h"

#include "features/navigation/state/router_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"
#include "ui_common/width_class.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace kelvra {

namespace {

constexpr int kCustomerDialogWideWidth = 500;
constexpr int kCustomerDialogHeight = 600;
constexpr int kCustomerDialogNarrowInset = 48;
constexpr int kCustomerDialogNarrowMargin = 8;
const QString kCustomerCreditProbe = QStringLiteral("/customers/1/credit");

// Pages of the tabs' content, in stack order.
enum CustomerStatePage {
    customerPromptPage,
    customerSearchingPage,
    customerFailedPage,
    customerNoHitsPage,
    customerNoRecentPage,
    customerListPage,
};

QWidget *customerNotice(LineIcon icon, const QColor &iconColor, const QString &title,
                        QLabel *detail)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    auto *mark = new QLabel(page);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(lineIconPixmap(icon, iconColor, 48));
    layout->addWidget(mark);
    auto *heading = plainLabel(title, page);
    heading->setAlignment(Qt::AlignCenter);
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    layout->addWidget(heading);
    detail->setParent(page);
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);
    detail->setProperty("muted", true);
    layout->addWidget(detail);
    layout->addStretch(1);
    return page;
}

QLineEdit *customerFormField(const QString &objectName, const QString &placeholder, LineIcon icon,
                             QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    field->addAction(lineIcon(icon, appliedTheme().colors().onSurfaceVariant),
                     QLineEdit::LeadingPosition);
    return field;
}

QLabel *customerBadge(const QString &text, const QColor &background, const QColor &foreground,
                      QWidget *parent)
{
    auto *badge = plainLabel(text, parent);
    badge->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 6px;"
                       " font-size: 11px;")
            .arg(background.name(QColor::HexArgb), foreground.name()));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

// A line of text that gives way to its neighbours rather than widening the row.
QLabel *customerRowLine(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(1);
    return label;
}

// One row of the customer list; a click anywhere but its buttons picks the customer.
class CustomerRow final : public QFrame {
public:
    CustomerRow(std::function<void()> onPick, QWidget *parent)
        : QFrame(parent)
        , m_onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("customerRow"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onPick)
            m_onPick();
    }

private:
    std::function<void()> m_onPick;
};

} // namespace

CustomerSearchDialog::CustomerSearchDialog(ProviderContainer &container, QWidget *parent,
                                           CustomerPickFor pickFor)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_container(container)
    , m_form(std::make_unique<CustomerSearchForm>(container, pickFor))
{
    setObjectName(QStringLiteral("customerSearchDialog"));
    setWindowTitle(QStringLiteral("Select Customer"));
    setAttribute(Qt::WA_TranslucentBackground);
    const ColorScheme &colors = appliedTheme().colors();

    QWidget *window = parent ? parent->window() : nullptr;
    const int screenWidth = window ? window->width()
                            : QGuiApplication::primaryScreen()
                                ? QGuiApplication::primaryScreen()->availableGeometry().width()
                                : kCustomerDialogWideWidth;
    m_narrow = screenWidth < kTabletMinWidth;
    if (window)
        window->installEventFilter(this);
    try {
        m_creditOffered = container.read(builtScreensProvider)
                              .offers(*container.read(routerProvider), kCustomerCreditProbe);
    } catch (...) {
        m_creditOffered = false;
    }

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("customerSearchPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#customerSearchPanel { background: %1;"
                                          " border-radius: 16px; }")
                               .arg(colors.surface.name()));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *mark = new QLabel(m_panel);
    mark->setPixmap(lineIconPixmap(LineIcon::search, colors.primary, 22, devicePixelRatioF()));
    header->addWidget(mark);
    auto *title = plainLabel(QStringLiteral("Select Customer"), m_panel);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    header->addWidget(title, 1);
    m_removeWide = makeButton(ButtonKind::text, QStringLiteral("Remove"), m_panel);
    m_removeWide->setObjectName(QStringLiteral("customerRemove"));
    m_removeWide->setIcon(lineIcon(LineIcon::person, colors.error));
    m_removeWide->setStyleSheet(QStringLiteral("color: %1;").arg(colors.error.name()));
    m_removeWide->setAutoDefault(false);
    header->addWidget(m_removeWide);
    m_removeNarrow = new QToolButton(m_panel);
    m_removeNarrow->setObjectName(QStringLiteral("customerRemoveIcon"));
    m_removeNarrow->setIcon(lineIcon(LineIcon::person, colors.error));
    m_removeNarrow->setToolTip(QStringLiteral("Remove customer"));
    m_removeNarrow->setAutoRaise(true);
    header->addWidget(m_removeNarrow);
    m_close = new QToolButton(m_panel);
    m_close->setObjectName(QStringLiteral("customerClose"));
    m_close->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setAutoRaise(true);
    header->addWidget(m_close);
    layout->addLayout(header);

    m_current = plainLabel(QString(), m_panel);
    m_current->setObjectName(QStringLiteral("customerCurrent"));
    m_current->setProperty("muted", true);
    layout->addWidget(m_current);

    m_search = customerFormField(QStringLiteral("customerSearchField"),
                                 QStringLiteral("Search by name, email, or phone..."),
                                 LineIcon::search, m_panel);
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    m_tabs = new QTabBar(m_panel);
    m_tabs->setObjectName(QStringLiteral("customerTabs"));
    m_tabs->addTab(QStringLiteral("Search Results"));
    m_tabs->addTab(QStringLiteral("Recent"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    layout->addWidget(m_tabs);

    // Content: the tabs' states and the list, or the create form.
    m_content = new QStackedWidget(m_panel);
    m_results = new QStackedWidget(m_content);
    m_results->addWidget(customerNotice(
        LineIcon::search, colors.onSurfaceVariant, QStringLiteral("Search for customers"),
        plainLabel(QStringLiteral("Enter at least 2 characters to search"))));
    auto *searching = new QWidget(m_results);
    auto *searchingLayout = new QVBoxLayout(searching);
    auto *busy = new ProgressRing(32, 3.0, QColor(), searching);
    busy->setObjectName(QStringLiteral("customerSearching"));
    searchingLayout->addWidget(busy, 0, Qt::AlignCenter);
    m_results->addWidget(searching);
    m_failureText = plainLabel(QString());
    m_failureText->setObjectName(QStringLiteral("customerSearchFailure"));
    m_results->addWidget(customerNotice(LineIcon::error, colors.error,
                                        QStringLiteral("Search failed"), m_failureText));
    m_results->addWidget(customerNotice(
        LineIcon::person, colors.onSurfaceVariant, QStringLiteral("No customers found"),
        plainLabel(QStringLiteral("Try a different search or create a new customer"))));
    m_results->addWidget(customerNotice(
        LineIcon::history, colors.onSurfaceVariant, QStringLiteral("No recent customers"),
        plainLabel(QStringLiteral("Recently selected customers will appear here"))));
    auto *listScroll = new QScrollArea(m_results);
    listScroll->setObjectName(QStringLiteral("customerList"));
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setWidgetResizable(true);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listHost = new QWidget;
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_listLayout->addStretch(1);
    listScroll->setWidget(m_listHost);
    m_results->addWidget(listScroll);
    m_content->addWidget(m_results);
    m_content->addWidget(buildCreateForm());
    layout->addWidget(m_content, 1);

    m_banner = new QFrame(m_panel);
    m_banner->setObjectName(QStringLiteral("customerBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground);
    QColor bannerBackground = colors.error;
    bannerBackground.setAlpha(30);
    m_banner->setStyleSheet(
        QStringLiteral("#customerBanner { background: %1; border-radius: 8px; }")
            .arg(bannerBackground.name(QColor::HexArgb)));
    auto *bannerLayout = new QHBoxLayout(m_banner);
    bannerLayout->setContentsMargins(10, 8, 10, 8);
    auto *bannerMark = new QLabel(m_banner);
    bannerMark->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 18, devicePixelRatioF()));
    bannerLayout->addWidget(bannerMark);
    m_bannerText = plainLabel(QString(), m_banner);
    m_bannerText->setObjectName(QStringLiteral("customerBannerText"));
    m_bannerText->setWordWrap(true);
    m_bannerText->setStyleSheet(QStringLiteral("color: %1;").arg(colors.error.name()));
    bannerLayout->addWidget(m_bannerText, 1);
    layout->addWidget(m_banner);

    m_bottom = new QStackedWidget(m_panel);
    m_newCustomer = makeButton(ButtonKind::outlined, QStringLiteral("New Customer"), m_bottom);
    m_newCustomer->setObjectName(QStringLiteral("customerNew"));
    m_newCustomer->setIcon(lineIcon(LineIcon::plus, colors.primary));
    m_newCustomer->setAutoDefault(false);
    m_bottom->addWidget(m_newCustomer);
    auto *formButtons = new QWidget(m_bottom);
    auto *formButtonsLayout = new QHBoxLayout(formButtons);
    formButtonsLayout->setContentsMargins(0, 0, 0, 0);
    m_back = makeButton(ButtonKind::text, QStringLiteral("Back to Search"), formButtons);
    m_back->setObjectName(QStringLiteral("customerBack"));
    m_back->setAutoDefault(false);
    formButtonsLayout->addWidget(m_back);
    formButtonsLayout->addStretch(1);
    m_createRing = new ProgressRing(16, 2.0, QColor(), formButtons);
    m_createRing->setObjectName(QStringLiteral("customerCreateBusy"));
    formButtonsLayout->addWidget(m_createRing);
    m_create = makeButton(ButtonKind::filled, QStringLiteral("Create Customer"), formButtons);
    m_create->setObjectName(QStringLiteral("customerCreate"));
    m_create->setAutoDefault(false);
    formButtonsLayout->addWidget(m_create);
    m_bottom->addWidget(formButtons);
    m_bottom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_bottom->setFixedHeight(m_newCustomer->sizeHint().height() + 4);
    layout->addWidget(m_bottom);

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->setQuery(text); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_form->setTab(index == 1 ? CustomerSearchTab::recent : CustomerSearchTab::results);
    });
    connect(m_close, &QToolButton::clicked, this, [this] { m_form->dismiss(); });
    connect(m_removeWide, &QPushButton::clicked, this, [this] { m_form->removeCustomer(); });
    connect(m_removeNarrow, &QToolButton::clicked, this, [this] { m_form->removeCustomer(); });
    connect(m_newCustomer, &QPushButton::clicked, this, [this] { m_form->showCreateForm(); });
    connect(m_back, &QPushButton::clicked, this, [this] { m_form->backToSearch(); });
    connect(m_create, &QPushButton::clicked, this,
            [this] { m_tasks.start(m_form->create(), QStringLiteral("[POS] customer create")); });

    m_form->setOnChanged([this] { refresh(); });
    m_form->setOnClosed([this](const std::optional<CustomerModel> &answer) { closeWith(answer); });
    m_tasks.start(m_form->loadFields(), QStringLiteral("[POS] customer fields"));
    place();
    refresh();
}

CustomerSearchDialog::~CustomerSearchDialog()
{
    m_tasks.end();
    m_form->setOnChanged({});
    m_form->setOnClosed({});
}

QWidget *CustomerSearchDialog::buildCreateForm()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("customerCreateForm"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 4, 4, 4);
    layout->setSpacing(10);
    const ColorScheme &colors = appliedTheme().colors();

    auto *heading = new QHBoxLayout;
    auto *mark = new QLabel(body);
    mark->setPixmap(lineIconPixmap(LineIcon::plus, colors.primary, 18, devicePixelRatioF()));
    heading->addWidget(mark);
    auto *headingText = plainLabel(QStringLiteral("New Customer"), body);
    headingText->setProperty("textStyle", QStringLiteral("titleMedium"));
    heading->addWidget(headingText, 1);
    layout->addLayout(heading);

    auto *names = new QHBoxLayout;
    names->setSpacing(8);
    m_firstName = customerFormField(QStringLiteral("customerFirstName"),
                                    QStringLiteral("First Name"), LineIcon::person, body);
    m_lastName = new QLineEdit(body);
    m_lastName->setObjectName(QStringLiteral("customerLastName"));
    m_lastName->setPlaceholderText(QStringLiteral("Last Name"));
    m_lastName->setAccessibleName(QStringLiteral("Last Name"));
    names->addWidget(m_firstName);
    names->addWidget(m_lastName);
    layout->addLayout(names);
    m_email = customerFormField(QStringLiteral("customerEmail"), QStringLiteral("Email"),
                                LineIcon::envelope, body);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    layout->addWidget(m_email);
    m_phone = customerFormField(QStringLiteral("customerPhone"), QStringLiteral("Phone"),
                                LineIcon::telephone, body);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    layout->addWidget(m_phone);
    m_address = customerFormField(QStringLiteral("customerAddress"), QStringLiteral("Address"),
                                  LineIcon::globe, body);
    layout->addWidget(m_address);

    m_customSection = new QWidget(body);
    m_customLayout = new QVBoxLayout(m_customSection);
    m_customLayout->setContentsMargins(0, 4, 0, 0);
    m_customLayout->setSpacing(6);
    auto *customHeading =
        plainLabel(QStringLiteral("Additional customer information"), m_customSection);
    customHeading->setProperty("textStyle", QStringLiteral("titleSmall"));
    m_customLayout->addWidget(customHeading);
    m_customSection->hide();
    layout->addWidget(m_customSection);

    auto *note = plainLabel(QStringLiteral("At least one of email or phone is required."), body);
    note->setProperty("muted", true);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    scroll->setWidget(body);

    connect(m_firstName, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->firstName = text; });
    connect(m_lastName, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->lastName = text; });
    connect(m_address, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->address = text; });
    connect(m_email, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->setEmail(text); });
    connect(m_phone, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->setPhone(text); });
    return scroll;
}

void CustomerSearchDialog::buildCustomFields()
{
    m_fieldsBuilt = true;
    const QList<OrderCustomFieldModel> &fields = m_form->fields();
    m_customSection->setVisible(!fields.isEmpty());
    for (const OrderCustomFieldModel &field : fields) {
        const QString key = field.key();
        auto *label = plainLabel(
            field.label() + (field.required() ? QStringLiteral(" *") : QString()), m_customSection);
        label->setObjectName(QStringLiteral("customerFieldLabel"));
        m_customLabels.insert(key, label);
        m_customLayout->addWidget(label);
        QWidget *input = nullptr;
        if (field.type() == CustomFieldType::select) {
            auto *combo = new QComboBox(m_customSection);
            combo->addItems(field.options());
            combo->setCurrentIndex(int(field.options().indexOf(m_form->customText(key))));
            if (field.placeholder())
                combo->setPlaceholderText(*field.placeholder());
            connect(combo, &QComboBox::currentTextChanged, this,
                    [this, key](const QString &text) { m_form->setCustomText(key, text); });
            input = combo;
        } else if (field.type() == CustomFieldType::textarea) {
            auto *area = new QPlainTextEdit(m_customSection);
            area->setPlainText(m_form->customText(key));
            area->setPlaceholderText(field.placeholder().value_or(QString()));
            area->setFixedHeight(area->fontMetrics().lineSpacing() * 3 + 16);
            connect(area, &QPlainTextEdit::textChanged, this,
                    [this, key, area] { m_form->setCustomText(key, area->toPlainText()); });
            input = area;
        } else {
            auto *line = new QLineEdit(m_customSection);
            line->setText(m_form->customText(key));
            line->setPlaceholderText(field.placeholder().value_or(QString()));
            if (field.type() == CustomFieldType::email)
                line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
            else if (field.type() == CustomFieldType::number)
                line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            connect(line, &QLineEdit::textChanged, this,
                    [this, key](const QString &text) { m_form->setCustomText(key, text); });
            input = line;
        }
        input->setObjectName(QStringLiteral("customerField_") + key);
        input->setAccessibleName(field.label());
        m_customInputs.insert(key, input);
        m_customLayout->addWidget(input);
        auto *error = plainLabel(QString(), m_customSection);
        error->setObjectName(QStringLiteral("customerFieldError"));
        error->setStyleSheet(
            QStringLiteral("color: %1;").arg(appliedTheme().colors().error.name()));
        error->hide();
        m_customErrors.insert(key, error);
        m_customLayout->addWidget(error);
    }
}

QWidget *CustomerSearchDialog::customInput(const QString &key) const
{
    return m_customInputs.value(key);
}

QLabel *CustomerSearchDialog::customErrorLabel(const QString &key) const
{
    return m_customErrors.value(key);
}

void CustomerSearchDialog::refresh()
{
    if (m_form->isClosed())
        return;
    const ColorScheme &colors = appliedTheme().colors();
    const std::optional<CustomerModel> current = m_form->currentCustomer();
    m_current->setVisible(bool(current));
    if (current)
        m_current->setText(QStringLiteral("Current: ") + current->displayName());
    m_removeWide->setVisible(current && !m_narrow);
    m_removeNarrow->setVisible(current && m_narrow);

    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_form->tab() == CustomerSearchTab::recent ? 1 : 0);
    }
    const bool creating = m_form->createFormShown();
    m_content->setCurrentIndex(creating ? 1 : 0);
    if (!creating) {
        if (m_form->tab() == CustomerSearchTab::recent) {
            const QList<CustomerSearchResult> recent = m_form->recent();
            if (recent.isEmpty()) {
                m_results->setCurrentIndex(customerNoRecentPage);
            } else {
                refreshList(recent);
                m_results->setCurrentIndex(customerListPage);
            }
        } else {
            switch (m_form->resultsView()) {
            case CustomerResultsView::prompt:
                m_results->setCurrentIndex(customerPromptPage);
                break;
            case CustomerResultsView::searching:
                m_results->setCurrentIndex(customerSearchingPage);
                break;
            case CustomerResultsView::failed:
                m_failureText->setText(m_form->searchFailure());
                m_results->setCurrentIndex(customerFailedPage);
                break;
            case CustomerResultsView::empty:
                m_results->setCurrentIndex(customerNoHitsPage);
                break;
            case CustomerResultsView::hits:
                refreshList(m_form->hits());
                m_results->setCurrentIndex(customerListPage);
                break;
            }
        }
    }

    m_banner->setVisible(creating && m_form->banner());
    m_bannerText->setText(m_form->banner().value_or(QString()));
    m_bottom->setCurrentIndex(creating ? 1 : 0);
    m_create->setText(m_form->createButtonText());
    m_create->setEnabled(m_form->canCreate());
    // While it cannot be pressed a ring turns in place of the check mark.
    m_create->setIcon(m_form->canCreate() ? lineIcon(LineIcon::check, colors.onPrimary) : QIcon());
    m_createRing->setVisible(!m_form->canCreate());

    if (!m_form->fieldsLoading() && !m_fieldsBuilt)
        buildCustomFields();
    for (const OrderCustomFieldModel &field : m_form->fields()) {
        const QString error = m_form->customError(field.key());
        if (QLabel *label = m_customErrors.value(field.key())) {
            label->setText(error);
            label->setVisible(!error.isEmpty());
        }
        if (QLabel *label = m_customLabels.value(field.key()))
            label->setStyleSheet(field.required() || !error.isEmpty()
                                     ? QStringLiteral("color: %1;").arg(colors.error.name())
                                     : QString());
        if (QWidget *input = m_customInputs.value(field.key())) {
            input->setStyleSheet(
                error.isEmpty() ? QString()
                                : QStringLiteral("border: 1px solid %1;").arg(colors.error.name()));
        }
    }
}

void CustomerSearchDialog::refreshList(const QList<CustomerSearchResult> &entries)
{
    QList<QString> ids;
    for (const CustomerSearchResult &entry : entries)
        ids << entry.customer.id() + u'|' + entry.customer.displayName();
    const int page = int(m_form->tab());
    if (ids == m_rowIds && page == m_rowsPage)
        return;
    m_rowIds = ids;
    m_rowsPage = page;
    for (QWidget *part : std::as_const(m_listParts)) {
        part->hide();
        part->deleteLater();
    }
    m_listParts.clear();
    m_rows.clear();

    const ColorScheme &colors = appliedTheme().colors();
    int at = 0;
    for (const CustomerSearchResult &entry : entries) {
        const CustomerRowView view = customerRowView(entry);
        auto *row = new CustomerRow([this, entry] { m_form->select(entry); }, m_listHost);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(4, 8, 4, 8);
        rowLayout->setSpacing(10);

        auto *avatar = plainLabel(view.initials, row);
        avatar->setObjectName(QStringLiteral("customerInitials"));
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setFixedSize(40, 40);
        avatar->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 20px;"
                           " font-weight: 600;")
                .arg(colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
        rowLayout->addWidget(avatar, 0, Qt::AlignTop);

        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        auto *nameLine = new QHBoxLayout;
        nameLine->setSpacing(6);
        auto *name = customerRowLine(view.name, row);
        name->setObjectName(QStringLiteral("customerName"));
        name->setStyleSheet(QStringLiteral("font-weight: 600;"));
        nameLine->addWidget(name, 1);
        QLabel *orders = nullptr;
        if (!view.ordersBadge.isEmpty()) {
            orders = customerBadge(view.ordersBadge, colors.secondaryContainer,
                                   colors.onSecondaryContainer, row);
            orders->setObjectName(QStringLiteral("customerOrders"));
            if (m_narrow)
                nameLine->addWidget(orders);
        }
        text->addLayout(nameLine);
        auto addDetail = [&](const QString &value, LineIcon icon) {
            if (value.isEmpty())
                return;
            auto *line = new QHBoxLayout;
            line->setSpacing(4);
            auto *mark = new QLabel(row);
            mark->setPixmap(lineIconPixmap(icon, colors.onSurfaceVariant, 12, devicePixelRatioF()));
            line->addWidget(mark);
            auto *label = customerRowLine(value, row);
            label->setProperty("muted", true);
            line->addWidget(label, 1);
            text->addLayout(line);
        };
        addDetail(view.email, LineIcon::envelope);
        addDetail(view.phone, LineIcon::telephone);
        if (!view.tier.isEmpty()) {
            auto *tier = customerBadge(view.tier, colors.tertiary, colors.onTertiary, row);
            tier->setObjectName(QStringLiteral("customerTier"));
            text->addWidget(tier, 0, Qt::AlignLeft);
        }
        rowLayout->addLayout(text, 1);
        if (orders && !m_narrow)
            rowLayout->addWidget(orders);
        if (m_creditOffered) {
            auto *credit = new QToolButton(row);
            credit->setObjectName(QStringLiteral("customerCreditLedger"));
            credit->setIcon(lineIcon(LineIcon::wallet, colors.onSurfaceVariant));
            credit->setToolTip(QStringLiteral("View credit ledger"));
            credit->setAutoRaise(true);
            const QString id = entry.customer.id();
            connect(credit, &QToolButton::clicked, this, [this, id] {
                m_creditFor = id;
                m_form->dismiss();
            });
            rowLayout->addWidget(credit);
        }
        if (!m_narrow) {
            auto *chevron = new QLabel(row);
            chevron->setPixmap(lineIconPixmap(LineIcon::chevronLeft, colors.onSurfaceVariant, 16,
                                              devicePixelRatioF())
                                   .transformed(QTransform().scale(-1, 1)));
            rowLayout->addWidget(chevron);
        }
        if (at > 0) {
            QFrame *rule = divider(m_listHost);
            m_listLayout->insertWidget(m_listLayout->count() - 1, rule);
            m_listParts.append(rule);
        }
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        m_listParts.append(row);
        m_rows.append(row);
        ++at;
    }
}

void CustomerSearchDialog::closeWith(const std::optional<CustomerModel> &answer)
{
    m_answer = answer;
    QDialog::done(answer ? QDialog::Accepted : QDialog::Rejected);
}

void CustomerSearchDialog::done(int result)
{
    // Escape and other closes go through the form, so it stops listening first.
    if (!m_form->isClosed()) {
        m_form->dismiss();
        return;
    }
    QDialog::done(result);
}

void CustomerSearchDialog::place()
{
    QRect area;
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr)
        area = window->geometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    setGeometry(area);
    QSize panel;
    if (m_narrow) {
        panel = QSize(area.width() - 2 * kCustomerDialogNarrowMargin,
                      std::min(area.height() - kCustomerDialogNarrowInset, kCustomerDialogHeight));
    } else {
        panel = QSize(std::min(kCustomerDialogWideWidth, area.width()),
                      std::min(kCustomerDialogHeight, area.height()));
    }
    m_panel->setGeometry((area.width() - panel.width()) / 2, (area.height() - panel.height()) / 2,
                         panel.width(), panel.height());
}

void CustomerSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
    // After the first frame, so the window has taken activation.
    QTimer::singleShot(0, m_search, [search = QPointer<QLineEdit>(m_search)] {
        if (search)
            search->setFocus(Qt::OtherFocusReason);
    });
}

void CustomerSearchDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        m_form->dismiss();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CustomerSearchDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
}

bool CustomerSearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (parentWidget() && watched == parentWidget()->window() && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QDialog::eventFilter(watched, event);
}

QCoro::Task<std::optional<CustomerModel>>
showCustomerSearchDialog(QWidget *parent, ProviderContainer &container, CustomerPickFor pickFor)
{
    QPointer<CustomerSearchDialog> dialog = new CustomerSearchDialog(container, parent, pickFor);
    co_await showModal(dialog);
    std::optional<CustomerModel> answer;
    std::optional<QString> creditFor;
    if (dialog) {
        answer = dialog->answer();
        creditFor = dialog->creditRequested();
        dialog->deleteLater();
    }
    if (creditFor) {
        try {
            container.read(routerProvider)
                ->pushNamed(QStringLiteral("customerCredit"), {{QStringLiteral("id"), *creditFor}});
        } catch (...) {
            // An id the route cannot carry: the picker simply closed.
        }
    }
    co_return answer;
}

} // namespace kelvra

#include "moc_customer_search_dialog.cpp"
