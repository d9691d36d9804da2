// The site entry panel's table of fields, and the controls made, shown and
// read from it.
#include "ui/SiteEntryPanel.h"

#include "platform/FontColorQt.h"
#include "platform/HelpContext.h"
#include "platform/QtText.h"
#include "sitedb/DatabaseFieldInfo.h"
#include "ui/Slider.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include <algorithm>
#include <charconv>
#include <type_traits>

namespace wavenest {

namespace {

using C = SiteEntryControls;

// A control's member and its object name, which is the member's name.
#define WAVENEST_NAMED(member) &C::member, #member

// Places of the rows inside the group box, in pixels.
constexpr int LabelLeft = 8;
constexpr int LabelWidth = 80;
constexpr int BoxLeft = 90;
constexpr int RowHeight = 20;
// Leaves 22 - 20 = 2 pixels between rows; LayoutRows adds the same gap below taller controls.
constexpr int RowPitch = 22;
constexpr int FirstRowTop = 20;
constexpr int DescriptionHeight = 64;
constexpr int ChoiceGroupHeight = 58;
// The seven URL types thus fill one line of four and one of three, which ChoiceGroupHeight has
// room for.
constexpr int ChoiceColumns = 4;
constexpr int ButtonHeight = 24;
constexpr int ButtonGap = 3;

// ---- the rows' values in the site record

std::string orMarker(const std::string& text) { return text.empty() ? std::string(EmptyFieldMarker) : text; }

// A text every site has, shown as stored; an empty box stores "--".
template <auto Get>
std::optional<std::string> siteText(const BaseInternetInfo& site, SiteType /*type*/)
{
    // The getter is a template argument, so each row of the table gets a plain function without a
    // lambda of its own.
    return (site.*Get)();
}

// Any text is accepted, so these rows never end up among the refused ones.
template <auto Member>
bool storedText(SiteValues& values, const std::string& text)
{
    values.*Member = orMarker(text);
    return true;
}

// The login texts are shown for the types that carry a login; the other
// types leave the boxes as they are.
template <auto Get>
std::optional<std::string> loginText(const BaseInternetInfo& site, SiteType type)
{
    // The cast gives null for a site whose class has no login, whatever the type says; both must
    // agree before the getter is called.
    const auto* user = dynamic_cast<const UserSiteInfo*>(&site);
    if (!carriesLogin(type) || !user)
        return std::nullopt;
    return (user->*Get)();
}

// The index counts from 0, so User Field 1 uses 0 and User Field 2 uses 1, here and in
// storedUserField.
template <int Index>
std::optional<std::string> userFieldText(const BaseInternetInfo& site, SiteType /*type*/)
{
    return site.GetUserFieldValue(Index);
}

template <int Index>
bool storedUserField(SiteValues& values, const std::string& text)
{
    values.UserFields[Index].SetValue(orMarker(text));
    return true;
}

std::optional<std::string> descriptionText(const BaseInternetInfo& site, SiteType /*type*/)
{
    std::string text;
    for (const std::string& line : site.Description()) {
        // Compares addresses, not texts, so a break goes before each line but the first even when
        // lines are equal or empty: the lines "" and "a" give "\na". Testing whether text is still
        // empty would lose that first empty line.
        if (&line != &site.Description().front())
            text += '\n';
        text += line;
    }
    return text;
}

// The box's lines, each as typed; a line break at the very end starts no
// line, and a box without lines keeps the single line "--".
bool storedDescription(SiteValues& values, const std::string& text)
{
    if (text.empty())
        return true;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Cuts at each break and keeps empty lines in the middle: "a\n\nb\n" gives "a", "" and "b".
    // After the last break start equals the size, so the test below adds nothing.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    values.Description = std::move(lines);
    return true;
}

// Always gives digits, so port 0 is shown as "0" and not as an empty box.
std::optional<std::string> portText(const BaseInternetInfo& site, SiteType /*type*/)
{
    return std::to_string(site.Port());
}

// An empty box is port 0; any other text must be a signed 32-bit decimal
// whole number.
bool storedPort(SiteValues& values, const std::string& text)
{
    if (text.empty())
        return true;
    std::string_view digits = text;
    // from_chars takes a minus sign but no plus, so a leading plus is removed by hand. The inner
    // test keeps "+-5" from then passing as -5.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return false;
    }
    std::int32_t port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // Requires the whole text to be consumed: "80x" stops at the x and " 80" fails at the blank. A
    // number beyond 32 bits comes back with an error. A refused text leaves values.Port as it was.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return false;
    values.Port = port;
    return true;
}

std::optional<int> rating(const BaseInternetInfo& site) { return site.Rating(); }
void storedRating(SiteValues& values, int number) { values.Rating = static_cast<std::int16_t>(number); }

// No value for a site that is not a WWWInfo, which makes ShowSite leave the choice as it is.
std::optional<int> urlType(const BaseInternetInfo& site)
{
    if (const auto* www = dynamic_cast<const WWWInfo*>(&site))
        return www->URLType();
    return std::nullopt;
}
// A button group without a checked button reports -1, which becomes 0, the number of the first
// choice.
void storedURLType(SiteValues& values, int number) { values.URLType = static_cast<std::uint8_t>(std::max(number, 0)); }

// The World Wide Web alone has a URL type and never a login.
bool notTheWeb(SiteType type) { return type != SiteTypes::WWW; }
bool onlyTheWeb(SiteType type) { return type == SiteTypes::WWW; }

// ---- the kinds of rows

// A field with a label of its own and a control of the kind.
EntryField labelled(EntryKind kind, SiteField field, EntryField::LabelMember label, const char* labelName,
                    const char* caption, EntryField::ControlMember control, const char* controlName)
{
    // The typed helpers below call this so that the kind and the widget type of the member always
    // match; the casts by kind further down depend on that pairing.
    return EntryField{.field = field,
                      .kind = kind,
                      .labelMember = label,
                      .labelName = labelName,
                      .caption = caption,
                      .controlMember = control,
                      .controlName = controlName};
}

EntryField line(SiteField field, EntryField::LabelMember label, const char* labelName, const char* caption,
                QLineEdit* C::* box, const char* boxName)
{
    return labelled(EntryKind::Line, field, label, labelName, caption, box, boxName);
}

EntryField memo(SiteField field, EntryField::LabelMember label, const char* labelName, const char* caption,
                MemoBox* C::* box, const char* boxName)
{
    return labelled(EntryKind::Memo, field, label, labelName, caption, box, boxName);
}

EntryField slider(SiteField field, EntryField::LabelMember label, const char* labelName, const char* caption,
                  TSlider* C::* control, const char* controlName)
{
    return labelled(EntryKind::Slider, field, label, labelName, caption, control, controlName);
}

// A group of choices, which carries its own caption.
EntryField choice(SiteField field, const char* caption, QGroupBox* C::* group, const char* groupName,
                  const char* choicesName, std::vector<const char*> choices)
{
    // Has no label member or label name, because the group box is its own label.
    return EntryField{.field = field,
                      .kind = EntryKind::Choice,
                      .caption = caption,
                      .controlMember = group,
                      .controlName = groupName,
                      .choices = std::move(choices),
                      .choicesName = choicesName};
}

// The buttons below the rows, left to right.
struct Button {
    QPushButton* C::* member;
    const char* name; // the object name, which is also the member's name
    const char* caption;
    const char* hint;
    HelpTopic helpContext;
};
// The order here is the order on the screen, and an empty hint means no tool tip or status tip.
const Button Buttons[] = {
    {WAVENEST_NAMED(PrevSiteButton), "Prev", "Go to the previous site", HelpTopic::SiteEntry},
    {WAVENEST_NAMED(ClearButton), "Clear", "", HelpTopic::SiteEntry},
    {WAVENEST_NAMED(UpdateButton), "Update", "", HelpTopic::SiteEntry},
    {WAVENEST_NAMED(InsertButton), "Insert", "", HelpTopic::SiteEntry},
    {WAVENEST_NAMED(NextSiteButton), "Next", "Go to the next site", HelpTopic::SiteEntry},
};

// Guards textOf, setText, isModified and setUnmodified, which treat anything that is not a Line as
// a MemoBox.
bool isText(EntryKind kind) { return kind == EntryKind::Line || kind == EntryKind::Memo; }

} // namespace

