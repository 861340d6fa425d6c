#include "features/restaurant/floor/ui/floor_plan_editor_dialogs.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kFloorPlanDialogWidth = 400;
constexpr int kFloorSectionDialogWidth = 420;
constexpr int kFloorTableDialogWidth = 480;
constexpr int kFloorBulkDialogWidth = 420;
constexpr int kFloorSwatchSize = 32;

QLineEdit *floorDialogLine(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    return field;
}

void floorDialogDigitsOnly(QLineEdit *field)
{
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), field));
}

// A caption above its field, as one block for a row of fields.
QWidget *floorDialogCell(const QString &caption, QWidget *field, QWidget *parent, int width = 0)
{
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *title = plainLabel(caption, cell);
    title->setProperty("textStyle", u"labelMedium"_s);
    title->setBuddy(field);
    field->setParent(cell);
    field->setAccessibleName(caption);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setPlaceholderText(caption);
    column->addWidget(title);
    column->addWidget(field);
    if (width > 0)
        cell->setFixedWidth(width);
    return cell;
}

void floorDialogFillShapes(QComboBox *choice, bool withIcons, TableShape current)
{
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    for (TableShape shape : floorEditorOfferedShapes()) {
        if (withIcons)
            choice->addItem(QIcon(floorEditorShapePixmap(shape, color)), tableShapeName(shape),
                            static_cast<int>(shape));
        else
            choice->addItem(tableShapeName(shape), static_cast<int>(shape));
    }
    // An oval table shows no choice and stays oval unless another shape is picked.
    choice->setCurrentIndex(static_cast<int>(floorEditorOfferedShapes().indexOf(current)));
}

void floorDialogFillSections(QComboBox *choice, const QList<FloorSectionModel> &sections,
                             bool withDots, const QString &current)
{
    int index = -1;
    for (const FloorSectionModel &section : sections) {
        if (withDots)
            choice->addItem(floorEditorDotIcon(floorEditorParseColor(section.color())),
                            section.name(), section.id());
        else
            choice->addItem(section.name(), section.id());
        if (section.id() == current)
            index = choice->count() - 1;
    }
    // A section outside the plan shows no choice and is kept unless another is picked.
    choice->setCurrentIndex(index);
}

Json floorDialogTableFieldsJson(const TableCreateFields &fields)
{
    return Json{{"floor_plan_id", fields.floorPlanId.toStdString()},
                {"name", fields.name.toStdString()},
                {"max_capacity", fields.maxCapacity},
                {"shape", tableShapeName(fields.shape).toStdString()},
                {"section_id", fields.sectionId.value_or(QString()).toStdString()}};
}

} // namespace

const QList<TableShape> &floorEditorOfferedShapes()
{
    static const QList<TableShape> shapes{TableShape::square, TableShape::round,
                                          TableShape::rectangle};
    return shapes;
}

QIcon floorEditorDotIcon(const std::optional<QColor> &color, int size)
{
    QPixmap dot(size, size);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.value_or(appliedTheme().colors().primary));
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return QIcon(dot);
}

QPixmap floorEditorShapePixmap(TableShape shape, const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, std::max(1.5, size / 12.0)));
    painter.setBrush(Qt::NoBrush);
    const double inset = size * 0.18;
    const QRectF box(inset, inset, size - 2 * inset, size - 2 * inset);
    switch (shape) {
    case TableShape::square:
        painter.drawRoundedRect(box, 1.5, 1.5);
        break;
    case TableShape::round:
    case TableShape::oval:
        painter.drawEllipse(box);
        break;
    case TableShape::rectangle:
        painter.drawRoundedRect(box.adjusted(-inset * 0.5, inset * 0.6, inset * 0.5, -inset * 0.6),
                                1.5, 1.5);
        break;
    }
    return pixmap;
}

// ---- the shared frame ----

