/*
 * Builds a page that shows one battery's details: a picture, its characteristics, a description,
 * and a current transformer group and a conductor group. The constructor builds the three groups
 * through the build helpers, connects the four value buttons, translates the texts and then fixes
 * the group heights. ShowBatteryDetail fills every field from a battery and the project's
 * selection and remembers that battery. Each button slot goes through askFor, which asks for a
 * value through PricePrompts and the dialog service, shows what was stored and emits valueStored.
 * Until a battery has been shown, the buttons do nothing.
 */
#include "detailpage.h"

#include "equipment.h"
#include "fieldwidgets.h"
#include "numberformat.h"
#include "project.h"
#include "selection.h"
#include "statictexts.h"
#include "translation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A cable section as the catalogue names it: whole sections without
// decimals (35, not 35.00), the half sizes with theirs (1.5, 2.5), which a
// whole number would round to a cable that does not exist.
QString sectionText(float gauge)
{
    // Zeros are trimmed only after a decimal separator: "35.00" becomes "35." and then "35", and
    // "1.50" becomes "1.5". A text without the locale's separator, such as "10", is returned
    // untouched, so it never turns into "1".
    QString text = NumberFormat::twoDecimals(gauge);
    const QString separator = QLocale().decimalPoint();
    if (!text.contains(separator))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(separator))
        text.chop(separator.size());
    return text;
}

// Fixes `group`'s height at `drawn`, or higher where its contents need it.
void atLeastWhatItNeeds(QWidget* group, int drawn)
{
    // minimumSizeHint grows with the desktop's font, so the fixed height can rise above the drawn
    // value but never falls below it.
    group->setFixedHeight(std::max(drawn, group->minimumSizeHint().height()));
}

QLabel* makeNote(const QString& objectName, const char* text, QWidget* parent)
{
    // The note's text is UTF-8 and wraps to the group's width.
    auto* note = new QLabel(QString::fromUtf8(text), parent);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: crimson;"));
    return note;
}

} // namespace

DetailPage::DetailPage(TCProyect& project, IDialogService& dialogs, QWidget* parent)
    : QWidget(parent), m_project(project), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("DetailPage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);

    LabelDetails = new QLabel(this);
    LabelDetails->setObjectName(QStringLiteral("LabelDetails"));
    styleAsTitle(LabelDetails, 16);
    page->addWidget(LabelDetails);

    // The equipment group takes the room the lower groups leave, up to the
    // 300 it is drawn with (lower than the 334 of the Part's drawing, so that
    // the page fits the window's client area); where the desktop's font
    // leaves it less than its contents need, the page scrolls.
    buildEquipmentArea(this);
    // Stretch 1 gives the spare height to the equipment group alone, and the two lower groups keep
    // their own heights.
    page->addWidget(GroupBox3, 1);
    buildTransformerGroup(this);
    page->addWidget(TransformerGroupBox);
    buildConductorGroup(this);
    page->addWidget(GroupBox5);
    page->addStretch(0);

    // The buttons are the ButtonEdits' own and are taken in the build helpers, so these
    // connections must come after the helpers.
    connect(BatteryPriceButton, &QToolButton::clicked, this, &DetailPage::BatteryPriceButtonClick);
    connect(TransformerPriceButton, &QToolButton::clicked, this, &DetailPage::TransformerPriceButtonClick);
    connect(ConductorPriceButton, &QToolButton::clicked, this, &DetailPage::ConductorPriceButtonClick);
    connect(ConductorLengthButton, &QToolButton::clicked, this, &DetailPage::ConductorLengthButtonClick);
    // Called once every widget exists.
    translateStaticTexts(this);

    // The groups' heights as drawn, or what their contents need at the
    // desktop's font.
    atLeastWhatItNeeds(GroupBox4, 110);
    atLeastWhatItNeeds(TransformerGroupBox, 73);
    // The maximum is set after translation, so the size hint reflects the texts as shown. The
    // group can grow up to 300, or up to its own minimum when that is larger.
    GroupBox3->setMaximumHeight(std::max(300, GroupBox3->minimumSizeHint().height()));
}

