#include "ui/Imprtcat.h"

#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"
#include "support/gui_ModalBox.h"
#include "ui/ProbDlg.h"
#include "ui/Tablist.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace wavenest::test {
namespace {

constexpr std::uint8_t ImportCategory = 2;

// The dialog as an import leaves it: the new WWW sites are in the database
// in the import category, their titles in the list.
class ImportDialogTest : public ::testing::Test {
protected:
    std::shared_ptr<WWWInfo> addSite(const std::string& name, std::uint8_t category = ImportCategory)
    {
        auto site = std::make_shared<WWWInfo>(name, "www." + std::to_string(db_.WWWList.Count()) + ".org", "--", "--",
                                              std::vector<std::string>{"--"},
                                              std::array<UserFieldInfo, UserFieldCount>{}, 5, 80, category, 0);
        db_.AddWWWSite(site);
        return site;
    }

    // Imports the titles as new sites and opens the dialog on them.
    void open(const std::vector<std::string>& titles)
    {
        dialog_ = std::make_unique<TImportSitesDialogBox>();
        dialog_->DatabaseChanged = [this](const DatabaseChange& change) {
            if (change.Kind == DatabaseChangeKind::BookmarksAdded)
                ++rebuilds_;
            if (change.Kind == DatabaseChangeKind::UnplacedBookmarksRemoved)
                removedFromSummary_.insert(removedFromSummary_.end(), change.Names.begin(), change.Names.end());
        };
        for (const std::string& title : titles) {
            addSite(title);
            dialog_->AddImportTitle(title);
        }
        dialog_->InitImportDialog(ImportCategory, db_);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    TImportSitesDialogBox& dialog() { return *dialog_; }

    QStringList listed() const
    {
        QStringList titles;
        for (int row = 0; row < dialog_->ImportSitesListBox->count(); ++row)
            titles << dialog_->ImportSitesListBox->item(row)->text();
        return titles;
    }
    // Clicks the titles' lines with Ctrl held, as a user picks several.
    void pick(const QStringList& titles)
    {
        TTabListBox* list = dialog_->ImportSitesListBox;
        for (const QString& title : titles) {
            const auto found = list->findItems(title, Qt::MatchExactly);
            // The title must match exactly one line; with duplicates it would be unclear which
            // site the click stands for.
            ASSERT_EQ(found.size(), 1) << title.toStdString();
            // visualItemRect() is in viewport coordinates, so the click goes to the viewport and
            // not to the list box itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(found.front()).center());
        }
    }
    // Steps one row for each key press, for example two Downs from category 2 to 4. The category
    // must be an existing row, because the loops end only when the index reaches it.
    void chooseCategory(int category)
    {
        QComboBox* box = dialog_->CategoryComboBox;
        box->setFocus();
        while (box->currentIndex() < category)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > category)
            QTest::keyClick(box, Qt::Key_Up);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Names and categories of the WWW sites, in list order.
    std::vector<std::pair<std::string, int>> sites() const
    {
        std::vector<std::pair<std::string, int>> result;
        for (const auto& site : db_.WWWList)
            result.emplace_back(site->SiteName(), site->Category());
        return result;
    }

    // Declared before the dialog, so it is still there when the dialog is destroyed.
    Database db_;
    std::unique_ptr<TImportSitesDialogBox> dialog_;
    int rebuilds_ = 0;
    std::vector<std::string> removedFromSummary_;
};

TEST_F(ImportDialogTest, ListsTheTitlesSortedAndOffersEveryCategory)
{
    db_.SetCategoryName(5, "Reading");
    open({"zebra", "Apple", "mango", "Banana"});
    EXPECT_EQ(dialog().windowTitle(), "Choose Import Categories");
    EXPECT_EQ(listed(), (QStringList{"Apple", "Banana", "mango", "zebra"}));
    EXPECT_EQ(dialog().InitialCount, 4);
    ASSERT_EQ(dialog().CategoryComboBox->count(), CategoryCount);
    EXPECT_EQ(dialog().CategoryComboBox->itemText(0), "Group 1");
    EXPECT_EQ(dialog().CategoryComboBox->itemText(5), "Reading");
    EXPECT_EQ(dialog().CategoryComboBox->currentIndex(), ImportCategory);
    EXPECT_EQ(rebuilds_, 1) << "the summary holds the new sites while the dialog is open";
}

TEST_F(ImportDialogTest, TheCategoryListOpensSixteenLinesHigh)
{
    open({"One"});
    QComboBox* box = dialog().CategoryComboBox;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4); // opens the list, as a user does
    QAbstractItemView* lines = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lines->window()));
    // The lines wholly inside the list's visible height.
    const int height = lines->viewport()->height();
    int whole = 0;
    for (int row = 0; row < box->count(); ++row) {
        const QRect line = lines->visualRect(box->model()->index(row, 0));
        whole += line.top() >= 0 && line.bottom() < height;
    }
    EXPECT_EQ(whole, 16);
    EXPECT_TRUE(lines->verticalScrollBar()->isVisible()) << "the other categories are a scroll away";
    box->hidePopup();
}

