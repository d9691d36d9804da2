// The main window's command table, and the binding of its rows to their
// handlers.
#include "ui/CorvUICommands.h"

#include "settings/IniData.h"
#include "ui/CorvUI.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <type_traits>

namespace wavenest {

// Describes the main window's menus, menu items and buttons as rows of one constant table, then
// connects the rows that have a handler to the controls of a given window. A row refers to its
// control through a pointer to a window member, so the table needs no widget to exist when it is
// built. Small builder functions fix where a row belongs, and chained setters fill in the rest.
// Binding resolves each member pointer against the window at that moment, so the controls have to
// be created first. A click then passes through a plain function pointer to the window's handler.
template <auto Handler>
Command& Command::runs()
{
    // The handler is a template argument, not a captured value, so this lambda captures nothing
    // and converts to the plain function pointer type Invoke. Adding a capture would break that
    // conversion. Each handler gets its own small wrapper: runs<&W::EditFindSiteClick>() stores a
    // function that calls window.EditFindSiteClick(). The header only declares the template, so
    // the rows that use it belong in a file that can see this definition.
    invoke = [](TCorvaneMainWindow& window, QObject* sender) {
        // The choice is made at compile time, and the branch not taken is discarded, so a handler
        // that takes nothing is not compiled against a call with sender. EditFindSiteClick() takes
        // no argument, so the test is false for it and the second branch calls it. A handler with
        // a QObject* parameter passes the test and receives the control. One that needs any other
        // argument fits neither branch and fails to compile. The cast to void drops a result even
        // where the compiler would warn about ignoring it.
        if constexpr (std::is_invocable_v<decltype(Handler), TCorvaneMainWindow&, QObject*>)
            (window.*Handler)(sender);
        else
            (void)(window.*Handler)();
    };
    // Returning the row itself lets further setters follow, as the two printing rows do with
    // staysOff(). The reference points at the temporary row made by the builder call, which lives
    // until the end of the full expression. That is long enough for the row to be copied into the
    // table's initializer list, but such a reference must not be kept beyond it.
    return *this;
}

namespace {

using W = TCorvaneMainWindow;

// A row's member and its object name, which is the member's name.
#define WAVENEST_MEMBER(member) &W::member, #member

// A menu bar row has no holder, so its menu field stays null. It is given no handler either, and
// BindCommands passes over it for that reason. The caption's ampersand marks the letter used with
// Alt, so "&File" answers to F.
Command menuBarMenu(Command::MenuMember member, const char* name, const char* caption)
{
    // Designated initializers have to follow the order in which Command declares its fields:
    // place, member, name, caption. Moving those fields in the struct means reordering them here
    // and in the other builders. Fields left out take the struct's defaults, such as a tag of -1
    // and a null invoke. The texts are stored as pointers without a copy, so callers must pass
    // strings that outlive the table, as the literals in the rows do.
    return Command{.place = CommandPlace::MenuBar, .member = member, .name = name, .caption = caption};
}

// A pop-up menu is a root like a menu bar menu, so it names no holder, and its caption stays the
// empty default. Its items point back to it instead: the ChangeLabel row, for example, names
// &W::LabelMenu as its menu.
Command popupMenu(Command::MenuMember member, const char* name)
{
    return Command{.place = CommandPlace::PopupMenu, .member = member, .name = name};
}

// A submenu is held by one menu and can hold rows itself. FileImport names FileMenu as its holder,
// and the Netscape and Mosaic rows in turn name FileImport. Nesting is expressed through these
// links alone, not through the position of the rows in the table.
Command submenu(Command::MenuMember member, const char* name, Command::MenuMember holder, const char* caption)
{
    // The call to in() sets the place and the holder together, so an InMenu row does not end up
    // without its menu. It returns a reference to the temporary made on this line, and returning
    // Command by value copies the row before that temporary dies. Changing the return type to a
    // reference would leave the caller with a dangling one.
    return Command{.member = member, .name = name, .caption = caption}.in(holder);
}

// This differs from submenu in the type of the member pointer. That type selects the alternative
// held by the row's variant, and so decides later whether the control is read as an action or as a
// menu. Pointers to QAction* and QMenu* members do not convert into each other, so passing a
// menu's member here is a compile error and not a wrongly bound row.
Command item(Command::ActionMember member, const char* name, Command::MenuMember holder, const char* caption)
{
    return Command{.member = member, .name = name, .caption = caption}.in(holder);
}

// The shared builder for the three kinds of button, which differ in their place and in whether
// they carry a caption. The menu field stays null because a button is found by its place, not by a
// holder. The wrappers below each fix one place, so a table row cannot put a button in the wrong
// area by a mistyped argument.
Command button(CommandPlace place, Command::ButtonMember member, const char* name, const char* caption)
{
    return Command{.place = place, .member = member, .name = name, .caption = caption};
}

// Speed buttons have an empty caption and rely on the picture given through shows(). Where Qt's
// style has no fitting standard picture, the row passes SP_CustomBase together with a drawn glyph,
// as the cut, copy and paste rows do.
Command speedButton(Command::ButtonMember member, const char* name)
{
    return button(CommandPlace::Toolbar, member, name, "");
}

// These rows are tagged with a ToolIndex, and the matching items of the launch submenu carry the
// same values. Both sets bind the same handler, WinsockButtonClick. ToolIndex is a scoped enum and
// does not turn into an int by itself, so tagged() has an overload that casts it.
Command toolButton(Command::ButtonMember member, const char* name, const char* caption)
{
    return button(CommandPlace::ToolColumn, member, name, caption);
}

// The tag is a site type here, not a tool index, so equal numbers in this group and in the tool
// column are unrelated. Each button shares its tag and its handler with an item of the Sites menu:
// WWWButton and SitesWWW both carry SiteTypes::WWW and run SitesWWWClick. A new site type
// therefore needs a row in both places.
Command siteTypeButton(Command::ButtonMember member, const char* name, const char* caption)
{
    return button(CommandPlace::SiteTypePanel, member, name, caption);
}

} // namespace

// Each menu's row stands before the rows that name it as their holder, so one pass from top to
// bottom meets a menu before its contents; keep to that when adding rows. A command offered in two
// places has two independent rows. Creating a database, for example, is bound by both
// NewDatabaseSpeedButton and FileNewDatabase, so a changed handler or hint has to be changed in
// each. The member pointers are formed inside this member function, which lets rows name members
// that are not public.
const std::vector<Command>& TCorvaneMainWindow::Commands()
{
    // Built once, on the first call, and then shared by every later call; the language makes that
    // first construction safe against concurrent callers. Tags have meaning only beside their
    // handler. The recent file rows use 0, 1 and 2 for the captions 1, 2 and 3, while the two
    // address copying rows use 1 and 2 for their own handler. Zero is thus a real tag, and a test
    // for "no tag" must compare with -1.
    static const std::vector<Command> table = {
        // ---- the tool bar's speed buttons
        speedButton(WAVENEST_MEMBER(NewDatabaseSpeedButton))
            .hints("New site database|Create a new site database")
            .shows({"document-new", QStyle::SP_FileIcon})
            .runs<&W::FileNewDatabaseClick>(),
        speedButton(WAVENEST_MEMBER(OpenDatabaseSpeedButton))
            .hints("Open a site\rdatabase|Open a site database file")
            .shows({"document-open", QStyle::SP_DialogOpenButton})
            .runs<&W::FileOpenDatabaseClick>(),
        speedButton(WAVENEST_MEMBER(SaveDatabaseSpeedButton))
            .hints("Save current site\rdatabase|Save the current site database")
            .shows({"document-save", QStyle::SP_DialogSaveButton})
            .runs<&W::FileSaveDatabaseClick>(),
        speedButton(WAVENEST_MEMBER(CutSpeedButton))
            .newGroup()
            .hints("Cut selected text\rto clipboard|Cut selected text to clipboard")
            .shows({"edit-cut", QStyle::SP_CustomBase, DrawnGlyph::Cut})
            .runs<&W::EditCutClick>(),
        speedButton(WAVENEST_MEMBER(CopySpeedButton))
            .hints("Copy selected text\rto clipboard|Copy selected text to clipboard")
            .shows({"edit-copy", QStyle::SP_CustomBase, DrawnGlyph::Copy})
            .runs<&W::EditCopyClick>(),
        speedButton(WAVENEST_MEMBER(PasteSpeedButton))
            .hints("Paste selected text\rfrom clipboard|Paste selected text from clipboard")
            .shows({"edit-paste", QStyle::SP_CustomBase, DrawnGlyph::Paste})
            .runs<&W::EditPasteClick>(),
        speedButton(WAVENEST_MEMBER(FindSpeedButton))
            .newGroup()
            .hints("Find a text string|Find a text string")
            .shows({"edit-find", QStyle::SP_FileDialogContentsView})
            .runs<&W::EditFindSiteClick>(),
        speedButton(WAVENEST_MEMBER(SiteSummSpeedButton))
            .hints("View site summary\rdialog box|View the site summary dialog box")
            .shows({"view-list-details", QStyle::SP_FileDialogDetailedView})
            .runs<&W::SitesSiteSummaryClick>(),
        speedButton(WAVENEST_MEMBER(GenSiteListSpeedButton))
            .hints("Generate a site\rlist file|Generate a file containing a full list of sites")
            .shows({"document-export", QStyle::SP_FileDialogListView})
            .runs<&W::ToolsGenSiteListClick>(),
        speedButton(WAVENEST_MEMBER(CfgWinsockSpeedButton))
            .newGroup()
            .hints("Configure external\rwinsock tools|Configure the external tools used by the program")
            .shows({"preferences-system", QStyle::SP_ComputerIcon})
            .runs<&W::ConfigureWinsockToolsClick>(),
        speedButton(WAVENEST_MEMBER(FieldDispSpeedButton))
            .hints("Choose site fields\rto display in site\rentry box|Choose site fields to display in site entry box")
            .shows({"view-form", QStyle::SP_CustomBase, DrawnGlyph::Fields})
            .runs<&W::FieldsDisplayed>(),
        speedButton(WAVENEST_MEMBER(SiteHeadersSpeedButton))
            .hints("Edit site headers\rused for generation|Enter site headers used for generation")
            .shows({"format-text-bold", QStyle::SP_CustomBase, DrawnGlyph::Headers})
            .runs<&W::OptionsSiteHeadersClick>(),

        // ---- the tool buttons, top to bottom
        toolButton(WAVENEST_MEMBER(TCPIPManButton), "TCP/IP")
            .tagged(ToolIndex::Manager)
            .hints("Launch TCP/IP Manager")
            .help(HelpTopic::SiteTypeAndToolButtons)
            .runs<&W::WinsockButtonClick>(),
        toolButton(WAVENEST_MEMBER(WWWWinsockButton), "WWW")
            .newGroup()
            .tagged(ToolIndex::WWW)
            .hints("Launch WWW Browser")
            .help(HelpTopic::SiteTypeAndToolButtons)
            .runs<&W::WinsockButtonClick>(),
        toolButton(WAVENEST_MEMBER(EMailWinsockButton), "E-Mail")
            .tagged(ToolIndex::EMail)
            .hints("Launch E-Mail Client")
            .help(HelpTopic::SiteTypeAndToolButtons)
            .runs<&W::WinsockButtonClick>(),
        toolButton(WAVENEST_MEMBER(FTPWinsockButton), "FTP")
            .tagged(ToolIndex::FTP)
            .hints("Launch FTP Client")
            .help(HelpTopic::SiteTypeAndToolButtons)
            .runs<&W::WinsockButtonClick>(),
        toolButton(WAVENEST_MEMBER(FSPWinsockButton), "FSP")
            .tagged(ToolIndex::FSP)
            .hints("Launch FSP Client")
            .help(HelpTopic::SiteTypeAndToolButtons)
            .runs<&W::WinsockButtonClick>(),
        toolButton(WAVENEST_MEMBER(GopherWinsockButton), "Gopher")
            .tagged(ToolIndex::Gopher)
            .hints("Launch Gopher Client")
            .help(HelpTopic::SiteTypeAndToolButtons)
            .runs<&W::WinsockButtonClick>(),
        toolButton(WAVENEST_MEMBER(ArchieWinsockButton), "Archie")
            .tagged(ToolIndex::Archie)
            .hints("Launch Archie Client")
            .help(HelpTopic::SiteTypeAndToolButtons)
            .runs<&W::WinsockButtonClick>(),
        toolButton(WAVENEST_MEMBER(TelnetWinsockButton), "Telnet")
            .tagged(ToolIndex::Telnet)
            .hints("Launch Telnet Client")
            .help(HelpTopic::SiteTypeAndToolButtons)
            .runs<&W::WinsockButtonClick>(),
        toolButton(WAVENEST_MEMBER(User1WinsockButton), "User")
            .newGroup()
            .tagged(ToolIndex::User1)
            .hints("Launch user program")
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),

        // ---- the site-type buttons, left to right (tag = site type)
        siteTypeButton(WAVENEST_MEMBER(WWWButton), "WWW").tagged(SiteTypes::WWW).runs<&W::SitesWWWClick>(),
        siteTypeButton(WAVENEST_MEMBER(EMailButton), "E-Mail").tagged(SiteTypes::EMail).runs<&W::SitesEMailClick>(),
        siteTypeButton(WAVENEST_MEMBER(FTPButton), "FTP").tagged(SiteTypes::FTP).runs<&W::SitesFTPClick>(),
        siteTypeButton(WAVENEST_MEMBER(FSPButton), "FSP").tagged(SiteTypes::FSP).runs<&W::SitesFSPClick>(),
        siteTypeButton(WAVENEST_MEMBER(GopherButton), "Gopher").tagged(SiteTypes::Gopher).runs<&W::SitesGopherClick>(),
        siteTypeButton(WAVENEST_MEMBER(ArchieButton), "Archie").tagged(SiteTypes::Archie).runs<&W::SitesArchieClick>(),
        siteTypeButton(WAVENEST_MEMBER(TelnetButton), "Telnet").tagged(SiteTypes::Telnet).runs<&W::SitesTelnetClick>(),

        // ---- File
        menuBarMenu(WAVENEST_MEMBER(FileMenu), "&File")
            .hints("Commands associated with files")
            .help(HelpTopic::FileMenu),
        item(WAVENEST_MEMBER(FileNewDatabase), &W::FileMenu, "&New")
            .keys("F5")
            .hints("Start a new sites database")
            .help(HelpTopic::NewDatabase)
            .runs<&W::FileNewDatabaseClick>(),
        item(WAVENEST_MEMBER(FileOpenDatabase), &W::FileMenu, "&Open . . .")
            .keys("F6")
            .hints("Load a sites database")
            .help(HelpTopic::OpenDatabase)
            .runs<&W::FileOpenDatabaseClick>(),
        item(WAVENEST_MEMBER(FileSaveDatabase), &W::FileMenu, "&Save")
            .keys("F7")
            .hints("Save the current sites database")
            .help(HelpTopic::SaveDatabase)
            .runs<&W::FileSaveDatabaseClick>(),
        item(WAVENEST_MEMBER(FileSaveAsDatabase), &W::FileMenu, "Save &As . . .")
            .hints("Save the current database with a new name")
            .help(HelpTopic::SaveDatabase)
            .runs<&W::FileSaveAsDatabaseClick>(),
        submenu(WAVENEST_MEMBER(FileImport), &W::FileMenu, "&Import")
            .newGroup()
            .hints("Import a browser bookmark/hotlist file")
            .help(HelpTopic::ImportBookmarks),
        item(WAVENEST_MEMBER(FileImportNetscape), &W::FileImport, "&Netscape Bookmarks . . .")
            .hints("Import a Netscape Bookmark file")
            .help(HelpTopic::ImportBookmarks)
            .runs<&W::Import>(),
        item(WAVENEST_MEMBER(FileImportMosaic), &W::FileImport, "&Mosaic Hotlist . . .")
            .hints("Import a Mosaic Hotlist file")
            .help(HelpTopic::ImportBookmarks)
            .runs<&W::Import>(),
        item(WAVENEST_MEMBER(FilePassword), &W::FileMenu, "Pass&word . . .")
            .newGroup()
            .hints("Change the password to encrypt the database")
            .help(HelpTopic::DatabasePassword)
            .runs<&W::FilePasswordClick>(),
        item(WAVENEST_MEMBER(FilePrintDatabase), &W::FileMenu, "&Print . . .")
            .newGroup()
            .hints("Print the current database")
            .help(HelpTopic::PrintAndPrintSetup)
            .runs<&W::FilePrintDatabaseClick>()
            .staysOff(),
        item(WAVENEST_MEMBER(FilePrintSetup), &W::FileMenu, "P&rint Setup . . .")
            .hints("Configure the installed printers")
            .help(HelpTopic::PrintAndPrintSetup)
            .runs<&W::FilePrintSetupClick>()
            .staysOff(),
        item(WAVENEST_MEMBER(FileExit), &W::FileMenu, "E&xit")
            .newGroup()
            .hints("Exit the program")
            .help(HelpTopic::Exit)
            .runs<&W::FileExitClick>(),
        item(WAVENEST_MEMBER(FileRecent1), &W::FileMenu, "&1").newGroup().tagged(0).runs<&W::LoadRecentFile>(),
        item(WAVENEST_MEMBER(FileRecent2), &W::FileMenu, "&2").tagged(1).runs<&W::LoadRecentFile>(),
        item(WAVENEST_MEMBER(FileRecent3), &W::FileMenu, "&3").tagged(2).runs<&W::LoadRecentFile>(),

        // ---- Edit
        menuBarMenu(WAVENEST_MEMBER(Edit1), "&Edit").hints("Commands associated with Editting"),
        item(WAVENEST_MEMBER(EditCut), &W::Edit1, "Cu&t")
            .keys("Ctrl+X")
            .hints("Cut text to clipboard")
            .help(HelpTopic::CutCopyPasteText)
            .runs<&W::EditCutClick>(),
        item(WAVENEST_MEMBER(EditCopy), &W::Edit1, "&Copy")
            .keys("Ctrl+C")
            .hints("Copy text to clipboard")
            .help(HelpTopic::CutCopyPasteText)
            .runs<&W::EditCopyClick>(),
        item(WAVENEST_MEMBER(EditPaste), &W::Edit1, "&Paste")
            .keys("Ctrl+V")
            .hints("Paste text from clipboard")
            .help(HelpTopic::CutCopyPasteText)
            .runs<&W::EditPasteClick>(),
        item(WAVENEST_MEMBER(EditFindSite), &W::Edit1, "&Find Site . . .")
            .newGroup()
            .keys("F2")
            .hints("Find a site with containing given string")
            .help(HelpTopic::FindSite)
            .runs<&W::EditFindSiteClick>(),

        // ---- Sites (tag = site type)
        menuBarMenu(WAVENEST_MEMBER(SitesMenu), "&Sites")
            .hints("Commands associated with site manipulation")
            .help(HelpTopic::SitesMenu),
        item(WAVENEST_MEMBER(SitesWWW), &W::SitesMenu, "&World Wide Web")
            .keys("Ctrl+W")
            .hints("View World Wide Web Sites")
            .help(HelpTopic::WWWSites)
            .tagged(SiteTypes::WWW)
            .runs<&W::SitesWWWClick>(),
        item(WAVENEST_MEMBER(SitesEMail), &W::SitesMenu, "&E-Mail")
            .keys("Ctrl+E")
            .hints("View E-Mail addresses")
            .help(HelpTopic::EMailAddresses)
            .tagged(SiteTypes::EMail)
            .runs<&W::SitesEMailClick>(),
        item(WAVENEST_MEMBER(SitesFTP), &W::SitesMenu, "&FTP")
            .keys("Ctrl+F")
            .hints("View FTP Sites")
            .help(HelpTopic::FTPSites)
            .tagged(SiteTypes::FTP)
            .runs<&W::SitesFTPClick>(),
        item(WAVENEST_MEMBER(SitesFSP), &W::SitesMenu, "FS&P")
            .keys("Ctrl+P")
            .hints("View FSP Sites")
            .help(HelpTopic::FSPSites)
            .tagged(SiteTypes::FSP)
            .runs<&W::SitesFSPClick>(),
        item(WAVENEST_MEMBER(SitesGopher), &W::SitesMenu, "&Gopher")
            .keys("Ctrl+G")
            .hints("View Gopher Sites")
            .help(HelpTopic::GopherSites)
            .tagged(SiteTypes::Gopher)
            .runs<&W::SitesGopherClick>(),
        item(WAVENEST_MEMBER(SitesArchie), &W::SitesMenu, "&Archie")
            .keys("Ctrl+A")
            .hints("View Archie Sites")
            .help(HelpTopic::ArchieSites)
            .tagged(SiteTypes::Archie)
            .runs<&W::SitesArchieClick>(),
        item(WAVENEST_MEMBER(SitesTelnet), &W::SitesMenu, "&Telnet")
            .keys("Ctrl+T")
            .hints("View Telnet Sites")
            .help(HelpTopic::TelnetSites)
            .tagged(SiteTypes::Telnet)
            .runs<&W::SitesTelnetClick>(),
        item(WAVENEST_MEMBER(SitesSiteSummary), &W::SitesMenu, "&Site Summary . . .")
            .newGroup()
            .keys("Ctrl+S")
            .hints("View a summary of ALL sites")
            .help(HelpTopic::SiteSummary)
            .runs<&W::SitesSiteSummaryClick>(),
        item(WAVENEST_MEMBER(SitesCategorySummary), &W::SitesMenu, "&Category Summary . . .")
            .keys("Ctrl+L")
            .help(HelpTopic::CategorySummary)
            .runs<&W::CategorySummaryClick>(),

        // ---- Tools (tag = tool index)
        menuBarMenu(WAVENEST_MEMBER(ToolsMenu), "&Tools")
            .hints("Commands associated with misc. tools")
            .help(HelpTopic::ToolsMenu),
        submenu(WAVENEST_MEMBER(ToolsLaunchWinsockTool), &W::ToolsMenu, "&Launch Winsock Tool")
            .hints("Launch a Winsock-related tool")
            .help(HelpTopic::WinsockTools),
        item(WAVENEST_MEMBER(LaunchTCPIPMenuItem), &W::ToolsLaunchWinsockTool, "TCP/IP Manager")
            .tagged(ToolIndex::Manager)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(LaunchWWWMenuItem), &W::ToolsLaunchWinsockTool, "WWW Browser")
            .newGroup()
            .tagged(ToolIndex::WWW)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(LaunchEMailMenuItem), &W::ToolsLaunchWinsockTool, "E-Mail Client")
            .tagged(ToolIndex::EMail)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(LaunchFTPMenuItem), &W::ToolsLaunchWinsockTool, "FTP Client")
            .tagged(ToolIndex::FTP)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(LaunchFSPMenuItem), &W::ToolsLaunchWinsockTool, "FSP Client")
            .tagged(ToolIndex::FSP)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(LaunchGopherMenuItem), &W::ToolsLaunchWinsockTool, "Gopher Client")
            .tagged(ToolIndex::Gopher)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(LaunchArchieMenuItem), &W::ToolsLaunchWinsockTool, "Archie Client")
            .tagged(ToolIndex::Archie)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(LaunchTelnetMenuItem), &W::ToolsLaunchWinsockTool, "Telnet Client")
            .tagged(ToolIndex::Telnet)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(LaunchUser1MenuItem), &W::ToolsLaunchWinsockTool, "User Program")
            .newGroup()
            .tagged(ToolIndex::User1)
            .help(HelpTopic::WinsockTools)
            .runs<&W::WinsockButtonClick>(),
        item(WAVENEST_MEMBER(ToolsConfigSLIPTools), &W::ToolsMenu, "&Configure Winsock Tools . . .")
            .hints("Configure the external tools")
            .help(HelpTopic::WinsockTools)
            .runs<&W::ConfigureWinsockToolsClick>(),
        item(WAVENEST_MEMBER(ToolsGenSiteList), &W::ToolsMenu, "&Generate Site List . . .")
            .newGroup()
            .hints("Write the site list to a file")
            .help(HelpTopic::GenerateSiteList)
            .runs<&W::ToolsGenSiteListClick>(),

        // ---- Options
        menuBarMenu(WAVENEST_MEMBER(OptionsMenu), "&Options")
            .hints("Various program options")
            .help(HelpTopic::OptionsMenu),
        item(WAVENEST_MEMBER(ChangeSiteTypeNames1), &W::OptionsMenu, "&Change Site Type Names . . .")
            .hints("Change the names & graphics of the site types")
            .runs<&W::ChangeSiteTypeNamesMenuItemClick>(),
        item(WAVENEST_MEMBER(OptionsFieldsDisplayed), &W::OptionsMenu, "Fields &Displayed . . .")
            .newGroup()
            .hints("Indicate the fields to be displayed for each site")
            .help(HelpTopic::DisplayedFields)
            .runs<&W::FieldsDisplayed>(),
        item(WAVENEST_MEMBER(OptionsSiteHeaders), &W::OptionsMenu, "&Site Headers . . .")
            .hints("Enter site headers used for generation")
            .help(HelpTopic::SiteHeaders)
            .runs<&W::OptionsSiteHeadersClick>(),

        // ---- Help
        menuBarMenu(WAVENEST_MEMBER(HelpMenu), "&Help")
            .hints("Obtain help about the program")
            .help(HelpTopic::HelpMenu),
        item(WAVENEST_MEMBER(HelpContents), &W::HelpMenu, "&Contents")
            .keys("Shift+F1")
            .hints("View the contents of the help file")
            .help(HelpTopic::HelpCommands)
            .runs<&W::HelpContentsClick>(),
        item(WAVENEST_MEMBER(HelpUsingHelp), &W::HelpMenu, "&Using Help")
            .hints("View a tutorial on using the help system")
            .help(HelpTopic::HelpCommands)
            .runs<&W::HelpUsingHelpClick>(),
        item(WAVENEST_MEMBER(HelpAbout), &W::HelpMenu, "&About . . .")
            .newGroup()
            .hints("View information about the program")
            .runs<&W::HelpAboutClick>(),

        // ---- the site list's pop-up menu
        popupMenu(WAVENEST_MEMBER(SitesListBoxMenu)).help(HelpTopic::SiteListPopupMenu),
        item(WAVENEST_MEMBER(CategorySummaryPopupMenuItem), &W::SitesListBoxMenu, "Category Summary . . .")
            .keys("Ctrl+L")
            .help(HelpTopic::CategorySummary)
            .runs<&W::CategorySummaryClick>(),
        item(WAVENEST_MEMBER(ChangeCategoryName), &W::SitesListBoxMenu, "Change Category Name . . .")
            .keys("Ctrl+N")
            .hints("Change the name of the currently selected category")
            .help(HelpTopic::Categories)
            .runs<&W::ChangeCategoryNameClick>(),
        item(WAVENEST_MEMBER(ListBoxDeleteSite), &W::SitesListBoxMenu, "&Delete Site Object")
            .newGroup()
            .keys("Del")
            .hints("Delete the selected site(s) from the list")
            .help(HelpTopic::DeleteSites)
            .runs<&W::DeleteSiteClick>(),
        item(WAVENEST_MEMBER(ListBoxCutSite), &W::SitesListBoxMenu, "&Cut Site Object")
            .keys("Shift+Del")
            .hints("Cut the selected site object(s)")
            .help(HelpTopic::CutAndPasteSites)
            .tagged(0)
            .runs<&W::ListBoxCutCopySiteClick>(),
        item(WAVENEST_MEMBER(ListBoxPasteSite), &W::SitesListBoxMenu, "&Paste Site Object")
            .keys("Shift+Ins")
            .hints("Paste sites to the list")
            .help(HelpTopic::CutAndPasteSites)
            .tagged(2)
            .runs<&W::ListBoxPasteSiteClick>(),
        item(WAVENEST_MEMBER(CopySiteAddress), &W::SitesListBoxMenu, "Copy Site &Address")
            .newGroup()
            .keys("Ctrl+A")
            .hints("Copy address to the clipboard")
            .help(HelpTopic::CopySiteAddress)
            .tagged(1)
            .runs<&W::CopySiteAddressClick>(),
        item(WAVENEST_MEMBER(CopySiteAddressAsURL), &W::SitesListBoxMenu, "Copy Site Address As &URL")
            .keys("Ctrl+U")
            .hints("Convert address to URL and copy to clipboard")
            .help(HelpTopic::CopySiteAddress)
            .tagged(2)
            .runs<&W::CopySiteAddressClick>(),
        item(WAVENEST_MEMBER(ListBoxColor), &W::SitesListBoxMenu, "ListBox Color . . .")
            .newGroup()
            .hints("Change the color of the listbox")
            .help(HelpTopic::SiteListColour)
            .runs<&W::ListBoxColorClick>(),
        item(WAVENEST_MEMBER(ListBoxFont), &W::SitesListBoxMenu, "ListBox Font . . .")
            .hints("Change the listbox font")
            .help(HelpTopic::SiteListFont)
            .runs<&W::ListBoxFontClick>(),

        // ---- the entry labels' pop-up menu
        popupMenu(WAVENEST_MEMBER(LabelMenu)).help(HelpTopic::LabelPopupMenu),
        item(WAVENEST_MEMBER(ChangeLabel), &W::LabelMenu, "Change &Label . . .")
            .hints("Change the name of this field")
            .help(HelpTopic::FieldLabels)
            .runs<&W::ChangeLabelClick>(),
        item(WAVENEST_MEMBER(ChangeFont), &W::LabelMenu, "Change &Font . . .")
            .newGroup()
            .hints("Change the font used by this label and edit box")
            .help(HelpTopic::ChangeFont)
            .runs<&W::ChangeFontClick>(),
        item(WAVENEST_MEMBER(ChangeColor), &W::LabelMenu, "Change &Color . . .")
            .hints("Change the color of this label")
            .help(HelpTopic::ChangeColor)
            .runs<&W::ChangeColorClick>(),
        item(WAVENEST_MEMBER(ChangeFontAll), &W::LabelMenu, "Change F&ont (ALL) . . .")
            .newGroup()
            .hints("Change the font for ALL labels and edit boxes")
            .help(HelpTopic::ChangeFontAll)
            .runs<&W::ChangeFontAllClick>(),
        item(WAVENEST_MEMBER(ChangeColorAll), &W::LabelMenu, "Change Color (&ALL) . . .")
            .hints("Change the color of ALL labels")
            .help(HelpTopic::ChangeColorAll)
            .runs<&W::ChangeColorAllClick>(),
        item(WAVENEST_MEMBER(HideField), &W::LabelMenu, "&Hide Field")
            .newGroup()
            .keys("Ctrl+H")
            .hints("Do not display this field in the site entry window")
            .help(HelpTopic::DisplayedFields)
            .runs<&W::HideFieldClick>(),

        // ---- the tool buttons' pop-up menu
        popupMenu(WAVENEST_MEMBER(WinsockButtonsPopupMenu)).help(HelpTopic::ToolButtonPopupMenu),
        item(WAVENEST_MEMBER(CfgWinsockToolsMenuItem), &W::WinsockButtonsPopupMenu, "&Configure Winsock Tools . . .")
            .hints("Configure the external tools")
            .help(HelpTopic::ConfigureWinsockTools)
            .runs<&W::ConfigureWinsockToolsClick>(),

        // ---- the site-type panel's pop-up menu
        popupMenu(WAVENEST_MEMBER(ChangeSiteTypeNamesPopupMenu)),
        item(WAVENEST_MEMBER(ChangeSiteTypeNamesMenuItem), &W::ChangeSiteTypeNamesPopupMenu,
             "&Change Site Type Names . . .")
            .hints("Change the names & graphics of the site types")
            .runs<&W::ChangeSiteTypeNamesMenuItemClick>(),
    };
    // The table is static and constant, so this reference and pointers to its rows stay valid
    // after the call, until the program's statics are destroyed.
    return table;
}

