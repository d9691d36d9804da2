#include "ui/CorvUI.h"

#include "platform/MemoBox.h"
#include "platform/QtText.h"
#include "settings/IniData.h"
#include "settings/Utf8Text.h"
#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "ui/ProbDlg.h"
#include "ui/Slider.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include <array>
#include <charconv>
#include <optional>

namespace wavenest {

namespace {

std::string text(const QLineEdit* box) { return box->text().toStdString(); }
std::string orMarker(std::string text) { return text.empty() ? std::string(EmptyFieldMarker) : text; }

const char* const URLTypeCaptions[] = {"http", "mailto", "ftp", "fsp", "gopher", "archie", "telnet"};
constexpr int URLTypeItems = 7;

// Places of the entry's rows inside the group box, in pixels.
constexpr int LabelLeft = 8;
constexpr int LabelWidth = 80;
constexpr int BoxLeft = 90;
constexpr int RowHeight = 20;
constexpr int RowPitch = 22;
constexpr int FirstRowTop = 20;
constexpr int DescriptionHeight = 64;
constexpr int URLTypeHeight = 58;
constexpr int ButtonHeight = 24;

// The port box's text as a signed 32-bit decimal whole number.
std::optional<std::int32_t> portNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The description box's lines; a line break at the very end starts no line.
std::vector<std::string> descriptionLines(const QString& text)
{
    std::vector<std::string> lines;
    if (text.isEmpty())
        return lines;
    QStringList parts = text.split('\n');
    if (parts.size() > 1 && parts.back().isEmpty())
        parts.removeLast();
    for (const QString& part : parts)
        lines.push_back(part.toStdString());
    return lines;
}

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

void TCorvaneMainWindow::BuildSiteEntryGroup()
{
    QGroupBox* group = SiteEntryGroupBox;
    const int boxWidth = group->width() - BoxLeft - LabelLeft;

    auto label = [&](QLabel*& target, const char* name, const char* caption, SiteField field) {
        target = new QLabel(caption, group);
        target->setObjectName(name);
        target->setProperty("tag", field);
        target->resize(LabelWidth, RowHeight);
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this,
                [this, target](const QPoint& at) { OpenLabelMenu(target, target->mapToGlobal(at)); });
    };
    auto edit = [&](QLineEdit*& target, const char* name, int width) {
        target = new QLineEdit(group);
        target->setObjectName(name);
        target->resize(width, RowHeight);
    };

    label(SiteNameLabel, "SiteNameLabel", "Site Name:", SiteFields::SiteName);
    edit(SiteNameEditBox, "SiteNameEditBox", boxWidth);
    label(HostNameLabel, "HostNameLabel", "HostName:", SiteFields::HostName);
    edit(HostNameEditBox, "HostNameEditBox", boxWidth);
    label(IPAddressLabel, "IPAddressLabel", "IP Address:", SiteFields::IPAddress);
    edit(IPAddressEditBox, "IPAddressEditBox", boxWidth);
    label(LoginNameLabel, "LoginNameLabel", "Login:", SiteFields::LoginName);
    edit(LoginNameEditBox, "LoginNameEditBox", boxWidth);
    label(PasswordLabel, "PasswordLabel", "Password:", SiteFields::Password);
    edit(PasswordEditBox, "PasswordEditBox", boxWidth);

    label(DescriptionLabel, "DescriptionLabel", "Description:", SiteFields::Description);
    DescriptionEditBox = new MemoBox(group);
    DescriptionEditBox->setObjectName("DescriptionEditBox");
    DescriptionEditBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DescriptionEditBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    DescriptionEditBox->resize(boxWidth, DescriptionHeight);

    label(RatingLabel, "RatingLabel", "Rating:", SiteFields::Rating);
    RatingScrollBar = new TSlider(group);
    RatingScrollBar->setObjectName("RatingScrollBar");
    RatingScrollBar->SetOrientation(slHoriz);
    RatingScrollBar->SetTrackWidth(6);
    RatingScrollBar->SetTrackColor(QColor(128, 128, 128));
    RatingScrollBar->SetThumbHeight(10);
    RatingScrollBar->SetThumbColor(QColor(0, 0, 128));
    RatingScrollBar->SetMinimum(0);
    RatingScrollBar->SetMaximum(5);
    RatingScrollBar->SetValue(0);
    RatingScrollBar->resize(73, 16);

    label(PortNumberLabel, "PortNumberLabel", "Port:", SiteFields::Port);
    edit(PortNumberEditBox, "PortNumberEditBox", 80);
    label(User1Label, "User1Label", "UserField1:", SiteFields::User1);
    edit(User1EditBox, "User1EditBox", boxWidth);
    label(User2Label, "User2Label", "UserField2:", SiteFields::User2);
    edit(User2EditBox, "User2EditBox", boxWidth);

