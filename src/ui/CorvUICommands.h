// The main window's commands as data: one row per menu, menu item, speed
// button, tool button and site-type button.
#pragma once

#include "platform/HelpTopics.h"

#include <QStyle>

#include <variant>

class QAction;
class QMenu;
class QObject;
class QToolButton;

namespace wavenest {

class TCorvaneMainWindow;
enum class ToolIndex : int; // settings/IniData.h

// Where a row's control is made.
enum class CommandPlace {
    MenuBar, // a menu of the main menu bar
    PopupMenu, // a pop-up menu of its own
    InMenu, // an item or submenu of the row's menu
    Toolbar, // a speed button of the tool bar
    ToolColumn, // a tool button of the left column
    SiteTypePanel, // a site-type button
};

// A picture drawn for a speed button whose theme icon may be missing.
enum class DrawnGlyph { None, Cut, Copy, Paste, Fields, Headers };

// A speed button's picture: the theme's icon of that name, else the drawn
// picture, else the style's standard one.
struct CommandGlyph {
    const char* theme = nullptr;
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
    DrawnGlyph drawn = DrawnGlyph::None;
};

// One command of the main window. Building, help contexts and signal
// connections all read these rows.
struct Command {
    using ActionMember = QAction* TCorvaneMainWindow::*;
    using MenuMember = QMenu* TCorvaneMainWindow::*;
    using ButtonMember = QToolButton* TCorvaneMainWindow::*;
    // Runs the handler; sender is the control that was used.
    using Invoke = void (*)(TCorvaneMainWindow& window, QObject* sender);

    CommandPlace place = CommandPlace::InMenu;
    std::variant<ActionMember, MenuMember, ButtonMember> member{};
    const char* name = ""; // the object name, which is also the member's name
    MenuMember menu = nullptr; // the menu holding an InMenu row
    const char* caption = "";
    const char* shortcut = ""; // in QKeySequence's portable text
    // Menu rows: the hint panel's text. Buttons: "short|long" as SetHint takes it.
    const char* hint = "";
    HelpTopic helpContext = HelpTopic::None;
    int tag = -1; // a tool index or site type; -1 for none
    bool startsGroup = false; // a separator before a menu item, a gap before a button
    CommandGlyph glyph{};
    Invoke invoke = nullptr; // the handler; null for a menu, which only opens
    bool offAsDesigned = false; // bound, but disabled as designed

    // The fluent setters that the table's rows are written with.
    Command& in(MenuMember holder)
    {
        place = CommandPlace::InMenu;
        menu = holder;
        return *this;
    }
    Command& keys(const char* text)
    {
        shortcut = text;
        return *this;
    }
    Command& hints(const char* text)
    {
        hint = text;
        return *this;
    }
    Command& help(HelpTopic context)
    {
        helpContext = context;
        return *this;
    }
    Command& tagged(int value)
    {
        tag = value;
        return *this;
    }
    Command& tagged(ToolIndex tool) { return tagged(static_cast<int>(tool)); }
    Command& newGroup()
    {
        startsGroup = true;
        return *this;
    }
    Command& shows(CommandGlyph picture)
    {
        glyph = picture;
        return *this;
    }
    // Binds the handler: a member function of the window taking nothing or
    // the sender; what it returns is dropped.
    template <auto Handler>
    Command& runs();
    Command& staysOff()
    {
        offAsDesigned = true;
        return *this;
    }
};

} // namespace wavenest