void DetailPage::buildEquipmentArea(QWidget* parent)
{
    GroupBox3 = new QGroupBox(QStringLiteral("Equipo a instalar"), parent);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* row = new QHBoxLayout(GroupBox3);

    ImageDetails = new QLabel(GroupBox3);
    ImageDetails->setObjectName(QStringLiteral("ImageDetails"));
    // This fixed width is also the width that ShowBatteryDetail scales the picture to.
    ImageDetails->setFixedWidth(300);
    ImageDetails->setAlignment(Qt::AlignCenter);
    row->addWidget(ImageDetails);

    auto* right = new QVBoxLayout;
    GroupBox4 = new QGroupBox(QStringLiteral("Características"), GroupBox3);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto* grid = new QGridLayout(GroupBox4);
    grid->setVerticalSpacing(4);

    BatteryCodeEdit = makeReadOnlyEdit(QStringLiteral("BatteryCodeEdit"), GroupBox4);
    grid->addWidget(new LabelledField(QStringLiteral("BatteryCodeField"), QStringLiteral("Código"), BatteryCodeEdit), 0, 0);
    BatteryVoltEdit = makeReadOnlyEdit(QStringLiteral("BatteryVoltEdit"), GroupBox4);
    grid->addWidget(new LabelledField(QStringLiteral("BatteryVoltField"), QStringLiteral("Tensión (Voltios)"), BatteryVoltEdit),
                    0, 1);
    BatteryPriceEdit = new ButtonEdit(QStringLiteral("BatteryPriceEdit"), QStringLiteral("BatteryPriceButton"));
    BatteryPriceButton = BatteryPriceEdit->button();
    grid->addWidget(new LabelledField(QStringLiteral("BatteryPriceField"), QStringLiteral("Precio (€)"), BatteryPriceEdit), 0,
                    2);
    BatteryPowerEdit = makeReadOnlyEdit(QStringLiteral("BatteryPowerEdit"), GroupBox4);
    auto* powerField = new LabelledField(QStringLiteral("BatteryPowerField"), QString(), BatteryPowerEdit);
    // The power label is built empty and kept so that ShowBatteryDetail can name its unit by
    // battery type.
    LabelPowerBattery = powerField->label();
    LabelPowerBattery->setObjectName(QStringLiteral("LabelPowerBattery"));
    grid->addWidget(powerField, 1, 0);
    BatteryCountEdit = makeReadOnlyEdit(QStringLiteral("BatteryCountEdit"), GroupBox4);
    grid->addWidget(new LabelledField(QStringLiteral("BatteryCountField"), QStringLiteral("Cantidad"), BatteryCountEdit), 1, 1);
    right->addWidget(GroupBox4);

    MemoDetails = new QPlainTextEdit(GroupBox3);
    MemoDetails->setObjectName(QStringLiteral("MemoDetails"));
    MemoDetails->setReadOnly(true);
    MemoDetails->setFocusPolicy(Qt::NoFocus);
    MemoDetails->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Stretch 1 lets the description take the height that the characteristics leave.
    right->addWidget(MemoDetails, 1);
    row->addLayout(right, 1);
}

void DetailPage::buildTransformerGroup(QWidget* parent)
{
    TransformerGroupBox = new QGroupBox(QStringLiteral("Transformador de intensidad"), parent);
    TransformerGroupBox->setObjectName(QStringLiteral("TransformerGroupBox"));
    auto* row = new QHBoxLayout(TransformerGroupBox);
    row->setContentsMargins(9, 2, 9, 4);

    TransformerAEdit = makeReadOnlyEdit(QStringLiteral("TransformerAEdit"), TransformerGroupBox);
    Label29 = new LabelledField(QStringLiteral("Label29"), QStringLiteral("I1/I2"), TransformerAEdit, TransformerGroupBox);
    TransformerCountEdit = makeReadOnlyEdit(QStringLiteral("TransformerCountEdit"), TransformerGroupBox);
    Label30 = new LabelledField(QStringLiteral("Label30"), QStringLiteral("Cantidad"), TransformerCountEdit, TransformerGroupBox);
    TransformerPriceEdit = new ButtonEdit(QStringLiteral("TransformerPriceEdit"), QStringLiteral("TransformerPriceButton"));
    TransformerPriceButton = TransformerPriceEdit->button();
    Label31 = new LabelledField(QStringLiteral("Label31"), QStringLiteral("Precio (€)"), TransformerPriceEdit, TransformerGroupBox);
    // Shown at the ratio's place when the equipment includes its own.
    LabelTransformInclude = new QLabel(TransformerGroupBox);
    LabelTransformInclude->setObjectName(QStringLiteral("LabelTransformInclude"));
    // Hidden until a shown battery has no transformer in the selection.
    LabelTransformInclude->hide();
    // All four widgets share the row at equal stretch. ShowBatteryDetail shows either this label
    // or the three fields, never both.
    row->addWidget(LabelTransformInclude, 1);
    row->addWidget(Label29, 1);
    row->addWidget(Label30, 1);
    row->addWidget(Label31, 1);
}

