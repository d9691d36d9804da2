/*
 * Lets the user choose, per site type, which fields are shown, by editing a copy of the database's
 * visibility flags. InitDisplayFields lends the database and fills the copy, so it has to run
 * before the dialog is shown; the first show or activation then loads the boxes. One set of check
 * boxes serves all tabs: StoreTab moves the ticks into the copy and ShowTab loads them from it,
 * with CurrentTab naming the type they belong to. OK stores the shown tab and writes the whole
 * copy back, while Cancel leaves the database untouched.
 */
#include "ui/Indspfld.h"

#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "sitedb/Database.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace wavenest {

namespace {

const QColor Purple(128, 0, 128);
const QColor Navy(0, 0, 128);

// The boxes top to bottom with their fields and places in the group box.
struct BoxRow {
    // A pointer to member, so one constant table can serve whichever dialog instance the methods
    // run on.
    QCheckBox* TDisplayFieldsDialog::*box;
    const char* name;
    // Shown until ShowTab replaces it with the label the database holds for the site type.
    const char* caption;
    SiteField field;
    int y;
};
// The constructor, ShowTab, StoreTab and FieldCheckBox all walk this table, so a field without a
// row here has no box, and its flag passes through the copy unchanged.
constexpr BoxRow BoxRows[] = {
    {&TDisplayFieldsDialog::SiteNameCheckBox, "SiteNameCheckBox", "Site Name", SiteFields::SiteName, 16},
    {&TDisplayFieldsDialog::HostNameCheckBox, "HostNameCheckBox", "Host Name", SiteFields::HostName, 39},
    {&TDisplayFieldsDialog::IPAddressCheckBox, "IPAddressCheckBox", "IP Address", SiteFields::IPAddress, 62},
    {&TDisplayFieldsDialog::URLTypeCheckBox, "URLTypeCheckBox", "URL Type", SiteFields::URLType, 86},
    {&TDisplayFieldsDialog::LoginNameCheckBox, "LoginNameCheckBox", "Login", SiteFields::LoginName, 109},
    {&TDisplayFieldsDialog::PasswordCheckBox, "PasswordCheckBox", "Password", SiteFields::Password, 132},
    {&TDisplayFieldsDialog::DescriptionCheckBox, "DescriptionCheckBox", "Description", SiteFields::Description, 155},
    {&TDisplayFieldsDialog::RatingCheckBox, "RatingCheckBox", "Rating", SiteFields::Rating, 178},
    {&TDisplayFieldsDialog::PortNumberCheckBox, "PortNumberCheckBox", "Port Number", SiteFields::Port, 202},
    {&TDisplayFieldsDialog::User1CheckBox, "User1CheckBox", "User Field 1", SiteFields::User1, 225},
    {&TDisplayFieldsDialog::User2CheckBox, "User2CheckBox", "User Field 2", SiteFields::User2, 248},
};

} // namespace

// Builds the controls with fixed places. No database is known yet, so the tabs get no names and
// the boxes no ticks here.
TDisplayFieldsDialog::TDisplayFieldsDialog(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("DisplayFieldsDialog"), tr("Display Fields"), 403, 311);
    setFont(namedPixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    setFormColour(this, Purple);

    DisplayFieldsOKButton = dialogButton(this, "DisplayFieldsOKButton", tr("OK"), QRect(321, 11, 77, 27));
    DisplayFieldsOKButton->setDefault(true);
    DisplayFieldsCancelButton = dialogButton(this, "DisplayFieldsCancelButton", tr("Cancel"), QRect(321, 43, 77, 27));
    HelpBtn = dialogButton(this, "HelpBtn", tr("&Help"), QRect(321, 75, 77, 27));

    DisplayFieldsPanel = sunkenPanel(this, "DisplayFieldsPanel", QRect(8, 8, 113, 97));
    setFormColour(DisplayFieldsPanel, Navy);
    InstructionsLabel =
        colouredLabel(DisplayFieldsPanel, "InstructionsLabel",
                      tr("Select the fields to be displayed in the Site Entry box"), Qt::white, QRect(6, 6, 101, 85));
    InstructionsLabel->setWordWrap(true);
    InstructionsLabel->setAlignment(Qt::AlignCenter);

    DisplayFieldsGroupBox = groupBox(this, "DisplayFieldsGroupBox", tr("Fields to Display:"), QRect(128, 8, 185, 273));
    // White captions on purple; a disabled box's caption stays readable.
    QPalette group = DisplayFieldsGroupBox->palette();
    group.setColor(QPalette::WindowText, Qt::white);
    group.setColor(QPalette::Disabled, QPalette::WindowText, QColor(200, 160, 200));
    group.setColor(QPalette::Disabled, QPalette::Text, QColor(200, 160, 200));
    DisplayFieldsGroupBox->setPalette(group);
    for (const BoxRow& row : BoxRows)
        this->*row.box = checkBox(DisplayFieldsGroupBox, row.name, tr(row.caption), QRect(16, row.y, 161, 17));

    DisplayFieldsTabSet = bottomTabSet(this, "DisplayFieldsTabSet",
                                       QStringLiteral("QTabBar::tab { background: #808080; color: white; "
                                                      "padding: 2px 7px; border: 1px solid black; }"
                                                      "QTabBar::tab:selected { background: #800080; }"));
    // The tabs sit on the bottom edge: 289 + 22 gives the form's height of 311.
    DisplayFieldsTabSet->setGeometry(0, 289, 403, 22);
    // The tab index is used as the site type everywhere, so the tabs must stay in the order of the
    // type numbers. OnActivate names them.
    for (int t = 0; t < SiteTypes::Used; ++t)
        DisplayFieldsTabSet->addTab(QString());

    setHelpContext(HelpBtn, HelpTopic::DisplayedFields);
    setHelpContext(static_cast<QWidget*>(this), HelpTopic::DisplayedFields);
    connect(DisplayFieldsOKButton, &QPushButton::clicked, this, &TDisplayFieldsDialog::DisplayFieldsOKButtonClick);
    connect(DisplayFieldsCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext(HelpBtn)); });
    // Connected after the tabs are added, because a QTabBar makes its first tab current and
    // signals that while it is being filled.
    connect(DisplayFieldsTabSet, &QTabBar::currentChanged, this, &TDisplayFieldsDialog::TabSetChange);
    centreOnScreen(this);
}

