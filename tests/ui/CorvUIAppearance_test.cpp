/*
 * Drives the main window through the pop-ups of its labels and its site list, and checks that
 * fonts, colours, captions and visibility reach the widgets, the database and, after a save, a
 * newly opened window. The tests share one rhythm: open the pop-up, register the expected dialog
 * and its answer with a ModalBox, choose the menu item, then verify. The answer has to be
 * registered before the item is chosen, because the dialog appears while the choice is being
 * carried out. The modified flag is cleared just before an action wherever the test checks whether
 * that action sets it.
 */
#include "ui/SiteListMenuFixture.h"

#include "platform/FontColorQt.h"
#include "ui/CatSumm.h"
#include "ui/Slider.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QInputDialog>

namespace wavenest::test {
namespace {

// Stored colours keep red in the lowest byte, so this colour is 0x000000FF in the database, while
// blue, QColor(0, 0, 255), is 0x00FF0000.
const QColor Red(255, 0, 0);

// Adds dialog answers and a save-and-reopen step to the menu fixture. The answer helpers only
// register what will happen; nothing runs until the test chooses a menu item.
class FieldAppearanceTest : public SiteListMenuFixture {
protected:
    // Opens the label pop-up on a label or the URL-type group, as a right
    // click on it does.
    QMenu* openLabelMenu(QWidget* control)
    {
        // The event needs the point twice: relative to the control and, mapped, on the screen.
        const QPoint at(4, 4);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
        QCoreApplication::sendEvent(control, &menuEvent);
        // The pop-up gets up to two seconds to appear. A timeout records a failure but does not
        // stop the test, so the menu is returned either way.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window().LabelMenu->isVisible(); }, 2000));
        return window().LabelMenu;
    }

    // The next font or colour dialog: the value is chosen and OK pressed (or
    // Cancel).
    template <typename Dialog, typename Value>
    static void answer(ModalBox& boxes, void (Dialog::*set)(const Value&), const Value& value, bool ok)
    {
        // The setter and the value are captured by copy because the lambda runs later, when a
        // temporary argument such as serif(13) may already be gone.
        boxes.expect()
            .inspect([set, value](QWidget* box) {
                auto* dialog = qobject_cast<Dialog*>(box);
                // A failed ASSERT leaves only this lambda, which therefore has to return void; the
                // test itself goes on.
                ASSERT_NE(dialog, nullptr);
                (dialog->*set)(value);
            })
            .press(ok ? "OK" : "Cancel");
    }
    static void answerFont(ModalBox& boxes, const QFont& font, bool ok = true)
    {
        // Passing the setter's address fixes both template parameters, so a font cannot be
        // registered for a colour dialog by mistake.
        answer(boxes, &QFontDialog::setCurrentFont, font, ok);
    }
    static void answerColor(ModalBox& boxes, const QColor& color, bool ok = true)
    {
        answer(boxes, &QColorDialog::setCurrentColor, color, ok);
    }

    // The next input box: its prompt and initial text are checked, then the
    // answer is typed and OK pressed (Cancel for no answer).
    static void answerInput(ModalBox& boxes, const QString& title, const QString& prompt, const QString& initial,
                            const char* answer)
    {
        // The reference keeps hold of this one expectation, so the steps added below belong to the
        // same dialog and follow the check of its initial text.
        auto& box = boxes.expect(title).inspect([prompt, initial](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->labelText(), prompt);
            EXPECT_EQ(input->textValue(), initial);
        });
        // Null and the empty string differ here: null presses Cancel, while "" clears the text and
        // presses OK, which is how a name is emptied.
        if (!answer) {
            box.press("Cancel");
            return;
        }
        // The text is copied into a QString for the later call. The cast is not checked again, as
        // the inspection registered before it has already tested the dialog's type.
        box.inspect(
            [text = QString(answer)](QWidget* dialog) { qobject_cast<QInputDialog*>(dialog)->setTextValue(text); });
        box.press("OK");
    }

