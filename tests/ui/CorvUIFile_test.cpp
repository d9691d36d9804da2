/*
 * Drives the main window's file commands from start to finish: recent files, opening, saving,
 * starting a new database, passwords and a file named on the command line. A typical test writes
 * database files and a settings file, opens the window, queues the dialogs it expects in a
 * ModalBox and triggers the command. It then verifies the boxes and compares the window, the
 * recent files and the bytes on disk with what they should be. The order is fixed: settings are
 * read as the window opens, and a dialog must be queued before the command that shows it. Several
 * tests check refusals, where name, password, sites and modified mark have to survive.
 */
#include "ui/SiteWindowFixture.h"

#include "settings/IniData.h"
#include "sitedb/SiteList.h"
#include "support/ChildProcess.h"
#include "ui/ProbDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <gmock/gmock.h>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;

// Adds helpers to the window fixture for preparing files and reading the recent-file state. They
// share window_: writeDatabase needs it to be empty, while the other readers and enterUnsavedSite
// need an opened window.
class FileCommandsTest : public SiteWindowFixture {
protected:
    // A database file of FTP sites in category 0. Made before the window is
    // opened: a Database of its own resets the program's site total.
    std::string writeDatabase(const std::string& name, const std::vector<std::string>& sites,
                              const std::string& password = std::string())
    {
        // EXPECT is used because the function returns a string, and a fatal ASSERT compiles only
        // in functions returning void. A call made too late is therefore recorded as a failure but
        // still goes on to write the file.
        EXPECT_FALSE(window_) << "write database files before opening the window";
        Database db;
        // Must come before SaveToFile, because the save protects the file with the password
        // DataFile holds at that moment.
        db.DataFile.SetPassword(password);
        const std::array<UserFieldInfo, UserFieldCount> fields{};
        // The address is built from the name with its case kept: "alpha" gives ftp.alpha.org and
        // "Alpha" gives ftp.Alpha.org. Tests that compare list rows depend on this.
        for (const std::string& site : sites)
            db.AddFTPSite(std::make_shared<FTPInfo>(site, "ftp." + site + ".org", "--", "--",
                                                    std::vector<std::string>{"--"}, fields, 0, 21, 0, "--", "--"));
        const std::string path = file(name).string();
        db.SaveToFile(path, nullptr);
        return path;
    }

    void expectProblem(ModalBox& boxes, const std::function<void(const QString&)>& check, HelpTopic context)
    {
        // Only queues the expectation. The inner lambda runs later, when the command shows the box
        // and this function has already returned, so it holds check and context by value;
        // references to these parameters would dangle.
        boxes.expect("Problem")
            .inspect([check, context](QWidget* box) {
                // Unchecked cast: it relies on a box titled "Problem" being a TProblemDialog.
                auto* dialog = static_cast<TProblemDialog*>(box);
                check(dialog->ProblemLabel->text());
                EXPECT_EQ(dialog->HelpContext(), context);
            })
            .press("OK");
    }

    std::vector<std::string> recentFiles() const
    {
        // These are the plain names from the window's settings object, in slot order, with an
        // empty string for an unused slot. recentCaptions reads the menu items instead, so a test
        // can tell a wrong list from a wrong display.
        return {window_->Settings->GetRecentFile(0), window_->Settings->GetRecentFile(1),
                window_->Settings->GetRecentFile(2)};
    }

    QStringList recentCaptions() const
    {
        return {window_->FileRecent1->text(), window_->FileRecent2->text(), window_->FileRecent3->text()};
    }

    // An FTP site typed in; the database is then modified and untitled.
    void enterUnsavedSite(const QString& name)
    {
        // The type is switched first so that the name goes in as an FTP site. Unlike
        // writeDatabase, the address is in lower case: "Alpha" gives ftp.alpha.org.
        switchType(SiteTypes::FTP);
        insertSite(name, "ftp." + name.toLower() + ".org");
    }
};

