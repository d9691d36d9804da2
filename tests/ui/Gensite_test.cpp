#include "ui/Gensite.h"

#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/gui_ModalBox.h"
#include "ui/ProbDlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace wavenest::test {
namespace {

// The dialog, opened as the generate command opens it, on a database of its
// own in a fresh folder.
class GenerateDialogTest : public ::testing::Test {
protected:
    void open(const std::string& openDatabaseFile = std::string())
    {
        dialog_ = std::make_unique<TGenerateSiteFileDialog>();
        dialog_->InitGenerateDialog(db_, openDatabaseFile);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    TGenerateSiteFileDialog& dialog() { return *dialog_; }

    void typeName(const QString& name)
    {
        dialog_->FileNameEditBox->setFocus();
        QTest::keyClicks(dialog_->FileNameEditBox, name);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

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

    TempCurrentDir folder_;
    Database db_;
    std::unique_ptr<TGenerateSiteFileDialog> dialog_;
};

TEST_F(GenerateDialogTest, TheFirstOpeningShowsTheDefaultOptionsAndTheTypeNames)
{
    db_.SetSiteType(SiteTypes::Gopher, "Burrows", "GOPHER.BMP");
    open();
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
    const QString name = c.prepare(folder_.path());
    open();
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
            EXPECT_EQ(problem->HelpContext(), 38);
        })
        .press("OK");
    click(dialog().GenerateButton);
    boxes.verify();
    dialog().OnActivate(); // as the window system does when the box has gone

    EXPECT_TRUE(dialog().isVisible());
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
    Database other;
    other.AddWWWSite(std::make_shared<WWWInfo>("Example", "www.example.com", "--", "--", std::vector<std::string>{"--"},
                                               std::array<UserFieldInfo, UserFieldCount>{}, 5, 80, 0, 0));
    other.SaveToFile(file.string(), nullptr);
}

const ProblemCase kProblems[] = {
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

INSTANTIATE_TEST_SUITE_P(Names, GenerateProblems, ::testing::ValuesIn(kProblems), CaseName());

TEST_F(GenerateDialogTest, TheOpenDatabaseIsRefusedEvenWhenItsNameSaysNothing)
{
    // A file the content check cannot tell: the shown database's own file.
    std::filesystem::create_directory(folder_.file("data"));
    writeFileBytes(folder_.file("data/mine"), "x");
    open((folder_.path() / "data" / "mine").string());
    typeName("data/../data/mine");
    ModalBox boxes;
    boxes.expect("Problem").press("OK");
    click(dialog().GenerateButton);
    boxes.verify();
    EXPECT_TRUE(dialog().isVisible());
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

} // namespace
} // namespace wavenest::test