void DetailPage::buildConductorGroup(QWidget* parent)
{
    GroupBox5 = new QGroupBox(QStringLiteral("Conductor"), parent);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    auto* column = new QVBoxLayout(GroupBox5);
    column->setContentsMargins(9, 2, 9, 4);
    column->setSpacing(2);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);

    ConductorICalculadaEdit = makeReadOnlyEdit(QStringLiteral("ConductorICalculadaEdit"), GroupBox5);
    grid->addWidget(new LabelledField(QStringLiteral("ConductorICalculadaField"), QStringLiteral("I Nominal (A)"),
                                      ConductorICalculadaEdit),
                    0, 0);
    ConductorGaugeEdit = makeReadOnlyEdit(QStringLiteral("ConductorGaugeEdit"), GroupBox5);
    grid->addWidget(new LabelledField(QStringLiteral("ConductorGaugeField"), QStringLiteral("Sección del conductor (mm²)"),
                                      ConductorGaugeEdit),
                    0, 1);
    ConductorCurrentEdit = makeReadOnlyEdit(QStringLiteral("ConductorCurrentEdit"), GroupBox5);
    grid->addWidget(
        new LabelledField(QStringLiteral("ConductorCurrentField"), QStringLiteral("I Conductor (A)"), ConductorCurrentEdit), 0, 2);
    ConductorLengthEdit = new ButtonEdit(QStringLiteral("ConductorLengthEdit"), QStringLiteral("ConductorLengthButton"));
    ConductorLengthButton = ConductorLengthEdit->button();
    grid->addWidget(new LabelledField(QStringLiteral("ConductorLengthField"), QStringLiteral("Longitud (m)"), ConductorLengthEdit),
                    1, 0);
    ConductorCountEdit = makeReadOnlyEdit(QStringLiteral("ConductorCountEdit"), GroupBox5);
    grid->addWidget(new LabelledField(QStringLiteral("ConductorCountField"), QStringLiteral("Cantidad de conductores por fase"),
                                      ConductorCountEdit),
                    1, 1);
    ConductorPriceEdit = new ButtonEdit(QStringLiteral("ConductorPriceEdit"), QStringLiteral("ConductorPriceButton"));
    ConductorPriceButton = ConductorPriceEdit->button();
    grid->addWidget(new LabelledField(QStringLiteral("ConductorPriceField"), QStringLiteral("Precio (€/m)"), ConductorPriceEdit),
                    1, 2);
    column->addLayout(grid);

    Label27 = makeNote(QStringLiteral("Label27"),
                       "Siempre deberá utilizarse conductores con aislamiento 0.6 / 1 Kv no propagador de incendio y "
                       "con emisión de humos y opacidad reducida (libre de halógenos).",
                       GroupBox5);
    column->addWidget(Label27);
    Label28 = makeNote(QStringLiteral("Label28"), "Cálculo de sección para una longitud de acometida inferior a 5 mts.",
                       GroupBox5);
    column->addWidget(Label28);
}

