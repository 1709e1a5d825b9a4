/*
 * Builds the project data page: the customer text fields, the equipment, temperature, frequency,
 * harmonics and voltage options, the calculation-type choice, and a stacked pair of panels for
 * billing readings or contracted power. LoadProjectData fills every control from a project, and
 * StoreProjectData writes them back; StoreCustomerData writes only the customer texts. Checking an
 * equipment type enables or disables the installation options, and checking a calculation type
 * switches the stacked panel. Changes the user makes are forwarded through the
 * calculationInputChanged and customerTextEdited signals.
 */
#include "datapage.h"

#include "consumption.h"
#include "project.h"
#include "widgets/numberbox.h"
#include "widgets/toggleswitch.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <limits>

namespace {

// One column of the billing grid: its object name, which is stored as UserRole data of the header
// item; its header text; and its width in pixels.
struct GridColumn {
    const char* name;
    const char* header;
    int width; // 0: the width the other columns leave
};

// The order must match the cells ShowConsumptionList fills: period, year, kWh, kVArh, peak demand,
// input transformer. Only the last column has width 0, so it alone stretches to fill the rest of
// the grid.
constexpr std::array<GridColumn, 6> GridColumns { {
    { "PeriodColumn", "Mes/Bimestre", 129 },
    { "YearColumn", "Año", 103 },
    { "kwhtColumn", "kWh totales", 151 },
    { "kvarhColumn", "kVArh totales", 135 },
    { "PeakDemandColumn", "Máxima demanda (kW)", 151 },
    { "InputTransformerColumn", "Transformador de entrada (kVA)", 0 },
} };

// The text is read as UTF-8 because the captions hold accented letters, for example "Dirección" or
// "Teléfono".
QLabel* caption(QWidget* parent, const char* text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// The grid's add, edit and delete buttons share this fixed 92 × 32 size, with a 20-pixel icon
// beside the text. No text, icon or click handler is set here.
QToolButton* entryButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(92, 32);
    button->setAutoRaise(false);
    return button;
}

} // namespace

// The bands are stacked from top to bottom in this order: customer fields, options, calculation
// type, and then the stacked panels.
DataPage::DataPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DataPage"));
    auto* layout = new QVBoxLayout(this);
    // Narrow side margins leave the billing grid room for its last column's
    // header beside a vertical scroll bar.
    layout->setContentsMargins(5, 6, 5, 4);
    layout->setSpacing(6);
    layout->addWidget(buildCustomerBand());
    layout->addWidget(buildOptionsBand());
    layout->addWidget(buildCalculationTypeBand());

    // Index 0 is the consumption panel and index 1 is the contracted-power panel. The
    // calculation-type handlers switch panels by widget, not by index.
    TabControlConsumption = new QStackedWidget(this);
    TabControlConsumption->setObjectName(QStringLiteral("TabControlConsumption"));
    TabControlConsumption->addWidget(buildConsumptionPanel());
    TabControlConsumption->addWidget(buildContractedPowerPanel());
    // A stretch factor of 1 gives the stacked panels all the height the fixed bands leave over.
    layout->addWidget(TabControlConsumption, 1);

    // toggled is emitted by setChecked as well as by clicks, so loading a project also switches
    // the panel and the installation options. Each handler acts only on its checked half.
    connect(BatteryType_ferimont, &QRadioButton::toggled, this, &DataPage::BatteryType_ferimontChange);
    connect(BatteryType_lumarest, &QRadioButton::toggled, this, &DataPage::BatteryType_lumarestChange);
    connect(BatteryType_battery, &QRadioButton::toggled, this, &DataPage::BatteryType_batteryChange);
    connect(CalculationType_consumption, &QRadioButton::toggled, this, &DataPage::CalculationType_consumptionChange);
    connect(CalculationType_contracted_power, &QRadioButton::toggled, this,
        &DataPage::CalculationType_contracted_powerChange);

    // clicked comes for the user's clicks only, and also on a button that
    // was already selected.
    for (QRadioButton* button : findChildren<QRadioButton*>())
        connect(button, &QRadioButton::clicked, this, &DataPage::calculationInputChanged);
    for (ToggleSwitch* toggle : { harmonics, HasInputTransformer })
        connect(toggle, &ToggleSwitch::clicked, this, &DataPage::calculationInputChanged);
    for (NumberBox* box : { ConsumptionList_WorkHours, MaximumPowerEdit, InputTransformerEdit })
        connect(box, &NumberBox::userEdited, this, &DataPage::calculationInputChanged);
    // The power factor box is a DecimalBox, not a NumberBox, so its userEdited signal is connected
    // on its own.
    connect(ConsumptionList_Powerfactor, &DecimalBox::userEdited, this, &DataPage::calculationInputChanged);
    // The seven customer edits report typed changes separately from the calculation inputs.
    for (QLineEdit* edit :
        { BusinessNameEdit, UserNameEdit, AddressEdit, StateEdit, PlaceEdit, DistributionEdit, TelephoneEdit })
        connect(edit, &QLineEdit::textEdited, this, &DataPage::customerTextEdited);
}