TEST_F(FileCommandsTest, TheRecentFilesMoveTheChosenNameToTheHead)
{
    struct Case {
        const char* name;
        std::vector<std::string> result;
    };
    // The slots start as A, B, C. A name already listed is taken out of its place and the ones
    // before it move down, so C gives C, A, B. A new name pushes the last one out, so D gives D,
    // A, B and C is lost.
    const Case cases[] = {
        {"B", {"B", "A", "C"}},
        {"C", {"C", "A", "B"}},
        {"A", {"A", "B", "C"}},
        {"D", {"D", "A", "B"}},
    };
    TCorvaneMainWindow& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for every case, since the previous one left its own order behind; i = 0, 1, 2
        // gives A, B, C.
        for (int i = 0; i < 3; ++i)
            w.Settings->SetRecentFile(i, std::string(1, static_cast<char>('A' + i)));
        w.UpdateRecentFiles(c.name);
        EXPECT_EQ(recentFiles(), c.result);
        EXPECT_EQ(recentCaptions(),
                  (QStringList{QString("&1 ") + c.result[0].c_str(), QString("&2 ") + c.result[1].c_str(),
                               QString("&3 ") + c.result[2].c_str()}));
        // A second TIniData reads the settings anew, so these checks fail if UpdateRecentFiles
        // changed the order only in the window's own object.
        TIniData stored; // what the settings file now holds
        EXPECT_EQ(stored.GetRecentFile(0), c.result[0]);
        EXPECT_EQ(stored.GetRecentFile(2), c.result[2]);
    }
}

TEST_F(FileCommandsTest, WithoutRecentFilesTheItemsShowTheirNumbersOnly)
{
    open();
    // The caption is number, space, name; with no name the trailing space remains.
    EXPECT_EQ(recentCaptions(), (QStringList{"&1 ", "&2 ", "&3 "}));
}

TEST_F(FileCommandsTest, AnAmpersandInARecentFileNameIsShownAsItIs)
{
    // Has to be written before open(), which is when the window picks up the recent files.
    settingsFile("[Recent Files]\r\nFile1=/data/R&D sites.sdb\r\nFile2=/data/plain.sdb\r\n");
    open();
    // In Qt menu texts a single ampersand marks the shortcut key, as before the digit here, and a
    // doubled one shows a real ampersand. Without the doubling, "R&D" would lose its ampersand on
    // screen. The stored name must stay undoubled, as it is the path to open.
    EXPECT_EQ(recentCaptions(), (QStringList{"&1 /data/R&&D sites.sdb", "&2 /data/plain.sdb", "&3 "}));
    EXPECT_EQ(recentFiles()[0], "/data/R&D sites.sdb");
}

TEST_F(FileCommandsTest, OpeningARecentFileLoadsItAndPutsItFirst)
{
    const std::string a = writeDatabase("a.sdb", {"alpha"});
    const std::string b = writeDatabase("b.sdb", {"beta", "gamma"});
    // CurrentSiteType=2 brings up the FTP list, the type writeDatabase fills, so the loaded sites
    // show in lines() without switching the type first.
    settingsFile("[Recent Files]\r\nFile1=" + a + "\r\nFile2=" + b +
                 "\r\nFile3=\r\n[Desktop State]\r\nCurrentSiteType=2\r\n");
    TCorvaneMainWindow& w = open();
    w.FileRecent2->trigger();
    settle();

    EXPECT_EQ(w.DatabaseFileName, b);
    EXPECT_EQ(w.FileNamePanel->text().toStdString(), b);
    EXPECT_TRUE(w.FileSaveDatabase->isEnabled());
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 2");
    EXPECT_EQ(lines(), (QStringList{"beta\tftp.beta.org", "gamma\tftp.gamma.org"}));
    EXPECT_EQ(w.SiteNameEditBox->text(), "beta");
    EXPECT_FALSE(w.DatabaseModified);
    // b moves from slot 2 to slot 1 and a slides down; the empty third slot stays empty.
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{b, a, ""}));
}

