#include "features/products/ui/product_import_wizard_screen.h"

#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/file_picker.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QStringList kProductImportMatchKeys{u"handle"_s, u"sku"_s, u"barcode"_s};

QLabel *productImportWizardHeading(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"titleSmall"_s);
    return label;
}

QPushButton *productImportSegment(const QString &text, const QString &objectName, QWidget *parent)
{
    QPushButton *button = makeButton(ButtonKind::outlined, text, parent);
    button->setObjectName(objectName);
    button->setCheckable(true);
    return button;
}

} // namespace

ProductImportWizardScreen::ProductImportWizardScreen(ProviderContainer &container, Router &router,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_wizard(std::make_unique<ProductImportWizard>(container))
{
    setObjectName(u"productImportWizardScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton({.objectName = u"productImportWizardBack"_s,
                                        .icon = LineIcon::arrowBack,
                                        .toolTip = u"Back"_s});
    bar->addTitle(u"New product import"_s);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    m_steps = new QStackedWidget(page);
    m_steps->setObjectName(u"productImportWizardSteps"_s);
    m_steps->addWidget(buildFileStep());
    m_steps->addWidget(buildConfigureStep());
    m_review = new QWidget(m_steps);
    m_review->setObjectName(u"productImportWizardReview"_s);
    new QVBoxLayout(m_review);
    m_steps->addWidget(m_review);

    const QStringList titles{u"Choose a file"_s, u"Configure"_s, u"Review and start"_s};
    for (int i = 0; i < titles.size(); ++i) {
        QPushButton *title =
            makeButton(ButtonKind::text, QString::number(i + 1) + u"  "_s + titles[i], page);
        title->setObjectName(u"productImportWizardStep%1"_s.arg(i));
        connect(title, &QPushButton::clicked, this, [this, i] { m_wizard->openStep(i); });
        m_stepTitles.append(title);
        column->addWidget(title, 0, Qt::AlignLeft);
    }
    column->addWidget(m_steps);

    auto *controls = new QHBoxLayout;
    m_primary = makeButton(ButtonKind::filled, QString(), page);
    m_primary->setObjectName(u"productImportWizardPrimary"_s);
    m_secondary = makeButton(ButtonKind::text, QString(), page);
    m_secondary->setObjectName(u"productImportWizardSecondary"_s);
    controls->addWidget(m_primary);
    controls->addWidget(m_secondary);
    controls->addStretch(1);
    column->addLayout(controls);
    column->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router.canPop())
            m_router.pop();
        else
            m_router.go(u"/products/imports"_s);
    });
    connect(m_primary, &QPushButton::clicked, this,
            [this] { m_tasks.start(pressPrimary(), u"productImportWizardNext"_s); });
    connect(m_secondary, &QPushButton::clicked, this, [this] { pressSecondary(); });

    m_wizard->onChanged = [this] { refresh(); };
    m_platformWatch = container.listen(
        productImportPlatformsProvider,
        [this](const AsyncValue<QList<ProductImportPlatform>> *,
               const AsyncValue<QList<ProductImportPlatform>> &) { refreshPlatforms(); });
    m_controllerWatch = container.listen(
        productImportControllerProvider,
        [](const ProductImportControllerState *, const ProductImportControllerState &) {});
    refreshPlatforms();
    refresh();
}

ProductImportWizardScreen::~ProductImportWizardScreen()
{
    m_tasks.end();
    m_wizard->onChanged = nullptr;
}

