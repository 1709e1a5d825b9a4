/*
 * Builds the program's main window. Each user action runs through runAction, so a failure reaches
 * the error report and every action's enabled state is evaluated again afterwards. A top bar of
 * tool buttons, the stacked data and results pages and a footer with links and the Back and
 * Calculate buttons sit in a client area of fixed size, wrapped in a scroll area. At the first
 * show the window is fitted to its screen. It is fitted again when the frame first becomes known,
 * when it moves to another screen or when that screen's available area changes. Closing depends on
 * the project's saved flag.
 */
#include "mainform.h"

#include "datapage.h"
#include "dialogservice.h"
#include "dskproject.h"
#include "errorreport.h"
#include "pictures.h"
#include "reportlayout.h"
#include "resultsview.h"
#include "translation.h"
#include "widgets/linklabel.h"
#include "widgets/pagescroll.h"
#include "windowfit.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Our own sample footer texts; they have no row in the translation table.
const char* const RightsText = "© 2026 Orvel Energía. Todos los derechos reservados.";
const char* const TelephoneText = "Atención al cliente: +34 900 000 000";
const char* const EmailText = "info@orvel.example";
const char* const WebText = "www.orvel.example";

// The category and the image index stay on the action as dynamic properties. The icon comes from
// ImageList at the same index.
QAction* makeAction(QObject* owner, const char* name, const char* text, const char* category, int image)
{
    auto* action = new QAction(QString::fromUtf8(text), owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("category", QLatin1String(category));
    action->setProperty("imageIndex", image);
    action->setIcon(ImageList::icon(image));
    return action;
}

QToolButton* barButton(QWidget* parent, QAction* action)
{
    auto* button = new QToolButton(parent);
    // The button's name comes from the action's name, so "NewAction" gives "NewButton".
    button->setObjectName(action->objectName().replace(QLatin1String("Action"), QLatin1String("Button")));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(40, 40));
    // An 80 × 80 button holds the 40-pixel icon with the action's text under it.
    button->setFixedSize(80, 80);
    button->setAutoRaise(true);
    // Mouse only, like any tool bar: on the Tab chain a stray Space would run
    // New, which drops the project without a question.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget* emptyPage(QWidget* parent, const char* name)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return page;
}

QFrame* separatorLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// No maximise hint is given; together with the fixed size below, the window cannot be maximised.
TMainForm::TMainForm(Environment environment, QWidget* parent)
    : QMainWindow(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_dialogs(environment.dialogs)
    , m_dataModule(environment.dataModule)
    , m_programFolder(environment.programFolder)
    , m_openUrl(environment.openUrl)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tenvik versión 7"));

    // The actions must exist first: the top bar and the data page's buttons take them as default
    // actions.
    buildActions();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopLayout());
    layout->addWidget(separatorLine(client));
    // A stretch of 1 gives the pages all the height the two fixed bars leave over.
    layout->addWidget(buildPages(), 1);
    layout->addWidget(separatorLine(client));
    layout->addWidget(buildBottomLayout());
    client->setFixedSize(ClientSize);
    // The client area scrolls only where the screen cannot hold the window
    // (see fitToScreen); elsewhere the scroll area is exactly its size.
    m_clientScroll = new QScrollArea(this);
    m_clientScroll->setObjectName(QStringLiteral("ClientScrollArea"));
    m_clientScroll->setFrameShape(QFrame::NoFrame);
    m_clientScroll->setFocusPolicy(Qt::NoFocus);
    m_clientScroll->setWidget(client);
    setCentralWidget(m_clientScroll);
    // A fixed size is what every window manager honours as "no maximise":
    // the hints alone leave the button on some.
    // Where the window lies is decided when it is first shown (fitToScreen).
    setFixedSize(ClientSize);

    // FormCreate runs last, once every widget and action exists.
    FormCreate(environment);
}

TMainForm::~TMainForm() = default;