// The one description of the fields: how each is labelled, limited, shown and stored. The panel's
// methods loop over the rows made from it instead of naming fields, so a new field mostly needs a
// new row here.
const std::vector<EntryField>& SiteEntryPanel::Fields()
{
    // Built once and kept for the program's life, because the panel and the refused list hold
    // pointers to its rows. The row order is the order from top to bottom.
    static const std::vector<EntryField> table = {
        line(SiteFields::SiteName, WAVENEST_NAMED(SiteNameLabel), "Site Name:", WAVENEST_NAMED(SiteNameEditBox))
            .limit(FieldLengthLimits::SiteName)
            .changes(EntryChange::Key)
            .help(HelpTopic::SiteEntry)
            .text(siteText<&BaseInternetInfo::SiteName>, storedText<&SiteValues::SiteName>),
        line(SiteFields::HostName, WAVENEST_NAMED(HostNameLabel), "HostName:", WAVENEST_NAMED(HostNameEditBox))
            .limit(FieldLengthLimits::HostName)
            .changes(EntryChange::Key)
            .help(HelpTopic::SiteEntry)
            .text(siteText<&BaseInternetInfo::HostName>, storedText<&SiteValues::HostName>),
        line(SiteFields::IPAddress, WAVENEST_NAMED(IPAddressLabel), "IP Address:", WAVENEST_NAMED(IPAddressEditBox))
            .limit(FieldLengthLimits::IPAddress)
            .changes(EntryChange::Key)
            .help(HelpTopic::SiteEntry)
            .text(siteText<&BaseInternetInfo::IPAddress>, storedText<&SiteValues::IPAddress>),
        line(SiteFields::LoginName, WAVENEST_NAMED(LoginNameLabel), "Login:", WAVENEST_NAMED(LoginNameEditBox))
            .limit(FieldLengthLimits::LoginName)
            .help(HelpTopic::SiteEntry)
            .offeredTo(notTheWeb)
            .text(loginText<&UserSiteInfo::LoginName>, storedText<&SiteValues::LoginName>),
        line(SiteFields::Password, WAVENEST_NAMED(PasswordLabel), "Password:", WAVENEST_NAMED(PasswordEditBox))
            .limit(FieldLengthLimits::LoginPassword)
            .help(HelpTopic::SiteEntry)
            .offeredTo(notTheWeb)
            .text(loginText<&UserSiteInfo::LoginPassword>, storedText<&SiteValues::LoginPassword>),
        memo(SiteFields::Description, WAVENEST_NAMED(DescriptionLabel), "Description:",
             WAVENEST_NAMED(DescriptionEditBox))
            .limit(FieldLengthLimits::Description)
            .changes(EntryChange::Other)
            .help(HelpTopic::SiteEntry)
            .text(descriptionText, storedDescription),
        slider(SiteFields::Rating, WAVENEST_NAMED(RatingLabel), "Rating:", WAVENEST_NAMED(RatingScrollBar))
            .help(HelpTopic::SiteEntry)
            .number(rating, storedRating),
        line(SiteFields::Port, WAVENEST_NAMED(PortNumberLabel), "Port:", WAVENEST_NAMED(PortNumberEditBox))
            .limit(FieldLengthLimits::PortDigits)
            .wide(80)
            .changes(EntryChange::Other)
            .help(HelpTopic::SiteEntry)
            .text(portText, storedPort)
            .refuses("The port number must be an integer value!", "Type in a valid port number."),
        line(SiteFields::User1, WAVENEST_NAMED(User1Label), "UserField1:", WAVENEST_NAMED(User1EditBox))
            .limit(FieldLengthLimits::UserField)
            .changes(EntryChange::Other)
            .help(HelpTopic::SiteEntry)
            .text(userFieldText<0>, storedUserField<0>),
        line(SiteFields::User2, WAVENEST_NAMED(User2Label), "UserField2:", WAVENEST_NAMED(User2EditBox))
            .limit(FieldLengthLimits::UserField)
            .changes(EntryChange::Other)
            .help(HelpTopic::SiteEntry)
            .text(userFieldText<1>, storedUserField<1>),
        choice(SiteFields::URLType, "URL Type:", WAVENEST_NAMED(URLTypeRadioGroup), "URLType",
               {"http", "mailto", "ftp", "fsp", "gopher", "archie", "telnet"})
            .changes(EntryChange::Click)
            .offeredTo(onlyTheWeb)
            .number(urlType, storedURLType),
    };
    return table;
}