// Searches the table by field, so the result does not depend on the order of its rows.
QCheckBox* TDisplayFieldsDialog::FieldCheckBox(SiteField field) const
{
    for (const BoxRow& row : BoxRows)
        if (row.field == field)
            return this->*row.box;
    return nullptr;
}

void TDisplayFieldsDialog::InitDisplayFields(SiteType siteType, Database& database)
{
    SiteDatabase = &database;
    // Set by hand because the blocked signal below keeps TabSetChange from doing it.
    CurrentTab = static_cast<std::uint8_t>(siteType);
    {
        // The copy is not taken yet: nothing to keep from the boxes.
        const QSignalBlocker quiet(DisplayFieldsTabSet);
        DisplayFieldsTabSet->setCurrentIndex(siteType);
    }
    // Copies the flags of all fields, also of those without a box, since OK writes all of them
    // back.
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        for (SiteField f = 0; f < SiteFields::Count; ++f)
            VisibleCopy[t][f] = database.GetFieldVisible(t, f);
}

// Needs SiteDatabase set, as the labels come from it; its callers check that first.
void TDisplayFieldsDialog::ShowTab()
{
    const auto type = static_cast<SiteType>(CurrentTab);
    for (const BoxRow& row : BoxRows) {
        QCheckBox* box = this->*row.box;
        box->setText(QString::fromStdString(SiteDatabase->GetFieldLabel(type, row.field)));
        box->setChecked(VisibleCopy[CurrentTab][row.field]);
    }
    // A disabled box still shows its stored tick, and StoreTab reads it back like the others, so
    // the flag survives a visit to a tab where it cannot be edited.
    URLTypeCheckBox->setEnabled(type == SiteTypes::WWW);
    LoginNameCheckBox->setEnabled(carriesLogin(type));
    PasswordCheckBox->setEnabled(carriesLogin(type));
}

void TDisplayFieldsDialog::StoreTab()
{
    for (const BoxRow& row : BoxRows)
        VisibleCopy[CurrentTab][row.field] = (this->*row.box)->isChecked();
}

void TDisplayFieldsDialog::OnActivate()
{
    // Returning before filled_ is set lets a later activation, after InitDisplayFields, still fill
    // the boxes.
    if (!SiteDatabase)
        return;
    if (!filled_) {
        filled_ = true;
        ShowTab();
    }
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        DisplayFieldsTabSet->setTabText(t, QString::fromStdString(SiteDatabase->GetSiteTypeName(t)));
}

void TDisplayFieldsDialog::TabSetChange(int newTab)
{
    // QTabBar reports -1 when it has no current tab, which must not be used as an index into the
    // copy.
    if (!SiteDatabase || newTab < 0)
        return;
    // The boxes still hold the ticks of the tab being left, so they are stored before CurrentTab
    // moves on. Going from tab 0 to tab 2 stores into row 0 and then shows row 2; the other order
    // would write the old ticks over row 2.
    StoreTab();
    CurrentTab = static_cast<std::uint8_t>(newTab);
    ShowTab();
}

void TDisplayFieldsDialog::DisplayFieldsOKButtonClick()
{
    // Ticks made since the last tab change exist in the boxes alone until this call.
    StoreTab();
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        for (SiteField f = 0; f < SiteFields::Count; ++f)
            SiteDatabase->SetFieldVisible(t, f, VisibleCopy[t][f]);
    accept();
}

bool TDisplayFieldsDialog::event(QEvent* event)
{
    // A dialog that the window system shows without activating it (no window
    // manager) still shows its boxes filled.
    if (event->type() == QEvent::WindowActivate || (event->type() == QEvent::Show && !filled_))
        OnActivate();
    // The base class still gets the event, so QDialog's own handling of showing and activation
    // goes on.
    return QDialog::event(event);
}

} // namespace wavenest