TEST_F(FileCommandsTest, AFileOnTheCommandLineComesFirstInTheRecentFiles)
{
    const std::string a = writeDatabase("a.sdb", {"alpha"});
    settingsFile("[Recent Files]\r\nFile1=old.sdb\r\n");
    TCorvaneMainWindow& w = open(QString::fromStdString(a));
    EXPECT_EQ(w.DatabaseFileName, a);
    // The start-up file goes through the same reordering, moving old.sdb from slot 1 to slot 2.
    // Later tests depend on this when they put a file in File1, open another by command line and
    // then trigger FileRecent2.
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{a, "old.sdb", ""}));
}

TEST_F(FileCommandsTest, AFileOnTheCommandLineShowsTheSavedTypesListAndItsFirstSite)
{
    // Deliberately out of order: the list must show Alpha, mu, zeta, and the selected first row
    // must be the first in that sorted order, not zeta, which comes first in the file.
    const std::string a = writeDatabase("a.sdb", {"zeta", "Alpha", "mu"});
    settingsFile("[Desktop State]\r\nCurrentSiteType=2\r\nCurrentCategory=0\r\n");
    TCorvaneMainWindow& w = open(QString::fromStdString(a));
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);
    EXPECT_EQ(lines(), (QStringList{"Alpha\tftp.Alpha.org", "mu\tftp.mu.org", "zeta\tftp.zeta.org"}));
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_EQ(w.SiteNameEditBox->text(), "Alpha");
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 3");
    EXPECT_FALSE(w.DatabaseModified);
}

// The names the open dialog's file list shows, once it has read the folder.
std::string listedFiles(QWidget* dialog, int expected)
{
    // "listView" is the object name inside Qt's own file dialog; a native system dialog has no
    // such child. In that case the text returned below makes the caller's comparison fail with a
    // readable reason instead of using a null pointer.
    auto* view = dialog->findChild<QListView*>("listView");
    QStringList names;
    if (!view)
        return "no file list";
    // The folder is read in the background, so the rows are polled for up to three seconds. The
    // result is dropped on purpose: after a timeout the names seen so far are returned, and the
    // caller's comparison shows what was missing or too many.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            // Each poll starts from nothing; otherwise one file seen in two polls would count as
            // two.
            names.clear();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                names << view->model()->index(row, 0, root).data().toString();
            return names.size() == expected;
        },
        3000));
    // Makes the result independent of the view's order. The sort is case-sensitive with capitals
    // first, hence "README, notes.txt, sites.sdb" below.
    names.sort();
    return names.join(", ").toStdString();
}

TEST_F(FileCommandsTest, AllFilesInTheOpenDialogListsFilesWithoutADot)
{
    // A folder of its own, without the program's pictures.
    std::filesystem::create_directory(file("listing"));
    for (const char* name : {"sites.sdb", "README", "notes.txt"})
        writeFileBytes(file("listing") / name, "x");
    TCorvaneMainWindow& w = open();
    w.FileOpenDialog->setDirectory(QString::fromStdString(file("listing").string()));
    ModalBox boxes;
    boxes.expect("Open")
        .inspect([](QWidget* dialog) {
            // The count passed in tells listedFiles when to stop waiting, so it must match the
            // number of names in the expected text: one .sdb file out of the three here.
            EXPECT_EQ(listedFiles(dialog, 1), "sites.sdb");
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            // A failing ASSERT leaves only this lambda, which is enough to keep the null pointer
            // from being used below.
            ASSERT_TRUE(types);
            types->setFocus();
            // Real key presses are needed: a QComboBox emits its activated signal only for a
            // user's choice, and the file dialog applies its filter on that signal. Setting the
            // index directly would change the text but not the list.
            while (types->currentIndex() < types->count() - 1)
                QTest::keyClick(types, Qt::Key_Down);
            EXPECT_EQ(types->currentText(), "All Files (*.*)");
            EXPECT_EQ(listedFiles(dialog, 3), "README, notes.txt, sites.sdb");
            // One entry up is a filter that fits none of the three files. Waiting for a count of 0
            // gives the list time to drop the names shown under the last filter.
            QTest::keyClick(types, Qt::Key_Up);
            EXPECT_EQ(listedFiles(dialog, 0), "");
        })
        .press("Cancel");
    w.FileOpenDatabaseClick(nullptr);
    boxes.verify();
}