    static QFont serif(int points)
    {
        // Bold and a serif family make the result easy to tell from the fonts the window starts
        // with, which the tests expect to be regular 9 point.
        QFont font("Liberation Serif");
        font.setPointSize(points);
        font.setBold(true);
        return font;
    }

    // Reads the colour from the palette, not from the screen. A label paints it only when
    // autoFillBackground is on, which the first test checks separately.
    static QColor background(const QWidget* widget) { return widget->palette().color(QPalette::Window); }

    // Saves the database under a name and starts the program again on it.
    TCorvaneMainWindow& saveAndReopen()
    {
        // The saved file holds at least one site, whatever the test did before.
        if (TotalSites() == 0)
            addStoredSite(SiteTypes::WWW, "Web", "http://web.org");
        const std::string path = file("look.sdb").string();
        // The name is set before the save so that the file is written where the new window will
        // look for it.
        window().DatabaseFileName = path;
        EXPECT_TRUE(window().FileSaveDatabaseClick());
        // This destroys the old window. References to it or its widgets dangle from here on, so
        // callers must go on with the returned reference.
        window_.reset();
        return open(QString::fromStdString(path));
    }
};

TEST_F(FieldAppearanceTest, TheStoredLookIsShownWhenAFileIsOpened)
{
    {
        // The block ends the life of this database before the window opens the file, so what is
        // checked below can only have come from the disk.
        Database db;
        db.SetFieldColor(SiteFields::SiteName, 0x000000FF);
        db.SetFieldFont(SiteFields::HostName, FontInfo("Liberation Mono", 12, 0x00FF0000));
        db.SetFieldFont(SiteFields::Description, FontInfo("Liberation Serif", 11, 0));
        // The size 15 is used for this field alone, so finding it on the slider would show that
        // the label's font had leaked there.
        db.SetFieldFont(SiteFields::Rating, FontInfo("Liberation Serif", 15, 0));
        db.SetFieldColor(SiteFields::URLType, 0x0000FF00);
        db.SetListBoxColor(0x00008000);
        db.SetListBoxFont(FontInfo("Liberation Sans", 14, 0x0000FFFF));
        db.SaveToFile(file("look.sdb").string(), nullptr);
    }
    TCorvaneMainWindow& w = open(QString::fromStdString(file("look.sdb").string()));
    EXPECT_EQ(background(w.SiteNameLabel), Red);
    // Without this flag the palette would hold the right colour and the label would still not show
    // it.
    EXPECT_TRUE(w.SiteNameLabel->autoFillBackground());
    // On opening a file, a field's font goes to the label and to its edit box alike.
    for (QWidget* widget : std::initializer_list<QWidget*>{w.HostNameLabel, w.HostNameEditBox}) {
        EXPECT_EQ(widget->font().family(), "Liberation Mono") << widget->objectName().toStdString();
        EXPECT_EQ(widget->font().pointSize(), 12);
    }
    // The font carries the text colour as its third value: 0x00FF0000 has only the high byte set
    // and so becomes blue.
    EXPECT_EQ(w.HostNameEditBox->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(w.DescriptionEditBox->font().family(), "Liberation Serif");
    EXPECT_EQ(w.RatingLabel->font().pointSize(), 15);
    EXPECT_NE(w.RatingScrollBar->font().pointSize(), 15) << "the slider keeps its own look";
    EXPECT_EQ(background(w.URLTypeRadioGroup), QColor(0, 255, 0));
    EXPECT_EQ(w.SitesListBox->palette().color(QPalette::Base), QColor(0, 128, 0));
    // 0x0000FFFF sets the red and green bytes, which gives yellow text on the green background.
    EXPECT_EQ(w.SitesListBox->palette().color(QPalette::Text), QColor(255, 255, 0));
    EXPECT_EQ(w.SitesListBox->font().pointSize(), 14);
    // A row must be at least as high as a line of the 14 point font, or the text would be clipped.
    EXPECT_GE(w.SitesListBox->ItemHeight(), QFontMetrics(w.SitesListBox->font()).height());
    // The category window has no colour of its own in the file; it follows the list box.
    EXPECT_EQ(w.CatSummDialogBox->CatSummListbox->palette().color(QPalette::Base), QColor(0, 128, 0));
}

// The caption belongs to a pair of site type and field, so renaming it for FTP must leave the WWW
// caption alone.
TEST_F(FieldAppearanceTest, ALabelIsRenamedForTheShownSiteTypeOnly)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    struct Case {
        const char* name;
        const char* answer; // null: Cancel
        const char* caption;
    };
    // The cases run in order on one window and build on each other: the cancelled case expects
    // "Server:" because the first one put it there.
    for (const Case& c :
         {Case{"renamed", "Server:", "Server:"}, Case{"cancelled", nullptr, "Server:"}, Case{"emptied", "", ""}}) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a flag left by the previous one cannot satisfy the check
        // below.
        w.SetModified(false);
        QMenu* menu = openLabelMenu(w.HostNameLabel);
        // Read before the dialog is answered, because the prompt and the initial text must both
        // show the caption as it was.
        const QString old = w.HostNameLabel->text();
        ModalBox boxes;
        answerInput(boxes, "Change Field Name", "Old Field Name:\t" + old, old, c.answer);
        choose(menu, w.ChangeLabel);
        boxes.verify();
        EXPECT_EQ(w.HostNameLabel->text(), c.caption);
        EXPECT_EQ(w.SiteDatabase->GetFieldLabel(SiteTypes::FTP, SiteFields::HostName), c.caption);
        EXPECT_TRUE(w.DatabaseModified) << "also a cancelled or unchanged name";
    }
    // Checked in the database first and then on the label, after the switch has loaded the
    // captions of the other type.
    EXPECT_EQ(w.SiteDatabase->GetFieldLabel(SiteTypes::WWW, SiteFields::HostName), "URL:");
    switchType(SiteTypes::WWW);
    EXPECT_EQ(w.HostNameLabel->text(), "URL:");
}

