#include "ui/MainWindowFixture.h"

#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "support/gui_ModalBox.h"
#include "ui/ProbDlg.h"

#include <QLabel>
#include <gmock/gmock.h>

#include <filesystem>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;

// The close question's Yes: when the save does not happen the sites are not
// thrown away; the window stays open with its Modified mark.
class CloseWithYesTest : public MainWindowFixture {
protected:
    void addSite(TCorvaneMainWindow& w)
    {
        auto site = CreateEmptySite(SiteTypes::WWW);
        site->SetSiteName("Example");
        site->SetHostName("www.example.org");
        w.SiteDatabase->AddSite(site);
        w.SetModified(true);
    }
};

TEST_F(CloseWithYesTest, NothingToSaveKeepsTheWindowOpen)
{
    TCorvaneMainWindow& w = open();
    w.SetModified(true);
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            EXPECT_EQ(static_cast<TProblemDialog*>(box)->ProblemLabel->text(), "There is nothing to save!");
        })
        .press("OK");
    EXPECT_FALSE(w.close());
    boxes.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
}

TEST_F(CloseWithYesTest, ACancelledSaveAsKeepsTheWindowOpenWithItsSites)
{
    TCorvaneMainWindow& w = open();
    addSite(w);
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    boxes.expect("Save As").press("Cancel");
    EXPECT_FALSE(w.close());
    boxes.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
    EXPECT_EQ(TotalSites(), 1);
    EXPECT_FALSE(std::filesystem::exists(file("WAVENEST.INI"))) << "nothing of the close was written";
}

TEST_F(CloseWithYesTest, ASavedDatabaseCloses)
{
    TCorvaneMainWindow& w = open();
    addSite(w);
    w.DatabaseFileName = file("sites.sdb").string();
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    EXPECT_TRUE(w.close());
    boxes.verify();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(std::filesystem::exists(file("sites.sdb")));
    EXPECT_THAT(settingsText(), HasSubstr("[Desktop State]"));
}

} // namespace
} // namespace wavenest::test
