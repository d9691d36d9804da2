/*
 * Tests the dialog that edits the header lines of the settings file, with one tab for the title
 * and further tabs for the site types. The fixture writes Stored into a settings file in a
 * temporary folder; open() reads it into a TIniData and sets up a new dialog from that. The tests
 * type into the memo, change tabs and press OK or Cancel, then look at the file's bytes or read
 * the file anew. Edits stay in the dialog until OK, so a test can tell from the file whether
 * anything was written.
 */
#include "ui/Sitehdrs.h"

#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "support/TempDir.h"
#include "support/gui_ModalBox.h"
#include "support/gui_Steps.h"
#include "ui/ProbDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace wavenest::test {
namespace {

// The mark "--" stands for an empty line, so the title shows as "My Sites", a blank line and "by
// me". Tests that expect no write compare the file with this text byte for byte, line ends
// included.
constexpr const char* Stored = "[Title]\r\nLine1=My Sites\r\nLine2=--\r\nLine3=by me\r\n"
                               "[WWW Header]\r\nLine1=Web pages\r\nLine2=one\r\nLine3=two\r\nLine4=three\r\n"
                               "[Telnet Header]\r\nLine1=Logins\r\n";

// The dialog as the site headers command opens it, over a settings file of
// the test's own folder.
class SiteHeadersTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the temporary folder is already in place when
    // the settings file is named and written.
    SiteHeadersTest()
    {
        InitSettingsFileName();
        writeFileBytes(folder_.file("WAVENEST.INI"), Stored);
    }

