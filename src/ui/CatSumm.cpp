#include "ui/CatSumm.h"

#include "platform/FontColorQt.h"
#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/QtPlacementWindow.h"
#include "platform/WavenestApplication.h"
#include "settings/Errors.h"
#include "settings/IniData.h"
#include "settings/Placemnt.h"
#include "sitedb/Database.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace wavenest {

namespace {

constexpr int DesignWidth = 160;
constexpr int DesignHeight = 348;
constexpr int LineHeight = 16;
constexpr const char* PlacementSection = "CatSummDialogBox";

} // namespace

TCatSummDialogBox::TCatSummDialogBox(QWidget* owner) : QWidget(owner, DialogFormFlags)
{
    setObjectName("CatSummDialogBox");
    setWindowTitle("Categories");
    setFont(namedPixelFont("System", 13));
    resize(DesignWidth, DesignHeight);

    CatSummListbox = new QListWidget(this);
    CatSummListbox->setObjectName("CatSummListbox");
    CatSummListbox->setSelectionMode(QAbstractItemView::SingleSelection);
    CatSummListbox->setContextMenuPolicy(Qt::CustomContextMenu);
    setHelpContext(CatSummListbox, HelpTopic::CategorySummary);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CatSummListbox);

    CatSummPopup = new QMenu(this);
    CatSummPopup->setObjectName("CatSummPopup");
    CatSummPopupClose = CatSummPopup->addAction("&Close");
    CatSummPopupClose->setObjectName("CatSummPopupClose");
    CatSummPopupClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    CatSummPopupClose->setShortcutContext(Qt::WindowShortcut);
    addAction(CatSummPopupClose);
    CatSummOnTop = CatSummPopup->addAction("On &Top");
    CatSummOnTop->setObjectName("CatSummOnTop");
    CatSummOnTop->setCheckable(true);
    connect(CatSummPopupClose, &QAction::triggered, this, &TCatSummDialogBox::CatSummPopupCloseClick);
    // The item's own toggle is undone: OnTopClick inverts the mark itself.
    connect(CatSummOnTop, &QAction::triggered, this, [this] {
        CatSummOnTop->setChecked(!CatSummOnTop->isChecked());
        OnTopClick();
    });
    CatSummListbox->viewport()->installEventFilter(this);
    connect(CatSummListbox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { CatSummPopup->popup(CatSummListbox->viewport()->mapToGlobal(at)); });
    connect(CatSummListbox, &QListWidget::itemSelectionChanged, this, &TCatSummDialogBox::SelectionChanged);

    PlacementWindow = std::make_unique<QtPlacementWindow>(*this);
    // The placement lives in the settings file, as the main window's does.
    CatSummPlacement = std::make_unique<TPlacement>(*PlacementWindow, SettingsFileName, PlacementSection);
    const QRect designed = geometry();
    try {
        CatSummPlacement->RestorePlacement();
    } catch (const SilentAbort&) {
    } catch (const WavenestError& error) {
        // A damaged placement leaves the window where it is; the program starts.
        WavenestApplication::ShowError(QString::fromStdString(error.what()));
    }
    placed_ = geometry() != designed;
}

TCatSummDialogBox::~TCatSummDialogBox()
{
    // A window never placed and never shown has no place to remember.
    if (!placed_)
        return;
    try {
        CatSummPlacement->SavePlacement();
    } catch (const WavenestError&) {
        // A settings file that cannot be written was reported when the main
        // window wrote its own placement at close.
    }
}

void TCatSummDialogBox::InitCategorySummary(Database& database, TIniData* settings)
{
    SiteDatabase = &database;
    Settings = settings;
    applyBackground(CatSummListbox, database.GetListBoxColor());
    applyFont(CatSummListbox, database.GetListBoxFont());
    if (settings) {
        const auto state = static_cast<std::uint16_t>(settings->GetDesktopState(DesktopStateIndex::CatSummaryOnTop));
        CatSummOnTop->setChecked((state & 0xFF) != 0);
        PlacementWindow->SetStaysOnTop(CatSummOnTop->isChecked());
    }
    FillCategoryList();
}

void TCatSummDialogBox::FillCategoryList()
{
    ++programSelecting_;
    CatSummListbox->clear();
    if (SiteDatabase) {
        // Lines are 16 pixels high, or as high as a larger font needs.
        const int height = std::max(LineHeight, QFontMetrics(CatSummListbox->font()).height());
        for (int category = 0; category < CategoryCount; ++category) {
            auto* line = new QListWidgetItem(QString::fromStdString(SiteDatabase->GetCategoryName(category)));
            line->setSizeHint(QSize(0, height));
            CatSummListbox->addItem(line);
        }
    }
    CatSummListbox->setCurrentRow(-1);
    CatSummListbox->clearSelection();
    --programSelecting_;
}

void TCatSummDialogBox::SelectCategory(int category)
{
    ++programSelecting_;
    if (category >= 0 && category < CatSummListbox->count())
        CatSummListbox->setCurrentRow(category, QItemSelectionModel::ClearAndSelect);
    else
        CatSummListbox->clearSelection();
    --programSelecting_;
}

// A right click opens the window's pop-up and chooses no category: the
// press does not reach the list's selection. A left click chooses the line
// it leaves selected, also the one that was selected already.
bool TCatSummDialogBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != CatSummListbox->viewport())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && type != QEvent::MouseButtonRelease)
        return false;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (button == Qt::RightButton)
        return press;
    if (button == Qt::LeftButton) {
        if (press) {
            mouseChoosing_ = true;
        } else if (mouseChoosing_) {
            mouseChoosing_ = false;
            ChooseLater();
        }
    }
    return false;
}

// The keyboard chooses the line it moves to; the mouse chooses on release.
void TCatSummDialogBox::SelectionChanged()
{
    if (programSelecting_ > 0 || mouseChoosing_)
        return;
    ChooseLater();
}

// A choice is handled once the input event is done, so that the main
// window's question never interrupts the list's own mouse handling.
void TCatSummDialogBox::ChooseLater()
{
    if (clickPending_)
        return;
    clickPending_ = true;
    QTimer::singleShot(0, this, [this] {
        clickPending_ = false;
        OnClick();
    });
}

void TCatSummDialogBox::OnClick()
{
    const QList<QListWidgetItem*> selected = CatSummListbox->selectedItems();
    if (selected.isEmpty())
        return;
    emit categoryChosen(CatSummListbox->row(selected.front()));
}

void TCatSummDialogBox::OnTopClick()
{
    CatSummOnTop->setChecked(!CatSummOnTop->isChecked());
    PlacementWindow->SetStaysOnTop(CatSummOnTop->isChecked());
    if (Settings)
        Settings->SetDesktopState(DesktopStateIndex::CatSummaryOnTop, CatSummOnTop->isChecked() ? 1 : 0);
}

bool TCatSummDialogBox::StaysOnTop() const { return PlacementWindow->StaysOnTop(); }

void TCatSummDialogBox::CatSummPopupCloseClick() { hide(); }

void TCatSummDialogBox::closeEvent(QCloseEvent* event)
{
    // Closed from its frame it only hides; the main window frees it.
    event->accept();
    hide();
}

void TCatSummDialogBox::showEvent(QShowEvent* event)
{
    placed_ = true;
    QWidget::showEvent(event);
}

} // namespace wavenest
