/*
 * Runs the bookmark and hotlist import commands from file choice to refreshed window. A test
 * queues the Open box, then any Problem or category box, calls Import with the menu item of one
 * browser, and checks the database, the window and the filter left on the open dialog. The import
 * first adds the titles it reads as WWW sites, and the category dialog then decides which of them
 * stay. Two parameterized suites cover refused files and files with CR line ends.
 */
#include "ui/SiteWindowFixture.h"

#include "settings/Errors.h"
#include "sitedb/BookmarkTestSupport.h"
#include "sitedb/SiteList.h"
#include "support/CaseName.h"
#include "support/NamedPipe.h"
#include "ui/CorvSSum.h"
#include "ui/Imprtcat.h"
#include "ui/ProbDlg.h"
#include "ui/Tablist.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>

#include <streambuf>

namespace wavenest::test {
namespace {

std::string fixture(const std::string& name) { return std::string(WAVENEST_TEST_DATA) + "/import/" + name; }

class ImportCommandTest : public SiteWindowFixture {
protected:
    // The open dialog with the file chosen, after checking the filter it offers.
    static void chooseFile(ModalBox& boxes, const std::string& path, const QString& filter)
    {
        // The filter check runs while the box is open, before the path is chosen, so it sees what
        // the command itself has set.
        boxes.expect("Open")
            .inspect(
                [filter](QWidget* box) { EXPECT_EQ(static_cast<QFileDialog*>(box)->selectedNameFilter(), filter); })
            .chooseFile(path);
    }

    static void expectProblem(ModalBox& boxes, const QString& problem, const QString& solution, HelpTopic context)
    {
        boxes.expect("Problem")
            .inspect([=](QWidget* box) {
                auto* dialog = static_cast<TProblemDialog*>(box);
                EXPECT_EQ(dialog->ProblemLabel->text(), problem);
                EXPECT_EQ(dialog->SolutionLabel->text(), solution);
                EXPECT_EQ(dialog->HelpContext(), context);
            })
            .press("OK");
    }

