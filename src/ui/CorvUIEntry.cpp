// The main window's site entry commands: insert, update, delete and clear,
// the entry's change events and the Edit menu's clipboard commands, over
// the entry panel.
#include "ui/CorvUI.h"

#include "platform/QtText.h"
#include "settings/IniData.h"
#include "settings/Utf8Text.h"
#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "ui/ProbDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wavenest {

namespace {

std::string text(const QLineEdit* box) { return box->text().toStdString(); }

// What follows the scheme of an address: the first ':' that is followed by
// "//" or by a character other than '/' ends the scheme.
std::string addressPart(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ':')
            continue;
        if (text.compare(i + 1, 2, "//") == 0)
            return text.substr(i + 3);
        if (i + 1 < text.size() && text[i + 1] != '/')
            return text.substr(i + 1);
    }
    return text;
}

} // namespace

void TCorvaneMainWindow::BuildSiteEntryGroup(const QRect& geometry)
{
    SiteEntryGroupBox = new SiteEntryPanel(geometry, centralWidget());
    static_cast<SiteEntryControls&>(*this) = *SiteEntryGroupBox;

    connect(SiteEntryGroupBox, &SiteEntryPanel::keyChanged, this, &TCorvaneMainWindow::SiteHostIPEditBoxChange);
    connect(SiteEntryGroupBox, &SiteEntryPanel::otherChanged, this, &TCorvaneMainWindow::OtherOnChange);
    connect(SiteEntryGroupBox, &SiteEntryPanel::choiceClicked, this, &TCorvaneMainWindow::URLTypeOnClick);
    connect(SiteEntryGroupBox, &SiteEntryPanel::labelMenuRequested, this, &TCorvaneMainWindow::OpenLabelMenu);
    connect(ClearButton, &QPushButton::clicked, this, &TCorvaneMainWindow::ClearButtonClick);
    connect(UpdateButton, &QPushButton::clicked, this, &TCorvaneMainWindow::UpdateButtonClick);
    connect(InsertButton, &QPushButton::clicked, this, &TCorvaneMainWindow::InsertButtonClick);
    connect(PrevSiteButton, &QPushButton::clicked, this, &TCorvaneMainWindow::PrevSiteButtonClick);
    connect(NextSiteButton, &QPushButton::clicked, this, &TCorvaneMainWindow::NextSiteButtonClick);
}

// ---- showing and clearing

void TCorvaneMainWindow::ShowFieldsForType()
{
    ClearEntry();
    ShowFieldLayout();
}

void TCorvaneMainWindow::ShowFieldLayout() { SiteEntryGroupBox->ShowFieldLayout(*SiteDatabase, CurrentSiteType); }

void TCorvaneMainWindow::ClearEntry()
{
    SiteEntryGroupBox->Clear();
    if (CurrentSiteType == SiteTypes::WWW) {
        SiteEntryGroupBox->SetURLTypeChoice(0);
        HostNameEditBox->setText(qt(std::string(UrlPrefixes[0])));
    }
    if (CurrentSiteType == SiteTypes::FTP) {
        LoginNameEditBox->setText(qt(Settings->GetDefaultField(DefaultFieldIndex::FTPLogin)));
        PasswordEditBox->setText(qt(Settings->GetDefaultField(DefaultFieldIndex::FTPPassword)));
    }
    // Emptying the description and port boxes runs their change event, which
    // would offer Update for an entry that shows no site.
    UpdateButton->setEnabled(false);
}

void TCorvaneMainWindow::ClearButtonClick()
{
    ClearEntry();
    UpdateButton->setEnabled(false);
    SiteNameEditBox->setFocus();
}

void TCorvaneMainWindow::ShowSite(const BaseInternetInfo* site)
{
    if (site)
        SiteEntryGroupBox->ShowSite(*site, CurrentSiteType);
}

// ---- unsaved edits and the Update button

bool TCorvaneMainWindow::HasUnsavedEntryEdits() const { return SiteEntryGroupBox->HasUnsavedEdits(); }

void TCorvaneMainWindow::ResetEntryModified() { SiteEntryGroupBox->ResetModified(); }