TEST_F(FieldAppearanceTest, HideFieldHidesTheFieldForTheShownTypeOnly)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    w.SetModified(false);
    // The port number row lies below the rating row, so its position tells whether the gap was
    // closed.
    const int portTop = w.PortNumberLabel->y();
    choose(openLabelMenu(w.RatingLabel), w.HideField);
    EXPECT_TRUE(w.RatingLabel->isHidden());
    EXPECT_TRUE(w.RatingScrollBar->isHidden());
    EXPECT_LT(w.PortNumberLabel->y(), portTop) << "the rows below close up";
    EXPECT_FALSE(w.SiteDatabase->GetFieldVisible(SiteTypes::FTP, SiteFields::Rating));
    EXPECT_TRUE(w.DatabaseModified);

    // Telnet still shows the field, and returning to FTP hides it again, so the state is looked up
    // by type at each switch.
    switchType(SiteTypes::Telnet);
    EXPECT_FALSE(w.RatingLabel->isHidden());
    switchType(SiteTypes::FTP);
    EXPECT_TRUE(w.RatingScrollBar->isHidden());

    // The URL-type group is its own control: hidden, it stays hidden across
    // switches; the displayed-fields dialog's refresh brings it back.
    switchType(SiteTypes::WWW);
    choose(openLabelMenu(w.URLTypeRadioGroup), w.HideField);
    EXPECT_TRUE(w.URLTypeRadioGroup->isHidden());
    switchType(SiteTypes::FTP);
    switchType(SiteTypes::WWW);
    EXPECT_TRUE(w.URLTypeRadioGroup->isHidden());
    // Setting the flag changes only the database; the call after it applies the flags to the
    // controls.
    w.SiteDatabase->SetFieldVisible(SiteTypes::WWW, SiteFields::URLType, true);
    w.ShowFieldsForType();
    EXPECT_FALSE(w.URLTypeRadioGroup->isHidden());
}

