// The built program, started in a fresh run folder on the X server of its X
// run (Xvfb with a window manager) and used from outside: keys through the
// X test extension (xdotool), windows found by their exact titles, results
// read back from the database file it saved.
#include "sitedb/Database.h"
#include "sitedb/SiteDbTestSupport.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/x11_Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wavenest::test {
namespace {

using Window = X11Desktop::Window;

// A box of the start and what the user does in it.
struct Box {
    std::string title;
    std::string typed;
    std::string key;
    bool fixedSize = true; // then the window manager offers no maximising
};

class WavenestOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop_.usable())
            GTEST_SKIP() << "no X server: this program runs in the X run (ctest -L x11)";
        for (const auto& entry : std::filesystem::directory_iterator(WAVENEST_SHIPPED))
            if (entry.is_regular_file() && entry.path().extension() != ".in")
                std::filesystem::copy_file(entry.path(), folder_.file(entry.path().filename().string()));
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "program output:\n" << readFileBytes(folder_.file("wavenest.log")) << "\n";
    }

    // Starts the program in the run folder, as its user does.
    void start(const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> command{WAVENEST_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const std::filesystem::path folder = folder_.path();
        program_ = std::make_unique<ChildProcess>([command, folder] {
            runProgram(command, folder, folder / "wavenest.log", {{"QT_QPA_PLATFORM", "xcb"}});
        });
    }

    // Starts the program with no file and waits for its main window.
    Window startToMainWindow()
    {
        start();
        return window("Wavenest");
    }

    std::uint32_t pid() const { return static_cast<std::uint32_t>(program_->pid()); }
    bool running() { return !program_->waitFor(0).has_value(); }

    // The program's window of exactly that title.
    Window window(const std::string& title)
    {
        const std::optional<Window> found = desktop_.waitForWindow(pid(), title);
        if (!found) {
            ADD_FAILURE() << "no window titled \"" << title << "\"; the program shows: " << shownTitles();
            return {};
        }
        return *found;
    }

    std::string shownTitles()
    {
        std::string shown;
        for (const std::string& title : desktop_.titlesOf(pid()))
            shown += "\"" + title + "\" ";
        return shown.empty() ? std::string("no window") : shown;
    }

    // Keys pressed (xdotool's names) with the window active.
    static void keys(const Window& target, const std::vector<std::string>& names)
    {
        std::vector<std::string> command{"windowactivate", "--sync", std::to_string(target.id), "key", "--delay", "60"};
        command.insert(command.end(), names.begin(), names.end());
        EXPECT_TRUE(xdotool(command));
    }

    static void type(const Window& target, const std::string& text)
    {
        EXPECT_TRUE(xdotool({"windowactivate", "--sync", std::to_string(target.id), "type", "--delay", "30", text}));
    }

    static std::vector<std::string> repeated(const std::string& key, int times)
    {
        return std::vector<std::string>(static_cast<std::size_t>(times), key);
    }

    // Answers a box: types into it, presses the key and sees it go.
    void answer(const Box& box)
    {
        const Window shown = window(box.title);
        if (!shown.id)
            return;
        if (box.fixedSize) {
            for (const std::string& action : desktop_.allowedActions(shown.id))
                EXPECT_EQ(action.find("MAXIMIZE"), std::string::npos) << "\"" << box.title << "\" can be maximised";
        }
        if (!box.typed.empty())
            type(shown, box.typed);
        keys(shown, {box.key});
        EXPECT_TRUE(desktop_.waitUntilGone(shown.id)) << "\"" << box.title << "\" stays open";
    }

    // With the focus in the site name box: a World Wide Web site typed into
    // the entry and inserted. From the address, the Tab stops are the IP
    // address, the description, the port, the two user fields, the URL type,
    // Prev when it is enabled, Clear and Insert.
    void insertSite(const Window& main, const std::string& name, const std::string& address, bool prevEnabled = false)
    {
        type(main, name);
        keys(main, {"Tab"});
        type(main, address);
        std::vector<std::string> toInsert = repeated("Tab", prevEnabled ? 9 : 8);
        toInsert.push_back("space");
        keys(main, toInsert);
    }

    // Clear, eight Tab stops on from the site name box (past the URL type).
    void clearEntry(const Window& main)
    {
        std::vector<std::string> toClear = repeated("Tab", 8);
        toClear.push_back("space");
        keys(main, toClear);
    }

    // File > Save As, the file named in its dialog.
    void saveAs(const Window& main, const std::filesystem::path& file)
    {
        keys(main, {"alt+f", "a"});
        answer({"Save As", file.string(), "Return", false});
        // The save runs once the dialog is gone; the file appears whole.
        for (int tick = 0; tick < 500 && !std::filesystem::exists(file); ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // The World Wide Web sites of a saved database file: name and description.
    std::vector<std::pair<std::string, std::vector<std::string>>> savedSites(const std::filesystem::path& file,
                                                                             const std::string& password = {})
    {
        std::vector<std::pair<std::string, std::vector<std::string>>> sites;
        try {
            Database db;
            FakePrompt prompt(password);
            db.DataFile.SetPasswordPrompt(&prompt);
            EXPECT_EQ(db.LoadFromFile(file.string(), nullptr), 0);
            const TSiteList& list = *db.GetSiteList(SiteTypes::WWW);
            for (int i = 0; i < list.Count(); ++i)
                sites.emplace_back(list.At(i)->SiteName(), list.At(i)->Description());
        } catch (const std::exception& error) {
            ADD_FAILURE() << file << " cannot be read: " << error.what();
        }
        std::sort(sites.begin(), sites.end());
        return sites;
    }

    std::vector<std::string> savedNames(const std::filesystem::path& file, const std::string& password = {})
    {
        std::vector<std::string> names;
        for (const auto& site : savedSites(file, password))
            names.push_back(site.first);
        return names;
    }

    // A database file of World Wide Web sites.
    std::filesystem::path writeDatabase(const std::string& name, const std::vector<std::string>& sites,
                                        const std::string& password = {})
    {
        Database db;
        db.DataFile.SetPassword(password);
        for (const std::string& site : sites)
            db.AddWWWSite(std::make_shared<WWWInfo>(site, "http://" + site + ".org", "--", "--",
                                                    std::vector<std::string>{"--"},
                                                    std::array<UserFieldInfo, UserFieldCount>{}, 0, 80, 0, 0));
        db.SaveToFile(folder_.file(name).string(), nullptr);
        return folder_.file(name);
    }

    // The program ends as the window manager closes its main window, with
    // no question when nothing is unsaved.
    void closeUnmodified(const Window& main)
    {
        desktop_.closeByWindowManager(main.id);
        EXPECT_EQ(program_->waitFor(10000), std::optional<int>(0)) << "the program shows " << shownTitles();
    }

    X11Desktop desktop_;
    TempCurrentDir folder_;
    std::unique_ptr<ChildProcess> program_;
};

// Every box of the start closed, the main window is up and takes a new site.
TEST_F(WavenestOnX, StartsThroughEveryBoxOfItsFileToAUsableWindow)
{
    struct Case {
        const char* name;
        std::string file; // the command-line argument
        std::vector<Box> boxes;
        std::string password; // of the file saved afterwards
        std::vector<std::string> kept; // the sites the window shows
    };
    const std::filesystem::path damaged = writeDatabase("damaged.sdb", {"Alpha", "Beta"});
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);
    const std::string locked = writeDatabase("protected.sdb", {"Secret"}, "right").string();
    const Box problem{"Problem", "", "Return"};
    const Case cases[] = {
        {"missing file", "nosuch.sdb", {problem}, "", {}},
        {"damaged file", damaged.string(), {problem}, "", {}},
        {"protected file, wrong password", locked, {{"Password", "wrong", "Return"}, problem}, "", {}},
        {"protected file, Cancel", locked, {{"Password", "", "Escape"}, problem}, "", {}},
        {"protected file, its password", locked, {{"Password", "right", "Return"}}, "right", {"Secret"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({c.file});
        for (const Box& box : c.boxes)
            answer(box);
        const Window main = window("Wavenest");
        ASSERT_TRUE(main.id);
        EXPECT_EQ(desktop_.titlesOf(pid()), std::vector<std::string>{"Wavenest"});
        EXPECT_TRUE(running());

        clearEntry(main); // the first site of a loaded file is shown
        insertSite(main, "Usable", "http://usable.org");
        const std::filesystem::path saved = folder_.file("saved.sdb");
        std::filesystem::remove(saved);
        saveAs(main, saved);
        std::vector<std::string> expected = c.kept;
        expected.push_back("Usable");
        EXPECT_EQ(savedNames(saved, c.password), expected);
        closeUnmodified(main);
    }
}

// A hand-edited settings file whose numbers are too large for their fields
// starts the program with the defaults: the main window, and the modem
// window shown on the default port; the program ends normally.
TEST_F(WavenestOnX, StartsWithSettingsValuesTooLargeForTheirFields)
{
    writeFileBytes(folder_.file("WAVENEST.INI"),
                   "[Winsock Tools Executables]\r\nShowModemStatus=70000\r\nCOMPort=99999\r\n"
                   "[Desktop State]\r\nCurrentSiteType=99999999999\r\nCurrentCategory=32768\r\n");
    const Window main = startToMainWindow();
    ASSERT_TRUE(main.id);
    EXPECT_TRUE(window("Modem Status - COM2").id);
    closeUnmodified(main);
}

// No program owns the clipboard: every paste key and the Edit menu leave the
// description as it was, and the program goes on.
TEST_F(WavenestOnX, PasteFromAClipboardWithoutOwnerChangesNothing)
{
    desktop_.dropClipboardOwners();
    const Window main = startToMainWindow();
    ASSERT_TRUE(main.id);
    type(main, "Pasted");
    keys(main, {"Tab"});
    type(main, "http://pasted.org");
    keys(main, {"Tab", "Tab"}); // the IP address, then the description
    type(main, "kept");
    keys(main, {"shift+Insert", "ctrl+v", "alt+e", "p"});
    EXPECT_TRUE(running());

    std::vector<std::string> toInsert = repeated("Tab", 6); // from the description to Insert
    toInsert.push_back("space");
    keys(main, toInsert);
    const std::filesystem::path saved = folder_.file("pasted.sdb");
    saveAs(main, saved);
    using Site = std::pair<std::string, std::vector<std::string>>;
    EXPECT_EQ(savedSites(saved), (std::vector<Site>{{"Pasted", {"kept"}}}));
    closeUnmodified(main);
}

// A line selected, a new site that sorts above it inserted: the entry is
// empty, and the next name typed makes a site of its own.
TEST_F(WavenestOnX, InsertAboveASelectedLineLeavesTheEntryEmpty)
{
    const Window main = startToMainWindow();
    ASSERT_TRUE(main.id);
    insertSite(main, "Xone", "http://xone.org");
    keys(main, {"shift+Tab", "shift+Tab", "space"}); // the site list: its line selected
    keys(main, {"shift+Tab", "shift+Tab", "space"}); // Clear
    insertSite(main, "Alpha", "http://alpha.org");
    insertSite(main, "Zzz", "http://zzz.org", true); // Xone, selected, is now the second line

    const std::filesystem::path saved = folder_.file("inserted.sdb");
    saveAs(main, saved);
    EXPECT_EQ(savedNames(saved), (std::vector<std::string>{"Alpha", "Xone", "Zzz"}));
    closeUnmodified(main);
}

// Closed by the window manager with unsaved sites, the program asks first:
// Cancel keeps it open, No ends it.
TEST_F(WavenestOnX, ClosingWithUnsavedSitesAsksFirst)
{
    const Window main = startToMainWindow();
    ASSERT_TRUE(main.id);
    insertSite(main, "Unsaved", "http://unsaved.org");

    desktop_.closeByWindowManager(main.id);
    answer({"Confirm", "", "Escape"});
    EXPECT_TRUE(running());
    EXPECT_EQ(desktop_.titlesOf(pid()), std::vector<std::string>{"Wavenest"});

    desktop_.closeByWindowManager(main.id);
    answer({"Confirm", "", "n"});
    EXPECT_EQ(program_->waitFor(10000), std::optional<int>(0));
}

// The dialogs of the File menu are found by their captions alone; the
// fixed-size ones cannot be maximised, the file dialog can.
TEST_F(WavenestOnX, FileMenuDialogsAreTitledByTheirCaptions)
{
    const Window main = startToMainWindow();
    ASSERT_TRUE(main.id);
    keys(main, {"alt+f", "w"});
    answer({"Password Dialog", "", "Escape"});
    keys(main, {"alt+f", "o"});
    answer({"Open", "", "Escape", false});
    EXPECT_EQ(desktop_.titlesOf(pid()), std::vector<std::string>{"Wavenest"});
    closeUnmodified(main);
}

// Two copies of the program on one file: the second save asks before it
// replaces what the first saved; No keeps the file, Yes replaces it.
TEST_F(WavenestOnX, TwoCopiesOnOneFileAskBeforeReplacingEachOthersSave)
{
    const std::filesystem::path shared = writeDatabase("shared.sdb", {"Alpha"});
    const auto savedAs = [&](const std::vector<std::string>& expected) {
        for (int tick = 0; tick < 250 && savedNames(shared) != expected; ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return savedNames(shared);
    };
    start({shared.string()});
    const Window first = window("Wavenest");
    ASSERT_TRUE(first.id);
    const std::unique_ptr<ChildProcess> firstCopy = std::move(program_);
    start({shared.string()});
    const Window second = window("Wavenest");
    ASSERT_TRUE(second.id);

    clearEntry(first);
    insertSite(first, "FromFirst", "http://first.org");
    keys(first, {"F7"});
    EXPECT_EQ(savedAs({"Alpha", "FromFirst"}), (std::vector<std::string>{"Alpha", "FromFirst"}));

    clearEntry(second);
    insertSite(second, "FromSecond", "http://second.org");
    keys(second, {"F7"});
    answer({"Confirm", "", "n"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(savedNames(shared), (std::vector<std::string>{"Alpha", "FromFirst"}));

    keys(second, {"F7"});
    answer({"Confirm", "", "y"});
    EXPECT_EQ(savedAs({"Alpha", "FromSecond"}), (std::vector<std::string>{"Alpha", "FromSecond"}));
    closeUnmodified(second);

    desktop_.closeByWindowManager(first.id); // saved: nothing to ask
    EXPECT_EQ(firstCopy->waitFor(10000), std::optional<int>(0));
}

// Files that are no site database, on the command line: one problem box and
// no password prompt, then an empty, untitled window.
TEST_F(WavenestOnX, AFileThatIsNoSiteDatabaseIsSaidToBeOneWithoutAPrompt)
{
    std::string crOnly = readFileBytes(writeDatabase("cr-only.sdb", {"Alpha"}, "secret"));
    for (std::size_t at = 0; (at = crOnly.find("\r\n", at)) != std::string::npos;)
        crOnly.erase(at + 1, 1);
    writeFileBytes(folder_.file("cr-only.sdb"), crOnly);
    writeFileBytes(folder_.file("bookmark.htm"),
                   "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n");
    writeFileBytes(folder_.file("x.sdb"), "x");
    for (const char* name : {"bookmark.htm", "x.sdb", "cr-only.sdb"}) {
        SCOPED_TRACE(name);
        start({folder_.file(name).string()});
        const Window problem = window("Problem");
        ASSERT_TRUE(problem.id);
        EXPECT_EQ(desktop_.titlesOf(pid()), std::vector<std::string>{"Problem"});
        answer({"Problem", "", "Return"});
        const Window main = window("Wavenest");
        ASSERT_TRUE(main.id);
        EXPECT_EQ(desktop_.titlesOf(pid()), std::vector<std::string>{"Wavenest"});
        closeUnmodified(main);
    }
}

TEST_F(WavenestOnX, ClosingWithNothingUnsavedEndsAtOnce)
{
    const Window main = startToMainWindow();
    ASSERT_TRUE(main.id);
    closeUnmodified(main);
}

} // namespace
} // namespace wavenest::test