// The edit is created on the page itself; adding it to the customer band's grid later reparents it
// to that band.
QLineEdit* DataPage::customerEdit(const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    // A line edit cuts at 32767 characters by default; the texts have no
    // limit, and a longer one read from a file must be saved back whole.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

// Each radio button is auto-exclusive only among siblings of the same parent. The parent passed in
// therefore decides which buttons form one choice.
QRadioButton* DataPage::radio(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The customer fields sit in four rows of a five-column grid. Captions go in columns 0 and 3,
// edits in columns 1 and 4, and column 2 is a gap at least 12 pixels wide. The business name spans
// columns 1 to 4.
QWidget* DataPage::buildCustomerBand()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("CustomerLayout"));
    BusinessNameEdit = customerEdit("BusinessNameEdit");
    UserNameEdit = customerEdit("UserNameEdit");
    AddressEdit = customerEdit("AddressEdit");
    StateEdit = customerEdit("StateEdit");
    PlaceEdit = customerEdit("PlaceEdit");
    DistributionEdit = customerEdit("DistributionEdit");
    TelephoneEdit = customerEdit("TelephoneEdit");

    auto* grid = new QGridLayout(band);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    grid->addWidget(caption(band, "Empresa", BusinessNameEdit), 0, 0);
    grid->addWidget(BusinessNameEdit, 0, 1, 1, 4);
    grid->addWidget(caption(band, "Nombre del cliente", UserNameEdit), 1, 0);
    grid->addWidget(UserNameEdit, 1, 1);
    grid->addWidget(caption(band, "Dirección de la empresa", AddressEdit), 1, 3);
    grid->addWidget(AddressEdit, 1, 4);
    grid->addWidget(caption(band, "Provincia", StateEdit), 2, 0);
    grid->addWidget(StateEdit, 2, 1);
    grid->addWidget(caption(band, "Localidad/Población", PlaceEdit), 2, 3);
    grid->addWidget(PlaceEdit, 2, 4);
    grid->addWidget(caption(band, "Distribuidor", DistributionEdit), 3, 0);
    grid->addWidget(DistributionEdit, 3, 1);
    grid->addWidget(caption(band, "Teléfono", TelephoneEdit), 3, 3);
    grid->addWidget(TelephoneEdit, 3, 4);
    // Only the two edit columns stretch, and they share any spare width equally.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(4, 1);
    return band;
}