// The rows must exist before Find, LayoutRows and the signals can use them, so MakeField runs
// first for the whole table.
SiteEntryPanel::SiteEntryPanel(const QRect& geometry, QWidget* parent) : QGroupBox("Site Entry", parent)
{
    setObjectName("SiteEntryGroupBox");
    setGeometry(geometry);
    // What remains right of BoxLeft with the left margin repeated on the right: a panel 300 wide
    // gives 300 - 90 - 8 = 202. The geometry has to be set before width() is read.
    const int boxWidth = width() - BoxLeft - LabelLeft;
    for (const EntryField& row : Fields())
        MakeField(row, boxWidth);
    URLTypeButtons = Find(SiteFields::URLType)->choices;
    LayoutRows();
    MakeButtons();
}

// Makes the label and control of one row, stores them in the members the row names, and appends
// them to rows_, which the other methods work from.
void SiteEntryPanel::MakeField(const EntryField& row, int boxWidth)
{
    Made made{&row, nullptr, nullptr, nullptr};
    if (row.kind != EntryKind::Choice) {
        auto* label = new QLabel(row.caption, this);
        label->setObjectName(row.labelName);
        label->resize(LabelWidth, RowHeight);
        made.label = label;
        if (row.labelMember)
            this->*row.labelMember = label;
    }
    switch (row.kind) {
    case EntryKind::Line: {
        auto* box = new QLineEdit(this);
        // A width of 0 in the row means the full box width; the port row asks for 80.
        box->resize(row.width ? row.width : boxWidth, RowHeight);
        // textChanged also fires when the program sets a text, so ShowSite and Clear lead to
        // reports too, unlike the choice group.
        if (row.change != EntryChange::None)
            connect(box, &QLineEdit::textChanged, this, [this, change = row.change] { Report(change); });
        made.control = box;
        break;
    }
    case EntryKind::Memo: {
        auto* box = new MemoBox(this);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->resize(row.width ? row.width : boxWidth, DescriptionHeight);
        if (row.change != EntryChange::None)
            connect(box, &QPlainTextEdit::textChanged, this, [this, change = row.change] { Report(change); });
        made.control = box;
        break;
    }
    case EntryKind::Slider: {
        auto* control = new TSlider(this);
        setUpRatingSlider(*control);
        made.control = control;
        break;
    }
    case EntryKind::Choice: {
        auto* group = new QGroupBox(row.caption, this);
        const int groupWidth = width() - 2 * LabelLeft;
        group->resize(groupWidth, ChoiceGroupHeight);
        made.choices = new QButtonGroup(this);
        made.choices->setExclusive(true);
        const int columnWidth = (groupWidth - 8) / ChoiceColumns;
        for (int item = 0; item < static_cast<int>(row.choices.size()); ++item) {
            auto* button = new QRadioButton(row.choices[item], group);
            button->setObjectName(QString("%1_%2").arg(row.choicesName, row.choices[item]));
            button->setGeometry(6 + (item % ChoiceColumns) * columnWidth, 18 + (item / ChoiceColumns) * 18,
                                columnWidth, 18);
            // The button's id is its place in the row's list, and that number is what gets stored
            // in the site. Reordering the choices would change the meaning of stored sites.
            made.choices->addButton(button, item);
        }
        // Only a click of the user reports; a choice the program sets does not.
        if (row.change == EntryChange::Click)
            connect(made.choices, &QButtonGroup::idClicked, this, &SiteEntryPanel::choiceClicked);
        // Label and control being the same widget is the mark of a choice group that LayoutRows
        // and applyFieldFont test for.
        made.label = group;
        made.control = group;
        break;
    }
    }
    made.control->setObjectName(row.controlName);
    // The row's member pointer may be of several widget types, so the visitor casts the control to
    // the type of the member it is handed. A null member pointer is skipped, and the control is
    // then reached through rows_ alone.
    std::visit(
        [this, &made](auto member) {
            if (member)
                this->*member = static_cast<std::remove_reference_t<decltype(this->*member)>>(made.control);
        },
        row.controlMember);

    // The label's tag is its field; its pop-up is the window's.
    QWidget* label = made.label;
    label->setProperty("tag", row.field);
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(label, &QWidget::customContextMenuRequested, this,
            [this, label](const QPoint& at) { emit labelMenuRequested(label, label->mapToGlobal(at)); });
    rows_.push_back(made);
}