QWidget *ProductImportWizardScreen::buildFileStep()
{
    auto *step = new QWidget(this);
    step->setObjectName(u"productImportWizardFileStep"_s);
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    auto *box = new QFrame(step);
    box->setObjectName(u"productImportWizardFileBox"_s);
    box->setProperty("card", true);
    auto *boxColumn = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    m_fileIcon = new QLabel(box);
    row->addWidget(m_fileIcon);
    auto *texts = new QVBoxLayout;
    m_fileHeading = plainLabel(u"Drop a CSV or XLSX file here"_s, box);
    m_fileHeading->setObjectName(u"productImportWizardFileHeading"_s);
    m_fileHeading->setProperty("textStyle", u"titleSmall"_s);
    texts->addWidget(m_fileHeading);
    m_fileName = plainLabel(QString(), box);
    m_fileName->setObjectName(u"productImportWizardFileName"_s);
    m_fileName->setProperty("textStyle", u"titleSmall"_s);
    m_fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_fileName);
    m_fileLine = plainLabel(QString(), box);
    m_fileLine->setObjectName(u"productImportWizardFileLine"_s);
    m_fileLine->setProperty("muted", true);
    texts->addWidget(m_fileLine);
    row->addLayout(texts, 1);
    m_choose = makeButton(ButtonKind::outlined, u"Choose file"_s, box);
    m_choose->setObjectName(u"productImportWizardChoose"_s);
    row->addWidget(m_choose);
    boxColumn->addLayout(row);
    m_uploadBar = new QProgressBar(box);
    m_uploadBar->setRange(0, 0);
    m_uploadBar->setTextVisible(false);
    m_uploadBar->setFixedHeight(4);
    boxColumn->addWidget(m_uploadBar);
    column->addWidget(box);
    m_fileError = plainLabel(QString(), step);
    m_fileError->setObjectName(u"productImportWizardFileError"_s);
    m_fileError->setProperty("error", true);
    m_fileError->setWordWrap(true);
    column->addWidget(m_fileError);
    QLabel *tip = plainLabel(
        u"Tip: pick \"Dry run\" on the next step to preview changes before committing."_s, step);
    tip->setProperty("muted", true);
    tip->setWordWrap(true);
    column->addWidget(tip);
    connect(m_choose, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickFile(), u"productImportWizardPick"_s); });
    return step;
}

QWidget *ProductImportWizardScreen::buildConfigureStep()
{
    auto *step = new QWidget(this);
    step->setObjectName(u"productImportWizardConfigureStep"_s);
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(productImportWizardHeading(u"Source platform"_s, step));
    m_platformsLoading = new QProgressBar(step);
    m_platformsLoading->setRange(0, 0);
    m_platformsLoading->setTextVisible(false);
    m_platformsLoading->setFixedHeight(3);
    column->addWidget(m_platformsLoading);
    m_platformError = plainLabel(u"Could not load platforms — using auto-detect."_s, step);
    m_platformError->setObjectName(u"productImportWizardPlatformError"_s);
    m_platformError->setProperty("error", true);
    column->addWidget(m_platformError);
    m_platforms = new QComboBox(step);
    m_platforms->setObjectName(u"productImportWizardPlatforms"_s);
    column->addWidget(m_platforms);
    connect(m_platforms, &QComboBox::activated, this, [this](int index) {
        m_wizard->setSourcePlatform(m_platforms->itemData(index).toString());
    });

    column->addWidget(productImportWizardHeading(u"Run mode"_s, step));
    auto *modes = new QHBoxLayout;
    m_dryRun = productImportSegment(u"Dry run"_s, u"productImportWizardDryRun"_s, step);
    m_commit = productImportSegment(u"Commit"_s, u"productImportWizardCommit"_s, step);
    modes->addWidget(m_dryRun);
    modes->addWidget(m_commit);
    modes->addStretch(1);
    column->addLayout(modes);
    m_modeNote = plainLabel(QString(), step);
    m_modeNote->setObjectName(u"productImportWizardModeNote"_s);
    m_modeNote->setProperty("muted", true);
    column->addWidget(m_modeNote);
    connect(m_dryRun, &QPushButton::clicked, this,
            [this] { m_wizard->setMode(ProductImportMode::dryRun); });
    connect(m_commit, &QPushButton::clicked, this,
            [this] { m_wizard->setMode(ProductImportMode::commit); });

    column->addWidget(productImportWizardHeading(u"When a product already exists"_s, step));
    auto *strategies = new QHBoxLayout;
    m_update = productImportSegment(u"Update"_s, u"productImportWizardUpdate"_s, step);
    m_skip = productImportSegment(u"Skip"_s, u"productImportWizardSkip"_s, step);
    strategies->addWidget(m_update);
    strategies->addWidget(m_skip);
    strategies->addStretch(1);
    column->addLayout(strategies);
    connect(m_update, &QPushButton::clicked, this,
            [this] { m_wizard->setUpdateStrategy(ProductImportUpdateStrategy::update); });
    connect(m_skip, &QPushButton::clicked, this,
            [this] { m_wizard->setUpdateStrategy(ProductImportUpdateStrategy::skip); });

    column->addWidget(productImportWizardHeading(u"Match existing products by"_s, step));
    auto *chips = new QHBoxLayout;
    for (const QString &key : kProductImportMatchKeys) {
        QPushButton *chip = productImportSegment(ProductImportWizard::matchKeyLabel(key),
                                                 u"productImportWizardMatch_"_s + key, step);
        connect(chip, &QPushButton::clicked, this,
                [this, key](bool on) { m_wizard->setMatchKey(key, on); });
        chips->addWidget(chip);
        m_matchChips.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    column->addWidget(productImportWizardHeading(u"Inventory locations"_s, step));
    m_autoCreate = new QCheckBox(u"Auto-create missing locations"_s, step);
    m_autoCreate->setObjectName(u"productImportWizardAutoCreate"_s);
    column->addWidget(m_autoCreate);
    QLabel *autoNote =
        plainLabel(u"Create new inventory locations referenced in the file."_s, step);
    autoNote->setProperty("muted", true);
    column->addWidget(autoNote);
    connect(m_autoCreate, &QCheckBox::toggled, this,
            [this](bool on) { m_wizard->setAutoCreateLocations(on); });
    m_location = new QLineEdit(step);
    m_location->setObjectName(u"productImportWizardLocation"_s);
    m_location->setPlaceholderText(u"Default location code (optional)"_s);
    column->addWidget(m_location);
    QLabel *locationNote =
        plainLabel(u"Used when a row has stock but no location specified."_s, step);
    locationNote->setProperty("muted", true);
    column->addWidget(locationNote);
    connect(m_location, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_wizard->setDefaultLocationCode(text); });
    return step;
}