// True means that the caller must give up its switch. False means that the entry has been cleared,
// even when there was nothing to ask about, so a caller has to fill it again after switching, as
// ShowFoundSite does.
bool TCorvaneMainWindow::KeepsUnsavedEntryEdits()
{
    if (HasUnsavedEntryEdits()) {
        const auto answer = QMessageBox::question(
            this, "Confirm",
            "You have requested a site type or category change without updating or inserting your changes into the "
            "database. Do you wish to throw away your changes and carry out the requested action?",
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::No)
            return true;
    }
    ClearEntry();
    return false;
}

// Update finds the old record by what is in the name box, so a changed name or address would no
// longer stand for the site being shown.
void TCorvaneMainWindow::SiteHostIPEditBoxChange() { UpdateButton->setEnabled(false); }

void TCorvaneMainWindow::OtherOnChange()
{
    if (!SiteEntryGroupBox->KeyEdited())
        UpdateButton->setEnabled(true);
}

void TCorvaneMainWindow::URLTypeOnClick(int item)
{
    if (!URLTypeButtons->button(item))
        return;
    const std::string address = addressPart(text(HostNameEditBox));
    const std::string host = std::string(UrlPrefixes[static_cast<std::size_t>(item)]) + address;
    HostNameEditBox->setText(qt(utf8Left(host, FieldLengthLimits::HostName)));
    // The user changed the address: it counts as an unsaved edit, and Update
    // stays off until the site is inserted under its new address.
    HostNameEditBox->setModified(true);
}

// ---- insert, update, delete

bool TCorvaneMainWindow::CheckEntryNameAndAddress()
{
    if (SiteNameEditBox->text().isEmpty() ||
        (HostNameEditBox->text().isEmpty() && IPAddressEditBox->text().isEmpty())) {
        ShowProblem(std::string("You must enter a site name AND hostname or IP Address!"),
                    std::string("Enter at least ONE character for the site name, hostname, and/or IP Address fields."),
                    HelpTopic::AddSites);
        return false;
    }
    return true;
}

void TCorvaneMainWindow::InsertButtonClick()
{
    if (CheckEntryNameAndAddress())
        InsertEntry();
}

bool TCorvaneMainWindow::InsertEntry()
{
    const std::string key = insertKey(text(SiteNameEditBox), text(HostNameEditBox), text(IPAddressEditBox));
    if (SiteDatabase->FindSite(CurrentSiteType, CurrentCategory, key)) {
        ShowProblem(std::string("You must enter a UNIQUE site/person name and address!"),
                    std::string("Enter a site/person name and address that does not already exist in the database."),
                    HelpTopic::AddSites);
        return false;
    }

    SiteEntryPanel::Values entry = SiteEntryGroupBox->EntryValues();
    // A text the field cannot take: its problem box, without a Help button;
    // the field keeps its default and the insert goes on.
    for (const EntryField* refused : entry.refused)
        ShowProblem(std::string(refused->problem), std::string(refused->solution), HelpTopic::None);
    SiteValues& values = entry.site;
    values.Category = CurrentCategory;

    if (CurrentSiteType < 0 || CurrentSiteType >= SiteTypes::Used) {
        ShowProblem(std::string("An internal error has occurred in the program"),
                    std::string("Please contact the author for assistance"), HelpTopic::DamagedDatabaseOrSettings);
        return false;
    }
    SiteDatabase->AddSite(createSite(CurrentSiteType, values));
    DatabaseChanged({.Kind = DatabaseChangeKind::SiteInserted,
                     .Type = CurrentSiteType,
                     .Lines = {qt(siteListLine(text(SiteNameEditBox), text(HostNameEditBox), text(IPAddressEditBox)))},
                     .Names = {values.SiteName}});
    ClearEntry();
    SiteNameEditBox->setFocus();
    return true;
}

// A site other than `except` that the insert key finds in the current site
// type and category.
bool TCorvaneMainWindow::KeyTakenByOtherSite(const std::string& key, BaseInternetInfo* except)
{
    // Leaving out the site being updated lets it keep its own key; otherwise every update with an
    // unchanged name and address would be refused.
    return SiteDatabase->FindOtherSite(CurrentSiteType, CurrentCategory, key, except) != nullptr;
}