// Shares the width left after margins and gaps equally. With a panel 300 wide, 300 - 16 - 12 = 272
// pixels give five buttons of 54, and the 2 pixels over stay at the right.
void SiteEntryPanel::MakeButtons()
{
    const int count = static_cast<int>(std::size(Buttons));
    const int buttonWidth = (width() - 2 * LabelLeft - (count - 1) * ButtonGap) / count;
    // The buttons keep to the bottom of the group.
    const int buttonTop = height() - ButtonHeight - 6;
    int left = LabelLeft;
    for (const Button& button : Buttons) {
        auto* push = new QPushButton(button.caption, this);
        push->setObjectName(button.name);
        push->setGeometry(left, buttonTop, buttonWidth, ButtonHeight);
        push->setAutoDefault(false);
        if (*button.hint) {
            push->setToolTip(button.hint);
            push->setStatusTip(button.hint);
        }
        this->*button.member = push;
        left += buttonWidth + ButtonGap;
    }
    // These three start disabled, and nothing in the panel enables them: that is left to the code
    // that uses it.
    UpdateButton->setEnabled(false);
    PrevSiteButton->setEnabled(false);
    NextSiteButton->setEnabled(false);
}

// Emits nothing for the other kinds of change; clicks on a choice have their own signal.
void SiteEntryPanel::Report(EntryChange change)
{
    if (change == EntryChange::Key)
        emit keyChanged();
    else if (change == EntryChange::Other)
        emit otherChanged();
}