FloorEditorDialog::FloorEditorDialog(QWidget *parent, const QString &title, int maxWidth,
                                     const QString &saveLabel)
    : QDialog(parent)
{
    setModal(true);
    m_frame = buildMenuDialogFrame(this, title, maxWidth);
    m_failure = plainLabel(QString(), this);
    m_failure->setObjectName(u"floorEditorDialogFailure"_s);
    m_failure->setProperty("error", true);
    m_failure->setWordWrap(true);
    m_failure->setContentsMargins(24, 0, 24, 0);
    m_failure->hide();
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(outer->indexOf(m_frame.scroll) + 1, m_failure);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"floorEditorDialogCancel"_s);
    m_cancel->setAutoDefault(false);
    m_save = makeButton(ButtonKind::filled, saveLabel, this);
    m_save->setObjectName(u"floorEditorDialogSave"_s);
    m_frame.actions->addWidget(m_cancel);
    m_frame.actions->addWidget(m_save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &FloorEditorDialog::submit);
}

FloorEditorDialog::~FloorEditorDialog() = default;

QVBoxLayout *FloorEditorDialog::column() const
{
    return m_frame.column;
}

QWidget *FloorEditorDialog::body() const
{
    return m_frame.body;
}

void FloorEditorDialog::finishFrame()
{
    m_frame.column->addStretch(1);
    fitMenuDialog(this, m_frame);
}

void FloorEditorDialog::setSave(Save save, std::function<std::optional<QString>()> failureText)
{
    m_write = std::move(save);
    m_failureText = std::move(failureText);
}

void FloorEditorDialog::reject()
{
    if (!m_saving)
        QDialog::reject();
}

void FloorEditorDialog::submit()
{
    if (m_saving)
        return;
    if (!hasSomethingToSave()) {
        reject();
        return;
    }
    if (!m_write) {
        accept();
        return;
    }
    m_tasks.start(runSave(), u"[FloorPlanEditor] dialog save"_s);
}

QCoro::Task<> FloorEditorDialog::runSave()
{
    const QPointer<FloorEditorDialog> alive(this);
    m_saving = true;
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
    m_failure->hide();
    const QString key = m_key.keyFor(sentForm());
    auto saving = m_write(key);
    const bool ok = co_await std::move(saving);
    if (!alive)
        co_return;
    m_saving = false;
    m_save->setEnabled(true);
    m_cancel->setEnabled(true);
    if (ok) {
        accept();
        co_return;
    }
    const std::optional<QString> failure = m_failureText ? m_failureText() : std::nullopt;
    m_failure->setText(failure.value_or(QString()));
    m_failure->setVisible(failure.has_value());
}

// ---- plan ----

FloorPlanDialog::FloorPlanDialog(QWidget *parent, const std::optional<FloorPlanModel> &existing)
    : FloorEditorDialog(parent, existing ? u"Edit Floor Plan"_s : u"New Floor Plan"_s,
                        kFloorPlanDialogWidth, u"Save"_s)
{
    setObjectName(u"floorPlanDialog"_s);
    const FloorPlanDraft start = FloorPlanDraft::forPlan(existing);
    m_name = floorDialogLine(start.name, u"floorPlanName"_s, body());
    m_name->setPlaceholderText(u"Name (e.g. Main Dining)"_s);
    addMenuDialogField(column(), u"Name (e.g. Main Dining)"_s, m_name);
    m_description = floorDialogLine(QString(), u"floorPlanDescription"_s, body());
    m_description->setPlaceholderText(u"Description (optional)"_s);
    addMenuDialogField(column(), u"Description (optional)"_s, m_description);
    m_active = addMenuDialogSwitch(column(), u"Active"_s,
                                   u"Inactive plans are hidden from the runtime Floor screen."_s,
                                   u"floorPlanActive"_s);
    m_active->setChecked(start.isActive);
    finishFrame();
    m_name->setFocus();
}

FloorPlanDraft FloorPlanDialog::draft() const
{
    return {m_name->text(), m_description->text(), m_active->isChecked()};
}

bool FloorPlanDialog::hasSomethingToSave() const
{
    return draft().trimmedName().has_value();
}