    // In the import dialog: each group of titles into its category, then Done.
    static void placeAndFinish(ModalBox& boxes, std::vector<std::pair<QStringList, int>> groups,
                               QStringList* shown = nullptr)
    {
        // groups is copied into the lambda, but shown is a bare pointer: the caller's list must
        // live until Import has returned.
        boxes.expect("Choose Import Categories").inspect([groups, shown](QWidget* box) {
            auto* dialog = static_cast<TImportSitesDialogBox*>(box);
            // The titles are read before the first group is placed, so the list holds everything
            // the dialog offered, in its order.
            if (shown)
                for (int row = 0; row < dialog->ImportSitesListBox->count(); ++row)
                    *shown << dialog->ImportSitesListBox->item(row)->text();
            for (const auto& [titles, category] : groups) {
                // A title without an exact match selects nothing and raises no failure here, so a
                // misspelt title only shows up in the caller's later checks. Duplicates of a title
                // are all selected.
                for (const QString& title : titles)
                    for (QListWidgetItem* item : dialog->ImportSitesListBox->findItems(title, Qt::MatchExactly))
                        item->setSelected(true);
                dialog->CategoryComboBox->setCurrentIndex(category);
                QTest::mouseClick(dialog->ImportButton, Qt::LeftButton);
            }
            // Done is clicked even when titles are left over; those sites are then removed from
            // the database.
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
    }

    // Import changes the filter of the window's open dialog for its own file type. Tests read it
    // afterwards to see that the database filter is back, whichever way the import ended.
    QString openDialogFilter() const { return window_->FileOpenDialog->selectedNameFilter(); }
};

// Files that the command refuses with a problem box: the file of the other
// browser, and one of the right browser in which the reader finds no
// bookmark at all. Nothing is imported and the window stays as it was.
struct RefusedFileCase {
    const char* name;
    // Picks both the menu item passed to Import and the filter the Open box must show.
    bool mosaicCommand;
    std::string file; // a fixture, or the name of a file of the bytes
    const char* bytes; // null for a fixture
    // Holds %1 where the box shows the path; the test fills it in.
    const char* problem;
    const char* solution;
    HelpTopic context;
};

class ImportRefusedFile : public ImportCommandTest, public ::testing::WithParamInterface<RefusedFileCase> { };

TEST_P(ImportRefusedFile, ShowsItsProblemAndChangesNothing)
{
    const RefusedFileCase& c = GetParam();
    // With bytes, file is a bare name inside the test's directory; without them it is already the
    // full path of a fixture.
    const std::string path = c.bytes ? file(c.file).string() : c.file;
    if (c.bytes)
        writeFileBytes(path, c.bytes);
    TCorvaneMainWindow& w = open();
    // The window is put on FTP with one site and a clear modified flag, so that a stray switch to
    // WWW, an added site or a set flag would each fail a check below.
    switchType(SiteTypes::FTP);
    insertSite("Sunsite", "sunsite.unc.edu");
    w.DatabaseModified = false;
    ModalBox boxes;
    chooseFile(boxes, path, c.mosaicCommand ? "Hotlists (*.hot)" : "Bookmarks (*.htm)");
    expectProblem(boxes, QString(c.problem).arg(QString::fromStdString(path)), c.solution, c.context);
    w.Import(c.mosaicCommand ? w.FileImportMosaic : w.FileImportNetscape);
    boxes.verify();
    EXPECT_EQ(TotalSites(), 1);
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(openDialogFilter(), "Site Database (*.sdb)");
}

// These strings are built at program start in the order they are defined. RefusedFiles copies
// them, so it has to stay below them in this same file.
const std::string OldNetscape = fixture("old_netscape.htm");
const std::string Hotlist = fixture("hotlist.hot");
constexpr const char* NotNetscape = "The file %1 is NOT a Netscape bookmark file!!";
constexpr const char* NetscapeSolution =
    "Please choose a bookmark file that was generated using Netscape v1.2 or earlier.";
constexpr const char* NoBookmarks = "No bookmarks were found in the file %1.";
constexpr const char* NoBookmarksSolution =
    "Please choose a bookmark file that was generated using Netscape, or a browser that exports its bookmarks in "
    "Netscape's format, and that holds at least one bookmark.";

// The cases fall into two groups. Some fail the test of the first line: in "an_empty_first_line" a
// valid link follows, but the empty line already decides. Others pass it and yield no entry: in
// "links_without_titles" the line "netscape" is accepted in lower case, yet both links have empty
// titles, so neither counts as a bookmark.
const RefusedFileCase RefusedFiles[] = {
    {"a_bookmark_file_through_the_mosaic_command", true, OldNetscape, nullptr,
     "The file %1 is NOT a Mosaic hotlist file!!", "Please choose a hotlist file that was generated using Mosaic.",
     HelpTopic::None},
    {"a_hotlist_through_the_netscape_command", false, Hotlist, nullptr, NotNetscape, NetscapeSolution, HelpTopic::None},
    {"an_empty_first_line", false, "empty-first.htm", "\n<A HREF=\"http://x/\">X</A>\n", NotNetscape, NetscapeSolution,
     HelpTopic::None},
    {"an_empty_bookmark_export", false, fixture("no_bookmarks.htm"), nullptr, NoBookmarks, NoBookmarksSolution,
     HelpTopic::ImportBookmarks},
    {"links_without_titles", false, "untitled.htm",
     "netscape\r\n<A HREF=\"http://a/\"></A>\r\n<A HREF=\"http://b/\"></A>\r\n", NoBookmarks, NoBookmarksSolution,
     HelpTopic::ImportBookmarks},
    {"a_hotlist_of_its_header_only", true, "empty.hot", "ncsa-xmosaic-hotlist-format-1\rDefault\r",
     "No hotlist entries were found in the file %1.",
     "Please choose a hotlist file that was generated using Mosaic and that holds at least one entry.",
     HelpTopic::ImportBookmarks},
};

INSTANTIATE_TEST_SUITE_P(Files, ImportRefusedFile, ::testing::ValuesIn(RefusedFiles), CaseName());

TEST_F(ImportCommandTest, CancellingTheFileChoiceChangesNothingAndTheOpenCommandOffersDatabasesAgain)
{
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    boxes.expect("Open")
        .inspect(
            [](QWidget* box) { EXPECT_EQ(static_cast<QFileDialog*>(box)->selectedNameFilter(), "Hotlists (*.hot)"); })
        .press("Cancel");
    // This second Open box belongs to FileOpenDatabaseClick below, not to the import.
    boxes.expect("Open")
        .inspect([](QWidget* box) {
            EXPECT_EQ(static_cast<QFileDialog*>(box)->selectedNameFilter(), "Site Database (*.sdb)");
        })
        .press("Cancel");
    w.Import(w.FileImportMosaic);
    EXPECT_EQ(openDialogFilter(), "Site Database (*.sdb)");
    w.FileOpenDatabaseClick(nullptr);
    boxes.verify();
    EXPECT_FALSE(w.DatabaseModified);
}

TEST_F(ImportCommandTest, ABrowserExportGoesIntoTwoCategoriesAndTheWindowShowsWhatWasKept)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    insertSite("Sunsite", "sunsite.unc.edu");
    // Tab 3 is the category the first title goes into, so the list must show that site and leave
    // out the one placed in category 6.
    clickTab(3);
    ModalBox boxes;
    QStringList shown;
    chooseFile(boxes, fixture("modern.htm"), "Bookmarks (*.htm)");
    placeAndFinish(boxes, {{{"Example & Co <Search>"}, 3}, {{"中文标题 – Ünïcödé"}, 6}}, &shown);
    w.Import(w.FileImportNetscape);
    boxes.verify();

    EXPECT_EQ(shown.size(), 9);
    EXPECT_TRUE(shown.contains("Example & Co <Search>"));
    // Nine titles were offered and two placed; with the older FTP site that makes three, so the
    // seven others are gone.
    EXPECT_EQ(TotalSites(), 3);
    // The window was on FTP; a finished import moves it to WWW, where the new sites are, and keeps
    // the category.
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::WWW);
    EXPECT_TRUE(w.WWWButton->isChecked());
    EXPECT_TRUE(w.SitesWWW->isChecked());
    EXPECT_EQ(w.CurrentCategory, 3);
    EXPECT_EQ(lines(), (QStringList{"Example & Co <Search>\thttps://example.com/search?q=a&lang=en"}));
    EXPECT_EQ(w.SiteNameEditBox->text(), "Example & Co <Search>") << "the first site is shown";
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 3");
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
    EXPECT_EQ(openDialogFilter(), "Site Database (*.sdb)");
    EXPECT_EQ(w.SiteDatabase->FindSite(SiteTypes::WWW, 6, "中文标题 – Ünïcödé") != nullptr, true);
}

TEST_F(ImportCommandTest, AHotlistImportWithNothingKeptStillMarksTheDatabaseModified)
{
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    chooseFile(boxes, Hotlist, "Hotlists (*.hot)");
    boxes.expect("Choose Import Categories").inspect([](QWidget* box) {
        QTest::mouseClick(static_cast<TImportSitesDialogBox*>(box)->OKBtn, Qt::LeftButton);
    });
    // A Warning is expected because no title at all was placed. The tests that place at least one
    // title queue no such box, even when others are left over.
    boxes.expect("Warning").press("OK");
    w.Import(w.FileImportMosaic);
    boxes.verify();
    EXPECT_EQ(TotalSites(), 0);
    // The total is zero before and after, but sites were added and removed in between, and the
    // flag stays set.
    EXPECT_TRUE(w.DatabaseModified);
}

// Old Macintosh exports end their lines with CR alone: the first line ends
// at the first CR, and the bookmarks import as from the same file with CR LF.
struct ClassicMacCase {
    const char* name;
    bool mosaicCommand;
    const char* file;
    QStringList titles;
};

class ImportClassicMacFile : public ImportCommandTest, public ::testing::WithParamInterface<ClassicMacCase> { };

TEST_P(ImportClassicMacFile, ImportsItsBookmarks)
{
    const ClassicMacCase& c = GetParam();
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    QStringList shown;
    chooseFile(boxes, fixture(c.file), c.mosaicCommand ? "Hotlists (*.hot)" : "Bookmarks (*.htm)");
    placeAndFinish(boxes, {{c.titles, 5}}, &shown);
    w.Import(c.mosaicCommand ? w.FileImportMosaic : w.FileImportNetscape);
    boxes.verify();
    // The dialog lists titles in sorted order, while the case gives them in another, so the
    // expected list is sorted first. For the bookmarks that puts "Lycos Café" ahead of the
    // Netscape title.
    QStringList sorted = c.titles;
    sorted.sort();
    EXPECT_EQ(shown, sorted);
    // Every title offered was placed, so none may be missing and none may be extra.
    EXPECT_EQ(TotalSites(), c.titles.size());
    for (const QString& title : c.titles)
        EXPECT_NE(w.SiteDatabase->FindSite(SiteTypes::WWW, 5, title.toStdString()), nullptr) << title.toStdString();
}

// The first title runs over a line end, and the break stays in the name as the file has it: a lone
// CR here, CR LF in the old Netscape fixture used by the site limit test.
const ClassicMacCase ClassicMacFiles[] = {
    {"netscape_bookmarks", false, "classic_mac.htm", {"Netscape\rHome Page", "Search", "Yahoo!", "Lycos Caf\u00e9"}},
    {"mosaic_hotlist", true, "classic_mac.hot", {"NCSA Mosaic Home Page", "The World Wide Web project"}},
};

INSTANTIATE_TEST_SUITE_P(Files, ImportClassicMacFile, ::testing::ValuesIn(ClassicMacFiles), CaseName());

TEST_F(ImportCommandTest, DoneWithTenThousandTitlesUnplacedRemovesExactlyThoseSites)
{
    TCorvaneMainWindow& w = open();
    // Older sites of several types; an older WWW site "News" in the import
    // category and one in another, and a new title that holds its name.
    addStoredSite(SiteTypes::FTP, "Files", "ftp.files.org");
    addStoredSite(SiteTypes::WWW, "News", "news.example", 0);
    addStoredSite(SiteTypes::Telnet, "Shell", "shell.example");
    addStoredSite(SiteTypes::WWW, "News", "other.example", 5);
    // The four sites were stored without going through the window, so the summary positions are
    // assigned here: Files 0, News 1, Shell 2, and the News of category 5 gets 3.
    w.SiteSummaryDialogBox->RenumberSummaryIndexes();
    std::string bookmarks = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < 10000; ++i)
        bookmarks += "<DT><A HREF=\"https://site" + std::to_string(i) + ".example.org/\">Page " + std::to_string(i) +
            " of the collection</A>\n";
    // This title starts with the name of an older site, so a removal or lookup that matched only
    // the beginning of a name would hit the wrong one.
    bookmarks += "<DT><A HREF=\"https://daily.example/\">News Daily</A>\n</DL><p>\n";
    writeFileBytes(file("many.htm"), bookmarks);