TEST_F(FileCommandsTest, SaveWithNoSitesHasNothingToSaveAndKeepsTheFile)
{
    const std::string a = writeDatabase("a.sdb", {"alpha"});
    const std::string before = readFileBytes(a);
    TCorvaneMainWindow& w = open(QString::fromStdString(a));
    switchType(SiteTypes::FTP);
    w.SitesListBox->selectAll();
    w.DeleteSiteClick();
    ASSERT_TRUE(w.DatabaseModified);
    ModalBox boxes;
    // Two equal boxes are queued because the message is due twice, once for Save and once for Save
    // As. Neither may go on to a file dialog or write an empty database over a.sdb.
    expectProblem(
        boxes, [](const QString& text) { EXPECT_EQ(text, "There is nothing to save!"); }, HelpTopic::SaveDatabase);
    expectProblem(
        boxes, [](const QString& text) { EXPECT_EQ(text, "There is nothing to save!"); }, HelpTopic::SaveDatabase);
    EXPECT_FALSE(w.FileSaveDatabaseClick());
    w.FileSaveAsDatabase->trigger();
    boxes.verify();
    EXPECT_EQ(readFileBytes(a), before);
    EXPECT_TRUE(w.DatabaseModified);
}

TEST_F(FileCommandsTest, SaveOnAnUntitledDatabaseRunsSaveAs)
{
    TCorvaneMainWindow& w = open();
    enterUnsavedSite("Alpha");
    {
        // Cancelling Save As has to come back through Save as false, with the database still
        // untitled and modified, so that a caller knows nothing was written.
        ModalBox boxes;
        boxes.expect("Save As").press("Cancel");
        EXPECT_FALSE(w.FileSaveDatabaseClick());
        boxes.verify();
    }
    EXPECT_TRUE(w.DatabaseFileName.empty());
    EXPECT_TRUE(w.DatabaseModified);

    const std::string path = file("first.sdb").string();
    ModalBox boxes;
    boxes.expect("Save As").chooseFile(path);
    click(w.SaveDatabaseSpeedButton);
    boxes.verify();
    EXPECT_EQ(w.DatabaseFileName, path);
    EXPECT_EQ(w.FileNamePanel->text().toStdString(), path);
    EXPECT_TRUE(w.FileSaveDatabase->isEnabled());
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(w.ModifiedPanel->text(), " ");
    EXPECT_EQ(recentFiles()[0], path);

    // Save writes under the name without asking, and leaves the recent files.
    insertSite("Beta", "ftp.beta.org");
    // A marker in the first slot: if plain Save also updated the recent files, path would come
    // back to the head and replace it.
    w.Settings->SetRecentFile(0, "elsewhere.sdb");
    {
        // With nothing queued, any dialog fails the test, so this proves that Save did not ask for
        // a name.
        ModalBox none;
        w.FileSaveDatabase->trigger();
        none.verify();
    }
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(recentFiles()[0], "elsewhere.sdb");
    // Made only after the window checks, because a second Database disturbs the site total the
    // window shows. Loading the file back proves that both Alpha and Beta reached the disk.
    Database check;
    ASSERT_EQ(check.LoadFromFile(path, nullptr), 0);
    EXPECT_EQ(check.GetSiteList(SiteTypes::FTP)->Count(), 2);
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheNameAndTheModifiedMark)
{
    TCorvaneMainWindow& w = open();
    enterUnsavedSite("Alpha");
    const std::string folder = file("a-folder").string();
    std::filesystem::create_directory(folder);
    // Setting the name directly makes Save treat the database as titled, so it goes straight to
    // writing instead of showing Save As.
    w.DatabaseFileName = folder; // a folder cannot be written as a file
    ModalBox boxes;
    expectProblem(
        boxes, [](const QString& text) { EXPECT_THAT(text.toStdString(), HasSubstr("a-folder")); },
        HelpTopic::SaveDatabase);
    EXPECT_FALSE(w.FileSaveDatabaseClick());
    boxes.verify();
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.DatabaseFileName, folder);
}