    URLTypeRadioGroup = new QGroupBox("URL Type:", group);
    URLTypeRadioGroup->setObjectName("URLTypeRadioGroup");
    URLTypeRadioGroup->setProperty("tag", SiteFields::URLType);
    URLTypeRadioGroup->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(URLTypeRadioGroup, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { OpenLabelMenu(URLTypeRadioGroup, URLTypeRadioGroup->mapToGlobal(at)); });
    const int groupWidth = group->width() - 2 * LabelLeft;
    URLTypeRadioGroup->resize(groupWidth, URLTypeHeight);
    URLTypeButtons = new QButtonGroup(this);
    URLTypeButtons->setExclusive(true);
    const int columnWidth = (groupWidth - 8) / 4;
    for (int item = 0; item < URLTypeItems; ++item) {
        auto* choice = new QRadioButton(URLTypeCaptions[item], URLTypeRadioGroup);
        choice->setObjectName(QString("URLType_%1").arg(URLTypeCaptions[item]));
        choice->setGeometry(6 + (item % 4) * columnWidth, 18 + (item / 4) * 18, columnWidth, 18);
        URLTypeButtons->addButton(choice, item);
    }
    LayoutEntryRows();

    struct Button {
        QPushButton** target;
        const char* name;
        const char* caption;
    };
    const Button buttons[] = {
        {&PrevSiteButton, "PrevSiteButton", "Prev"}, {&ClearButton, "ClearButton", "Clear"},
        {&UpdateButton, "UpdateButton", "Update"},   {&InsertButton, "InsertButton", "Insert"},
        {&NextSiteButton, "NextSiteButton", "Next"},
    };
    const int gap = 3;
    const int buttonWidth = (group->width() - 2 * LabelLeft - 4 * gap) / 5;
    // The buttons keep to the bottom of the group.
    const int buttonTop = group->height() - ButtonHeight - 6;
    int left = LabelLeft;
    for (const Button& button : buttons) {
        auto* push = new QPushButton(button.caption, group);
        push->setObjectName(button.name);
        push->setGeometry(left, buttonTop, buttonWidth, ButtonHeight);
        push->setAutoDefault(false);
        *button.target = push;
        left += buttonWidth + gap;
    }
    PrevSiteButton->setToolTip("Go to the previous site");
    PrevSiteButton->setStatusTip("Go to the previous site");
    NextSiteButton->setToolTip("Go to the next site");
    NextSiteButton->setStatusTip("Go to the next site");
    UpdateButton->setEnabled(false);
    PrevSiteButton->setEnabled(false);
    NextSiteButton->setEnabled(false);

