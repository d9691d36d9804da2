// The site entry panel: the entry's fields as one table of rows, and the
// group box whose labels, controls and buttons are made, limited, shown,
// read and written from it.
#pragma once

#include "platform/HelpTopics.h"
#include "platform/MemoBox.h"
#include "sitedb/FontInfo.h"
#include "sitedb/SiteRecords.h"
#include "sitedb/SiteTypes.h"

#include <QGroupBox>

#include <optional>
#include <string>
#include <variant>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wavenest {

class DatabaseFieldInfo;
class TSlider;

// The entry's controls under their own names, for the code that names one.
// The panel makes them; the main window keeps the same pointers.
struct SiteEntryControls {
    QLabel* SiteNameLabel = nullptr;
    QLineEdit* SiteNameEditBox = nullptr;
    QLabel* HostNameLabel = nullptr;
    QLineEdit* HostNameEditBox = nullptr;
    QLabel* IPAddressLabel = nullptr;
    QLineEdit* IPAddressEditBox = nullptr;
    QLabel* LoginNameLabel = nullptr;
    QLineEdit* LoginNameEditBox = nullptr;
    QLabel* PasswordLabel = nullptr;
    QLineEdit* PasswordEditBox = nullptr;
    QLabel* DescriptionLabel = nullptr;
    MemoBox* DescriptionEditBox = nullptr;
    QLabel* RatingLabel = nullptr;
    TSlider* RatingScrollBar = nullptr;
    QLabel* PortNumberLabel = nullptr;
    QLineEdit* PortNumberEditBox = nullptr;
    QLabel* User1Label = nullptr;
    QLineEdit* User1EditBox = nullptr;
    QLabel* User2Label = nullptr;
    QLineEdit* User2EditBox = nullptr;
    QGroupBox* URLTypeRadioGroup = nullptr;
    QButtonGroup* URLTypeButtons = nullptr; // the URL-type group's choices
    QPushButton* PrevSiteButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* InsertButton = nullptr;
    QPushButton* NextSiteButton = nullptr;
};

// The kind of a field's control.
enum class EntryKind {
    Line, // a one-line edit box
    Memo, // the multi-line description box
    Slider, // the rating slider, which keeps its own look
    Choice, // a group of choices, which is its own label
};

// What a change of a field's control reports. Text boxes report every
// change of their text, typed or set by the program; choices only a click of
// the user.
enum class EntryChange {
    None,
    Key, // a text of the site's key and list line (SiteHostIPEditBoxChange)
    Other, // another text (OtherOnChange)
    Click, // a choice clicked (URLTypeOnClick)
};

// One field of the entry, a row of the panel's table. A text field is one
// row and the value it reads and writes in the site record.
struct EntryField {
    // The text the field's box shows for a site of the type shown; nothing
    // where the site has no such field (the box keeps its text).
    using ShownText = std::optional<std::string> (*)(const BaseInternetInfo& site, SiteType type);
    // The box's text into the values of a new site; false for a text the
    // field cannot take (its problem box is then shown).
    using StoredText = bool (*)(SiteValues& values, const std::string& text);
    using ShownNumber = std::optional<int> (*)(const BaseInternetInfo& site);
    using StoredNumber = void (*)(SiteValues& values, int number);
    // Where the code that names a control finds it; null for none.
    using LabelMember = QLabel* SiteEntryControls::*;
    using ControlMember = std::variant<QLineEdit* SiteEntryControls::*, MemoBox* SiteEntryControls::*,
                                       TSlider* SiteEntryControls::*, QGroupBox* SiteEntryControls::*>;

    SiteField field = 0; // also the tag of its label
    EntryKind kind = EntryKind::Line;
    LabelMember labelMember = nullptr;
    const char* labelName = ""; // a choice group is its own label
    const char* caption = ""; // the design caption, replaced by the site type's label
    ControlMember controlMember{};
    const char* controlName = "";
    int maxLength = 0; // characters the user may enter; 0 for no limit
    int width = 0; // of a text box; 0 for the width of the panel
    EntryChange change = EntryChange::None;
    HelpTopic helpContext = HelpTopic::None; // of the control
    // The site types that may show the field, whatever its visibility flag
    // says; null for every type.
    bool (*offered)(SiteType type) = nullptr;
    // The captions of a group's choices; a choice is named
    // <choicesName>_<caption>.
    std::vector<const char*> choices{};
    const char* choicesName = "";
    ShownText shownText = nullptr;
    StoredText storedText = nullptr;
    ShownNumber shownNumber = nullptr;
    StoredNumber storedNumber = nullptr;
    const char* problem = ""; // the problem box of a refused text, and its solution
    const char* solution = "";