    ModalBox boxes;
    chooseFile(boxes, file("many.htm"), "Bookmarks (*.htm)");
    // The titles are named out of file order on purpose: the summary below must follow the file,
    // with page 17 before page 9999, and not the order of selection.
    placeAndFinish(boxes, {{{"Page 9999 of the collection", "News Daily", "Page 17 of the collection"}, 0}});
    w.Import(w.FileImportNetscape);
    boxes.verify();

    // Four older sites and three kept ones; 9998 of the 10001 imported titles were removed.
    EXPECT_EQ(TotalSites(), 7);
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 7");
    // The older sites, then the kept ones in the order they were imported.
    const SummaryEntries expected = {
        {"Files", SiteTypes::FTP},
        {"News", SiteTypes::WWW},
        {"Shell", SiteTypes::Telnet},
        {"News", SiteTypes::WWW},
        {"Page 17 of the collection", SiteTypes::WWW},
        {"Page 9999 of the collection", SiteTypes::WWW},
        {"News Daily", SiteTypes::WWW},
    };
    EXPECT_EQ(w.SiteSummaryDialogBox->SummaryList, expected);
    EXPECT_EQ(w.SiteSummaryDialogBox->DisplayedEntries(), expected);
    std::vector<std::int32_t> positions;
    for (const auto& site : *w.SiteDatabase->GetSiteList(SiteTypes::WWW))
        positions.push_back(site->SummaryIndex());
    // Positions count sites of all types, so the WWW sites skip 0 and 2, which belong to Files and
    // Shell. The kept sites close up to 4, 5 and 6 with no gaps from the removed ones.
    EXPECT_EQ(positions, (std::vector<std::int32_t>{1, 3, 4, 5, 6}));
    // Five WWW sites exist but four lines show, since the second News is in category 5. The list
    // sorts by name, so News Daily comes before the pages although it was imported last.
    EXPECT_EQ(lines(),
              (QStringList{"News\tnews.example", "News Daily\thttps://daily.example/",
                           "Page 17 of the collection\thttps://site17.example.org/",
                           "Page 9999 of the collection\thttps://site9999.example.org/"}));
    EXPECT_EQ(w.SiteNameEditBox->text(), "News") << "the first site is shown";
    EXPECT_FALSE(w.PrevSiteButton->isEnabled());
    EXPECT_TRUE(w.NextSiteButton->isEnabled());
    EXPECT_TRUE(w.DatabaseModified);
}

TEST_F(ImportCommandTest, AReadErrorPartWayRefreshesTheWindowBeforeTheErrorIsShown)
{
    std::string start = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n";
    // The current length serves as a unique number for each link: the first line is 36 characters
    // long, so the titles run T36, T65 and so on. The text is long so that sites are already added
    // when reading fails.
    while (start.size() < 200000)
        start += "<A HREF=\"http://" + std::to_string(start.size()) + "/\">T" + std::to_string(start.size()) + "</A>\n";
    // The file on disk stays empty; the bytes come from the opener set below, whatever path it is
    // given.
    writeFileBytes(file("bad.htm"), "");
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    w.BookmarkFileOpener = [start](const std::string&) { return std::make_unique<FailingStreamBuffer>(start); };

    ModalBox boxes;
    chooseFile(boxes, file("bad.htm").string(), "Bookmarks (*.htm)");
    // These are filled by reference while the box is open. Looking at the window only after Import
    // returned could not tell whether it was refreshed before the error appeared. The starting
    // values would fail the checks if the box were never inspected.
    QString totalWhenShown;
    int linesWhenShown = -1;
    bool modifiedWhenShown = false;
    boxes.expect("Problem")
        .inspect([&](QWidget* box) {
            EXPECT_TRUE(static_cast<TProblemDialog*>(box)->ProblemLabel->text().startsWith("The import ended early"));
            totalWhenShown = w.TotalSitesPanel->text();
            linesWhenShown = w.SitesListBox->count();
            modifiedWhenShown = w.DatabaseModified;
        })
        .press("OK");
    w.Import(w.FileImportNetscape);
    boxes.verify();
    // Without at least one added site the comparisons below would say nothing about a partial
    // import, so the test stops here.
    ASSERT_GT(TotalSites(), 0);
    EXPECT_EQ(totalWhenShown, QString("Total Addresses: %1").arg(TotalSites()));
    EXPECT_EQ(linesWhenShown, TotalSites());
    EXPECT_TRUE(modifiedWhenShown);
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::WWW);
    EXPECT_EQ(openDialogFilter(), "Site Database (*.sdb)");
}