TEST_F(FieldAppearanceTest, CtrlHActsOnlyOnTheControlWhosePopupIsOpen)
{
    TCorvaneMainWindow& w = open();
    w.SetModified(false);
    // Triggers the action directly, with no control for it to act on, so it must leave the
    // database unmarked.
    w.HideField->trigger();
    EXPECT_FALSE(w.DatabaseModified) << "no pop-up was ever open";

    QMenu* menu = openLabelMenu(w.User1Label);
    // The key goes to the open pop-up itself, the place where a user's key press would arrive.
    QTest::keyClick(menu, Qt::Key_H, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(w.User1Label->isHidden());
    EXPECT_TRUE(w.User1EditBox->isHidden());
    EXPECT_FALSE(w.User2Label->isHidden());

    w.SetModified(false);
    menu = openLabelMenu(w.User2Label);
    // Escape closes the pop-up without a choice. The short wait lets the closing finish before the
    // action is triggered, which must then no longer find User2Label as its target.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::qWait(20);
    w.HideField->trigger();
    EXPECT_FALSE(w.User2Label->isHidden()) << "the pop-up has closed";
    EXPECT_FALSE(w.DatabaseModified);
}

TEST_F(FieldAppearanceTest, AFontForAllFieldsIsShownAtOnceAndKeptInTheFile)
{
    TCorvaneMainWindow& w = open();
    // Kept for comparison, because the slider is the one control expected to ignore the font for
    // all fields.
    const QFont sliderFont = w.RatingScrollBar->font();
    w.SetModified(false);
    QMenu* menu = openLabelMenu(w.IPAddressLabel);
    ModalBox boxes;
    answerFont(boxes, serif(13));
    choose(menu, w.ChangeFontAll);
    boxes.verify();

    // The rating slider is missing from this list on purpose; its font is compared with the
    // earlier copy below.
    const std::initializer_list<QWidget*> all = {
        w.SiteNameLabel,     w.SiteNameEditBox,  w.HostNameLabel,      w.HostNameEditBox, w.IPAddressLabel,
        w.IPAddressEditBox,  w.DescriptionLabel, w.DescriptionEditBox, w.RatingLabel,     w.PortNumberLabel,
        w.PortNumberEditBox, w.User1Label,       w.User1EditBox,       w.User2Label,      w.User2EditBox,
        w.LoginNameLabel,    w.LoginNameEditBox, w.PasswordLabel,      w.PasswordEditBox, w.URLTypeRadioGroup};
    for (QWidget* widget : all) {
        EXPECT_EQ(widget->font().family(), "Liberation Serif") << widget->objectName().toStdString();
        EXPECT_EQ(widget->font().pointSize(), 13) << widget->objectName().toStdString();
        EXPECT_TRUE(widget->font().bold()) << widget->objectName().toStdString();
    }
    EXPECT_EQ(w.RatingScrollBar->font(), sliderFont);
    // Goes through the field numbers 0 to Count - 1, so fields without a widget in the list above
    // are covered too.
    for (SiteField field = 0; field < SiteFields::Count; ++field)
        EXPECT_EQ(w.SiteDatabase->GetFieldFont(field).Name(), "Liberation Serif") << field;
    EXPECT_TRUE(w.DatabaseModified);

    // The old window is gone after this call, so the checks below use the new one.
    TCorvaneMainWindow& again = saveAndReopen();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{again.User2EditBox, again.DescriptionEditBox, again.SiteNameLabel})
        EXPECT_EQ(widget->font().pointSize(), 13) << widget->objectName().toStdString();
    EXPECT_EQ(again.SiteDatabase->GetFieldFont(SiteFields::Alias).Size(), 13);
}