void DetailPage::ShowBatteryDetail(TBattery& Battery)
{
    // A plain pointer to the caller's battery, used later by askFor, so that battery must stay
    // alive while it is shown.
    FActiveBattery = &Battery;
    LabelDetails->setText(Battery.BTypeName());
    // The page keeps its own copy of the picture, scaled to its place.
    const QImage& picture = Battery.Image();
    // A null image clears the picture. Any other image is scaled into 300 wide by 250 high with
    // its aspect kept: 600×400 becomes 300×200.
    ImageDetails->setPixmap(picture.isNull() ? QPixmap()
                                             : QPixmap::fromImage(picture.scaled(ImageDetails->width(), 250,
                                                                                 Qt::KeepAspectRatio,
                                                                                 Qt::SmoothTransformation)));
    MemoDetails->setPlainText(Battery.Description());
    BatteryCodeEdit->setText(Battery.Code());
    // The unit follows the project's battery type: kVAr for TBatteryType::battery, kW for any
    // other type.
    LabelPowerBattery->setText(TranslateText(m_project.BatteryType() == TBatteryType::battery
                                                 ? QStringLiteral("Potencia (kVAr)")
                                                 : QStringLiteral("Potencia (kW)")));
    BatteryPowerEdit->setText(NumberFormat::twoDecimals(Battery.Power()));
    BatteryVoltEdit->setText(QString::number(Battery.Volt()));
    BatteryCountEdit->setText(QString::number(Battery.Count()));
    BatteryPriceEdit->setText(NumberFormat::money(Battery.Price()));

    // A finished selection gives every candidate a cable record; one
    // without shows as an empty cable.
    const TConductor noCable;
    // noCable lives until the function returns, so the reference stays valid while the fields are
    // filled.
    const TConductor& cable = Battery.Conductor() ? *Battery.Conductor() : noCable;
    ConductorICalculadaEdit->setText(NumberFormat::twoDecimals(cable.ICalculate()));
    ConductorGaugeEdit->setText(sectionText(cable.Gauge()));
    ConductorCurrentEdit->setText(NumberFormat::twoDecimals(cable.Current()));
    ConductorLengthEdit->setText(NumberFormat::twoDecimals(cable.Length()));
    ConductorCountEdit->setText(cable.SCount());
    ConductorPriceEdit->setText(NumberFormat::money(cable.Price()));

    // The transformer comes from the project's selection, not from the battery, and its count is
    // the battery count.
    if (const TTransformer* transformer = m_project.Selection().Transformer()) {
        LabelTransformInclude->hide();
        Label29->show();
        Label30->show();
        Label31->show();
        TransformerAEdit->setText(transformer->SA());
        TransformerCountEdit->setText(QString::number(Battery.Count()));
        TransformerPriceEdit->setText(NumberFormat::money(transformer->Price()));
    } else {
        LabelTransformInclude->show();
        Label29->hide();
        Label30->hide();
        Label31->hide();
        // The text is translated each time it is shown, so it follows the current language.
        LabelTransformInclude->setText(TranslateText(QStringLiteral("Incluido")));
    }
}

void DetailPage::askFor(PriceField field, QLineEdit* edit)
{
    // A click before any battery has been shown is ignored.
    if (!FActiveBattery)
        return;
    TBattery& context = *FActiveBattery;
    TSelection& selection = m_project.Selection();
    // On false, the field keeps its text and no signal is sent.
    if (!PricePrompts::ask(field, context, selection, m_dialogs))
        return;
    // The field shows PricePrompts::valueText for the stored value, not the text the user typed.
    edit->setText(PricePrompts::valueText(field, context, selection));
    // Emitted only after the value is stored and shown.
    emit valueStored(field);
}

void DetailPage::BatteryPriceButtonClick()
{
    // Each slot pairs its field with the edit that shows it, and the others follow the same
    // pattern.
    askFor(PriceField::BatteryPrice, BatteryPriceEdit);
}

void DetailPage::TransformerPriceButtonClick()
{
    askFor(PriceField::TransformerPrice, TransformerPriceEdit);
}

void DetailPage::ConductorPriceButtonClick()
{
    askFor(PriceField::ConductorPrice, ConductorPriceEdit);
}

void DetailPage::ConductorLengthButtonClick()
{
    askFor(PriceField::ConductorLength, ConductorLengthEdit);
}
