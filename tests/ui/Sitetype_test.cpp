/*
 * Tests the dialog that changes the names and button pictures of the site types, first by itself
 * and then through the main window's command. SiteTypeDialogTest joins a dialog, a database and a
 * folder with the shipped pictures; its tests fill the boxes, change tabs, press OK or Cancel and
 * compare the dialog with the database. Edits are held in the dialog per tab and reach the
 * database with OK. SiteTypesCommandTest checks that the window's buttons, its modified mark and a
 * saved file follow. Steps for modal boxes must be queued before the action that opens the box.
 */
#include "ui/Sitetype.h"

#include "ui/Indspfld.h"

#include "support/CaseName.h"
#include "support/gui_Steps.h"
#include "ui/SiteListMenuFixture.h"
#include "ui/SummaryTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>

namespace wavenest::test {
namespace {

// The names that copyShippedPictures brings into the test's folder, which the picture test goes
// through one by one.
const char* const ShippedPictures[] = {"WWW.BMP",    "EMAIL.BMP",  "FTP.BMP",   "FSP.BMP",
                                       "GOPHER.BMP", "ARCHIE.BMP", "TELNET.BMP"};

// A picture of its own, in the file format Qt writes for the image's format:
// a square of the colour on the button face, which the glyph sees through.
void writePicture(const std::filesystem::path& file, QImage::Format format, const QColor& colour)
{
    // Painted in RGB32 first, because setPixelColor does not work on monochrome or palette images;
    // the conversion at the end gives the format to be tested. The square covers 3 to 12 in both
    // directions, so pixel (8, 8), which the tests look at, has the colour.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    for (int y = 3; y < 13; ++y)
        for (int x = 3; x < 13; ++x)
            image.setPixelColor(x, y, colour);
    // A failure here ends only this helper; the calling test goes on.
    ASSERT_TRUE(image.convertToFormat(format).save(QString::fromStdString(file.string()), "BMP"));
}

// The dialog on its own over a database of its own, in a folder holding the
// shipped pictures.
class SiteTypeDialogTest : public ::testing::Test {
protected:
    // The folder member is built before this runs and is the current directory, so plain names
    // such as FTP.BMP can be found in it.
    SiteTypeDialogTest() { copyShippedPictures(folder.path()); }

    // Set-up as the command runs it, then the dialog shown as the command
    // shows it.
    void show(SiteType type)
    {
        // Set-up comes before showing, as it loads the boxes, the tab and the sample for the type.
        // ShowModally returns with the dialog open, so the test can go on to use it.
        dialog.InitSiteTypeDialog(type, db);
        ShowModally(dialog);
    }

    void clickTab(int tab) { ClickTab(dialog.SiteTypeNameTabSet, tab); }

    // The focus moves on inside the dialog, as a Tab key moves it.
    void leave(QLineEdit* box)
    {
        // The name and file boxes take effect when they lose the focus. Typing alone does not
        // change the sample, so tests call this after an edit they want to see there.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
    }

    std::string file(const char* name) const { return folder.file(name).string(); }