// Three columns sit side by side in the stretch ratio 5:4:5. They hold the equipment type;
// temperature above frequency; and the harmonics switch above voltage. Each group box parents its
// own radio buttons, so each set is exclusive only within its box.
QWidget* DataPage::buildOptionsBand()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("OptionsLayout"));

    BatteryTypeGroupBox = new QGroupBox(QStringLiteral("Equipos a calcular "), band);
    BatteryTypeGroupBox->setObjectName(QStringLiteral("BatteryTypeGroupBox"));
    BatteryType_ferimont
        = radio(BatteryTypeGroupBox, "BatteryType_ferimont", "Filtro Economizador de Energía Ferimunt");
    BatteryType_lumarest = radio(BatteryTypeGroupBox, "BatteryType_lumarest", "Sistema de Ahorro Energético Lumarest");
    BatteryType_battery = radio(BatteryTypeGroupBox, "BatteryType_battery", "Baterías de Condensadores");
    auto* batteryLayout = new QVBoxLayout(BatteryTypeGroupBox);
    batteryLayout->addWidget(BatteryType_ferimont);
    batteryLayout->addWidget(BatteryType_lumarest);
    batteryLayout->addWidget(BatteryType_battery);

    TemperatureGroupBox = new QGroupBox(QStringLiteral("Temperatura de la instalación"), band);
    TemperatureGroupBox->setObjectName(QStringLiteral("TemperatureGroupBox"));
    Temperature_less_than_35 = radio(TemperatureGroupBox, "Temperature_less_than_35", "Menor de 35 ºC");
    Temperature_more_than_35 = radio(TemperatureGroupBox, "Temperature_more_than_35", "Mayor de 35 ºC");
    auto* temperatureLayout = new QHBoxLayout(TemperatureGroupBox);
    temperatureLayout->addWidget(Temperature_less_than_35);
    temperatureLayout->addWidget(Temperature_more_than_35);
    temperatureLayout->addStretch();

    FrequencyGroupBox = new QGroupBox(QStringLiteral("Frecuencia"), band);
    FrequencyGroupBox->setObjectName(QStringLiteral("FrequencyGroupBox"));
    Frequency_50hz = radio(FrequencyGroupBox, "Frequency_50hz", "50 Hz");
    Frequency_60hz = radio(FrequencyGroupBox, "Frequency_60hz", "60 Hz");
    auto* frequencyLayout = new QHBoxLayout(FrequencyGroupBox);
    frequencyLayout->addWidget(Frequency_50hz);
    frequencyLayout->addWidget(Frequency_60hz);
    frequencyLayout->addStretch();

    harmonics = new ToggleSwitch(band);
    harmonics->setObjectName(QStringLiteral("harmonics"));
    // The caption is kept as a member because SetInstallationOptionsEnabled greys it out together
    // with the switch.
    harmonicsLabel = caption(band, "Con armónicos de corriente", harmonics);
    harmonicsLabel->setObjectName(QStringLiteral("harmonicsLabel"));

    VoltageGroupBox = new QGroupBox(QStringLiteral("Voltios (para otros voltajes consultar)"), band);
    VoltageGroupBox->setObjectName(QStringLiteral("VoltageGroupBox"));
    Voltage_400 = radio(VoltageGroupBox, "Voltage_400", "400 volt");
    Voltage_480 = radio(VoltageGroupBox, "Voltage_480", "480 volt");
    Voltage_230 = radio(VoltageGroupBox, "Voltage_230", "230 volt");
    auto* voltageLayout = new QHBoxLayout(VoltageGroupBox);
    voltageLayout->addWidget(Voltage_400);
    voltageLayout->addWidget(Voltage_480);
    voltageLayout->addWidget(Voltage_230);
    voltageLayout->addStretch();

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    middle->addWidget(TemperatureGroupBox);
    middle->addWidget(FrequencyGroupBox);

    // The 6 and 8 pixel margins set the harmonics caption and switch roughly in line with the
    // group boxes' contents beside them.
    auto* harmonicsRow = new QHBoxLayout;
    harmonicsRow->setContentsMargins(6, 8, 6, 8);
    harmonicsRow->addWidget(harmonicsLabel);
    harmonicsRow->addStretch();
    harmonicsRow->addWidget(harmonics);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addLayout(harmonicsRow);
    right->addWidget(VoltageGroupBox);
    // The trailing stretch keeps the right column's controls at the top when the equipment box is
    // taller.
    right->addStretch();

    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(BatteryTypeGroupBox, 5);
    row->addLayout(middle, 4);
    row->addLayout(right, 5);
    return band;
}