Json FloorPlanDialog::sentForm() const
{
    const FloorPlanDraft d = draft();
    return Json{{"name", d.trimmedName().value_or(QString()).toStdString()},
                {"description", d.sentDescription().value_or(QString()).toStdString()},
                {"is_active", d.isActive}};
}

// ---- section ----

FloorSectionDialog::FloorSectionDialog(QWidget *parent,
                                       const std::optional<FloorSectionModel> &existing)
    : FloorEditorDialog(parent, existing ? u"Edit Section"_s : u"New Section"_s,
                        kFloorSectionDialogWidth, u"Save"_s)
    , m_draft(FloorSectionDraft::forSection(existing))
{
    setObjectName(u"floorSectionDialog"_s);
    m_name = floorDialogLine(m_draft.name, u"floorSectionName"_s, body());
    m_name->setPlaceholderText(u"Name (e.g. Bar, Patio, Main)"_s);
    addMenuDialogField(column(), u"Name (e.g. Bar, Patio, Main)"_s, m_name);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &t) { m_draft.name = t; });

    QLabel *colorCaption = plainLabel(u"Color"_s, body());
    colorCaption->setProperty("textStyle", u"labelMedium"_s);
    column()->addWidget(colorCaption);
    auto *swatchRow = new QWidget(body());
    auto *flow = new MenuDialogFlowLayout(swatchRow, 8);
    for (const QString &value : floorEditorPalette()) {
        auto *swatch = new QPushButton(swatchRow);
        swatch->setObjectName(u"floorSectionSwatch_"_s + value.mid(1));
        swatch->setFixedSize(kFloorSwatchSize, kFloorSwatchSize);
        swatch->setToolTip(value);
        swatch->setAccessibleName(value);
        swatch->setAutoDefault(false);
        swatch->setIconSize(QSize(18, 18));
        connect(swatch, &QPushButton::clicked, this, [this, value] {
            m_draft.color = value;
            m_hex->setText(value);
            markSwatches();
        });
        flow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    column()->addWidget(swatchRow);
    m_hex = floorDialogLine(m_draft.color, u"floorSectionHex"_s, body());
    m_hex->setPlaceholderText(u"Hex (e.g. #4F46E5)"_s);
    m_hex->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9a-fA-F#]*"_s), m_hex));
    addMenuDialogField(column(), u"Hex (e.g. #4F46E5)"_s, m_hex);
    connect(m_hex, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_draft.color = text;
        markSwatches();
    });
    m_active = addMenuDialogSwitch(column(), u"Active"_s, QString(), u"floorSectionActive"_s);
    m_active->setChecked(m_draft.isActive);
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_draft.isActive = on; });
    markSwatches();
    finishFrame();
    m_name->setFocus();
}

void FloorSectionDialog::markSwatches()
{
    const int marked = m_draft.markedSwatch();
    for (int i = 0; i < m_swatches.size(); ++i) {
        QPushButton *swatch = m_swatches.at(i);
        const QColor color(floorEditorPalette().at(i));
        const bool on = i == marked;
        swatch->setProperty("marked", on);
        swatch->setStyleSheet(u"QPushButton { background-color: %1; border-radius: %2px; "
                              "border: %3; min-width: 0; padding: 0; }"_s.arg(
                                  color.name(), QString::number(kFloorSwatchSize / 2),
                                  on ? u"2px solid white"_s : u"none"_s));
        swatch->setIcon(on ? QIcon(lineIconPixmap(LineIcon::check, Qt::white, 18)) : QIcon());
        if (on) {
            auto *glow = new QGraphicsDropShadowEffect(swatch);
            QColor soft = color;
            soft.setAlphaF(0.6);
            glow->setColor(soft);
            glow->setBlurRadius(6);
            glow->setOffset(0);
            swatch->setGraphicsEffect(glow);
        } else {
            swatch->setGraphicsEffect(nullptr);
        }
    }
}

bool FloorSectionDialog::hasSomethingToSave() const
{
    return m_draft.trimmedName().has_value();
}