TEST_F(FileCommandsTest, ProtectedFileWithTheRightPasswordOpens)
{
    const std::string locked = writeDatabase("locked.sdb", {"secret"}, "pass word");
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    boxes.expect("Open").chooseFile(locked);
    boxes.expect("Password").type("pass word").press("OK");
    click(w.OpenDatabaseSpeedButton);
    boxes.verify();
    EXPECT_EQ(w.DatabaseFileName, locked);
    // The password has to stay with the open database, since later saves take it from there.
    EXPECT_EQ(w.SiteDatabase->DataFile.GetPassword(), "pass word");
    EXPECT_EQ(TotalSites(), 1);
}

TEST_F(FileCommandsTest, AWrongOrCancelledPasswordKeepsThePreviousDatabase)
{
    const std::string locked = writeDatabase("locked.sdb", {"secret"}, "right");
    const std::string mine = writeDatabase("mine.sdb", {"alpha"}, "mine");
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "wrong password");
        // Ends the first round's window so that the second starts from fresh settings; in the
        // first round there is none and this does nothing.
        window_.reset();
        settingsFile("[Recent Files]\r\nFile1=" + locked + "\r\n");
        {
            ModalBox boxes;
            // The password is asked for while the window opens, so this box must be queued before
            // open().
            boxes.expect("Password").type("mine").press("OK");
            open(QString::fromStdString(mine));
            boxes.verify();
        }
        TCorvaneMainWindow& w = window();
        insertSite("Beta", "ftp.beta.org");
        ASSERT_TRUE(w.DatabaseModified);

        ModalBox boxes;
        // "No" declines saving but lets the opening go on. The unsaved Beta must still be there
        // after the failure, so the total below is 2: alpha from the file and Beta.
        boxes.expect("Confirm").press("No");
        // Both ways end in the same message: a cancelled password is reported just like a wrong
        // one.
        if (cancel)
            boxes.expect("Password").press("Cancel");
        else
            boxes.expect("Password").type("wrong").press("OK");
        expectProblem(
            boxes,
            [locked](const QString& text) {
                EXPECT_EQ(text.toStdString(),
                          "You have entered a password that does not correspond to the file: \n" + locked + ".");
            },
            HelpTopic::DatabasePassword);
        w.FileRecent2->trigger(); // the command-line file came first
        settle();
        boxes.verify();

        EXPECT_EQ(w.DatabaseFileName, mine);
        EXPECT_TRUE(w.DatabaseModified);
        EXPECT_EQ(TotalSites(), 2);
        // The password that was tried must not stay behind, or the next save would protect
        // mine.sdb with "wrong".
        EXPECT_EQ(w.SiteDatabase->DataFile.GetPassword(), "mine");
        EXPECT_EQ(recentFiles()[0], mine);
    }
}

TEST_F(FileCommandsTest, ADamagedFileIsReportedAndTheWindowStaysAsItWas)
{
    const std::string mine = writeDatabase("mine.sdb", {"alpha", "beta"});
    std::string damaged = readFileBytes(mine);
    // Cutting only the end leaves the start intact, so the file is still taken for a site database
    // and fails during reading. That is why the message names a line here, instead of saying that
    // the file is not a site database.
    damaged.resize(damaged.size() - 12);
    writeFileBytes(file("damaged.sdb"), damaged);
    settingsFile("[Recent Files]\r\nFile1=" + file("damaged.sdb").string() + "\r\n");
    TCorvaneMainWindow& w = open(QString::fromStdString(mine));
    switchType(SiteTypes::FTP);
    clickLine(1);
    ModalBox boxes;
    expectProblem(
        boxes,
        [](const QString& text) {
            EXPECT_THAT(text.toStdString(), HasSubstr("damaged.sdb"));
            EXPECT_THAT(text.toStdString(), HasSubstr("line"));
        },
        HelpTopic::OpenDatabase);
    w.FileRecent2->trigger();
    settle();
    boxes.verify();
    EXPECT_EQ(w.DatabaseFileName, mine);
    EXPECT_EQ(lines().size(), 2);
    EXPECT_EQ(TotalSites(), 2);
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(recentFiles()[0], mine);
}