TEST_F(ImportDialogTest, PlacingThreeOfFiveThenDoneRemovesTheOtherTwo)
{
    open({"One", "Two", "Three", "Four", "Five"});
    pick({"One", "Three", "Five"});
    chooseCategory(4);
    click(dialog().ImportButton);
    EXPECT_EQ(listed(), (QStringList{"Four", "Two"}));
    click(dialog().OKBtn); // placed some: no question

    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    // A move changes the category and not the place in the list, so the three sites keep the order
    // in which they were added.
    EXPECT_EQ(sites(), (std::vector<std::pair<std::string, int>>{{"One", 4}, {"Three", 4}, {"Five", 4}}));
    // Takes no database, so this checks the running total and not db_: five sites were added and
    // two removed.
    EXPECT_EQ(TotalSites(), 3);
    // Removal follows the sorted list box, so Four comes before Two although Two was imported
    // first.
    EXPECT_EQ(removedFromSummary_, (std::vector<std::string>{"Four", "Two"}));
}

TEST_F(ImportDialogTest, ChoosingTheImportCategoryKeepsTheSitesWhereTheyAre)
{
    open({"Kept", "Dropped"});
    click(dialog().AllButton);
    EXPECT_EQ(dialog().ImportSitesListBox->selectedItems().size(), 2);
    click(dialog().NoneButton);
    EXPECT_TRUE(dialog().ImportSitesListBox->selectedItems().isEmpty());
    pick({"Kept"});
    click(dialog().ImportButton);
    click(dialog().OKBtn);
    EXPECT_EQ(sites(), (std::vector<std::pair<std::string, int>>{{"Kept", ImportCategory}}));
}

TEST_F(ImportDialogTest, ImportWithNothingSelectedShowsTheProblemAndChangesNothing)
{
    open({"One", "Two"});
    ModalBox boxes;
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            auto* problem = static_cast<TProblemDialog*>(box);
            EXPECT_EQ(problem->ProblemLabel->text(), "There are no sites to import!");
            EXPECT_EQ(problem->HelpContext(), HelpTopic::ImportBookmarks);
        })
        .press("OK");
    click(dialog().ImportButton);
    boxes.verify();
    EXPECT_EQ(listed(), (QStringList{"One", "Two"}));
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(ImportDialogTest, DoneBeforePlacingAsksFirst)
{
    open({"One", "Two"});
    ModalBox boxes;
    boxes.expect("Warning")
        .inspect([](QWidget* box) {
            EXPECT_EQ(static_cast<QMessageBox*>(box)->text(),
                      "You have not yet imported any sites! To exit the import procedure, press Ok. To continue "
                      "importing sites, press Cancel.");
        })
        .press("Cancel");
    click(dialog().OKBtn);
    boxes.verify();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(listed(), (QStringList{"One", "Two"}));
    EXPECT_EQ(TotalSites(), 2);

    ModalBox again;
    again.expect("Warning").press("OK");
    // Cancel left everything as it was, so the same question comes again. OK now lets the dialog
    // close, and both unplaced sites go.
    click(dialog().OKBtn);
    again.verify();
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    EXPECT_TRUE(sites().empty());
    EXPECT_EQ(TotalSites(), 0);
    EXPECT_EQ(removedFromSummary_, (std::vector<std::string>{"One", "Two"}));
}

TEST_F(ImportDialogTest, AnEmptyImportClosesWithoutAQuestion)
{
    open({});
    // Nothing has been placed here either; with no titles to lose, Done skips the question.
    click(dialog().OKBtn);
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
}

// Older sites of the import category whose names are parts of new titles
// (News and Daily beside News Daily) are never placed or removed.
TEST_F(ImportDialogTest, AnOlderSiteWhoseNameIsPartOfANewTitleIsNeverTouched)
{
    addSite("News");
    addSite("Daily"); // another category would be safe anyway; the same one is the test
    open({"News Daily", "Daily News Digest"});
    pick({"News Daily"});
    chooseCategory(7);
    click(dialog().ImportButton);
    click(dialog().OKBtn);
    EXPECT_EQ(sites(),
              (std::vector<std::pair<std::string, int>>{
                  {"News", ImportCategory}, {"Daily", ImportCategory}, {"News Daily", 7}}));
    EXPECT_EQ(removedFromSummary_, (std::vector<std::string>{"Daily News Digest"}));
}

TEST_F(ImportDialogTest, ClosingFromTheFrameKeepsTheListedSites)
{
    open({"One", "Two", "Three"});
    pick({"Two"});
    chooseCategory(9);
    click(dialog().ImportButton);
    dialog().close();
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
    EXPECT_EQ(
        sites(),
        (std::vector<std::pair<std::string, int>>{{"One", ImportCategory}, {"Two", 9}, {"Three", ImportCategory}}));
    EXPECT_TRUE(removedFromSummary_.empty());
}

TEST_F(ImportDialogTest, ATitleWithATabStandsForItsOwnSite)
{
    // A site-list line is "name TAB address": a title that looks like one
    // still names the site of that whole name.
    addSite("Plain");
    open({"Plain\twww.0.org", "Other"});
    pick({"Plain\twww.0.org"});
    chooseCategory(3);
    click(dialog().ImportButton);
    click(dialog().OKBtn);
    EXPECT_EQ(sites(), (std::vector<std::pair<std::string, int>>{{"Plain", ImportCategory}, {"Plain\twww.0.org", 3}}));
}

TEST_F(ImportDialogTest, TheSiteLimitIsToldInAProblemBox)
{
    open({"One"});
    ModalBox boxes;
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            EXPECT_TRUE(static_cast<TProblemDialog*>(box)->ProblemLabel->text().contains("32767"));
        })
        .press("OK");
    // Called directly, so the notice is tested without filling a database up to the limit.
    dialog().SiteLimitReached();
    boxes.verify();
}

} // namespace
} // namespace wavenest::test