TEST_F(ImportCommandTest, AFileThatIsNoRegularFileIsRefusedAtOnce)
{
    // A named pipe would block an ordinary open until something wrote to it.
    makeNamedPipe(file("pipe.htm"));
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    chooseFile(boxes, file("pipe.htm").string(), "Bookmarks (*.htm)");
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            // The flag and the filter are checked afterwards as for other refusals. An import that
            // opened the pipe first would hang the test instead of failing it.
            EXPECT_TRUE(static_cast<TProblemDialog*>(box)->ProblemLabel->text().contains("not a regular file"));
        })
        .press("OK");
    w.Import(w.FileImportNetscape);
    boxes.verify();
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(openDialogFilter(), "Site Database (*.sdb)");
}

TEST_F(ImportCommandTest, PastTheSiteLimitTheDialogStillShowsTheSitesAdded)
{
    TCorvaneMainWindow& w = open();
    // Fills the database up to two sites below the limit, so exactly two bookmarks of the fixture
    // still fit.
    for (int i = TotalSites(); i < MaxSites - 2; ++i)
        w.SiteDatabase->AddFTPSite(std::make_shared<FTPInfo>(
            "F" + std::to_string(i), "ftp.example.org", "--", "--", std::vector<std::string>{"--"},
            std::array<UserFieldInfo, UserFieldCount>{}, 0, 21, 0, "--", "--"));
    ModalBox boxes;
    chooseFile(boxes, OldNetscape, "Bookmarks (*.htm)");
    // The full-database box comes before the category dialog, which then offers the two sites that
    // did fit.
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            EXPECT_TRUE(static_cast<TProblemDialog*>(box)->ProblemLabel->text().startsWith("The database is full"));
        })
        .press("OK");
    QStringList shown;
    placeAndFinish(boxes, {{{"Search"}, 1}}, &shown);
    w.Import(w.FileImportNetscape);
    boxes.verify();
    EXPECT_EQ(shown, (QStringList{"Netscape\r\nHome Page", "Search"}));
    // MaxSites - 2 older sites plus two added make the limit; the title left unplaced is removed
    // again, which leaves one less.
    EXPECT_EQ(TotalSites(), MaxSites - 1);
    EXPECT_NE(w.SiteDatabase->FindSite(SiteTypes::WWW, 1, "Search"), nullptr);
    EXPECT_TRUE(w.DatabaseModified);
}

} // namespace
} // namespace wavenest::test