    // The dialog is declared last and so destroyed first, before the database it was set up with
    // and the folder.
    TempCurrentDir folder;
    Database db;
    TChangeSiteTypeNameDialog dialog;
};

TEST_F(SiteTypeDialogTest, SetUpShowsTheShownTypeOnItsTabWithItsSample)
{
    show(SiteTypes::FTP);
    EXPECT_EQ(dialog.SiteTypeNameTabSet->currentIndex(), SiteTypes::FTP);
    EXPECT_EQ(dialog.SiteTypeNameEditBox->text(), "FTP");
    EXPECT_EQ(dialog.GlyphFilenameEditBox->text(), "FTP.BMP");
    EXPECT_EQ(dialog.SampleButton->text(), "FTP");
    EXPECT_FALSE(dialog.SampleButton->icon().isNull());
    // The sample only shows the look of the button, so neither the Tab key nor a click may move
    // the focus to it.
    EXPECT_EQ(dialog.SampleButton->focusPolicy(), Qt::NoFocus);
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        EXPECT_EQ(dialog.SiteTypeNameTabSet->tabText(t).toStdString(), db.GetSiteTypeName(t));
}

TEST_F(SiteTypeDialogTest, ANameTakesEightCharactersAndShowsOnSampleAndTabWhenLeft)
{
    show(SiteTypes::Gopher);
    // The word has nine letters, so the last one is not taken.
    Retype(dialog.SiteTypeNameEditBox, "Burrowing");
    EXPECT_EQ(dialog.SiteTypeNameEditBox->text(), "Burrowin");
    EXPECT_EQ(dialog.SampleButton->text(), "Gopher") << "not before the box is left";
    leave(dialog.SiteTypeNameEditBox);
    EXPECT_EQ(dialog.SampleButton->text(), "Burrowin");
    EXPECT_EQ(dialog.SiteTypeNameTabSet->tabText(SiteTypes::Gopher), "Burrowin");
    // Sample and tab show the new name already, but the database keeps the old one until OK.
    EXPECT_EQ(db.GetSiteTypeName(SiteTypes::Gopher), "Gopher");

    // Back from another window the tabs show the stored names again.
    QWidget other(&dialog, Qt::Window);
    other.show();
    Activate(other);
    Activate(dialog);
    // Activation fills the tabs from the database, which still has the old name, while the box
    // keeps the edit.
    EXPECT_EQ(dialog.SiteTypeNameTabSet->tabText(SiteTypes::Gopher), "Gopher");
    EXPECT_EQ(dialog.SiteTypeNameEditBox->text(), "Burrowin");
}

// A longer name from a file or an older version is shown and stored whole
// while the user leaves it alone, through tab changes too.
TEST_F(SiteTypeDialogTest, ALongerStoredNameIsShownAndStoredWhole)
{
    // These names have 12 and 11 characters, more than the 8 that typing allows. A limit applied
    // when the box is filled would cut them and OK would then store the cut names.
    db.SetSiteType(SiteTypes::WWW, "WorldWideWeb", "WWW.BMP");
    db.SetSiteType(SiteTypes::Gopher, "GopherSpace", "GOPHER.BMP");
    show(SiteTypes::WWW);
    EXPECT_EQ(dialog.SiteTypeNameEditBox->text(), "WorldWideWeb");
    EXPECT_EQ(dialog.SampleButton->text(), "WorldWideWeb");
    clickTab(SiteTypes::Gopher);
    EXPECT_EQ(dialog.SiteTypeNameEditBox->text(), "GopherSpace");
    clickTab(SiteTypes::WWW);
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db.GetSiteTypeName(SiteTypes::WWW), "WorldWideWeb");
    EXPECT_EQ(db.GetSiteTypeName(SiteTypes::Gopher), "GopherSpace");
}

// What the user types or pastes stops at 8 characters; a longer stored name
// may be shortened, but nothing typed makes it longer.
TEST_F(SiteTypeDialogTest, WhatTheUserTypesStopsAtEightCharacters)
{
    db.SetSiteType(SiteTypes::WWW, "WorldWideWeb", "WWW.BMP");
    show(SiteTypes::WWW);
    QLineEdit* box = dialog.SiteTypeNameEditBox;
    box->setFocus();
    // The caret goes to the end without selecting, so a typed letter would be added and not
    // replace the name.
    box->end(false);
    QTest::keyClicks(box, "X");
    EXPECT_EQ(box->text(), "WorldWideWeb");
    // One deletion leaves 11 characters, still above 8, so neither of the letters typed next is
    // taken.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "bX");
    EXPECT_EQ(box->text(), "WorldWideWe");

    QApplication::clipboard()->setText("Hypertext");
    Retype(box, "");
    // A paste that is too long is cut and not refused: of nine characters the first eight go in.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "Hypertex");
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    EXPECT_EQ(db.GetSiteTypeName(SiteTypes::WWW), "Hypertex");
}

// Set-up with a picture that fails: the problem boxes come before the
// dialog is shown, and the tab always shows the type the boxes hold.
struct SetUpCase {
    const char* name;
    SiteType type;
    const char* file; // the type's stored file; "NOTBMP.BMP" holds text
    // Number of problem boxes during set-up: one in the case of the first type, two in the cases
    // of the other types. Each of them carries the same text.
    int boxes;
    const char* problem;
};

// Joins the dialog's fixture to a case, so the test below runs once for each SetUpCase with a
// dialog and database of its own.
class SiteTypeSetUp : public SiteTypeDialogTest, public ::testing::WithParamInterface<SetUpCase> { };

TEST_P(SiteTypeSetUp, ReportsAFailingPictureAndShowsItsType)
{
    const SetUpCase& c = GetParam();
    writeFileBytes(folder.file("NOTBMP.BMP"), "not a picture\n");
    db.SetSiteType(c.type, "Mine", c.file);
    ModalBox boxes;
    // Created at full size before the steps are queued: the steps fill these records in later, and
    // a vector that grew meanwhile would move them.
    std::vector<Problem> seen(static_cast<std::size_t>(c.boxes));
    for (Problem& problem : seen)
        expectProblem(boxes, problem);
    dialog.InitSiteTypeDialog(c.type, db);
    boxes.verify();
    for (const Problem& problem : seen) {
        EXPECT_EQ(problem.text, c.problem);
        EXPECT_EQ(problem.helpContext, HelpTopic::None);
    }
    EXPECT_EQ(dialog.SiteTypeNameTabSet->currentIndex(), c.type);
    EXPECT_EQ(dialog.SiteTypeNameEditBox->text(), "Mine");
    // The focus is on the file box, where the failing name can be corrected at once.
    EXPECT_EQ(dialog.focusWidget(), dialog.GlyphFilenameEditBox);
    EXPECT_TRUE(dialog.SampleButton->icon().isNull());
}

// GONE.BMP does not exist, while NOTBMP.BMP exists but holds text, and the two get different
// messages. The case names become part of the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(Pictures, SiteTypeSetUp,
                         ::testing::Values(SetUpCase{"MissingFileOfTheFirstType", SiteTypes::WWW, "GONE.BMP", 1,
                                                     "The filename GONE.BMP is invalid."},
                                           SetUpCase{"MissingFileOfAnotherType", SiteTypes::FTP, "GONE.BMP", 2,
                                                     "The filename GONE.BMP is invalid."},
                                           SetUpCase{"AFileThatIsNoBitmap", SiteTypes::Telnet, "NOTBMP.BMP", 2,
                                                     "The bitmap NOTBMP.BMP is not a Windows-compatible bitmap file."},
                                           SetUpCase{"AnEmptyName", SiteTypes::Archie, "", 2,
                                                     "The filename  is invalid."}),
                         CaseName());

