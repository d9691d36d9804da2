/*
 * Collects what to search for and in which sites and fields, but does not search: the choices are
 * left in the dialog's members for the opener to read after it is accepted. InitFindDialog must
 * run before the dialog is shown, as it supplies the database that the site type names come from.
 * The radio button ids carry the meaning, so the choices are read back from the button groups as
 * numbers. The last search text lives outside the dialog and outlasts it.
 */
#include "ui/Finddlg.h"

#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "settings/Utf8Text.h"
#include "sitedb/Database.h"
#include "sitedb/SiteTypes.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace wavenest {

// Written by either find button and read by InitFindDialog, so the text returns at the next
// opening; Cancel leaves it unchanged.
std::string FindText;
TFindSiteDialog* FindSiteDialog = nullptr;

// Affects the next InitFindDialog; a box that is already filled keeps its text.
void resetFindText() { FindText.clear(); }

namespace {

// Serves both as the button id and as the site type value, so FindBtnClick can use a checked id
// directly as the type.
constexpr int AllTypesItem = SiteTypes::All;
constexpr int TypeColumns = 4;
constexpr int TextLimit = FieldLengthLimits::TextLine;

// The group makes the buttons exclusive and finds them by id. The object name joins the parent's
// name and the id: id 3 under SiteTypeGroupBox gives SiteTypeGroupBox_3.
QRadioButton* choice(QButtonGroup* group, QWidget* parent, const QString& text, int id, const QRect& place)
{
    auto* item = new QRadioButton(text, parent);
    item->setObjectName(QString("%1_%2").arg(parent->objectName()).arg(id));
    item->setGeometry(place);
    group->addButton(item, id);
    return item;
}

} // namespace

TFindSiteDialog::TFindSiteDialog(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, "FindSiteDialog", "Find Site", 388, 217);
    setFont(namedPixelFont("MS Sans Serif", 11, true));
    setFormColour(this, QColor(0, 128, 128));

    FindEditBoxLabel = colouredLabel(this, "FindEditBoxLabel", "String to Find:", Qt::white, QRect(8, 8, 281, 16));
    FindEditBoxLabel->setFont(namedPixelFont("MS Sans Serif", 12, true));

    FindEditBox = new QLineEdit(this);
    FindEditBox->setObjectName("FindEditBox");
    FindEditBox->setGeometry(8, 24, 281, 20);
    FindEditBox->setMaxLength(TextLimit);

    FindBtn = dialogButton(this, "FindBtn", "Find", QRect(296, 8, 85, 27));
    FindBtn->setDefault(true);
    FindNextBtn = dialogButton(this, "FindNextBtn", "Find Next", QRect(296, 40, 85, 27));
    CancelBtn = dialogButton(this, "CancelBtn", "Cancel", QRect(296, 72, 85, 27));
    HelpBtn = dialogButton(this, "HelpBtn", "&Help", QRect(296, 104, 85, 27));
    setHelpContext(HelpBtn, HelpTopic::FindSite);

    FindPanel = sunkenPanel(this, "FindPanel", QRect(8, 56, 281, 153), 2);

    SiteTypeGroupBox = groupBox(FindPanel, "SiteTypeGroupBox", "Site Types To Search:", QRect(8, 8, 265, 65));
    SiteTypeGroupBox->setToolTip("Select site types to search for the string");
    SiteTypeGroupBox->setStatusTip("Select site types to search for the string");
    SiteTypeChoices = new QButtonGroup(this);
    // Four columns, filled top to bottom: two items in each.
    const int columnWidth = (265 - 8) / TypeColumns;
    // Item 3 falls in column 1, row 1; with a column width of 257 / 4 = 64 it stands at x = 70, y
    // = 38. All items but the last start without a caption, and OnActivate supplies the names.
    for (int item = 0; item <= AllTypesItem; ++item) {
        const int column = item / 2;
        const int row = item % 2;
        choice(SiteTypeChoices, SiteTypeGroupBox, item == AllTypesItem ? QString("All") : QString(), item,
               QRect(6 + column * columnWidth, 18 + row * 20, columnWidth - 2, 18));
    }

    SearchFieldGroupBox = groupBox(FindPanel, "SearchFieldGroupBox", "Search Fields:", QRect(8, 80, 265, 65));
    SearchFieldGroupBox->setToolTip("Indicate what site fields are to be searched");
    SearchFieldGroupBox->setStatusTip("Indicate what site fields are to be searched");
    SearchFieldChoices = new QButtonGroup(this);
    // FindBtnClick takes id 0 to mean names and addresses only, so these ids must keep their
    // meaning.
    choice(SearchFieldChoices, SearchFieldGroupBox, "Site Name and Address ONLY", 0, QRect(6, 18, 250, 18));
    choice(SearchFieldChoices, SearchFieldGroupBox, "All Fields", 1, QRect(6, 38, 250, 18));

    // The tab order follows the box, the buttons, then the groups.
    setTabOrder(FindEditBox, FindBtn);
    setTabOrder(FindBtn, FindNextBtn);
    setTabOrder(FindNextBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);

    // Both buttons share one handler, which tells them apart by the pointer passed.
    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(FindBtn); });
    connect(FindNextBtn, &QPushButton::clicked, this, [this] { FindBtnClick(FindNextBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext(HelpBtn)); });
    centreOnScreen(this);
}

// The global pointer is cleared only if it refers to this dialog, so destroying another one leaves
// it intact.
TFindSiteDialog::~TFindSiteDialog()
{
    if (FindSiteDialog == this)
        FindSiteDialog = nullptr;
}

// Keeps a pointer to the database, which must therefore outlive the dialog's use of it. Only the
// text is carried over from the last search; both choices go back to their defaults.
void TFindSiteDialog::InitFindDialog(Database& database)
{
    SiteDatabase = &database;
    FindEditBox->setText(QString::fromStdString(FindText));
    SiteTypeChoices->button(AllTypesItem)->setChecked(true);
    SearchFieldChoices->button(0)->setChecked(true);
}

void TFindSiteDialog::FindBtnClick(QPushButton* pressed)
{
    // The length limit is applied again to the UTF-8 form, since the box's maximum length counts
    // UTF-16 units.
    SearchText = utf8Left(FindEditBox->text().toStdString(), TextLimit);
    FindText = SearchText;
    NameAndAddressOnly = SearchFieldChoices->checkedId() == 0;
    const int type = SiteTypeChoices->checkedId();
    // checkedId() is -1 when nothing is checked; that would not fit the unsigned byte as a type,
    // so it becomes a search of all types.
    SearchSiteType = static_cast<std::uint8_t>(type < 0 ? AllTypesItem : type);
    FindNext = pressed == FindNextBtn;
    accept();
}

// Runs at each activation, so site types renamed in the meantime show their current names.
void TFindSiteDialog::OnActivate()
{
    if (!SiteDatabase)
        return;
    // Relies on the constructor having made a button for each of these ids, because button()
    // returns null for an unknown one.
    for (SiteType type = 0; type < SiteTypes::Used; ++type)
        SiteTypeChoices->button(type)->setText(QString::fromStdString(SiteDatabase->GetSiteTypeName(type)));
}

bool TFindSiteDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        OnActivate();
    return QDialog::event(event);
}

void TFindSiteDialog::showEvent(QShowEvent* event)
{
    // The text box is the active control at every opening.
    QDialog::showEvent(event);
    FindEditBox->setFocus();
    // With the old text selected, typing replaces it at once, while Enter can still reuse it.
    FindEditBox->selectAll();
}

} // namespace wavenest