Json FloorSectionDialog::sentForm() const
{
    return Json{{"name", m_draft.trimmedName().value_or(QString()).toStdString()},
                {"color", m_draft.sentColor().value_or(QString()).toStdString()},
                {"is_active", m_draft.isActive}};
}

// ---- table ----

FloorTableDialog::FloorTableDialog(QWidget *parent, const std::optional<TableModel> &existing,
                                   const QList<FloorSectionModel> &sections)
    : FloorEditorDialog(parent, existing ? u"Edit Table"_s : u"New Table"_s, kFloorTableDialogWidth,
                        u"Save"_s)
    , m_draft(FloorTableDraft::forTable(existing, sections))
{
    setObjectName(u"floorTableDialog"_s);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    m_name = floorDialogLine(m_draft.name, u"floorTableName"_s, body());
    m_number = floorDialogLine(m_draft.number, u"floorTableNumber"_s, body());
    nameRow->addWidget(floorDialogCell(u"Name / label (e.g. Table 1, A1)"_s, m_name, body()), 1);
    nameRow->addWidget(floorDialogCell(u"Number (opt)"_s, m_number, body(), 110));
    column()->addLayout(nameRow);

    m_section = new QComboBox(body());
    m_section->setObjectName(u"floorTableSection"_s);
    floorDialogFillSections(m_section, sections, true, m_draft.sectionId);
    auto *sectionRow = new QHBoxLayout;
    auto *sectionIcon = new QLabel(body());
    sectionIcon->setPixmap(
        lineIconPixmap(LineIcon::dashboard, appliedTheme().colors().onSurfaceVariant, 20));
    sectionRow->addWidget(sectionIcon);
    sectionRow->addWidget(m_section, 1);
    auto *sectionBlock = new QWidget(body());
    sectionBlock->setLayout(sectionRow);
    sectionRow->setContentsMargins(0, 0, 0, 0);
    addMenuDialogField(column(), u"Section"_s, sectionBlock);

    m_shape = new QComboBox(body());
    m_shape->setObjectName(u"floorTableShape"_s);
    floorDialogFillShapes(m_shape, true, m_draft.shape);
    addMenuDialogField(column(), u"Shape"_s, m_shape);

    auto *capacityRow = new QHBoxLayout;
    capacityRow->setSpacing(12);
    m_min = floorDialogLine(m_draft.minCapacity, u"floorTableMin"_s, body());
    m_max = floorDialogLine(m_draft.maxCapacity, u"floorTableMax"_s, body());
    floorDialogDigitsOnly(m_min);
    floorDialogDigitsOnly(m_max);
    capacityRow->addWidget(floorDialogCell(u"Min capacity"_s, m_min, body()), 1);
    capacityRow->addWidget(floorDialogCell(u"Max capacity"_s, m_max, body()), 1);
    column()->addLayout(capacityRow);

    m_active = addMenuDialogSwitch(
        column(), u"Active"_s,
        u"Disabled tables stay in the plan but are hidden from the runtime Floor screen."_s,
        u"floorTableActive"_s);
    m_active->setChecked(m_draft.isActive);
    m_reservable = addMenuDialogSwitch(column(), u"Reservable"_s,
                                       u"Allow this table to be booked for reservations."_s,
                                       u"floorTableReservable"_s);
    m_reservable->setChecked(m_draft.isReservable);
    // A subtitle on one line would widen the form past the dialog's edge.
    for (const QString &name : {u"floorTableActiveSubtitle"_s, u"floorTableReservableSubtitle"_s}) {
        if (auto *subtitle = body()->findChild<QLabel *>(name))
            subtitle->setWordWrap(true);
    }

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &t) { m_draft.name = t; });
    connect(m_number, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_draft.number = t; });
    connect(m_min, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_draft.minCapacity = t; });
    connect(m_max, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_draft.maxCapacity = t; });
    connect(m_section, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_draft.sectionId = m_section->itemData(index).toString();
    });
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_draft.shape = static_cast<TableShape>(m_shape->itemData(index).toInt());
    });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_draft.isActive = on; });
    connect(m_reservable, &QCheckBox::toggled, this,
            [this](bool on) { m_draft.isReservable = on; });
    finishFrame();
    m_name->setFocus();
}