// The two calculation-type buttons share this band as parent, which makes them exclusive with each
// other and independent of every other group.
QWidget* DataPage::buildCalculationTypeBand()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("CalculationTypeLayout"));
    CalculationType_consumption = radio(band, "CalculationType_consumption", "Calcular en función del consumo");
    CalculationType_contracted_power
        = radio(band, "CalculationType_contracted_power", "Por potencia contratada o máximetro");
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 2, 0, 2);
    row->setSpacing(30);
    row->addWidget(CalculationType_consumption);
    row->addWidget(CalculationType_contracted_power);
    row->addStretch();
    return band;
}

QWidget* DataPage::buildConsumptionPanel()
{
    CalculationType_consumption_tab = new QWidget(this);
    auto* panel = CalculationType_consumption_tab;
    panel->setObjectName(QStringLiteral("CalculationType_consumption_tab"));

    // The grid starts with no rows; ShowConsumptionList sets the row count and fills the cells.
    ConsumptionListGrid = new QTableWidget(0, static_cast<int>(GridColumns.size()), panel);
    ConsumptionListGrid->setObjectName(QStringLiteral("ConsumptionListGrid"));
    ConsumptionListGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ConsumptionListGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ConsumptionListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are edited in the billing editor, not in place: Tab leaves the
    // grid like any other control, and the arrows move within it.
    ConsumptionListGrid->setTabKeyNavigation(false);
    ConsumptionListGrid->setAlternatingRowColors(true);
    ConsumptionListGrid->setShowGrid(true);
    ConsumptionListGrid->setWordWrap(false);
    ConsumptionListGrid->verticalHeader()->hide();
    ConsumptionListGrid->verticalHeader()->setDefaultSectionSize(22);
    ConsumptionListGrid->horizontalHeader()->setHighlightSections(false);
    // A column with a positive width gets that fixed width, while width 0 switches the column to
    // stretch mode instead.
    for (int column = 0; column < static_cast<int>(GridColumns.size()); ++column) {
        const GridColumn& layout = GridColumns[static_cast<std::size_t>(column)];
        auto* header = new QTableWidgetItem(QString::fromUtf8(layout.header));
        header->setData(Qt::UserRole, QLatin1String(layout.name));
        ConsumptionListGrid->setHorizontalHeaderItem(column, header);
        if (layout.width > 0)
            ConsumptionListGrid->setColumnWidth(column, layout.width);
        else
            ConsumptionListGrid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    // A double-click reports only the row, whichever column was clicked.
    connect(ConsumptionListGrid, &QTableWidget::cellDoubleClicked, this,
        [this](int row, int /*column*/) { emit consumptionRowDoubleClicked(row); });
    connect(ConsumptionListGrid, &QTableWidget::itemSelectionChanged, this, &DataPage::consumptionSelectionChanged);

    // The buttons are kept as members, and nothing in this file connects their clicks.
    m_addButton = entryButton(panel, "EntryAddButton");
    m_editButton = entryButton(panel, "EntryEditButton");
    m_deleteButton = entryButton(panel, "EntryDeleteButton");
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();

    ConsumptionList_PeriodTypeGroupBox = new QGroupBox(QStringLiteral("Tipo de lectura"), panel);
    ConsumptionList_PeriodTypeGroupBox->setObjectName(QStringLiteral("ConsumptionList_PeriodTypeGroupBox"));
    ConsumptionList_PeriodType_monthly
        = radio(ConsumptionList_PeriodTypeGroupBox, "ConsumptionList_PeriodType_monthly", "Mensual");
    ConsumptionList_PeriodType_bimonthly
        = radio(ConsumptionList_PeriodTypeGroupBox, "ConsumptionList_PeriodType_bimonthly", "Bimestral");
    auto* periodLayout = new QHBoxLayout(ConsumptionList_PeriodTypeGroupBox);
    periodLayout->setContentsMargins(8, 2, 8, 4);
    periodLayout->addWidget(ConsumptionList_PeriodType_monthly);
    periodLayout->addWidget(ConsumptionList_PeriodType_bimonthly);

    // Work hours are whole numbers from 0 to 744.
    ConsumptionList_WorkHours = new NumberBox("ConsumptionList_WorkHours", 0, 744, panel);
    ConsumptionList_WorkHours->setMinimumWidth(110);
    // The power factor is limited to 0.0 to 1.0, and a single step moves it by 0.1.
    ConsumptionList_Powerfactor = new DecimalBox("ConsumptionList_Powerfactor", 0.0, 1.0, panel);
    ConsumptionList_Powerfactor->setSingleStep(0.1);
    ConsumptionList_Powerfactor->setMinimumWidth(110);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(10);
    figures->addWidget(ConsumptionList_PeriodTypeGroupBox);
    figures->addSpacing(16);
    figures->addWidget(caption(panel, "Horas de trabajo mensuales", ConsumptionList_WorkHours));
    figures->addWidget(ConsumptionList_WorkHours);
    figures->addSpacing(16);
    figures->addWidget(caption(panel, "Factor de potencia deseado", ConsumptionList_Powerfactor));
    figures->addWidget(ConsumptionList_Powerfactor);
    figures->addStretch();

    // Row 0 holds the grid with its buttons to the right, and only that row stretches. The figures
    // row spans both columns below it.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    grid->addWidget(ConsumptionListGrid, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addLayout(figures, 1, 0, 1, 2);
    grid->setRowStretch(0, 1);
    return panel;
}

QWidget* DataPage::buildContractedPowerPanel()
{
    CalculationType_contracted_power_tab = new QWidget(this);
    auto* panel = CalculationType_contracted_power_tab;
    panel->setObjectName(QStringLiteral("CalculationType_contracted_power_tab"));

    // Both whole-number boxes on this panel run from 0 to NumberBox::FieldMaximum.
    MaximumPowerEdit = new NumberBox("MaximumPowerEdit", 0, NumberBox::FieldMaximum, panel);
    MaximumPowerEdit->setMinimumWidth(110);
    HasInputTransformer = new ToggleSwitch(panel);
    HasInputTransformer->setObjectName(QStringLiteral("HasInputTransformer"));
    InputTransformerEdit = new NumberBox("InputTransformerEdit", 0, NumberBox::FieldMaximum, panel);
    InputTransformerEdit->setMinimumWidth(110);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 10, 4, 4);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    grid->addWidget(caption(panel, "Potencia contratada o máximetro (kW)", MaximumPowerEdit), 0, 0);
    grid->addWidget(MaximumPowerEdit, 0, 1);
    grid->addWidget(caption(panel, "Dispone de transformador de entrada propio", HasInputTransformer), 1, 0);
    // Left alignment keeps the switch at its own size instead of spreading it across the cell.
    grid->addWidget(HasInputTransformer, 1, 1, Qt::AlignLeft);
    grid->addWidget(caption(panel, "Transformador de entrada (KVA)", InputTransformerEdit), 2, 0);
    grid->addWidget(InputTransformerEdit, 2, 1);
    // Column 2 and row 3 are empty fillers that take all the spare space, which keeps the controls
    // at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return panel;
}