// Files left in the open dialog's name box after an import, and others.
TEST_F(FileCommandsTest, AFileThatIsNoSiteDatabaseIsSaidToBeOneAndChangesNothing)
{
    // Saved databases whose line ends became lone CRs.
    for (const auto& [name, password] : {std::pair{"cr-only.sdb", ""}, std::pair{"locked-cr-only.sdb", "right"}}) {
        std::string bytes = readFileBytes(writeDatabase(name, {"alpha"}, password));
        // Erases the LF of each CR LF pair and searches on from the same CR. "a\r\nb\r\n" first
        // becomes "a\rb\r\n", then "a\rb\r". The text shrinks on every pass, so the loop ends.
        for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos;)
            bytes.erase(at + 1, 1);
        writeFileBytes(file(name), bytes);
    }
    const std::string mine = writeDatabase("mine.sdb", {"alpha", "beta"}, "mine");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"bookmark.htm",
         "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
         "<DL><p>\n    <DT><A HREF=\"http://example.org/\">Example</A>\n</DL><p>\n"},
        {"notes.txt", "Some notes\r\nabout sites\r\n"},
        {"x.sdb", "x"},
        {"empty.sdb", ""},
    };
    for (const auto& [name, bytes] : files)
        writeFileBytes(file(name), bytes);
    std::vector<std::string> names{"cr-only.sdb", "locked-cr-only.sdb"};
    for (const auto& entry : files)
        names.push_back(entry.first);

    settingsFile("[Recent Files]\r\nFile2=elsewhere.sdb\r\n");
    ModalBox start;
    start.expect("Password").type("mine").press("OK");
    TCorvaneMainWindow& w = open(QString::fromStdString(mine));
    start.verify();
    switchType(SiteTypes::FTP);
    insertSite("Unsaved", "ftp.unsaved.org");
    // Taken after start-up, so it already has mine.sdb at the head. A refused file must not enter
    // the list or change its order.
    const std::vector<std::string> recentBefore = recentFiles();

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = file(name).string();
        ModalBox boxes; // a password box would fail the test
        // The window is shared by all rounds, and Confirm is due in each one because a refused
        // file must leave the database modified. No password box is queued even for
        // locked-cr-only.sdb: a file has to be recognised as a site database before its password
        // is asked for.
        boxes.expect("Confirm").press("No");
        boxes.expect("Open").chooseFile(path);
        expectProblem(
            boxes,
            [path](const QString& text) {
                EXPECT_EQ(text.toStdString(), "The file " + path + " is not a site database.");
            },
            HelpTopic::OpenDatabase);
        click(w.OpenDatabaseSpeedButton);
        boxes.verify();

        EXPECT_EQ(w.DatabaseFileName, mine);
        EXPECT_EQ(w.FileNamePanel->text().toStdString(), mine);
        EXPECT_TRUE(w.DatabaseModified);
        EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
        // alpha and beta from the file plus the unsaved site.
        EXPECT_EQ(TotalSites(), 3);
        EXPECT_EQ(lines(), (QStringList{"alpha\tftp.alpha.org", "beta\tftp.beta.org", "Unsaved\tftp.unsaved.org"}));
        EXPECT_EQ(recentFiles(), recentBefore);
        EXPECT_EQ(w.SiteDatabase->DataFile.GetPassword(), "mine");
    }
}