QPushButton *ProductImportWizardScreen::modeButton(ProductImportMode mode) const
{
    return mode == ProductImportMode::dryRun ? m_dryRun : m_commit;
}

QPushButton *ProductImportWizardScreen::strategyButton(ProductImportUpdateStrategy strategy) const
{
    return strategy == ProductImportUpdateStrategy::update ? m_update : m_skip;
}

QPushButton *ProductImportWizardScreen::matchChip(const QString &key) const
{
    const qsizetype at = kProductImportMatchKeys.indexOf(key);
    return at < 0 ? nullptr : m_matchChips.at(at);
}

void ProductImportWizardScreen::refresh()
{
    const ProductImportWizard::State &state = m_wizard->state();
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    const bool busy = m_wizard->isBusy();

    for (int i = 0; i < m_stepTitles.size(); ++i) {
        QPushButton *title = m_stepTitles[i];
        const bool complete = (i == 0 && state.file) || (i == 1 && state.step == 2);
        title->setIcon(complete ? lineIcon(LineIcon::checkCircle, colors.primary) : QIcon());
        title->setEnabled(i <= state.step);
        QFont font = title->font();
        font.setBold(i == state.step);
        title->setFont(font);
    }
    m_steps->setCurrentIndex(state.step);

    m_fileHeading->setVisible(!state.file);
    m_fileName->setVisible(state.file.has_value());
    m_fileName->setText(state.file ? state.file->name : QString());
    m_fileLine->setText(state.file ? m_wizard->fileLine() : u"Up to 25 MB • CSV, TXT, XLS, XLSX"_s);
    m_fileIcon->setPixmap(
        lineIconPixmap(!state.file ? LineIcon::uploadFile
                                   : (state.upload ? LineIcon::checkCircle : LineIcon::note),
                       colors.primary, 28, ratio));
    m_choose->setText(state.file ? u"Change"_s : u"Choose file"_s);
    m_choose->setEnabled(!state.uploading);
    m_uploadBar->setVisible(state.uploading);
    m_fileError->setVisible(state.fileError.has_value());
    m_fileError->setText(state.fileError.value_or(QString()));

    m_dryRun->setChecked(state.mode == ProductImportMode::dryRun);
    m_commit->setChecked(state.mode == ProductImportMode::commit);
    m_modeNote->setText(state.mode == ProductImportMode::dryRun
                            ? u"Validates the file without writing any changes."_s
                            : u"Writes products and variants to your catalog."_s);
    m_update->setChecked(state.updateStrategy == ProductImportUpdateStrategy::update);
    m_skip->setChecked(state.updateStrategy == ProductImportUpdateStrategy::skip);
    for (int i = 0; i < m_matchChips.size(); ++i)
        m_matchChips[i]->setChecked(state.matchKeys.contains(kProductImportMatchKeys[i]));
    m_autoCreate->setChecked(state.autoCreateLocations);
    if (m_location->text() != state.defaultLocationCode)
        m_location->setText(state.defaultLocationCode);
    const int platform = m_platforms->findData(state.sourcePlatform);
    if (platform >= 0)
        m_platforms->setCurrentIndex(platform);

    refreshReview();
    m_primary->setText(m_wizard->primaryLabel());
    m_primary->setEnabled(!busy);
    const LineIcon icon = state.step == 0                           ? LineIcon::uploadFile
                          : state.step == 1                         ? LineIcon::chevronRight
                          : state.mode == ProductImportMode::dryRun ? LineIcon::eye
                                                                    : LineIcon::rocket;
    m_primary->setIcon(lineIcon(icon, colors.onPrimary));
    m_secondary->setText(m_wizard->secondaryLabel());
    m_secondary->setEnabled(!busy);
    m_themeRedraw.drawn();
}

