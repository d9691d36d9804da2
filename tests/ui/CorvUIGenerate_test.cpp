/*
 * Drives the command that writes a site list, and the command that edits the site headers, through
 * a real main window. Each test opens the window, queues the modal boxes it expects together with
 * the clicks that answer them, and only then calls the command's handler. That order matters
 * because the handler runs its dialogs before it returns. Afterwards the tests compare the written
 * file or the settings text byte for byte, line ends included.
 */
#include "ui/SiteWindowFixture.h"

#include "settings/IniData.h"
#include "ui/Gensite.h"
#include "ui/ProbDlg.h"
#include "ui/Sitehdrs.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <filesystem>

namespace wavenest::test {
namespace {

class GenerateCommandTest : public SiteWindowFixture {
protected:
    // In the generate dialog: the name typed, then Generate.
    static void generateInto(ModalBox& boxes, const std::string& name,
                             std::function<void(TGenerateSiteFileDialog&)> choose = {})
    {
        // The lambda runs later, when the command opens the box, so name and choose are captured
        // by value; references to these parameters would dangle by then.
        boxes.expect("Generate Site List").inspect([name, choose](QWidget* box) {
            auto* dialog = static_cast<TGenerateSiteFileDialog*>(box);
            // Options are set before Generate is clicked, since that click ends the dialog.
            if (choose)
                choose(*dialog);
            dialog->FileNameEditBox->setFocus();
            QTest::keyClicks(dialog->FileNameEditBox, QString::fromStdString(name));
            QTest::mouseClick(dialog->GenerateButton, Qt::LeftButton);
        });
    }
};

TEST_F(GenerateCommandTest, AnEmptyDatabaseGetsItsProblemBoxAndNoDialog)
{
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            auto* problem = static_cast<TProblemDialog*>(box);
            EXPECT_EQ(problem->ProblemLabel->text(), "There are currently no sites in the database!");
            EXPECT_EQ(problem->HelpContext(), HelpTopic::AddSites);
        })
        .press("OK");
    w.ToolsGenSiteListClick();
    boxes.verify();
}

TEST_F(GenerateCommandTest, ListsWithHeadersAndAddressesOnlyAreWritten)
{
    // The settings are written before open(), so the window starts with them. The first equals
    // sign ends the key: "Line1=== Web ==" holds "== Web ==". Leading spaces survive into the
    // list, and the "--" line comes out blank.
    settingsFile("[Title]\r\nLine1=  My Sites\r\nLine2=--\r\n[WWW Header]\r\nLine1=== Web ==\r\n");
    TCorvaneMainWindow& w = open();
    insertSite("Example", "www.example.com");
    insertSite("Mirror", "--", "10.0.0.7");
    // Inserting sites marks the database modified; clearing that here lets the last check speak
    // for generating alone.
    w.SetModified(false);

    ModalBox boxes;
    generateInto(boxes, "full.txt");
    w.ToolsGenSiteListClick();
    boxes.verify();
    const std::string list = readFileBytes(file("full.txt"));
    EXPECT_TRUE(list.starts_with("  My Sites\r\n\r\n\r\n\r\n== Web ==\r\n\r\nNumber of Entries: 2\r\n")) << list;
    EXPECT_EQ(w.ProgressBar->value(), 0);

    ModalBox again;
    generateInto(again, "addresses.txt",
                 [](TGenerateSiteFileDialog& d) { QTest::mouseClick(d.AddressOnlyCheckBox, Qt::LeftButton); });
    w.ToolsGenSiteListClick();
    again.verify();
    EXPECT_EQ(readFileBytes(file("addresses.txt")), "www.example.com\r\n10.0.0.7\r\n");
    EXPECT_TRUE(w.SiteDatabase->AddressOnly) << "the options stay for the run";
    EXPECT_FALSE(w.DatabaseModified) << "generating changes no site";
}

TEST_F(GenerateCommandTest, CancelWritesNoFile)
{
    TCorvaneMainWindow& w = open();
    insertSite("Example", "www.example.com");
    ModalBox boxes;
    boxes.expect("Generate Site List").inspect([](QWidget* box) {
        auto* dialog = static_cast<TGenerateSiteFileDialog*>(box);
        QTest::keyClicks(dialog->FileNameEditBox, "list.txt");
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
    w.ToolsGenSiteListClick();
    boxes.verify();
    EXPECT_FALSE(std::filesystem::exists(file("list.txt")));
}

TEST_F(GenerateCommandTest, TheOpenDatabaseFileIsNeverWrittenOver)
{
    TCorvaneMainWindow& w = open();
    insertSite("Example", "www.example.com");
    ASSERT_TRUE(w.SiteDatabase->SaveToFile(file("mine.sdb").string(), nullptr) == 0);
    w.DatabaseFileName = file("mine.sdb").string();
    const std::string before = readFileBytes(file("mine.sdb"));

    ModalBox boxes;
    boxes.expect("Generate Site List").inspect([this](QWidget* box) {
        auto* dialog = static_cast<TGenerateSiteFileDialog*>(box);
        QTest::keyClicks(dialog->FileNameEditBox, QString::fromStdString(file("mine.sdb").string()));
        QTest::mouseClick(dialog->GenerateButton, Qt::LeftButton);
        // The refusal leaves the dialog open, so the Cancel click below is what lets the command
        // return.
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
    boxes.expect("Problem").press("OK");
    w.ToolsGenSiteListClick();
    boxes.verify();
    EXPECT_EQ(readFileBytes(file("mine.sdb")), before);
}

TEST_F(GenerateCommandTest, TheHeadersCommandStoresTheTextsOnlyOnOK)
{
    TCorvaneMainWindow& w = open();
    // Builds one answer for a headers box: type the text, then click OK, or Cancel for any other
    // button name.
    auto editTitle = [](const QString& text, const QString& button) {
        return [text, button](QWidget* box) {
            auto* dialog = static_cast<TSiteHeadersDialog*>(box);
            dialog->SiteHeadersMemo->setFocus();
            QTest::keyClicks(dialog->SiteHeadersMemo, text);
            QTest::mouseClick(button == "OK" ? dialog->OKBtn : dialog->CancelBtn, Qt::LeftButton);
        };
    };
    ModalBox boxes;
    boxes.expect("Site Headers").inspect(editTitle("Cancelled", "Cancel"));
    boxes.expect("Site Headers").inspect(editTitle("Kept", "OK"));
    w.OptionsSiteHeadersClick();
    EXPECT_EQ(settingsText().find("Cancelled"), std::string::npos);
    w.OptionsSiteHeadersClick();
    boxes.verify();
    // Line1 holding exactly "Kept" also shows that the cancelled text did not reappear in the
    // second dialog.
    EXPECT_NE(settingsText().find("[Title]\r\nLine1=Kept\r\n"), std::string::npos) << settingsText();
}

} // namespace
} // namespace wavenest::test