// The customer texts are set with setText, which emits no textEdited, so loading does not report
// customer edits.
void DataPage::LoadProjectData(const TCProyect& project)
{
    BusinessNameEdit->setText(project.BusinessName());
    UserNameEdit->setText(project.UserName());
    AddressEdit->setText(project.Address());
    StateEdit->setText(project.State());
    PlaceEdit->setText(project.Place());
    TelephoneEdit->setText(project.Telephone());
    DistributionEdit->setText(project.Distribution());

    // A value outside its enumeration selects nothing: the group keeps its
    // previous selection.
    switch (project.CalculationType()) {
    // Checking a button here emits toggled, so the visible panel and the enabled state of the
    // installation options follow the loaded values.
    case TCalculationType::consumption:
        CalculationType_consumption->setChecked(true);
        break;
    case TCalculationType::contracted_power:
        CalculationType_contracted_power->setChecked(true);
        break;
    }
    switch (project.BatteryType()) {
    case TBatteryType::ferimont:
        BatteryType_ferimont->setChecked(true);
        break;
    case TBatteryType::lumarest:
        BatteryType_lumarest->setChecked(true);
        break;
    case TBatteryType::battery:
        BatteryType_battery->setChecked(true);
        break;
    }
    switch (project.Temperature()) {
    case TTemperature::less_than_35:
        Temperature_less_than_35->setChecked(true);
        break;
    case TTemperature::greater_than_35:
        Temperature_more_than_35->setChecked(true);
        break;
    }
    switch (project.Voltage()) {
    case TVoltage::v400:
        Voltage_400->setChecked(true);
        break;
    case TVoltage::v480:
        Voltage_480->setChecked(true);
        break;
    case TVoltage::v230:
        Voltage_230->setChecked(true);
        break;
    }
    switch (project.Frequency()) {
    case TFrequency::f50Hz:
        Frequency_50hz->setChecked(true);
        break;
    case TFrequency::f60Hz:
        Frequency_60hz->setChecked(true);
        break;
    }
    harmonics->setChecked(project.Harmonics());
    MaximumPowerEdit->setValue(project.MaximumPower());
    HasInputTransformer->setChecked(project.HasInputTransformer());
    InputTransformerEdit->setValue(project.InputTransformer());
    const TConsumptionList& list = project.ConsumptionList();
    switch (list.PeriodType()) {
    case TPeriodType::monthly:
        ConsumptionList_PeriodType_monthly->setChecked(true);
        break;
    case TPeriodType::bimonthly:
        ConsumptionList_PeriodType_bimonthly->setChecked(true);
        break;
    }
    // The project's single-precision power factor is widened to double for the box.
    ConsumptionList_Powerfactor->setValue(static_cast<double>(list.Powerfactor()));
    ConsumptionList_WorkHours->setValue(list.WorkHours());
    // The grid is rebuilt last, from the same list whose period type and figures were just shown.
    ShowConsumptionList(list);
}