TEST_F(SiteTypeDialogTest, AcceptsTheShippedPicturesAndEveryKindOfWindowsBitmap)
{
    // One picture each in monochrome, with a palette and in true colour, besides the shipped ones.
    writePicture(folder.file("MONO.BMP"), QImage::Format_Mono, Qt::black);
    writePicture(folder.file("PALETTE.BMP"), QImage::Format_Indexed8, Qt::red);
    writePicture(folder.file("deep.bmp"), QImage::Format_ARGB32, Qt::green);
    show(SiteTypes::WWW);
    std::vector<std::string> files(std::begin(ShippedPictures), std::end(ShippedPictures));
    files.insert(files.end(), {"www.bmp", "MONO.BMP", "PALETTE.BMP", "deep.bmp", file("FSP.BMP")});
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        // Cleared each time, so that an icon found afterwards comes from this file and not from
        // the one before.
        dialog.SampleButton->setIcon(QIcon());
        Retype(dialog.GlyphFilenameEditBox, QString::fromStdString(name));
        leave(dialog.GlyphFilenameEditBox);
        EXPECT_FALSE(dialog.SampleButton->icon().isNull());
    }
    ModalBox none;
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    none.verify();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The last name tried is the one stored, with its full path kept.
    EXPECT_EQ(db.GetSiteTypeBitmap(SiteTypes::WWW), file("FSP.BMP"));
}