    // May be called again within a test: it reads the settings file anew and replaces the dialog,
    // so the memo then shows what was stored and not what was typed before.
    void open()
    {
        settings_ = std::make_unique<TIniData>();
        dialog_ = std::make_unique<TSiteHeadersDialog>();
        dialog_->InitSiteHeadersDialog(db_, *settings_);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    TSiteHeadersDialog& dialog() { return *dialog_; }
    QString memo() const { return dialog_->SiteHeadersMemo->toPlainText(); }
    std::string stored() const { return readFileBytes(folder_.file("WAVENEST.INI")); }

    void clickTab(int tab) { ClickTab(dialog_->SiteHeadersTabSet, tab); }
    // Replaces the memo's text by typing it, one Return between lines.
    void typeLines(const QStringList& lines) { RetypeLines(dialog_->SiteHeadersMemo, lines); }
    void pressOK() { QTest::mouseClick(dialog_->OKBtn, Qt::LeftButton); }

    // Members are destroyed in reverse order: the dialog goes before the settings and the database
    // it was set up with, and the folder goes last.
    TempCurrentDir folder_;
    Database db_;
    std::unique_ptr<TIniData> settings_;
    std::unique_ptr<TSiteHeadersDialog> dialog_;
};

TEST_F(SiteHeadersTest, OpensOnTheStoredTitleWithTheTypeNamesOnTheTabs)
{
    // Has to come before open(), which takes the tab names from the database. The title has tab 0,
    // so the site types begin at tab 1 and the renamed one is on tab 3.
    db_.SetSiteType(SiteTypes::FTP, "Files", "FTP.BMP");
    open();
    EXPECT_EQ(dialog().windowTitle(), "Site Headers");
    EXPECT_EQ(dialog().SiteHeadersTabSet->currentIndex(), 0);
    EXPECT_EQ(memo(), "My Sites\n\nby me");
    const QStringList tabs = {"Title", "WWW", "E-Mail", "Files", "FSP", "Gopher", "Archie", "Telnet"};
    for (int tab = 0; tab < tabs.size(); ++tab)
        EXPECT_EQ(dialog().SiteHeadersTabSet->tabText(tab), tabs[tab]);
    EXPECT_EQ(dialog().focusWidget(), dialog().SiteHeadersMemo);
}

TEST_F(SiteHeadersTest, EditsAreKeptAcrossTabs)
{
    open();
    clickTab(1);
    EXPECT_EQ(memo(), "Web pages\none\ntwo\nthree");
    typeLines({"Edited web"});
    // Changing the tab puts the typed text aside in the dialog; coming back must show it and not
    // the stored four lines.
    clickTab(7);
    EXPECT_EQ(memo(), "Logins");
    clickTab(1);
    EXPECT_EQ(memo(), "Edited web");
}

TEST_F(SiteHeadersTest, CancelWritesNothingAndTheNextOpeningShowsTheStoredTexts)
{
    open();
    typeLines({"New title"});
    clickTab(1);
    typeLines({"New web"});
    QTest::mouseClick(dialog().CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
    // Neither the edit on the shown tab nor the one left on the title tab may reach the file.
    EXPECT_EQ(stored(), Stored);
    open();
    EXPECT_EQ(memo(), "My Sites\n\nby me");
}

TEST_F(SiteHeadersTest, OKStoresEmptyLinesAsTheMarkAndRemovesTheKeysOfRemovedLines)
{
    open();
    typeLines({"Heading", "", "  Indented footer"});
    clickTab(1);
    typeLines({"Only one"});
    clickTab(7);
    // No lines at all empties the memo, which must leave no keys in the section.
    typeLines({});
    pressOK();
    EXPECT_EQ(dialog().result(), QDialog::Accepted);

    // Reads the file directly, so the checks see the stored keys and not the dialog's view of
    // them.
    ProfileFile file(SettingsFileName);
    using Values = std::vector<std::pair<std::string, std::string>>;
    // Read verbatim because the two leading spaces of the third line are part of what is checked.
    EXPECT_EQ(file.ReadSectionValues("Title", ProfileValueForm::Verbatim),
              (Values{{"Line1", "Heading"}, {"Line2", "--"}, {"Line3", "  Indented footer"}}));
    // The section had Line1 to Line4. If the old Line2 to Line4 stayed behind, they would show up
    // again below the new text.
    EXPECT_EQ(file.ReadSectionValues("WWW Header"), (Values{{"Line1", "Only one"}}));
    EXPECT_TRUE(file.ReadSection("Telnet Header").empty());

    open();
    EXPECT_EQ(memo(), "Heading\n\n  Indented footer");
    clickTab(7);
    EXPECT_EQ(memo(), "");
}

TEST_F(SiteHeadersTest, TheTabKeyTypesATab)
{
    open();
    typeLines({"Name"});
    // A Tab key usually moves the focus in a dialog; in the memo it has to go into the text.
    QTest::keyClick(dialog().SiteHeadersMemo, Qt::Key_Tab);
    QTest::keyClicks(dialog().SiteHeadersMemo, "Address");
    EXPECT_EQ(memo(), "Name\tAddress");
    EXPECT_EQ(dialog().focusWidget(), dialog().SiteHeadersMemo);
}

TEST_F(SiteHeadersTest, TheMemoRefusesALineLongerThanTheFileKeeps)
{
    open();
    // The limit is 255 characters, so this line is exactly full and a single further key must be
    // refused.
    const QString full(TSiteHeadersDialog::LineLimit, QChar('x'));
    typeLines({"Short", full});
    QTest::keyClick(dialog().SiteHeadersMemo, Qt::Key_Y);
    EXPECT_EQ(memo(), "Short\n" + full) << "the 256th character is not taken";

    // A paste that would make a line too long is refused whole, with a box
    // that says why; the memo keeps its text and the focus.
    const struct {
        const char* name;
        QString pasted;
    } refused[] = {
        {"a long line of its own", "Line\n" + QString(300, QChar('z'))},
        {"a short text behind a full line", "abc"},
        {"a long line after a lone CR", "ok\r" + QString(256, QChar('q'))},
    };
    // The caret stays behind the full line, so the first line of a paste is joined to it: "abc"
    // alone would make 258 characters.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(c.pasted);
        QString said;
        ModalBox boxes;
        // Queued before paste(), which does not return until the box is closed.
        boxes.expect("Problem")
            .inspect([&said](QWidget* box) { said = static_cast<TProblemDialog*>(box)->ProblemLabel->text(); })
            .press("OK");
        dialog().SiteHeadersMemo->paste();
        boxes.verify();
        EXPECT_EQ(said, "Pasting this text would make a line longer than 255 characters.");
        EXPECT_EQ(memo(), "Short\n" + full);
        EXPECT_EQ(dialog().focusWidget(), dialog().SiteHeadersMemo);
    }

    // A paste that fits is taken.
    QTest::keyClick(dialog().SiteHeadersMemo, Qt::Key_Return);
    QApplication::clipboard()->setText("Fits");
    dialog().SiteHeadersMemo->paste();
    EXPECT_EQ(memo(), "Short\n" + full + "\nFits");

    pressOK();
    // A second reader shows that the line of 255 characters came through the file unshortened.
    TIniData again;
    EXPECT_EQ(again.GetHeaderLines(HeaderIndex::Title), (HeaderLineList{"Short", full.toStdString(), "Fits"}));
}

TEST_F(SiteHeadersTest, ALineOfTheEmptyMarkIsToldBeforeItIsStored)
{
    open();
    clickTab(1);
    // A typed "--" is the same text as the mark for an empty line, so it cannot be read back as
    // two dashes.
    typeLines({"Web", "--", "end"});
    // Leaves the tab that holds the line, so that the dialog has to find it on a hidden tab and go
    // back there when the warning is cancelled.
    clickTab(0);

    // Cancel goes back to the text that holds the line; nothing is written.
    ModalBox boxes;
    boxes.expect("Warning")
        .inspect([](QWidget* box) {
            const QString text = static_cast<QMessageBox*>(box)->text();
            EXPECT_TRUE(text.contains("\"--\"")) << text.toStdString();
            EXPECT_TRUE(text.contains("WWW")) << text.toStdString();
        })
        .press("Cancel");
    pressOK();
    boxes.verify();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().SiteHeadersTabSet->currentIndex(), 1);
    EXPECT_EQ(memo(), "Web\n--\nend");
    EXPECT_EQ(stored(), Stored);

    ModalBox again;
    // With OK on the warning the same text is stored, and the check below finds the "--" read back
    // as an empty line.
    again.expect("Warning").press("OK");
    pressOK();
    again.verify();
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    TIniData reread;
    EXPECT_EQ(reread.GetHeaderLines(HeaderIndex::WWW), (HeaderLineList{"Web", "", "end"}));
}

TEST_F(SiteHeadersTest, ASettingsFileThatRefusesTheWriteKeepsTheDialogOpen)
{
    open();
    typeLines({"Changed"});
    // Only reading is left to the owner, so the settings can still be read but not written.
    std::filesystem::permissions(folder_.file("WAVENEST.INI"), std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    ModalBox boxes;
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            EXPECT_TRUE(static_cast<TProblemDialog*>(box)->ProblemLabel->text().startsWith("Unable to write to"));
        })
        .press("OK");
    pressOK();
    boxes.verify();
    // The dialog stays open with the typed text, so a failed write does not lose the edit.
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(memo(), "Changed");
    std::filesystem::permissions(folder_.file("WAVENEST.INI"), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

} // namespace
} // namespace wavenest::test