// The stored "Arial" is shown as its metric twin; OK on it changes nothing
// of the font.
TEST_F(FieldAppearanceTest, TheFontDialogOpensOnTheFontShown)
{
    TCorvaneMainWindow& w = open();
    // A copy taken before the dialog opens. Pressing OK must not replace the stored font with the
    // substitute that the dialog displays.
    const FontInfo stored = w.SiteDatabase->GetFieldFont(SiteFields::HostName);
    QMenu* menu = openLabelMenu(w.HostNameLabel);
    ModalBox boxes;
    boxes.expect()
        .inspect([](QWidget* box) {
            const QFont shown = qobject_cast<QFontDialog*>(box)->currentFont();
            EXPECT_EQ(shown.family(), "Liberation Sans");
            EXPECT_EQ(shown.pointSize(), 9);
            EXPECT_FALSE(shown.bold());
            EXPECT_FALSE(shown.italic());
        })
        .press("OK");
    choose(menu, w.ChangeFont);
    boxes.verify();
    EXPECT_EQ(w.SiteDatabase->GetFieldFont(SiteFields::HostName), stored);
    // QFont::family() gives the name asked for, not the font found for it, so the label still
    // answers "Arial".
    EXPECT_EQ(w.HostNameLabel->font().family(), "Arial");
}

// The font of a single field goes to its label at once, but to its edit box only when the file is
// next opened. The font for all fields differs in this: it reaches the boxes immediately.
TEST_F(FieldAppearanceTest, AFieldsFontReachesItsBoxWhenTheFileIsOpenedAgain)
{
    TCorvaneMainWindow& w = open();
    const QFont boxFont = w.DescriptionEditBox->font();
    QMenu* menu = openLabelMenu(w.DescriptionLabel);
    ModalBox boxes;
    answerFont(boxes, serif(16));
    choose(menu, w.ChangeFont);
    boxes.verify();
    EXPECT_EQ(w.DescriptionLabel->font().pointSize(), 16);
    EXPECT_EQ(w.DescriptionEditBox->font(), boxFont);
    EXPECT_EQ(w.SiteDatabase->GetFieldFont(SiteFields::Description).Size(), 16);
    // Another field keeps its 9 points, so only the chosen field was written.
    EXPECT_EQ(w.SiteDatabase->GetFieldFont(SiteFields::SiteName).Size(), 9);

    TCorvaneMainWindow& again = saveAndReopen();
    EXPECT_EQ(again.DescriptionEditBox->font().pointSize(), 16);
    EXPECT_EQ(again.DescriptionLabel->font().pointSize(), 16);
}

// A colour is stored by field without a site type, so one choice has to survive type switches as
// well as a save.
TEST_F(FieldAppearanceTest, ALabelColourHoldsForEveryTypeAndIsSaved)
{
    TCorvaneMainWindow& w = open();
    QMenu* menu = openLabelMenu(w.SiteNameLabel);
    ModalBox boxes;
    answerColor(boxes, Red);
    choose(menu, w.ChangeColor);
    boxes.verify();
    EXPECT_EQ(background(w.SiteNameLabel), Red);
    // The neighbouring label guards against the colour being applied to all of them.
    EXPECT_NE(background(w.HostNameLabel), Red);
    for (SiteType type : {SiteTypes::EMail, SiteTypes::Telnet}) {
        switchType(type);
        EXPECT_EQ(background(w.SiteNameLabel), Red) << int(type);
    }

    // The dialog opens with the colour last chosen in it.
    menu = openLabelMenu(w.HostNameLabel);
    ModalBox next;
    // The dialog is opened for HostNameLabel, whose own colour is not red, so the initial red can
    // only come from the earlier choice for the site name.
    next.expect()
        .inspect([](QWidget* box) { EXPECT_EQ(qobject_cast<QColorDialog*>(box)->currentColor(), Red); })
        .press("Cancel");
    choose(menu, w.ChangeColor);
    next.verify();

    TCorvaneMainWindow& again = saveAndReopen();
    EXPECT_EQ(background(again.SiteNameLabel), Red);
    EXPECT_EQ(again.SiteDatabase->GetFieldColor(SiteFields::SiteName), 0x000000FF);
}