// The seven customer texts are written back exactly as they stand, with no trimming.
void DataPage::StoreCustomerData(TCProyect& project) const
{
    project.setBusinessName(BusinessNameEdit->text());
    project.setUserName(UserNameEdit->text());
    project.setAddress(AddressEdit->text());
    project.setState(StateEdit->text());
    project.setPlace(PlaceEdit->text());
    project.setTelephone(TelephoneEdit->text());
    project.setDistribution(DistributionEdit->text());
}

void DataPage::StoreProjectData(TCProyect& project) const
{
    StoreCustomerData(project);
    // A two-way choice stores the second value whenever the first button is unchecked, even if
    // neither button is checked. For example, with no calculation type checked, contracted_power
    // is stored.
    project.setCalculationType(
        CalculationType_consumption->isChecked() ? TCalculationType::consumption : TCalculationType::contracted_power);
    // A three-way choice sets nothing when none of its buttons is checked, so the project keeps
    // its previous value.
    if (BatteryType_ferimont->isChecked())
        project.setBatteryType(TBatteryType::ferimont);
    else if (BatteryType_battery->isChecked())
        project.setBatteryType(TBatteryType::battery);
    else if (BatteryType_lumarest->isChecked())
        project.setBatteryType(TBatteryType::lumarest);
    project.setTemperature(
        Temperature_less_than_35->isChecked() ? TTemperature::less_than_35 : TTemperature::greater_than_35);
    if (Voltage_400->isChecked())
        project.setVoltage(TVoltage::v400);
    else if (Voltage_480->isChecked())
        project.setVoltage(TVoltage::v480);
    else if (Voltage_230->isChecked())
        project.setVoltage(TVoltage::v230);
    project.setFrequency(Frequency_50hz->isChecked() ? TFrequency::f50Hz : TFrequency::f60Hz);
    project.setHarmonics(harmonics->isChecked());
    // Whole-number boxes hold integers, so there is nothing left to round.
    project.setMaximumPower(MaximumPowerEdit->value());
    project.setHasInputTransformer(HasInputTransformer->isChecked());
    project.setInputTransformer(InputTransformerEdit->value());
    // The consumption list is changed in place through a reference; its rows are not touched here.
    TConsumptionList& list = project.ConsumptionList();
    list.setPeriodType(ConsumptionList_PeriodType_monthly->isChecked() ? TPeriodType::monthly : TPeriodType::bimonthly);
    // Every typed decimal is kept; the field is single precision.
    list.setPowerfactor(static_cast<float>(ConsumptionList_Powerfactor->value()));
    list.setWorkHours(ConsumptionList_WorkHours->value());
}