void ProductImportWizardScreen::refreshPlatforms()
{
    const AsyncValue<QList<ProductImportPlatform>> &value =
        m_container.read(productImportPlatformsProvider);
    const bool loading = value.isLoading() && !value.hasValue() && !value.hasError();
    m_platformsLoading->setVisible(loading);
    m_platformError->setVisible(value.hasError());
    const QList<ProductImportPlatform> *platforms =
        value.hasError() ? nullptr : value.valueOrNull();
    m_platforms->setVisible(platforms != nullptr);
    m_platforms->clear();
    if (platforms) {
        for (const ProductImportPlatform &platform : *platforms)
            m_platforms->addItem(platform.label, platform.key);
        const int at = m_platforms->findData(m_wizard->state().sourcePlatform);
        m_platforms->setCurrentIndex(std::max(0, at));
    }
}

void ProductImportWizardScreen::refreshReview()
{
    auto *column = static_cast<QVBoxLayout *>(m_review->layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *rows = new QWidget(m_review);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    int line = 0;
    for (const auto &[label, value] : m_wizard->reviewRows()) {
        QLabel *name = plainLabel(label, rows);
        name->setProperty("muted", true);
        QLabel *shown = plainLabel(value, rows);
        shown->setObjectName(u"productImportReview_"_s + label);
        grid->addWidget(name, line, 0);
        grid->addWidget(shown, line, 1);
        ++line;
    }
    grid->setColumnStretch(1, 1);
    column->addWidget(rows);
    const bool dryRun = m_wizard->state().mode == ProductImportMode::dryRun;
    m_reviewBanner =
        plainLabel(dryRun ? u"Dry run only — nothing will be saved to your catalog."_s
                          : u"This will create or update products in your live catalog."_s,
                   m_review);
    m_reviewBanner->setObjectName(u"productImportWizardReviewBanner"_s);
    m_reviewBanner->setWordWrap(true);
    m_reviewBanner->setProperty(dryRun ? "muted" : "error", true);
    column->addWidget(m_reviewBanner);
}

QCoro::Task<> ProductImportWizardScreen::pickFile()
{
    if (m_wizard->state().uploading)
        co_return;
    QPointer<ProductImportWizardScreen> self(this);
    auto picking =
        filePicker().pickFile(this, u"Product file"_s, {u"csv"_s, u"txt"_s, u"xls"_s, u"xlsx"_s});
    const std::optional<PickedFile> picked = co_await std::move(picking);
    if (!self || !picked || m_wizard->state().uploading)
        co_return;
    m_wizard->pickFile(ProductImportWizard::readFile(picked->path, picked->name, picked->size));
}

QCoro::Task<> ProductImportWizardScreen::pressPrimary()
{
    QPointer<ProductImportWizardScreen> self(this);
    Router *router = &m_router;
    auto pressing = m_wizard->next();
    const ProductImportWizard::Outcome outcome = co_await std::move(pressing);
    if (!self)
        co_return;
    if (outcome.message) {
        SnackBarOptions options;
        if (outcome.isError)
            options.tone = SnackBarTone::error;
        if (outcome.messageFor.count() > 0)
            options.duration = outcome.messageFor;
        SnackBar::show(this, *outcome.message, options);
    }
    if (outcome.started) {
        // The job's page takes this one's place: back from it is the imports list.
        const QString location = AppRoutes::productImportDetailFor(outcome.started->id());
        router->pop();
        router->push(location);
    }
}

void ProductImportWizardScreen::pressSecondary()
{
    if (!m_wizard->back()) {
        if (m_router.canPop())
            m_router.pop();
        else
            m_router.go(u"/products/imports"_s);
    }
}

void ProductImportWizardScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

} // namespace kelvra

#include "moc_product_import_wizard_screen.cpp"