TEST_F(FieldAppearanceTest, AColourForAllLabelsColoursEveryLabelAndTheUrlGroup)
{
    TCorvaneMainWindow& w = open();
    QMenu* menu = openLabelMenu(w.PortNumberLabel);
    ModalBox boxes;
    // Blue is used because it shows a wrong byte order: it must be stored as 0x00FF0000, whereas
    // 0x000000FF would be red.
    answerColor(boxes, QColor(0, 0, 255));
    choose(menu, w.ChangeColorAll);
    boxes.verify();
    for (QWidget* label : std::initializer_list<QWidget*>{
             w.SiteNameLabel, w.HostNameLabel, w.IPAddressLabel, w.DescriptionLabel, w.RatingLabel, w.PortNumberLabel,
             w.User1Label, w.User2Label, w.LoginNameLabel, w.PasswordLabel, w.URLTypeRadioGroup})
        EXPECT_EQ(background(label), QColor(0, 0, 255)) << label->objectName().toStdString();
    for (SiteField field = 0; field < SiteFields::Count; ++field)
        EXPECT_EQ(w.SiteDatabase->GetFieldColor(field), 0x00FF0000) << field;
}

// A cancelled font or colour dialog changes nothing and marks nothing.
TEST_F(FieldAppearanceTest, ACancelledDialogChangesNothing)
{
    TCorvaneMainWindow& w = open();
    struct Case {
        const char* name;
        // A pointer to member lets the table name the actions without a window; the loop applies
        // it to the open one with w.*c.item.
        QAction* TCorvaneMainWindow::*item;
        // Selects the pop-up the item is in: true for the label's, false for the list's. The next
        // flag selects the kind of dialog to answer.
        bool labelMenu;
        bool font;
    };
    const Case cases[] = {
        {"Change Font", &TCorvaneMainWindow::ChangeFont, true, true},
        {"Change Color", &TCorvaneMainWindow::ChangeColor, true, false},
        {"Change Font (ALL)", &TCorvaneMainWindow::ChangeFontAll, true, true},
        {"Change Color (ALL)", &TCorvaneMainWindow::ChangeColorAll, true, false},
        {"ListBox Color", &TCorvaneMainWindow::ListBoxColor, false, false},
        {"ListBox Font", &TCorvaneMainWindow::ListBoxFont, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.SetModified(false);
        // Copies just the DatabaseFieldInfo part of the database, which is why the comparison
        // below casts to that type first.
        const DatabaseFieldInfo before = *w.SiteDatabase;
        // The widgets are remembered as well as the database, since a cancelled choice could
        // otherwise leave a trace on the screen alone.
        const QFont labelFont = w.HostNameLabel->font();
        const QPalette listPalette = w.SitesListBox->palette();
        QMenu* menu = c.labelMenu ? openLabelMenu(w.HostNameLabel) : openListMenu();
        ModalBox boxes;
        // The dialog really receives a new value before Cancel is pressed, so the test would
        // notice if that value were taken over.
        if (c.font)
            answerFont(boxes, serif(20), false);
        else
            answerColor(boxes, Red, false);
        choose(menu, w.*c.item);
        boxes.verify();
        EXPECT_TRUE(static_cast<const DatabaseFieldInfo&>(*w.SiteDatabase) == before);
        EXPECT_EQ(w.HostNameLabel->font(), labelFont);
        EXPECT_NE(background(w.HostNameLabel), Red);
        EXPECT_EQ(w.SitesListBox->palette(), listPalette);
        EXPECT_FALSE(w.DatabaseModified);
    }
}

TEST_F(FieldAppearanceTest, TheListsColourAndFontReachTheCategoryWindow)
{
    TCorvaneMainWindow& w = open();
    // The category window is shown before the changes, so they must reach a window that is already
    // open.
    w.CategorySummaryClick();
    w.SetModified(false);
    {
        // The block ends this ModalBox before the next one is created, which keeps the two dialogs
        // apart.
        ModalBox boxes;
        answerColor(boxes, QColor(0, 64, 0));
        choose(openListMenu(), w.ListBoxColor);
        boxes.verify();
    }
    EXPECT_EQ(w.SitesListBox->palette().color(QPalette::Base), QColor(0, 64, 0));
    // Green 64 is 0x40 in the middle byte, hence 0x00004000.
    EXPECT_EQ(w.SiteDatabase->GetListBoxColor(), 0x00004000);
    EXPECT_TRUE(w.DatabaseModified);
    {
        ModalBox boxes;
        answerFont(boxes, serif(18));
        choose(openListMenu(), w.ListBoxFont);
        boxes.verify();
    }
    EXPECT_EQ(w.SitesListBox->font().pointSize(), 18);
    EXPECT_EQ(w.SiteDatabase->GetListBoxFont().Color(), 0x00FFFFFF) << "the list keeps its text colour";
    QListWidget* categories = w.CatSummDialogBox->CatSummListbox;
    EXPECT_EQ(categories->palette().color(QPalette::Base), QColor(0, 64, 0));
    EXPECT_EQ(categories->font().pointSize(), 18);
    EXPECT_EQ(categories->selectedItems().size(), 1) << "the category shown stays selected";
}

// One name is shown in four places, and the ampersand case separates them: Qt reads a single & in
// a tab or group box title as a shortcut mark, so it is doubled there, while the database and the
// list keep it single.
TEST_F(FieldAppearanceTest, ARenamedCategoryShowsInTheTabTheEntryAndTheCategoryWindow)
{
    TCorvaneMainWindow& w = open();
    clickTab(2);
    w.CategorySummaryClick();
    struct Case {
        const char* name;
        const char* answer; // null: Cancel
        const char* stored;
        const char* tab;
    };
    for (const Case& c : {Case{"renamed", "Work", "Work", "Work"}, Case{"cancelled", nullptr, "Work", "Work"},
                          Case{"an ampersand shown as it is", "R&D", "R&D", "R&&D"}, Case{"emptied", "", "", ""}}) {
        SCOPED_TRACE(c.name);
        w.SetModified(false);
        // Read anew for each case, because the prompt must show the name the previous case left
        // behind.
        const QString old = QString::fromStdString(w.SiteDatabase->GetCategoryName(2));
        ModalBox boxes;
        answerInput(boxes, "Change Category Name", "Old Category Name:\t" + old, old, c.answer);
        choose(openListMenu(), w.ChangeCategoryName);
        boxes.verify();
        EXPECT_EQ(w.SiteDatabase->GetCategoryName(2), c.stored);
        EXPECT_EQ(w.CategoryTabSet->tabText(2), c.tab);
        // The title uses the tab's form of the name, so "R&D" gives "Site Entry (R&&D)".
        EXPECT_EQ(w.SiteEntryGroupBox->title(), QString("Site Entry (") + c.tab + ")");
        EXPECT_EQ(w.CatSummDialogBox->CatSummListbox->item(2)->text(), c.stored);
        EXPECT_TRUE(w.CatSummDialogBox->CatSummListbox->selectedItems().isEmpty())
            << "no line is selected until the main window selects one";
        EXPECT_TRUE(w.DatabaseModified);
    }
    // Choosing another tab makes the main window select a line again, after the rename had cleared
    // the selection.
    clickTab(3);
    EXPECT_EQ(w.CatSummDialogBox->CatSummListbox->selectedItems().size(), 1);
}

TEST_F(FieldAppearanceTest, ACategoryNameIsCutTo255Characters)
{
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    boxes.expect("Change Category Name")
        .inspect([](QWidget* dialog) { qobject_cast<QInputDialog*>(dialog)->setTextValue(QString(300, 'n')); })
        .press("OK");
    // No tab was clicked, so the name changed is that of category 0.
    choose(openListMenu(), w.ChangeCategoryName);
    boxes.verify();
    // Of the 300 characters typed, the first 255 remain, in the database and on the tab alike.
    EXPECT_EQ(w.SiteDatabase->GetCategoryName(0), std::string(255, 'n'));
    EXPECT_EQ(w.CategoryTabSet->tabText(0).size(), 255);
}

} // namespace
} // namespace wavenest::test