namespace {

// Holds the grid's painting until the refill is over, also when it fails.
class UpdateBlock {
public:
    // Painting is switched off at once, and the destructor switches it back on when the block
    // leaves scope.
    explicit UpdateBlock(QWidget* widget)
        : m_widget(widget)
    {
        m_widget->setUpdatesEnabled(false);
    }
    // Updates are re-enabled unconditionally, even if the widget had them disabled before the
    // block began.
    ~UpdateBlock() { m_widget->setUpdatesEnabled(true); }
    UpdateBlock(const UpdateBlock&) = delete;
    UpdateBlock& operator=(const UpdateBlock&) = delete;

private:
    QWidget* m_widget;
};

} // namespace

// setRowCount drops surplus rows when the new list is shorter. setItem then replaces every
// remaining cell, and the table deletes the item it held before.
void DataPage::ShowConsumptionList(const TConsumptionList& list)
{
    const UpdateBlock block(ConsumptionListGrid);
    ConsumptionListGrid->setRowCount(list.Count());
    for (int row = 0; row < list.Count(); ++row) {
        const TConsumption& period = list[row];
        // The cell order must match GridColumns. The five figures are turned into text with
        // QString::number, which ignores the locale.
        const std::array<QString, 6> cells {
            period.Period(),
            QString::number(period.Year()),
            QString::number(period.kwht()),
            QString::number(period.kvarh()),
            QString::number(period.PeakDemand()),
            QString::number(period.InputTransformer()),
        };
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            auto* item = new QTableWidgetItem(cells[static_cast<std::size_t>(column)]);
            // Leaving out ItemIsEditable keeps every cell read-only, whatever the grid's edit
            // triggers are.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // The period text stays left-aligned, while the figures in columns 1 to 5 are
            // right-aligned.
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ConsumptionListGrid->setItem(row, column, item);
        }
    }
}

// The same state is set on each group box and on each of its buttons, and also on the harmonics
// caption and switch, which sit outside any box.
void DataPage::SetInstallationOptionsEnabled(bool Enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*> { TemperatureGroupBox, Temperature_less_than_35,
             Temperature_more_than_35, VoltageGroupBox, Voltage_400, Voltage_480, Voltage_230, FrequencyGroupBox,
             Frequency_50hz, Frequency_60hz, harmonicsLabel, harmonics })
        control->setEnabled(Enabled);
}

// selectedRows lists only rows whose every column is selected; with whole-row single selection
// that is one row or none. It returns -1 when nothing is selected, or for example 2 when the third
// row is selected.
int DataPage::selectedConsumptionRow() const
{
    const QModelIndexList rows = ConsumptionListGrid->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// These getters return the boxes' text as shown, not their value().
QString DataPage::maximumPowerText() const
{
    return MaximumPowerEdit->text();
}

bool DataPage::hasInputTransformer() const
{
    return HasInputTransformer->isChecked();
}

QString DataPage::inputTransformerText() const
{
    return InputTransformerEdit->text();
}

// The first two equipment types disable the installation options, and only the third enables them
// again. The unchecked half of each toggle is ignored, because the newly checked button's own
// handler sets the state.
void DataPage::BatteryType_ferimontChange(bool checked)
{
    if (checked)
        SetInstallationOptionsEnabled(false);
}

void DataPage::BatteryType_lumarestChange(bool checked)
{
    if (checked)
        SetInstallationOptionsEnabled(false);
}

void DataPage::BatteryType_batteryChange(bool checked)
{
    if (checked)
        SetInstallationOptionsEnabled(true);
}

// The panel is chosen by widget pointer, so it does not depend on the order the panels were added
// in.
void DataPage::CalculationType_consumptionChange(bool checked)
{
    if (checked)
        TabControlConsumption->setCurrentWidget(CalculationType_consumption_tab);
}

void DataPage::CalculationType_contracted_powerChange(bool checked)
{
    if (checked)
        TabControlConsumption->setCurrentWidget(CalculationType_contracted_power_tab);
}