// Null for a field without a row. The pointer stays good after construction, since rows_ grows in
// MakeField alone.
const SiteEntryPanel::Made* SiteEntryPanel::Find(SiteField field) const
{
    for (const Made& made : rows_)
        if (made.row->field == field)
            return &made;
    return nullptr;
}

QWidget* SiteEntryPanel::FieldLabel(SiteField field) const
{
    const Made* made = Find(field);
    return made ? made->label : nullptr;
}

QWidget* SiteEntryPanel::FieldControl(SiteField field) const
{
    const Made* made = Find(field);
    return made ? made->control : nullptr;
}

// Stacks the rows that are not hidden from the top, so a hidden field leaves no gap. It has to run
// again after each change of visibility. With plain lines the tops are 20, 42, 64 and so on.
void SiteEntryPanel::LayoutRows()
{
    int top = FirstRowTop;
    for (const Made& made : rows_) {
        // isHidden() tells whether the row itself was hidden; isVisible() would be false for all
        // rows while the panel is not yet on the screen.
        if (made.label->isHidden())
            continue;
        if (made.label == made.control) {
            made.control->move(LabelLeft, top + 2);
            top += made.control->height() + 4;
            continue;
        }
        made.label->move(LabelLeft, top);
        // Centres a control lower than the row: one of 14 pixels moves down by 3. For the
        // description box the difference is negative and max() keeps it at the row's top.
        const int offset = std::max(0, (RowHeight - made.control->height()) / 2);
        made.control->move(BoxLeft, top + offset);
        top += std::max(RowHeight, made.control->height()) + (RowPitch - RowHeight);
    }
}

// ---- the window's start