TEST_F(SiteTypeDialogTest, LeavingTheFileBoxChecksThePictureWithoutAWord)
{
    show(SiteTypes::EMail);
    const QIcon before = dialog.SampleButton->icon();
    ModalBox none; // any box would fail the test
    Retype(dialog.GlyphFilenameEditBox, "NOWHERE.BMP");
    leave(dialog.GlyphFilenameEditBox);
    none.verify();
    // Copies of a QIcon share their cache key and a newly loaded icon has another, so equal keys
    // show that the sample was not replaced.
    EXPECT_EQ(dialog.SampleButton->icon().cacheKey(), before.cacheKey()) << "the sample keeps its picture";
}

TEST_F(SiteTypeDialogTest, ATabWhosePictureCannotBeOpenedIsShownWithItsBoxes)
{
    // Opening on another type brings no box for this file, as a picture is loaded when its tab is
    // shown. The box comes with the tab click below, and there is one, not two as in set-up.
    db.SetSiteType(SiteTypes::FSP, "FSP", "MISSING.BMP");
    show(SiteTypes::WWW);
    ModalBox boxes;
    Problem seen;
    expectProblem(boxes, seen);
    clickTab(SiteTypes::FSP);
    boxes.verify();
    EXPECT_EQ(seen.text, "The filename MISSING.BMP is invalid.");
    EXPECT_EQ(dialog.SiteTypeNameTabSet->currentIndex(), SiteTypes::FSP);
    EXPECT_EQ(dialog.GlyphFilenameEditBox->text(), "MISSING.BMP");

    // A name typed now renames the type its tab shows.
    Retype(dialog.SiteTypeNameEditBox, "Packets");
    // The file has to be put right as well, because OK checks the picture of the shown tab and
    // would keep the dialog open.
    Retype(dialog.GlyphFilenameEditBox, "FSP.BMP");
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db.GetSiteTypeName(SiteTypes::FSP), "Packets");
    EXPECT_EQ(db.GetSiteTypeBitmap(SiteTypes::FSP), "FSP.BMP");
    // The tab change went through in spite of the failing picture, so the typed name must not go
    // to the type shown before.
    EXPECT_EQ(db.GetSiteTypeName(SiteTypes::WWW), "WWW");
}

TEST_F(SiteTypeDialogTest, EditsAreKeptPerTabAndCancelStoresNothing)
{
    show(SiteTypes::WWW);
    Retype(dialog.SiteTypeNameEditBox, "Web");
    clickTab(SiteTypes::Archie);
    EXPECT_EQ(dialog.SiteTypeNameEditBox->text(), "Archie");
    // Leaving a tab writes the edited name on it, though the name box itself was not left with the
    // Tab key.
    EXPECT_EQ(dialog.SiteTypeNameTabSet->tabText(SiteTypes::WWW), "Web");
    clickTab(SiteTypes::WWW);
    EXPECT_EQ(dialog.SiteTypeNameEditBox->text(), "Web");
    // The edits are kept in the dialog's own arrays, which is why Cancel leaves the database as it
    // was.
    EXPECT_EQ(dialog.SiteTypeNames[SiteTypes::WWW], "Web");
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(db.GetSiteTypeName(SiteTypes::WWW), "WWW");
}