void TCorvaneMainWindow::UpdateButtonClick()
{
    if (!CheckEntryNameAndAddress())
        return;
    const std::string siteName = text(SiteNameEditBox);
    // The site that the removal below detaches; checked first, so that a
    // refused entry leaves it, its line and its summary entry as they are.
    const auto old = SiteDatabase->FindRemovableSite(CurrentSiteType, CurrentCategory, siteName);
    if (!old) {
        ShowProblem(std::string("Cannot UPDATE a site once you change the site name and/or address."),
                    std::string("Insert the site into the database (instead of Update."), HelpTopic::UpdateSite);
        return;
    }
    if (KeyTakenByOtherSite(insertKey(text(SiteNameEditBox), text(HostNameEditBox), text(IPAddressEditBox)),
                            old.get())) {
        ShowProblem(std::string("You must enter a UNIQUE site/person name and address!"),
                    std::string("Enter a site/person name and address that does not already exist in the database."),
                    HelpTopic::AddSites);
        return;
    }
    const auto detached = SiteDatabase->RemoveSite(CurrentSiteType, CurrentCategory, siteName);
    if (!detached)
        return;
    const QString name = SiteNameEditBox->text();
    DatabaseChanged({.Kind = DatabaseChangeKind::UpdatedSiteDetached,
                     .Type = CurrentSiteType,
                     .Sites = {detached},
                     .Lines = {name + '\t' + HostNameEditBox->text(), name + '\t' + IPAddressEditBox->text()}});
    InsertEntry();
}

void TCorvaneMainWindow::RemoveListLine(const QString& line)
{
    for (int row = 0; row < SitesListBox->count(); ++row) {
        if (SitesListBox->item(row)->text() == line) {
            ++programSelecting_;
            delete SitesListBox->takeItem(row);
            --programSelecting_;
            return;
        }
    }
}

void TCorvaneMainWindow::DeleteSiteClick()
{
    DatabaseChange deleted{.Kind = DatabaseChangeKind::SitesDeleted, .Type = CurrentSiteType};
    for (int row = SitesListBox->count() - 1; row >= 0; --row) {
        if (!SitesListBox->item(row)->isSelected())
            continue;
        const std::string line = SitesListBox->item(row)->text().toStdString();
        if (auto removed = SiteDatabase->RemoveSite(CurrentSiteType, CurrentCategory, line))
            deleted.Sites.push_back(std::move(removed));
        deleted.Rows.push_back(row);
    }
    DatabaseChanged(deleted);
}

// ---- the Edit menu: the focused edit box's own clipboard commands

namespace {

enum class ClipboardCommand { Cut, Copy, Paste };

// The clipboard command on the main window's focused edit box; a control
// without editable text ignores it.
template <typename Box>
void applyTo(Box* box, ClipboardCommand command)
{
    // QLineEdit and QPlainTextEdit share no base class with these calls, so the template serves
    // both by the methods' common names.
    switch (command) {
    case ClipboardCommand::Cut:
        box->cut();
        break;
    case ClipboardCommand::Copy:
        box->copy();
        break;
    case ClipboardCommand::Paste:
        box->paste();
        break;
    }
}

void onFocusedBox(const QWidget* window, ClipboardCommand command)
{
    QWidget* focused = QApplication::focusWidget();
    // isAncestorOf is false across window borders, so a focused box in a separate dialog is left
    // alone, as is the case of no focus at all.
    if (!focused || !window->isAncestorOf(focused))
        return;
    if (auto* box = qobject_cast<QLineEdit*>(focused))
        applyTo(box, command);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focused))
        applyTo(text, command);
}

} // namespace

void TCorvaneMainWindow::EditCutClick() { onFocusedBox(this, ClipboardCommand::Cut); }
void TCorvaneMainWindow::EditCopyClick() { onFocusedBox(this, ClipboardCommand::Copy); }
void TCorvaneMainWindow::EditPasteClick() { onFocusedBox(this, ClipboardCommand::Paste); }

} // namespace wavenest