    // The fluent setters that the table's rows are written with.
    EntryField& limit(int characters)
    {
        maxLength = characters;
        return *this;
    }
    EntryField& wide(int pixels)
    {
        width = pixels;
        return *this;
    }
    EntryField& changes(EntryChange reported)
    {
        change = reported;
        return *this;
    }
    EntryField& help(HelpTopic context)
    {
        helpContext = context;
        return *this;
    }
    EntryField& offeredTo(bool (*types)(SiteType))
    {
        offered = types;
        return *this;
    }
    EntryField& text(ShownText shown, StoredText stored)
    {
        shownText = shown;
        storedText = stored;
        return *this;
    }
    EntryField& number(ShownNumber shown, StoredNumber stored)
    {
        shownNumber = shown;
        storedNumber = stored;
        return *this;
    }
    EntryField& refuses(const char* problemText, const char* solutionText)
    {
        problem = problemText;
        solution = solutionText;
        return *this;
    }
};

// The right-hand part of the main window: the group box "SiteEntryGroupBox"
// with a label and a control per row of Fields(), top to bottom (which is
// also the order of Tab), and the buttons Prev, Clear, Update, Insert, Next.
// The window's handlers do the commands; the panel shows and reads sites.
class SiteEntryPanel : public QGroupBox, public SiteEntryControls {
    Q_OBJECT

public:
    static const std::vector<EntryField>& Fields();

    // Made at its place in the window.
    SiteEntryPanel(const QRect& geometry, QWidget* parent);

    // The label (a choice group for itself) and the control of a field; null
    // for a field the entry does not offer.
    QWidget* FieldLabel(SiteField field) const;
    QWidget* FieldControl(SiteField field) const;

    // At the window's start.
    void LimitLengths();
    void AssignHelpContexts();

    // The captions and shown fields of a site type; the texts stay.
    void ShowFieldLayout(const DatabaseFieldInfo& layout, SiteType type);
    // Empties the text boxes; the slider and the choices keep their values.
    void Clear();
    // The site's values in the controls.
    void ShowSite(const BaseInternetInfo& site, SiteType type);

    // The entry as the values of a new site; refused are the fields whose
    // texts it could not take (they keep their defaults).
    struct Values {
        SiteValues site;
        std::vector<const EntryField*> refused;
    };
    Values EntryValues() const;

    // Unsaved edits: a text box the user edited since the program last set it.
    bool HasUnsavedEdits() const;
    // The same for the boxes of the site's key.
    bool KeyEdited() const;
    void ResetModified();

    // The chosen URL type, -1 for none; an item without a choice of its own
    // leaves none chosen.
    int URLTypeChoice() const;
    void SetURLTypeChoice(int item);

    // The fonts and label colours of the fields (the slider keeps its look).
    void ApplyAppearance(const DatabaseFieldInfo& layout);
    void SetFontOfAll(const FontInfo& font);
    void SetLabelColorOfAll(ColorValue color);
    // Hides a field's label and control; the rows below close up.
    void HideField(SiteField field);

signals:
    void keyChanged();
    void otherChanged();
    void choiceClicked(int item);
    // A right click on a label or a choice group.
    void labelMenuRequested(QWidget* control, const QPoint& globalAt);

private:
    // A row as made: its label and control (the same for a choice group).
    struct Made {
        const EntryField* row;
        QWidget* label;
        QWidget* control;
        QButtonGroup* choices;
    };
    void MakeField(const EntryField& row, int boxWidth);
    void MakeButtons();
    void Report(EntryChange change);
    const Made* Find(SiteField field) const;
    // The shown rows follow each other from the top.
    void LayoutRows();

    std::vector<Made> rows_;
};

} // namespace wavenest