TEST_F(FileCommandsTest, AFileOnTheCommandLineThatIsNoSiteDatabaseStartsUntitled)
{
    writeFileBytes(file("bookmark.htm"), "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n");
    settingsFile("[Recent Files]\r\nFile1=old.sdb\r\n");
    const std::string path = file("bookmark.htm").string();
    // Queued before open(), because the command-line file is loaded, and refused, while the window
    // starts.
    ModalBox boxes;
    expectProblem(
        boxes,
        [path](const QString& text) { EXPECT_EQ(text.toStdString(), "The file " + path + " is not a site database."); },
        HelpTopic::OpenDatabase);
    TCorvaneMainWindow& w = open(QString::fromStdString(path));
    boxes.verify();
    EXPECT_TRUE(w.DatabaseFileName.empty());
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(TotalSites(), 0);
    // The refused file is not recorded, so old.sdb keeps the first slot, unlike after a successful
    // start-up load.
    EXPECT_EQ(recentFiles(), (std::vector<std::string>{"old.sdb", "", ""}));
}

// Another copy of the program, in a process of its own, saves the file
// that this window has open.
TEST_F(FileCommandsTest, SaveAsksBeforeReplacingWhatAnotherProgramSavedSince)
{
    const std::string shared = writeDatabase("shared.sdb", {"alpha"});
    // Reads the file again on each call, so it tells what is on disk at that moment and not what
    // the window holds.
    const auto holds = [&](const std::string& site) { return readFileBytes(shared).find(site) != std::string::npos; };
    TCorvaneMainWindow& w = open(QString::fromStdString(shared));
    enterUnsavedSite("Mine");
    // In a separate process the second Database has a site total of its own and leaves the
    // window's alone. The window also gets no notice of the save except through the file.
    ChildProcess other([shared] {
        Database theirs;
        // Throwing keeps the child from saving an empty database over the shared file.
        if (theirs.LoadFromFile(shared, nullptr) != 0)
            throw InOutError("not loaded");
        theirs.AddWWWSite(std::make_shared<WWWInfo>("Theirs", "www.theirs.org", "--", "--",
                                                    std::vector<std::string>{"--"},
                                                    std::array<UserFieldInfo, UserFieldCount>{}, 0, 80, 0, 0));
        theirs.SaveToFile(shared, nullptr);
    });
    // The other save must be finished before the window's first Save, or there would be no change
    // to ask about yet.
    ASSERT_EQ(other.wait(), 0);

    const auto expectQuestion = [&](ModalBox& boxes, const QString& answer) {
        boxes.expect("Confirm")
            .inspect([&](QWidget* box) {
                auto* question = qobject_cast<QMessageBox*>(box);
                ASSERT_TRUE(question);
                EXPECT_THAT(question->text().toStdString(), HasSubstr(shared + " has been changed by another program"));
                // With No as the default, pressing Enter without reading does not overwrite the
                // other program's work.
                EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
            })
            .press(answer);
    };
    {
        ModalBox boxes;
        expectQuestion(boxes, "No");
        EXPECT_FALSE(w.FileSaveDatabaseClick());
        boxes.verify();
    }
    EXPECT_TRUE(holds("Theirs"));
    EXPECT_FALSE(holds("Mine"));
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
    EXPECT_EQ(w.DatabaseFileName, shared);
    // A declined save must not leave the progress bar partly filled.
    EXPECT_EQ(w.ProgressBar->value(), 0);

    {
        ModalBox boxes;
        expectQuestion(boxes, "Yes");
        w.FileSaveDatabase->trigger();
        boxes.verify();
    }
    EXPECT_TRUE(holds("Mine"));
    // Yes replaces the whole file; the other program's site is not merged in.
    EXPECT_FALSE(holds("Theirs"));
    EXPECT_FALSE(w.DatabaseModified);

    // The window's own save is the version it knows: the next one asks nothing.
    insertSite("Later", "ftp.later.org");
    ModalBox none;
    EXPECT_TRUE(w.FileSaveDatabaseClick());
    none.verify();
    EXPECT_TRUE(holds("Later"));
}