    for (QLineEdit* box : {SiteNameEditBox, HostNameEditBox, IPAddressEditBox})
        connect(box, &QLineEdit::textChanged, this, &TCorvaneMainWindow::SiteHostIPEditBoxChange);
    for (QLineEdit* box : {PortNumberEditBox, User1EditBox, User2EditBox})
        connect(box, &QLineEdit::textChanged, this, &TCorvaneMainWindow::OtherOnChange);
    connect(DescriptionEditBox, &QPlainTextEdit::textChanged, this, &TCorvaneMainWindow::OtherOnChange);
    // Only a click of the user runs the URL-type rule; the program's own
    // choice does not.
    connect(URLTypeButtons, &QButtonGroup::idClicked, this, &TCorvaneMainWindow::URLTypeOnClick);
    connect(ClearButton, &QPushButton::clicked, this, &TCorvaneMainWindow::ClearButtonClick);
    connect(UpdateButton, &QPushButton::clicked, this, &TCorvaneMainWindow::UpdateButtonClick);
    connect(InsertButton, &QPushButton::clicked, this, &TCorvaneMainWindow::InsertButtonClick);
    connect(PrevSiteButton, &QPushButton::clicked, this, &TCorvaneMainWindow::PrevSiteButtonClick);
    connect(NextSiteButton, &QPushButton::clicked, this, &TCorvaneMainWindow::NextSiteButtonClick);
}

// ---- showing and clearing

std::vector<TCorvaneMainWindow::EntryRow> TCorvaneMainWindow::EntryRows() const
{
    return {
        {SiteFields::SiteName, SiteNameLabel, SiteNameEditBox},
        {SiteFields::HostName, HostNameLabel, HostNameEditBox},
        {SiteFields::IPAddress, IPAddressLabel, IPAddressEditBox},
        {SiteFields::LoginName, LoginNameLabel, LoginNameEditBox},
        {SiteFields::Password, PasswordLabel, PasswordEditBox},
        {SiteFields::Description, DescriptionLabel, DescriptionEditBox},
        {SiteFields::Rating, RatingLabel, RatingScrollBar},
        {SiteFields::Port, PortNumberLabel, PortNumberEditBox},
        {SiteFields::User1, User1Label, User1EditBox},
        {SiteFields::User2, User2Label, User2EditBox},
        {SiteFields::URLType, URLTypeRadioGroup, URLTypeRadioGroup},
    };
}

// The shown rows follow each other from the top, so that hidden fields
// leave no gaps.
void TCorvaneMainWindow::LayoutEntryRows()
{
    int top = FirstRowTop;
    for (const EntryRow& row : EntryRows()) {
        if (row.label->isHidden())
            continue;
        if (row.label == row.control) {
            row.control->move(LabelLeft, top + 2);
            top += row.control->height() + 4;
            continue;
        }
        row.label->move(LabelLeft, top);
        if (row.control) {
            const int offset = std::max(0, (RowHeight - row.control->height()) / 2);
            row.control->move(BoxLeft, top + offset);
            top += std::max(RowHeight, row.control->height()) + (RowPitch - RowHeight);
        } else {
            top += RowPitch;
        }
    }
}

void TCorvaneMainWindow::ShowFieldsForType()
{
    ClearEntry();
    ShowFieldLayout();
}

void TCorvaneMainWindow::ShowFieldLayout()
{
    const SiteType type = CurrentSiteType;
    for (const EntryRow& row : EntryRows()) {
        const QString caption = qt(SiteDatabase->GetFieldLabel(type, row.field));
        if (auto* label = qobject_cast<QLabel*>(row.label))
            label->setText(caption);
        else
            URLTypeRadioGroup->setTitle(caption);
        // The World Wide Web alone has a URL type and never a login; within
        // that, the field's own flag decides.
        bool shown = SiteDatabase->GetFieldVisible(type, row.field);
        if (row.field == SiteFields::LoginName || row.field == SiteFields::Password)
            shown = shown && type != SiteTypes::WWW;
        if (row.field == SiteFields::URLType)
            shown = shown && type == SiteTypes::WWW;
        row.label->setVisible(shown);
        if (row.control)
            row.control->setVisible(shown);
    }
    LayoutEntryRows();
}

void TCorvaneMainWindow::ClearEntry()
{
    for (QLineEdit* box : {SiteNameEditBox, HostNameEditBox, IPAddressEditBox, LoginNameEditBox, PasswordEditBox})
        box->setText(QString());
    SetDescriptionText(QString());
    for (QLineEdit* box : {PortNumberEditBox, User1EditBox, User2EditBox})
        box->setText(QString());
    if (CurrentSiteType == SiteTypes::WWW) {
        SetURLTypeChoice(0);
        HostNameEditBox->setText(qt(std::string(UrlPrefixes[0])));
    }
    if (CurrentSiteType == SiteTypes::FTP) {
        LoginNameEditBox->setText(qt(Settings->GetDefaultField(0)));
        PasswordEditBox->setText(qt(Settings->GetDefaultField(1)));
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
    if (!site)
        return;
    SiteNameEditBox->setText(qt(site->SiteName()));
    HostNameEditBox->setText(qt(site->HostName()));
    IPAddressEditBox->setText(qt(site->IPAddress()));
    if (const auto* www = dynamic_cast<const WWWInfo*>(site))
        SetURLTypeChoice(www->URLType());
    if (CarriesLogin(CurrentSiteType)) {
        if (const auto* user = dynamic_cast<const UserSiteInfo*>(site)) {
            LoginNameEditBox->setText(qt(user->LoginName()));
            PasswordEditBox->setText(qt(user->LoginPassword()));
        }
    }
    QStringList lines;
    for (const std::string& line : site->Description())
        lines << qt(line);
    SetDescriptionText(lines.join('\n'));
    RatingScrollBar->SetValue(site->Rating());
    PortNumberEditBox->setText(QString::number(site->Port()));
    User1EditBox->setText(qt(site->GetUserFieldValue(0)));
    User2EditBox->setText(qt(site->GetUserFieldValue(1)));
}

void TCorvaneMainWindow::SetDescriptionText(const QString& text)
{
    DescriptionEditBox->setPlainText(text);
    DescriptionEditBox->document()->setModified(false);
    DescriptionEditBox->moveCursor(QTextCursor::Start);
}

void TCorvaneMainWindow::SetURLTypeChoice(int item)
{
    if (QAbstractButton* choice = URLTypeButtons->button(item)) {
        choice->setChecked(true);
        return;
    }
    // A stored type without a choice of its own leaves none chosen.
    URLTypeButtons->setExclusive(false);
    for (QAbstractButton* choice : URLTypeButtons->buttons())
        choice->setChecked(false);
    URLTypeButtons->setExclusive(true);
}

int TCorvaneMainWindow::URLTypeChoice() const { return URLTypeButtons->checkedId(); }

// ---- unsaved edits and the Update button

bool TCorvaneMainWindow::HasUnsavedEntryEdits() const
{
    for (const QLineEdit* box : {SiteNameEditBox, HostNameEditBox, IPAddressEditBox, LoginNameEditBox, PasswordEditBox,
                                 PortNumberEditBox, User1EditBox, User2EditBox})
        if (box->isModified())
            return true;
    return DescriptionEditBox->document()->isModified();
}

void TCorvaneMainWindow::ResetEntryModified()
{
    for (QLineEdit* box : {SiteNameEditBox, HostNameEditBox, IPAddressEditBox, LoginNameEditBox, PasswordEditBox,
                           PortNumberEditBox, User1EditBox, User2EditBox})
        box->setModified(false);
    DescriptionEditBox->document()->setModified(false);
}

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

void TCorvaneMainWindow::SiteHostIPEditBoxChange() { UpdateButton->setEnabled(false); }

void TCorvaneMainWindow::OtherOnChange()
{
    if (!SiteNameEditBox->isModified() && !HostNameEditBox->isModified() && !IPAddressEditBox->isModified())
        UpdateButton->setEnabled(true);
}

void TCorvaneMainWindow::URLTypeOnClick(int item)
{
    if (item < 0 || item >= URLTypeItems)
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
                    27);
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
    const std::string key = InsertKey(text(SiteNameEditBox), text(HostNameEditBox), text(IPAddressEditBox));
    if (SiteDatabase->FindSite(CurrentSiteType, CurrentCategory, key)) {
        ShowProblem(std::string("You must enter a UNIQUE site/person name and address!"),
                    std::string("Enter a site/person name and address that does not already exist in the database."),
                    27);
        return false;
    }

    SiteValues values;
    values.SiteName = orMarker(text(SiteNameEditBox));
    values.HostName = orMarker(text(HostNameEditBox));
    values.IPAddress = orMarker(text(IPAddressEditBox));
    values.LoginName = orMarker(text(LoginNameEditBox));
    values.LoginPassword = orMarker(text(PasswordEditBox));
    if (!PortNumberEditBox->text().isEmpty()) {
        if (const auto number = portNumber(text(PortNumberEditBox)))
            values.Port = *number;
        else
            ShowProblem(std::string("The port number must be an integer value!"),
                        std::string("Type in a valid port number."), 0);
    }
    std::vector<std::string> description = descriptionLines(DescriptionEditBox->toPlainText());
    if (!description.empty())
        values.Description = std::move(description);
    values.Rating = RatingScrollBar->Value();
    values.UserFields[0].SetValue(orMarker(text(User1EditBox)));
    values.UserFields[1].SetValue(orMarker(text(User2EditBox)));
    values.Category = CurrentCategory;
    const int choice = URLTypeChoice();
    values.URLType = static_cast<std::uint8_t>(choice < 0 ? 0 : choice);

    if (CurrentSiteType < 0 || CurrentSiteType >= SiteTypes::Used) {
        ShowProblem(std::string("An internal error has occurred in the program"),
                    std::string("Please contact the author for assistance"), 119);
        return false;
    }
    SiteDatabase->AddSite(CreateSite(CurrentSiteType, values));
    DatabaseChanged({.Kind = DatabaseChangeKind::SiteInserted,
                     .Type = CurrentSiteType,
                     .Lines = {qt(SiteListLine(text(SiteNameEditBox), text(HostNameEditBox), text(IPAddressEditBox)))},
                     .Names = {values.SiteName}});
    ClearEntry();
    SiteNameEditBox->setFocus();
    return true;
}

// A site other than `except` that the insert key finds in the current site
// type and category.
bool TCorvaneMainWindow::KeyTakenByOtherSite(const std::string& key, BaseInternetInfo* except)
{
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
                    std::string("Insert the site into the database (instead of Update."), 28);
        return;
    }
    if (KeyTakenByOtherSite(InsertKey(text(SiteNameEditBox), text(HostNameEditBox), text(IPAddressEditBox)),
                            old.get())) {
        ShowProblem(std::string("You must enter a UNIQUE site/person name and address!"),
                    std::string("Enter a site/person name and address that does not already exist in the database."),
                    27);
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
            ++ProgramSelecting;
            delete SitesListBox->takeItem(row);
            --ProgramSelecting;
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