void SiteEntryPanel::LimitLengths()
{
    for (const Made& made : rows_) {
        // A maximum of 0 means that the row sets no limit.
        if (!made.row->maxLength)
            continue;
        if (made.row->kind == EntryKind::Line)
            static_cast<QLineEdit*>(made.control)->setMaxLength(made.row->maxLength);
        else if (made.row->kind == EntryKind::Memo)
            static_cast<MemoBox*>(made.control)->SetMaxLength(made.row->maxLength);
    }
}

// Needs the button members that MakeButtons fills. A row whose topic is None gets no help context
// of its own.
void SiteEntryPanel::AssignHelpContexts()
{
    setHelpContext(this, HelpTopic::SiteEntry);
    for (const Made& made : rows_)
        if (made.row->helpContext != HelpTopic::None)
            setHelpContext(made.control, made.row->helpContext);
    for (const Button& button : Buttons)
        setHelpContext(this->*button.member, button.helpContext);
}

// ---- showing, clearing and reading

namespace {

// Call for text rows only: any kind but Line is cast to a MemoBox without a check.
QString textOf(const QWidget* control, EntryKind kind)
{
    if (kind == EntryKind::Line)
        return static_cast<const QLineEdit*>(control)->text();
    return static_cast<const MemoBox*>(control)->toPlainText();
}

// A text the program sets: no unsaved edit, and the description shows its
// first line at the top.
void setText(QWidget* control, EntryKind kind, const QString& text)
{
    if (kind == EntryKind::Line) {
        // QLineEdit clears its modified flag in setText itself, while the memo's document has it
        // cleared explicitly below.
        static_cast<QLineEdit*>(control)->setText(text);
        return;
    }
    auto* box = static_cast<MemoBox*>(control);
    box->setPlainText(text);
    box->document()->setModified(false);
    box->moveCursor(QTextCursor::Start);
}

bool isModified(const QWidget* control, EntryKind kind)
{
    if (kind == EntryKind::Line)
        return static_cast<const QLineEdit*>(control)->isModified();
    return static_cast<const MemoBox*>(control)->document()->isModified();
}

void setUnmodified(QWidget* control, EntryKind kind)
{
    if (kind == EntryKind::Line)
        static_cast<QLineEdit*>(control)->setModified(false);
    else
        static_cast<MemoBox*>(control)->document()->setModified(false);
}

void setChoice(QButtonGroup* choices, int item)
{
    // There is no button for -1 or for a number outside the list; such an item unchecks all the
    // buttons instead.
    if (QAbstractButton* chosen = choices->button(item)) {
        chosen->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop and restored afterwards.
    choices->setExclusive(false);
    for (QAbstractButton* other : choices->buttons())
        other->setChecked(false);
    choices->setExclusive(true);
}

} // namespace

// Takes captions and visibility for the site type from the database's layout, then closes the
// gaps. Contents are left alone, so a hidden control keeps its value.
void SiteEntryPanel::ShowFieldLayout(const DatabaseFieldInfo& layout, SiteType type)
{
    for (const Made& made : rows_) {
        const EntryField& row = *made.row;
        const QString caption = qt(layout.GetFieldLabel(type, row.field));
        // The cast fails for a choice row, whose label is a group box and shows its caption as the
        // title.
        if (auto* label = qobject_cast<QLabel*>(made.label))
            label->setText(caption);
        else
            static_cast<QGroupBox*>(made.label)->setTitle(caption);
        // Within the types that may show it, the field's own flag decides.
        const bool shown = layout.GetFieldVisible(type, row.field) && (!row.offered || row.offered(type));
        made.label->setVisible(shown);
        made.control->setVisible(shown);
    }
    LayoutRows();
}

// Empties the text rows without leaving them marked as edited. The rating and the URL type keep
// their last values.
void SiteEntryPanel::Clear()
{
    for (const Made& made : rows_)
        if (isText(made.row->kind))
            setText(made.control, made.row->kind, QString());
}

// Shows the site through the functions of each row. A row that has no value for this site or type
// is skipped, so its control goes on showing what it had before.
void SiteEntryPanel::ShowSite(const BaseInternetInfo& site, SiteType type)
{
    for (const Made& made : rows_) {
        const EntryField& row = *made.row;
        if (row.shownText) {
            if (const std::optional<std::string> text = row.shownText(site, type))
                setText(made.control, row.kind, qt(*text));
        } else if (row.shownNumber) {
            const std::optional<int> number = row.shownNumber(site);
            if (number && row.kind == EntryKind::Slider)
                static_cast<TSlider*>(made.control)->SetValue(static_cast<std::int16_t>(*number));
            else if (number)
                setChoice(made.choices, *number);
        }
    }
}

// Reads all rows, hidden ones included, into a new set of values. A refused text does not stop the
// loop, so the caller gets the complete list of refused rows; the fields concerned keep their
// initial value.
SiteEntryPanel::Values SiteEntryPanel::EntryValues() const
{
    Values values;
    for (const Made& made : rows_) {
        const EntryField& row = *made.row;
        if (row.storedText) {
            if (!row.storedText(values.site, textOf(made.control, row.kind).toStdString()))
                values.refused.push_back(&row);
        } else if (row.storedNumber) {
            // A choice group with nothing checked gives -1 here, and the row's store function has
            // to deal with it.
            const int number = row.kind == EntryKind::Slider ? static_cast<const TSlider*>(made.control)->Value()
                                                             : made.choices->checkedId();
            row.storedNumber(values.site, number);
        }
    }
    return values;
}

// Looks at the text boxes alone; moving the rating or picking a URL type does not count.
bool SiteEntryPanel::HasUnsavedEdits() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const Made& made) {
        return isText(made.row->kind) && isModified(made.control, made.row->kind);
    });
}