// OK with a shown picture that fails keeps the dialog open and stores nothing.
TEST_F(SiteTypeDialogTest, OkWithAFailingPictureKeepsTheDialogOpen)
{
    // The text begins with BM, the signature of a bitmap file, so looking at the first two
    // characters is not enough to refuse it.
    writeFileBytes(folder.file("TEXT.BMP"), "BM but no bitmap at all");
    show(SiteTypes::FTP);
    for (const char* bad : {"NOWHERE.BMP", "TEXT.BMP"}) {
        SCOPED_TRACE(bad);
        Retype(dialog.SiteTypeNameEditBox, "Files");
        Retype(dialog.GlyphFilenameEditBox, bad);
        ModalBox boxes;
        Problem seen;
        expectProblem(boxes, seen);
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        boxes.verify();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.GlyphFilenameEditBox);
        // The new name was valid, but it is not stored either: a failing picture holds back the
        // whole OK.
        EXPECT_EQ(db.GetSiteTypeName(SiteTypes::FTP), "FTP");
        EXPECT_EQ(db.GetSiteTypeBitmap(SiteTypes::FTP), "FTP.BMP");
    }
}

TEST_F(SiteTypeDialogTest, ABadFileLeftByAnotherTabIsStoredUnreportedWithTheOthers)
{
    show(SiteTypes::WWW);
    Retype(dialog.GlyphFilenameEditBox, "LOST.BMP");
    ModalBox none;
    // The tab change keeps LOST.BMP in the dialog without a check. OK then checks the picture of
    // the shown E-Mail tab only, so the database can end up with a file name that cannot be
    // opened. What the main window does with such a name is tested further down.
    clickTab(SiteTypes::EMail);
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    none.verify();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db.GetSiteTypeBitmap(SiteTypes::WWW), "LOST.BMP");
    EXPECT_EQ(db.GetSiteTypeBitmap(SiteTypes::EMail), "EMAIL.BMP");
}

TEST_F(SiteTypeDialogTest, BrowseListsBitmapsInAnyLetterCaseAndShowsTheChosenPictureAtOnce)
{
    writePicture(folder.file("lower.bmp"), QImage::Format_RGB888, Qt::blue);
    // Has another extension, so it must be missing from the list below.
    writeFileBytes(folder.file("NOTES.TXT"), "no picture");
    show(SiteTypes::Telnet);
    dialog.OpenGlyphDialogBox->setDirectory(QString::fromStdString(folder.path().string()));
    ModalBox boxes;
    QStringList listed;
    auto& step = boxes.expect().inspect([&listed](QWidget* box) {
        // The model and the view named listView are inner parts of Qt's own file dialog, so this
        // step needs that dialog and not the platform's.
        auto* model = box->findChild<QFileSystemModel*>();
        ASSERT_TRUE(model);
        auto* view = box->findChild<QListView*>("listView");
        ASSERT_TRUE(view);
        // The model reads the folder in the background. The wait ends at nine rows, the number of
        // files in the folder (seven shipped pictures, lower.bmp and NOTES.TXT), or when there is
        // nothing more to fetch.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return model->rowCount(view->rootIndex()) >= 9 || !model->canFetchMore(view->rootIndex()); }, 3000));
        // Rows may still change shortly after the wait above, so the list is read a little later.
        QTest::qWait(200);
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            if (!view->isRowHidden(row))
                listed << model->fileName(index);
        }
    });
    step.chooseFile(file("lower.bmp"));
    QTest::mouseClick(dialog.BrowseButton, Qt::LeftButton);
    boxes.verify();
    // The sort goes by character code, which puts lower.bmp behind the names in capitals.
    listed.sort();
    EXPECT_EQ(listed,
              QStringList({"ARCHIE.BMP", "EMAIL.BMP", "FSP.BMP", "FTP.BMP", "GOPHER.BMP", "TELNET.BMP", "WWW.BMP",
                           "lower.bmp"}));
    EXPECT_EQ(dialog.GlyphFilenameEditBox->text().toStdString(), file("lower.bmp"));
    const QImage sample = dialog.SampleButton->icon().pixmap(16, 16).toImage();
    // The chosen picture is in the sample as soon as the file dialog closes, without the file box
    // being left.
    EXPECT_EQ(sample.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(dialog.SiteTypeBitmapFiles[SiteTypes::Telnet], "TELNET.BMP") << "kept only at a tab change or OK";
}