#undef WAVENEST_MEMBER

// Turns a row into the actual control of this window by reading the member the row points at. The
// result is whatever that member holds at the time of the call, so a member still null gives null.
// The method can be const and yet return a modifiable object, because constness covers the
// window's pointer and not the control behind it.
QObject* TCorvaneMainWindow::CommandControl(const Command& command) const
{
    // The visitor is compiled for all three pointer types, and std::visit requires the same result
    // type from each, so the return type is spelled out as QObject*. The conversion to that base
    // needs the full classes, which is why the QAction, QMenu and QToolButton headers are included
    // above. A row built without a member would hold a null member pointer, and reading through
    // that is undefined; the builders avoid this by requiring one.
    return std::visit([this](auto member) -> QObject* { return this->*member; }, command.member);
}

// Run this once for a window, after its controls have been made. A second run would connect every
// control again, since Qt cannot recognise two lambda connections as duplicates, and one click
// would then run its handler twice. A control created later stays unconnected.
void TCorvaneMainWindow::BindCommands()
{
    for (const Command& command : Commands()) {
        // Menus have no handler because they only open. Skipping here also passes over the
        // enabling step at the end of the loop, so staysOff() has no effect on a row without
        // runs().
        if (!command.invoke)
            continue;
        // The control is looked up now and kept by the connection. Pointing the window's member at
        // another object afterwards does not move the binding to it.
        QObject* control = CommandControl(command);
        // A local copy of the function pointer gives the lambda a plain value to capture, so the
        // connection does not depend on the loop's reference to the row.
        const Command::Invoke invoke = command.invoke;
        // Everything is captured by value, because the lambda runs long after this loop iteration
        // has ended. It takes no parameters, so Qt drops the checked flag that both signals carry.
        // The row's tag is not passed on; a handler shared by several rows can tell them apart
        // only by the control it receives. Choosing the item captioned "&2" calls invoke with the
        // FileRecent2 action, and the wrapper passes that action to LoadRecentFile if it accepts a
        // sender.
        auto run = [this, invoke, control] { invoke(*this, control); };
        // Actions and tool buttons report their use through different signals, so the control's
        // real type picks the connection. An action's triggered signal also covers its keyboard
        // shortcut. Naming the window as context ends the connection when the window is destroyed,
        // so the captured pointer is not used after that. For a null control both casts give null,
        // and the row is passed over without a connection.
        if (auto* action = qobject_cast<QAction*>(control))
            connect(action, &QAction::triggered, this, run);
        else if (auto* button = qobject_cast<QToolButton*>(control))
            connect(button, &QToolButton::clicked, this, run);
        // A tool button is a QWidget but a QAction is not, so each needs its own call. The state
        // is set in both directions: the two printing rows are switched off although their
        // handlers are connected, and every other bound control is switched on. Code that disables
        // a command depending on the program's state therefore has to run after this, or its
        // effect is undone.
        if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setEnabled(!command.offAsDesigned);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setEnabled(!command.offAsDesigned);
    }
}

} // namespace wavenest
