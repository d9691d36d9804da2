/*
 * Tests the dialog that collects the options for a site list, from its opening state to what
 * Generate, Cancel and Browse leave behind. The fixture opens dialogs on one database inside a
 * temporary current folder, and the tests work them with real clicks and keys. Options reach the
 * database when Generate is accepted; a refused name or a cancel must leave it unchanged. Problem
 * and Save As boxes are answered by ModalBox steps, which have to be queued before the click that
 * opens the box. The last test takes away the right to create files in a folder for the length of
 * one click.
 */
#include "ui/Gensite.h"

#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/gui_ModalBox.h"
#include "ui/ProbDlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/fsuid.h>
#include <unistd.h>

namespace wavenest::test {
namespace {

// The dialog, opened as the generate command opens it, on a database of its
// own in a fresh folder.
class GenerateDialogTest : public ::testing::Test {
protected:
    // May be called again within a test: the earlier dialog is destroyed and a new one is filled
    // from the same db_, which is how the tests see what was stored. The optional argument names
    // the file of the database being shown.
    void open(const std::string& openDatabaseFile = std::string())
    {
        dialog_ = std::make_unique<TGenerateSiteFileDialog>();
        dialog_->InitGenerateDialog(db_, openDatabaseFile);
        dialog_->show();
        // Clicks and focus need a window that is on screen. A failed ASSERT here ends just open(),
        // not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    TGenerateSiteFileDialog& dialog() { return *dialog_; }

    void typeName(const QString& name)
    {
        // The keys are sent as events to the edit box, so its own input handling takes part. They
        // add to the text already there; the tests call this while the box is empty.
        dialog_->FileNameEditBox->setFocus();
        QTest::keyClicks(dialog_->FileNameEditBox, name);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Returns one entry per site type, indexed by the type's number. Used is 7 in these tests, so
    // FTP, whose number is 2, is the third entry. storedTypes() has the same layout, which lets
    // the two be compared directly.
    std::vector<bool> checkedTypes() const
    {
        std::vector<bool> checked;
        for (SiteType t = 0; t < SiteTypes::Used; ++t)
            checked.push_back(dialog_->TypeCheckBox(t)->isChecked());
        return checked;
    }
    std::vector<bool> storedTypes() const
    {
        std::vector<bool> included;
        for (SiteType t = 0; t < SiteTypes::Used; ++t)
            included.push_back(db_.GetIncludeInSiteList(t));
        return included;
    }

    // Members are destroyed in reverse order: the dialog goes first, then the database it was
    // opened on, and the folder last. Relative names typed in the tests are resolved in this
    // folder.
    TempCurrentDir folder_;
    Database db_;
    std::unique_ptr<TGenerateSiteFileDialog> dialog_;
};

TEST_F(GenerateDialogTest, TheFirstOpeningShowsTheDefaultOptionsAndTheTypeNames)
{
    db_.SetSiteType(SiteTypes::Gopher, "Burrows", "GOPHER.BMP");
    open();
    // Compares with a vector of seven true values, so a change in the number of used types fails
    // here as well.
    EXPECT_EQ(checkedTypes(), std::vector<bool>(7, true));
    EXPECT_TRUE(dialog().UseDefHdrsCheckBox->isChecked());
    EXPECT_FALSE(dialog().AddressOnlyCheckBox->isChecked());
    EXPECT_FALSE(dialog().IncludeKeywordCheckBox->isChecked());
    EXPECT_FALSE(dialog().OverrideIncCheckBox->isChecked());
    EXPECT_FALSE(dialog().OverrideIncCheckBox->isEnabled());
    EXPECT_TRUE(dialog().KeywordEditBox->text().isEmpty());
    EXPECT_TRUE(dialog().FileNameEditBox->text().isEmpty());
    EXPECT_EQ(dialog().WWWCheckBox->text(), "WWW");
    EXPECT_EQ(dialog().GopherCheckBox->text(), "Burrows");
    EXPECT_EQ(dialog().windowTitle(), "Generate Site List");
    EXPECT_EQ(dialog().focusWidget(), dialog().FileNameEditBox)
        << (dialog().focusWidget() ? dialog().focusWidget()->objectName().toStdString() : "none");
}

// Each case leaves the dialog open with its problem box; what the user had
// chosen stays in the dialog (the box's closing activates it again) and the
// database keeps its options.
struct ProblemCase {
    const char* name;
    std::function<QString(const std::filesystem::path& folder)> prepare; // the file name to type
    bool keyword;
    const char* problem; // the start of the box's problem text
};

class GenerateProblems : public GenerateDialogTest, public ::testing::WithParamInterface<ProblemCase> { };

TEST_P(GenerateProblems, KeepTheDialogOpenAndTheUsersChoices)
{
    const ProblemCase& c = GetParam();
    // Files the case needs are created before the dialog opens, and the returned name is typed
    // only after the options have been changed.
    const QString name = c.prepare(folder_.path());
    open();
    // Both boxes start checked, so unchecking them makes a difference that the checks below can
    // see: a dialog that reloaded its options from the database would show them checked again.
    click(dialog().FTPCheckBox);
    click(dialog().UseDefHdrsCheckBox);
    if (c.keyword)
        click(dialog().IncludeKeywordCheckBox);
    typeName(name);

    ModalBox boxes;
    boxes.expect("Problem")
        .inspect([&c](QWidget* box) {
            auto* problem = static_cast<TProblemDialog*>(box);
            EXPECT_TRUE(problem->ProblemLabel->text().startsWith(c.problem))
                << problem->ProblemLabel->text().toStdString();
            EXPECT_EQ(problem->HelpContext(), HelpTopic::GenerateSiteList);
        })
        .press("OK");
    click(dialog().GenerateButton);
    boxes.verify();
    dialog().OnActivate(); // as the window system does when the box has gone

    EXPECT_TRUE(dialog().isVisible());
    // Zero is the result of a dialog that has not finished, but also the value of
    // QDialog::Rejected. The visibility check above is what tells an open dialog from a cancelled
    // one.
    EXPECT_EQ(dialog().result(), 0);
    EXPECT_FALSE(dialog().FTPCheckBox->isChecked());
    EXPECT_FALSE(dialog().UseDefHdrsCheckBox->isChecked());
    EXPECT_EQ(dialog().IncludeKeywordCheckBox->isChecked(), c.keyword);
    EXPECT_EQ(storedTypes(), std::vector<bool>(7, true));
    EXPECT_TRUE(db_.UseHeaders);
    EXPECT_FALSE(db_.IncludeKeyword);
}

// A database of one site saved under the name.
void saveDatabase(const std::filesystem::path& file)
{
    // Saves a real database so that the file's content gives it away, whatever its name says.
    Database other;
    other.AddWWWSite(std::make_shared<WWWInfo>("Example", "www.example.com", "--", "--", std::vector<std::string>{"--"},
                                               std::array<UserFieldInfo, UserFieldCount>{}, 5, 80, 0, 0));
    other.SaveToFile(file.string(), nullptr);
}

// Each case breaks one rule and keeps the others. The keyword case has a usable name and leaves
// the keyword empty; sites.txt is recognised by its content, while old.sdb holds just "x" and is
// recognised by its name. The long name has 300 + 4 = 304 characters, more than the 255 bytes that
// common Linux file systems allow for one name.
const ProblemCase Problems[] = {
    {"no_file_name", [](const auto&) { return QString(); }, false, "You must enter a filename!!"},
    {"keyword_checked_but_empty", [](const auto&) { return QString("list.txt"); }, true,
     "You must enter a keyword to search on if the Include address checkbox is checked!"},
    {"a_site_database_under_a_text_name",
     [](const std::filesystem::path& folder) {
         saveDatabase(folder / "sites.txt");
         return QString("sites.txt");
     },
     false, "The file sites.txt is a site database!"},
    {"a_file_named_sdb_whatever_it_holds",
     [](const std::filesystem::path& folder) {
         writeFileBytes(folder / "old.sdb", "x");
         return QString("old.sdb");
     },
     false, "The file old.sdb is a site database!"},
    {"a_folder_that_does_not_exist", [](const auto&) { return QString("no/such/folder/list.txt"); }, false,
     "Cannot write the file"},
    {"a_name_too_long_for_the_system", [](const auto&) { return QString(300, QChar('n')) + ".txt"; }, false,
     "Cannot write the file"},
};

INSTANTIATE_TEST_SUITE_P(Names, GenerateProblems, ::testing::ValuesIn(Problems), CaseName());

TEST_F(GenerateDialogTest, TheOpenDatabaseIsRefusedEvenWhenItsNameSaysNothing)
{
    // A file the content check cannot tell: the shown database's own file.
    std::filesystem::create_directory(folder_.file("data"));
    writeFileBytes(folder_.file("data/mine"), "x");
    // The database is given by its absolute path while the user types a relative one with a detour
    // through "..". The two strings differ, so the refusal has to come from comparing the files
    // they lead to.
    open((folder_.path() / "data" / "mine").string());
    typeName("data/../data/mine");
    ModalBox boxes;
    boxes.expect("Problem").press("OK");
    click(dialog().GenerateButton);
    boxes.verify();
    EXPECT_TRUE(dialog().isVisible());
    // The refused file must keep its content, as it is the user's open database.
    EXPECT_EQ(readFileBytes(folder_.file("data/mine")), "x");
}

TEST_F(GenerateDialogTest, GenerateStoresTheOptionsAndTheNameAsTyped)
{
    open();
    click(dialog().FTPCheckBox);
    click(dialog().AddressOnlyCheckBox);
    click(dialog().IncludeKeywordCheckBox);
    dialog().KeywordEditBox->setFocus();
    QTest::keyClicks(dialog().KeywordEditBox, "Linux");
    typeName("Sites List.txt");
    EXPECT_EQ(dialog().FileNameEditBox->text(), "Sites List.txt") << "letters keep their case";
    click(dialog().GenerateButton);

    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    EXPECT_EQ(dialog().GetSiteListFileName(), "Sites List.txt");
    // The third entry is FTP, the one type that was unchecked.
    EXPECT_EQ(storedTypes(), (std::vector<bool>{true, true, false, true, true, true, true}));
    EXPECT_TRUE(db_.AddressOnly);
    EXPECT_TRUE(db_.IncludeKeyword);
    EXPECT_EQ(db_.Keyword, "Linux");
    EXPECT_FALSE(std::filesystem::exists(folder_.file("Sites List.txt"))) << "the dialog writes no file";

    // The next opening shows them again, with an empty name.
    open();
    EXPECT_EQ(checkedTypes(), storedTypes());
    EXPECT_TRUE(dialog().AddressOnlyCheckBox->isChecked());
    EXPECT_EQ(dialog().KeywordEditBox->text(), "Linux");
    EXPECT_TRUE(dialog().FileNameEditBox->text().isEmpty());
}

TEST_F(GenerateDialogTest, CancelKeepsTheStoredOptions)
{
    open();
    // Changes all seven types and one option, so that a cancel that stored anything would show up
    // in the database.
    click(dialog().NoneButton);
    click(dialog().AddressOnlyCheckBox);
    click(dialog().CancelBtn);
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
    EXPECT_EQ(storedTypes(), std::vector<bool>(7, true));
    EXPECT_FALSE(db_.AddressOnly);
    open();
    EXPECT_EQ(checkedTypes(), std::vector<bool>(7, true));
}

TEST_F(GenerateDialogTest, NoneThenGenerateIncludesNoTypeAndAllTurnsThemBack)
{
    open();
    click(dialog().NoneButton);
    EXPECT_EQ(checkedTypes(), std::vector<bool>(7, false));
    EXPECT_TRUE(dialog().UseDefHdrsCheckBox->isChecked()) << "the options are not touched";
    click(dialog().AllButton);
    EXPECT_EQ(checkedTypes(), std::vector<bool>(7, true));
    // An empty selection is accepted: Generate raises no problem box and stores seven false
    // values.
    click(dialog().NoneButton);
    typeName("empty.txt");
    click(dialog().GenerateButton);
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    EXPECT_EQ(storedTypes(), std::vector<bool>(7, false));
}

TEST_F(GenerateDialogTest, BrowseFillsTheNameAndALongPathIsUsedWhole)
{
    // A path of more than 255 characters in folders that exist.
    std::filesystem::path deep = folder_.path();
    // Six folders of 50 characters with their separators give 6 x 51 = 306 characters before the
    // temporary folder and the file name are counted. Each single name stays short enough for the
    // file system; only the whole path passes 255.
    for (int i = 0; i < 6; ++i)
        deep /= std::string(50, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    const std::string chosen = (deep / "Chosen.LST").string();
    ASSERT_GT(chosen.size(), 255u);
    open();
    click(dialog().FTPCheckBox);

    ModalBox boxes;
    boxes.expect("Save As").chooseFile(chosen);
    click(dialog().BrowseButton);
    boxes.verify();
    EXPECT_EQ(dialog().FileNameEditBox->text().toStdString(), chosen);
    EXPECT_FALSE(dialog().FTPCheckBox->isChecked()) << "coming back from Browse keeps the choices";
    click(dialog().GenerateButton);
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    EXPECT_EQ(dialog().GetSiteListFileName(), chosen);
}

// Browse lists the folder's text files of the three kinds, in any letter
// case, beside its folders.
TEST_F(GenerateDialogTest, BrowseListsTheTextFilesInAnyLetterCase)
{
    // Three of the files match in mixed letter case, while notes.doc and README must be left out.
    // With the folder created next, four names are expected.
    for (const char* name : {"LIST.TXT", "sites.lst", "Old.Sit", "notes.doc", "README"})
        writeFileBytes(folder_.file(name), "x");
    std::filesystem::create_directory(folder_.file("lists"));
    open();
    dialog().FileBrowseDialog->setDirectory(QString::fromStdString(folder_.path().string()));
    QStringList listed;
    ModalBox boxes;
    boxes.expect("Save As")
        .inspect([&listed](QWidget* box) {
            // These children exist in Qt's own file dialog, not in a native one. If either is
            // missing, the ASSERT leaves the lambda, the list stays empty and the comparison at
            // the end fails too.
            auto* model = box->findChild<QFileSystemModel*>();
            auto* view = box->findChild<QListView*>("listView");
            ASSERT_TRUE(model && view);
            const auto names = [&] {
                QStringList names;
                // Counts rows through the view's model and root, so the names are those the user
                // would see in this folder after filtering.
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    names << view->model()->index(row, 0, view->rootIndex()).data().toString();
                names.sort(Qt::CaseInsensitive);
                return names;
            };
            // QFileSystemModel reads folders in the background, so the rows arrive some time after
            // the box opens. The result of the wait is dropped on purpose: after a timeout, or
            // with a name too many, the exact comparison below fails and shows the list.
            static_cast<void>(QTest::qWaitFor([&] { return names().size() >= 4; }, 3000));
            listed = names();
        })
        .press("Cancel");
    click(dialog().BrowseButton);
    boxes.verify();
    // The order follows the sort without regard to case: "list.txt" comes before "lists" because a
    // dot sorts before "s".
    EXPECT_EQ(listed, QStringList({"LIST.TXT", "lists", "Old.Sit", "sites.lst"}));
    EXPECT_EQ(dialog().FileNameEditBox->text(), "") << "a cancelled Browse leaves the name alone";
}

// A folder that lets this process write its files but make no new file in
// it, while the object lives. Root, whom permissions do not stop, is made
// to meet them as another user: the files are given to that user, and the
// thread's file-system user becomes that user (only the real user is
// root).
class FolderWithoutNewFiles {
public:
    explicit FolderWithoutNewFiles(const std::filesystem::path& folder) : folder_(folder)
    {
        namespace fs = std::filesystem;
        // Read and enter rights for everyone, write for nobody. For an ordinary user this is
        // enough: existing files keep their own rights, but the folder takes no new entry.
        fs::permissions(folder,
                        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
        // From here on the process is root. The remaining steps need root's rights, so the parent
        // folders and the owners are changed before the file-system user is switched.
        if (::geteuid() != 0)
            return;
        // Everyone may reach the folder through the test's own folders.
        for (fs::path up = folder.parent_path(); up.has_relative_path() && up != fs::temp_directory_path();
             up = up.parent_path())
            fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
        // The files go to the new user so that their owner's write permission applies to it. The
        // folder itself keeps its owner, otherwise that user could not be told apart from someone
        // allowed to change it.
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(::chown(entry.path().c_str(), Nobody, Nobody), 0);
        ::setfsgid(Nobody);
        ::setfsuid(Nobody);
    }
    ~FolderWithoutNewFiles()
    {
        // setfsuid() leaves the effective user alone, so this test still finds root after the
        // switch. The identity must come back before the permissions are changed, because changing
        // them takes the folder's owner or root.
        if (::geteuid() == 0) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        // Gives the owner write access again, without which the temporary folder's content could
        // not be removed by an ordinary user.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    // A copy would restore the rights and the user when it ended, while the first object still
    // counted on them.
    FolderWithoutNewFiles(const FolderWithoutNewFiles&) = delete;
    FolderWithoutNewFiles& operator=(const FolderWithoutNewFiles&) = delete;

private:
    static constexpr uid_t Nobody = 65534;
    std::filesystem::path folder_;
};

// The safe write makes its temporary file beside the target: a file that
// may be written in a folder that takes no new file is refused by its
// folder's name, and the file stays as it was.
TEST_F(GenerateDialogTest, AWritableFileInAFolderWithoutNewFilesIsToldByItsFolder)
{
    std::filesystem::create_directory(folder_.file("kept"));
    writeFileBytes(folder_.file("kept/list.txt"), "old list");
    open();
    typeName("kept/list.txt");
    QString problem;
    ModalBox boxes;
    boxes.expect("Problem")
        .inspect([&problem](QWidget* box) { problem = static_cast<TProblemDialog*>(box)->ProblemLabel->text(); })
        .press("OK");
    {
        // The lock covers just the click. The problem box opens and closes inside it, and the
        // rights are back before the file is read below.
        FolderWithoutNewFiles locked(folder_.file("kept"));
        click(dialog().GenerateButton);
    }
    boxes.verify();
    // The message names the folder by its full path but the file as the user typed it.
    EXPECT_EQ(problem.toStdString(),
              "The folder " + folder_.file("kept").string() +
                  " does not allow new files, so kept/list.txt cannot be written: a site list "
                  "is first written to a temporary file in the folder of its file.");
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), 0);
    EXPECT_EQ(readFileBytes(folder_.file("kept/list.txt")), "old list");
}

} // namespace
} // namespace wavenest::test