void TMainForm::buildActions()
{
    NewAction = makeAction(this, "NewAction", "Nuevo", "Menu", 0);
    OpenAction = makeAction(this, "OpenAction", "Abrir", "Menu", 1);
    SaveAction = makeAction(this, "SaveAction", "Guardar", "Menu", 2);
    PrintAction = makeAction(this, "PrintAction", "Imprimir", "Menu", 3);
    ConfigAction = makeAction(this, "ConfigAction", "Opciones", "Menu", 4);
    HelpAction = makeAction(this, "HelpAction", "Ayuda", "Menu", 5);
    ExitAction = makeAction(this, "ExitAction", "Salir", "Menu", 6);
    // Calculate, Back and Print get no triggered connection here. Delete uses image 11 and Edit
    // uses image 10.
    FindBatteryAction = makeAction(this, "FindBatteryAction", "Calcular", "BottomMenu", 7);
    BackAction = makeAction(this, "BackAction", "Atras", "BottomMenu", 8);
    EntryAddAction = makeAction(this, "EntryAddAction", "Añadir", "EntriesMenu", 9);
    EntryDeleteAction = makeAction(this, "EntryDeleteAction", "Eliminar", "EntriesMenu", 11);
    EntryEditAction = makeAction(this, "EntryEditAction", "Editar", "EntriesMenu", 10);

    // Each triggered signal wraps its Execute method in runAction, so every menu action ends with
    // updateActions.
    connect(NewAction, &QAction::triggered, this, [this] { runAction([this] { NewActionExecute(); }); });
    connect(OpenAction, &QAction::triggered, this, [this] { runAction([this] { OpenActionExecute(); }); });
    connect(SaveAction, &QAction::triggered, this, [this] { runAction([this] { SaveActionExecute(); }); });
    connect(ConfigAction, &QAction::triggered, this, [this] { runAction([this] { ConfigActionExecute(); }); });
    connect(HelpAction, &QAction::triggered, this, [this] { runAction([this] { HelpActionExecute(); }); });
    connect(ExitAction, &QAction::triggered, this, [this] { runAction([this] { ExitActionExecute(); }); });
    connect(EntryAddAction, &QAction::triggered, this, [this] { runAction([this] { EntryAddActionExecute(); }); });
    connect(EntryEditAction, &QAction::triggered, this, [this] { runAction([this] { EntryEditActionExecute(); }); });
    connect(
        EntryDeleteAction, &QAction::triggered, this, [this] { runAction([this] { EntryDeleteActionExecute(); }); });
}

QWidget* TMainForm::buildTopLayout()
{
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopLayout"));
    top->setFixedHeight(100);
    auto* logo = new QLabel(top);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(Pictures::logo());
    logo->setFixedSize(260, 90);

    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(5, 5, 8, 5);
    row->setSpacing(4);
    row->addWidget(logo);
    row->addStretch();
    // After the logo and the stretch, these buttons sit at the right edge in this order from left
    // to right.
    for (QAction* action : { NewAction, OpenAction, SaveAction, PrintAction, ConfigAction, HelpAction, ExitAction })
        row->addWidget(barButton(top, action));
    return top;
}

QWidget* TMainForm::buildPages()
{
    Pages.MainTabControl = new QStackedWidget(this);
    Pages.MainTabControl->setObjectName(QStringLiteral("MainTabControl"));
    Pages.DataTab = emptyPage(Pages.MainTabControl, "DataTab");
    // The data page goes into DataTab through scrollingPage, so it can scroll inside the tab.
    m_dataPage = new DataPage;
    Pages.DataTab->layout()->addWidget(scrollingPage(m_dataPage, Pages.DataTab));
    Pages.ResultData = emptyPage(Pages.MainTabControl, "ResultData");
    Pages.ResultTabControl = new QStackedWidget(Pages.ResultData);
    Pages.ResultTabControl->setObjectName(QStringLiteral("ResultTabControl"));
    Pages.BatteryTabItem = emptyPage(Pages.ResultTabControl, "BatteryTabItem");
    Pages.BatteryDetailTabItem = emptyPage(Pages.ResultTabControl, "BatteryDetailTabItem");
    // The order of addWidget sets the indexes: in ResultTabControl 0 is the candidate list and 1
    // the detail, and in MainTabControl 0 is the data and 1 the results.
    Pages.ResultTabControl->addWidget(Pages.BatteryTabItem);
    Pages.ResultTabControl->addWidget(Pages.BatteryDetailTabItem);
    Pages.ResultData->layout()->addWidget(Pages.ResultTabControl);
    Pages.MainTabControl->addWidget(Pages.DataTab);
    Pages.MainTabControl->addWidget(Pages.ResultData);

    // With these default actions, the page's buttons share the actions' text, icon and enabled
    // state.
    m_dataPage->entryAddButton()->setDefaultAction(EntryAddAction);
    m_dataPage->entryEditButton()->setDefaultAction(EntryEditAction);
    m_dataPage->entryDeleteButton()->setDefaultAction(EntryDeleteAction);
    connect(m_dataPage, &DataPage::customerTextEdited, this, &TMainForm::ValidSaveChange);
    connect(m_dataPage, &DataPage::calculationInputChanged, this, &TMainForm::ValidCalculationChange);
    connect(m_dataPage, &DataPage::consumptionRowDoubleClicked, this,
        [this](int row) { runAction([this, row] { ConsumptionListGridCellDblClick(row); }); });
    // A change of selection or of the page shown evaluates the actions again, because their rules
    // read both.
    connect(m_dataPage, &DataPage::consumptionSelectionChanged, this, &TMainForm::updateActions);
    connect(Pages.MainTabControl, &QStackedWidget::currentChanged, this, &TMainForm::updateActions);
    connect(Pages.ResultTabControl, &QStackedWidget::currentChanged, this, &TMainForm::updateActions);
    return Pages.MainTabControl;
}