// True when the site name, host name or IP address was edited, the rows marked as Key. The isText
// test comes before isModified because the latter casts by kind.
bool SiteEntryPanel::KeyEdited() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const Made& made) {
        return made.row->change == EntryChange::Key && isText(made.row->kind) &&
               isModified(made.control, made.row->kind);
    });
}

// Makes the present texts the unedited state without changing them, so HasUnsavedEdits and
// KeyEdited turn false until the next edit.
void SiteEntryPanel::ResetModified()
{
    for (const Made& made : rows_)
        if (isText(made.row->kind))
            setUnmodified(made.control, made.row->kind);
}

// -1 when no URL type is chosen.
int SiteEntryPanel::URLTypeChoice() const { return URLTypeButtons->checkedId(); }

void SiteEntryPanel::SetURLTypeChoice(int item) { setChoice(URLTypeButtons, item); }

// ---- fonts, colours and hidden fields

namespace {

// A field's font is that of its label and its control (a choice group is
// both); the slider keeps its own look.
void applyFieldFont(QWidget* label, QWidget* control, EntryKind kind, const FontInfo& font)
{
    applyFont(label, font);
    // For a choice group the two are the same widget, which already has the font.
    if (control != label && kind != EntryKind::Slider)
        applyFont(control, font);
}

} // namespace

// Fonts and colours belong to the field, not to the site type, so a change of type does not need
// this again.
void SiteEntryPanel::ApplyAppearance(const DatabaseFieldInfo& layout)
{
    for (const Made& made : rows_) {
        applyFieldFont(made.label, made.control, made.row->kind, layout.GetFieldFont(made.row->field));
        // The colour goes to the label alone; the control keeps its own background, except in a
        // choice group, where both are one widget.
        applyBackground(made.label, layout.GetFieldColor(made.row->field));
    }
}

void SiteEntryPanel::SetFontOfAll(const FontInfo& font)
{
    for (const Made& made : rows_)
        applyFieldFont(made.label, made.control, made.row->kind, font);
}

void SiteEntryPanel::SetLabelColorOfAll(ColorValue color)
{
    for (const Made& made : rows_)
        applyBackground(made.label, color);
}

// Hides the row on the panel without touching the stored flag, so the next ShowFieldLayout decides
// anew from the layout. The rows below move up.
void SiteEntryPanel::HideField(SiteField field)
{
    if (const Made* made = Find(field)) {
        made->label->hide();
        made->control->hide();
    }
    LayoutRows();
}

} // namespace wavenest