TEST_F(FileCommandsTest, NewKeepsThePasswordAndEmptiesTheDatabase)
{
    const std::string locked = writeDatabase("locked.sdb", {"secret"}, "keep");
    ModalBox start;
    start.expect("Password").type("keep").press("OK");
    TCorvaneMainWindow& w = open(QString::fromStdString(locked));
    start.verify();
    w.FileNewDatabase->trigger();
    EXPECT_TRUE(w.DatabaseFileName.empty());
    EXPECT_FALSE(w.FileSaveDatabase->isEnabled());
    EXPECT_EQ(w.FileNamePanel->text(), "");
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 0");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(w.SiteDatabase->DataFile.GetPassword(), "keep");
    // New clears the current name but leaves the recent files, so the database just closed can be
    // opened again from the menu.
    EXPECT_EQ(recentFiles()[0], locked);

    enterUnsavedSite("Fresh");
    const std::string fresh = file("fresh.sdb").string();
    ModalBox boxes;
    boxes.expect("Save As").chooseFile(fresh);
    EXPECT_TRUE(w.FileSaveAsDatabaseClick());
    boxes.verify();
    Database check;
    // The new file must carry the password kept from locked.sdb. LoadFromFile gives 0 with the
    // right password and 1 with a wrong one, so the two loads together show that the file is
    // really protected by "keep".
    check.DataFile.SetPassword("keep");
    EXPECT_EQ(check.LoadFromFile(fresh, nullptr), 0);
    Database wrong;
    wrong.DataFile.SetPassword("other");
    EXPECT_EQ(wrong.LoadFromFile(fresh, nullptr), 1);
}

TEST_F(FileCommandsTest, NewStopsWhenTheSaveOfItsYesDidNotHappen)
{
    const std::string mine = writeDatabase("mine.sdb", {"alpha"});
    TCorvaneMainWindow& w = open(QString::fromStdString(mine));
    enterUnsavedSite("Beta");
    ModalBox boxes;
    // Yes leads to Save As even though the database has a name. Cancelling there means that
    // nothing was saved, so New has to stop; going on would lose Beta.
    boxes.expect("Confirm").press("Yes");
    boxes.expect("Save As")
        .inspect([mine](QWidget* box) {
            // The dialog starts with the database's own name.
            EXPECT_EQ(static_cast<QFileDialog*>(box)->selectedFiles().value(0).toStdString(), mine);
        })
        .press("Cancel");
    w.FileNewDatabase->trigger();
    boxes.verify();
    EXPECT_EQ(w.DatabaseFileName, mine);
    EXPECT_EQ(TotalSites(), 2);
    EXPECT_EQ(lines().size(), 2);
    EXPECT_TRUE(w.DatabaseModified);
}

TEST_F(FileCommandsTest, NothingPrints)
{
    const std::string a = writeDatabase("a.sdb", {"alpha"});
    TCorvaneMainWindow& w = open(QString::fromStdString(a));
    w.FileNewDatabase->trigger();
    // Checked after both an open and a New, so the state covers what either command does to the
    // menu.
    EXPECT_FALSE(w.FilePrintDatabase->isEnabled());
    EXPECT_FALSE(w.FilePrintSetup->isEnabled());
}

TEST_F(FileCommandsTest, ThePasswordCommandMarksOnlyAChange)
{
    TCorvaneMainWindow& w = open();
    // Set directly on DataFile, past the command, so the database has a password without being
    // marked as modified.
    w.SiteDatabase->DataFile.SetPassword("old");
    {
        ModalBox boxes; // the dialog shows the old password in both boxes
        boxes.expect("Password Dialog").press("OK");
        w.FilePassword->trigger();
        boxes.verify();
    }
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(w.SiteDatabase->DataFile.GetPassword(), "old");

    ModalBox boxes;
    boxes.expect("Password Dialog")
        .inspect([](QWidget* box) {
            // Finds both boxes, so the password and its repetition are emptied together and still
            // match. Going from "old" to empty is a change and must set the modified mark, unlike
            // the plain OK above.
            for (auto* edit : box->findChildren<QLineEdit*>())
                edit->clear();
        })
        .press("OK");
    w.FilePassword->trigger();
    boxes.verify();
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.SiteDatabase->DataFile.GetPassword(), "");
}

} // namespace
} // namespace wavenest::test