// The main window's command.
class SiteTypesCommandTest : public SiteListMenuFixture {
protected:
    // Opens the dialog from the control and acts on it.
    void runDialog(QObject* control, const std::function<void(TChangeSiteTypeNameDialog&)>& act)
    {
        // The act has to close the dialog itself, or the command does not return. Afterwards
        // runCommandDialog checks that the dialog was released.
        runCommandDialog("Change Site Type Name", control, act);
    }

    // Opens the site-type panel's pop-up as a right click on it does.
    QMenu* openPanelMenu()
    {
        QWidget* panel = window().SiteTypePanel;
        const QPoint at(2, 2);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, panel->mapToGlobal(at));
        // Sent straight to the panel, so it does not matter what lies at that point.
        QCoreApplication::sendEvent(panel, &menuEvent);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window().ChangeSiteTypeNamesPopupMenu->isVisible(); }, 2000));
        return window().ChangeSiteTypeNamesPopupMenu;
    }

    // Unlike the fixture's click(), this does not process queued events afterwards. It is used
    // inside steps, while the dialog is still running.
    static void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    static void renameShown(TChangeSiteTypeNameDialog& d, const QString& name) { Retype(d.SiteTypeNameEditBox, name); }

    // The colour in the middle of a button's picture.
    static QColor pictureColour(QAbstractButton* button)
    {
        // Pixel (8, 8) lies inside the square that writePicture paints.
        return button->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    }
};

TEST_F(SiteTypesCommandTest, ARenamedTypeWithABrowsedPictureShowsOnItsButtonAndIsKeptInTheFile)
{
    writePicture(file("BLUE.BMP"), QImage::Format_RGB888, Qt::blue);
    TCorvaneMainWindow& w = open();
    ASSERT_TRUE(w.ChangeSiteTypeNames1->isEnabled());
    switchType(SiteTypes::FTP);
    insertSite("Mirror", "ftp.mirror.org");
    // Cleared after the insert, so that the modified mark checked below comes from the dialog.
    w.SetModified(false);
    const std::string picture = file("BLUE.BMP").string();

    ModalBox boxes;
    boxes.expect("Change Site Type Name").inspect([](QWidget* box) {
        auto* d = qobject_cast<TChangeSiteTypeNameDialog*>(box);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->SiteTypeNameTabSet->currentIndex(), SiteTypes::FTP);
        renameShown(*d, "Files");
        press(d->BrowseButton); // the file dialog is the next step
        // Runs only after the file dialog has closed, since the press on Browse does not return
        // before that. By then the file box holds the chosen picture.
        press(d->OKBtn);
    });
    // Queued second but handled while the first step is still waiting in its press on Browse.
    boxes.expect("Open").chooseFile(picture);
    w.ChangeSiteTypeNames1->trigger();
    boxes.verify();
    EXPECT_EQ(w.FTPButton->text(), "Files");
    EXPECT_EQ(pictureColour(w.FTPButton), QColor(Qt::blue));
    EXPECT_EQ(w.WWWButton->text(), "WWW");
    EXPECT_EQ(w.SiteDatabase->GetSiteTypeName(SiteTypes::FTP), "Files");
    EXPECT_EQ(w.SiteDatabase->GetSiteTypeBitmap(SiteTypes::FTP), picture);
    // The command marks the database as modified, and the panel shows it.
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");

    // The displayed fields dialog names its tab after the type too.
    TDisplayFieldsDialog fields;
    fields.InitDisplayFields(SiteTypes::FTP, *w.SiteDatabase);
    // The fields dialog is not shown in this test, so its activation is called by hand before the
    // tab is read.
    fields.OnActivate();
    EXPECT_EQ(fields.DisplayFieldsTabSet->tabText(SiteTypes::FTP), "Files");

    // Saved and opened again, after an older file brought the defaults back.
    const std::string saved = file("types.sdb").string();
    ASSERT_EQ(w.SiteDatabase->SaveToFile(saved, nullptr), 0);
    // This brings back the default name and picture, so what is seen after the next open can only
    // come from the saved file.
    ASSERT_TRUE(w.OpenDatabaseFile(std::string(WAVENEST_TEST_DATA) + "/sitedb/v110.sdb"));
    EXPECT_EQ(w.FTPButton->text(), "FTP");
    // The button's picture must change back too, not only its text.
    EXPECT_NE(pictureColour(w.FTPButton), QColor(Qt::blue));
    EXPECT_EQ(w.SiteDatabase->GetSiteTypeBitmap(SiteTypes::FTP), "FTP.BMP");
    ASSERT_TRUE(w.OpenDatabaseFile(saved));
    EXPECT_EQ(w.FTPButton->text(), "Files");
    EXPECT_EQ(pictureColour(w.FTPButton), QColor(Qt::blue));
    EXPECT_EQ(w.SiteDatabase->GetSiteTypeBitmap(SiteTypes::FTP), picture);
}