QWidget* TMainForm::buildBottomLayout()
{
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomLayout"));
    bottom->setFixedHeight(64);

    auto* rights = new QLabel(QString::fromUtf8(RightsText), bottom);
    rights->setObjectName(QStringLiteral("RightsLabel"));
    auto* telephone = new QLabel(QString::fromUtf8(TelephoneText), bottom);
    telephone->setObjectName(QStringLiteral("TelephoneLabel"));
    Label42 = new LinkLabel(QString::fromUtf8(EmailText), bottom);
    Label42->setObjectName(QStringLiteral("Label42"));
    Label16 = new LinkLabel(QString::fromUtf8(WebText), bottom);
    Label16->setObjectName(QStringLiteral("Label16"));
    connect(Label16, &LinkLabel::clicked, this, [this] { runAction([this] { Label16Click(); }); });
    connect(Label42, &LinkLabel::clicked, this, [this] { runAction([this] { Label42Click(); }); });

    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addWidget(Label42);
    links->addWidget(Label16);
    links->addStretch();
    auto* footer = new QVBoxLayout;
    footer->setSpacing(1);
    footer->addStretch();
    footer->addWidget(rights);
    footer->addWidget(telephone);
    footer->addLayout(links);
    footer->addStretch();

    auto* separator = new QFrame(bottom);
    separator->setObjectName(QStringLiteral("BottomSeparator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedHeight(40);

    // The back button shows its own text, "Atrás", left of its picture.
    BackButton = new QToolButton(bottom);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    BackButton->setText(QStringLiteral("Atrás"));
    BackButton->setIcon(BackAction->icon());
    BackButton->setIconSize(QSize(36, 36));
    BackButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BackButton->setLayoutDirection(Qt::RightToLeft);
    BackButton->setFixedSize(140, 64);
    BackButton->setAutoRaise(true);
    // BackButton is not bound to BackAction, so it keeps its own text; its enabled state is copied
    // by hand in updateActions.
    connect(BackButton, &QToolButton::clicked, BackAction, &QAction::trigger);

    FindBatteryButton = new QToolButton(bottom);
    FindBatteryButton->setObjectName(QStringLiteral("FindBatteryButton"));
    FindBatteryButton->setDefaultAction(FindBatteryAction);
    FindBatteryButton->setIconSize(QSize(36, 36));
    FindBatteryButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FindBatteryButton->setFixedSize(140, 64);
    FindBatteryButton->setAutoRaise(true);

    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(10, 0, 4, 0);
    row->setSpacing(6);
    row->addLayout(footer, 1);
    row->addWidget(separator);
    row->addWidget(BackButton);
    row->addWidget(FindBatteryButton);
    return bottom;
}

void TMainForm::updateActions()
{
    // Calculate, Back and Print follow the results' rules for the page shown.
    m_results->FindBatteryActionUpdate(*FindBatteryAction);
    m_results->BackActionUpdate(*BackAction);
    m_results->PrintActionUpdate(*PrintAction);
    BackButton->setEnabled(BackAction->isEnabled());
    // A row of -1 means no consumption row is selected, which disables Edit and Delete.
    const bool rowSelected = m_dataPage->selectedConsumptionRow() != -1;
    EntryEditAction->setEnabled(rowSelected);
    EntryDeleteAction->setEnabled(rowSelected);
}

void TMainForm::runAction(const std::function<void()>& work)
{
    // Whatever runReported does with a failure, updateActions runs afterwards.
    runReported(*m_dialogs, work);
    updateActions();
}

void TMainForm::ResetView()
{
    m_results->resetView();
}

TBattery* TMainForm::activeBattery() const
{
    return m_results->activeBattery();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show that Qt makes centres the window; later shows keep the place the user
    // left it in.
    if (!event->spontaneous() && !m_fitted) {
        m_fitted = true;
        fitToScreen(Placement::Centred);
        if (QWindow* window = windowHandle()) {
            // Queued: Qt tells of the new screen before it tells of the
            // window's new place there.
            connect(
                window, &QWindow::screenChanged, this,
                [this](QScreen* screen) {
                    watchArea(screen);
                    fitToScreen(Placement::KeepPlace);
                },
                Qt::QueuedConnection);
            // The screen the window starts on is watched at once; screenChanged moves the watch to
            // each new screen.
            watchArea(window->screen());
        }
    }
}

bool TMainForm::event(QEvent* event)
{
    // A window manager reports the frame only once it has taken the window
    // in, which is done by the time the window is first activated: the
    // first showing's place is decided again with the frame.
    if (event->type() == QEvent::WindowActivate && m_fitted && !m_frameChecked) {
        // The check runs at most once; if the frame differs from the one used at the first fit,
        // the window is centred again with the real frame.
        m_frameChecked = true;
        if (windowHandle() && windowHandle()->frameMargins() != m_fittedFrame)
            fitToScreen(Placement::Centred);
    }
    return QMainWindow::event(event);
}

void TMainForm::watchArea(QScreen* screen)
{
    // The previous screen's connection is dropped first, so only one screen's area changes move
    // the window.
    disconnect(m_areaWatch);
    if (screen)
        m_areaWatch
            = connect(screen, &QScreen::availableGeometryChanged, this, [this] { fitToScreen(Placement::KeepPlace); });
}

void TMainForm::fitToScreen(Placement placement)
{
    // Before a native window exists, the widget's own screen is used; with no screen at all
    // nothing is fitted.
    QScreen* shownOn = windowHandle() ? windowHandle()->screen() : screen();
    if (!shownOn)
        return;
    m_fittedFrame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    WindowFitRequest request;
    request.available = shownOn->availableGeometry();
    request.scale = { shownOn->devicePixelRatio(), shownOn->geometry().topLeft() };
    request.frame = m_fittedFrame;
    request.client = ClientSize;
    // The scroll bar's width is passed so that a fit which scrolls the client area leaves room for
    // the bar.
    request.scrollBar = m_clientScroll->verticalScrollBar()->sizeHint().width();
    const WindowFit fit = placement == Placement::Centred ? fitCentred(request) : fitKeepingPlace(request, geometry());
    // The fixed size is changed before setGeometry; otherwise the old fixed limits would clamp the
    // new geometry.
    setFixedSize(fit.geometry.size());
    // Geometry is set only when the fit differs from the current geometry, so an unchanged fit
    // does not move the window.
    if (fit.geometry != geometry())
        setGeometry(fit.geometry);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Only the saved flag counts; an outdated calculation does not.
    if (DskProject->IsSaved()) {
        event->accept();
        return;
    }
    // The close is refused in every case. Leaving is requested through terminateRequested only
    // after the user says yes.
    event->ignore();
    if (m_dialogs->askYesNo(TranslateText(QStringLiteral("¿Está usted seguro que desea salir sin guardar?"))))
        emit terminateRequested();
}

void TMainForm::ValidSaveChange()
{
    // Only the saved flag changes. The rules in updateActions do not read it, so there is nothing
    // to evaluate again.
    DskProject->setIsSaved(false);
}

void TMainForm::ValidCalculationChange()
{
    // An input the calculation reads has changed, so the result is marked outdated and Calculate,
    // Back and Print are evaluated again.
    DskProject->setValidCalculation(false);
    updateActions();
}

void TMainForm::LoadProjectData()
{
    // The data page reads and writes the project's fields; these methods only pass the project
    // over.
    m_dataPage->LoadProjectData(*DskProject);
}

void TMainForm::StoreCustomerData()
{
    m_dataPage->StoreCustomerData(*DskProject);
}

void TMainForm::StoreProjectData()
{
    m_dataPage->StoreProjectData(*DskProject);
}

void TMainForm::ShowConsumptionList()
{
    m_dataPage->ShowConsumptionList(DskProject->ConsumptionList());
}