bool FloorTableDialog::hasSomethingToSave() const
{
    return m_draft.trimmedName().has_value();
}

Json FloorTableDialog::sentForm() const
{
    const std::optional<TableCreateFields> fields = m_draft.createFields(QString());
    if (!fields)
        return Json::object();
    Json form = floorDialogTableFieldsJson(*fields);
    form["number"] = fields->number.value_or(QString()).toStdString();
    form["min_capacity"] = fields->minCapacity.value_or(0);
    form["is_active"] = m_draft.isActive;
    form["is_reservable"] = m_draft.isReservable;
    return form;
}

// ---- bulk add ----

FloorBulkAddDialog::FloorBulkAddDialog(QWidget *parent, const QList<TableModel> &tables,
                                       const QList<FloorSectionModel> &sections)
    : FloorEditorDialog(parent, u"Bulk add tables"_s, kFloorBulkDialogWidth, u"Create"_s)
    , m_draft(FloorBulkAddDraft::forPlan(tables, sections))
{
    setObjectName(u"floorBulkAddDialog"_s);
    auto *first = new QHBoxLayout;
    first->setSpacing(12);
    m_prefix = floorDialogLine(m_draft.prefix, u"floorBulkPrefix"_s, body());
    m_start = floorDialogLine(m_draft.start, u"floorBulkStart"_s, body());
    m_count = floorDialogLine(m_draft.count, u"floorBulkCount"_s, body());
    floorDialogDigitsOnly(m_start);
    floorDialogDigitsOnly(m_count);
    first->addWidget(floorDialogCell(u"Name prefix"_s, m_prefix, body()), 1);
    first->addWidget(floorDialogCell(u"Start #"_s, m_start, body(), 90));
    first->addWidget(floorDialogCell(u"Count"_s, m_count, body(), 90));
    column()->addLayout(first);

    m_section = new QComboBox(body());
    m_section->setObjectName(u"floorBulkSection"_s);
    floorDialogFillSections(m_section, sections, false, m_draft.sectionId);
    addMenuDialogField(column(), u"Section"_s, m_section);

    auto *second = new QHBoxLayout;
    second->setSpacing(12);
    m_shape = new QComboBox(body());
    m_shape->setObjectName(u"floorBulkShape"_s);
    floorDialogFillShapes(m_shape, false, m_draft.shape);
    m_seats = floorDialogLine(m_draft.seats, u"floorBulkSeats"_s, body());
    floorDialogDigitsOnly(m_seats);
    second->addWidget(floorDialogCell(u"Shape"_s, m_shape, body()), 1);
    second->addWidget(floorDialogCell(u"Seats each"_s, m_seats, body(), 130));
    column()->addLayout(second);

    connect(m_prefix, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_draft.prefix = t; });
    connect(m_start, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_draft.start = t; });
    connect(m_count, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_draft.count = t; });
    connect(m_seats, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_draft.seats = t; });
    connect(m_section, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_draft.sectionId = m_section->itemData(index).toString();
    });
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_draft.shape = static_cast<TableShape>(m_shape->itemData(index).toInt());
    });
    finishFrame();
    m_prefix->setFocus();
}

bool FloorBulkAddDialog::hasSomethingToSave() const
{
    return m_draft.isRunnable();
}

Json FloorBulkAddDialog::sentForm() const
{
    return Json{{"prefix", m_draft.prefix.trimmed().toStdString()},
                {"start", floorEditorInteger(m_draft.start, 1)},
                {"count", floorEditorInteger(m_draft.count, 0)},
                {"seats", floorEditorInteger(m_draft.seats, 4)},
                {"section_id", m_draft.sectionId.toStdString()},
                {"shape", tableShapeName(m_draft.shape).toStdString()}};
}

} // namespace kelvra

#include "moc_floor_plan_editor_dialogs.cpp"