TEST_F(SiteTypesCommandTest, OkFromThePanelsPopupMarksModifiedEvenWithoutAChangeAndCancelChangesNothing)
{
    TCorvaneMainWindow& w = open();
    // Starts from an unmodified state, so both halves of the test show what the dialog itself does
    // to the mark.
    w.SetModified(false);
    QMenu* menu = openPanelMenu();
    ModalBox boxes;
    boxes.expect("Change Site Type Name").inspect([](QWidget* box) {
        auto* d = qobject_cast<TChangeSiteTypeNameDialog*>(box);
        ASSERT_TRUE(d);
        renameShown(*d, "Nope");
        press(d->CancelBtn);
    });
    // The first run goes through the open pop-up with a real click; the second triggers the same
    // menu item directly.
    choose(menu, w.ChangeSiteTypeNamesMenuItem);
    boxes.verify();
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(w.WWWButton->text(), "WWW");

    runDialog(w.ChangeSiteTypeNamesMenuItem, [](TChangeSiteTypeNameDialog& d) { press(d.OKBtn); });
    // OK counts as a change even when nothing was edited, and the names checked below are still
    // the defaults.
    EXPECT_TRUE(w.DatabaseModified);
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        EXPECT_EQ(w.SiteTypeButton(t)->text().toStdString(), std::string(DefaultSiteTypeNames[t]));
}

TEST_F(SiteTypesCommandTest, ABadFileStoredUnreportedIsReportedWhenTheButtonsAreRebuilt)
{
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    Problem rebuilt;
    boxes.expect("Change Site Type Name").inspect([](QWidget* box) {
        auto* d = qobject_cast<TChangeSiteTypeNameDialog*>(box);
        ASSERT_TRUE(d);
        // The dialog opens on the window's current type, here WWW, so the bad name belongs to that
        // one. The click on the E-Mail tab then puts it out of reach of the check that OK makes.
        d->GlyphFilenameEditBox->setText("LOST.BMP");
        QTest::mouseClick(d->SiteTypeNameTabSet, Qt::LeftButton, {},
                          d->SiteTypeNameTabSet->tabRect(SiteTypes::EMail).center());
        press(d->OKBtn);
    });
    // Queued after the dialog's step, as this box comes up only when the dialog has been accepted
    // and the window loads its pictures again.
    expectProblem(boxes, rebuilt);
    w.ChangeSiteTypeNames1->trigger();
    boxes.verify();
    // The window words this differently from the dialog, so the text shows which of the two
    // reported the file.
    EXPECT_EQ(rebuilt.text, "The bitmap file LOST.BMP could not be found.");
    EXPECT_TRUE(w.WWWButton->icon().isNull());
    // One failing picture leaves its own button empty and does not stop the others from being
    // loaded.
    EXPECT_FALSE(w.EMailButton->icon().isNull());
}

} // namespace
} // namespace wavenest::test
