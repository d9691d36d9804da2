/*
 * Tests the modal box that ShowProblem puts up: its texts, its buttons, the number it returns and
 * its help. ShowProblem does not return until the box is closed, so a test first queues on a
 * ModalBox what is to be done to the box, then calls ShowProblem, and last calls verify(). look()
 * is the shared step that copies the state of an open box into a BoxLook, which the test compares
 * after the call.
 */
#include "ui/ProbDlg.h"

#include "platform/HelpWindow.h"
#include "support/gui_HelpFixture.h"
#include "support/gui_ModalBox.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <vector>

namespace wavenest {
namespace {

using test::ModalBox;

// State copied out of the box while it is open. The checks run after ShowProblem has returned,
// when the dialog can no longer be asked: ProblemDialog is null by then.
struct BoxLook {
    QString title, problem, solution;
    bool helpVisible = false;
    bool okFocused = false;
};

// Queues a step for a box titled Problem that fills in seen. The step holds seen by reference, so
// seen must live until the box has been handled. The step is returned so that the caller can add
// the press that closes the box; without one ShowProblem would not return.
ModalBox::Step& look(ModalBox& box, BoxLook& seen)
{
    return box.expect("Problem").inspect([&seen](QWidget* w) {
        auto* dialog = qobject_cast<TProblemDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // The global pointer refers to the box only while it is open; the first test checks that
        // it is null again afterwards.
        EXPECT_EQ(dialog, ProblemDialog);
        seen.title = dialog->windowTitle();
        seen.problem = dialog->ProblemLabel->text();
        seen.solution = dialog->SolutionLabel->text();
        seen.helpVisible = dialog->HelpBtn->isVisible();
        seen.okFocused = dialog->OKBtn->hasFocus();
    });
}

TEST(ProbDlg, ContextZeroShowsOnlyOkAndReturnsOk)
{
    ModalBox box;
    BoxLook seen;
    look(box, seen).press("OK");
    EXPECT_EQ(ShowProblem(std::string("The file x does not exist!!"), std::string("Give a file that exists."),
                          HelpTopic::None),
              1);
    box.verify();
    EXPECT_EQ(seen.problem, "The file x does not exist!!");
    EXPECT_EQ(seen.solution, "Give a file that exists.");
    EXPECT_FALSE(seen.helpVisible);
    EXPECT_TRUE(seen.okFocused);
    EXPECT_EQ(ProblemDialog, nullptr);
}

TEST(ProbDlg, EnterClosesWithOkAndTheFrameWithCancel)
{
    ModalBox box;
    // Steps are used up in the order they were queued: the first box gets the Return key, the
    // second is closed by its frame.
    box.expect("Problem").key(Qt::Key_Return);
    box.expect("Problem").close();
    EXPECT_EQ(ShowProblem(QString("first"), QString("s"), HelpTopic::None), 1);
    // 2 is the box's own number for cancel; QDialog::Rejected would be 0.
    EXPECT_EQ(ShowProblem(QString("second"), QString("s"), HelpTopic::None), 2);
    box.verify();
}

TEST(ProbDlg, TwoCallsShowTwoBoxesInTurn)
{
    ModalBox box;
    BoxLook first, second;
    look(box, first).press("OK");
    look(box, second).press("OK");
    ShowProblem(QString("one"), QString("a"), HelpTopic::None);
    // Checked between the calls, to show that the first call used one step and left the second for
    // the next box.
    EXPECT_EQ(box.handled(), 1);
    ShowProblem(QString("two"), QString("b"), HelpTopic::AddSites);
    box.verify();
    EXPECT_EQ(first.problem, "one");
    EXPECT_EQ(second.problem, "two");
    // A topic other than None brings the Help button into view.
    EXPECT_TRUE(second.helpVisible);
}

TEST(ProbDlg, LongTextsAreCutAndCarriageReturnsBreakLines)
{
    ModalBox box;
    BoxLook seen, wide;
    look(box, seen).press("OK");
    look(box, wide).press("OK");
    // This letter is one UTF-16 unit but two bytes in UTF-8, so 255 left of 300 shows that the
    // limit counts characters and not bytes.
    ShowProblem(QString(300, QChar(0x00e9)), QString("password of the file: \rdb.sdb."), HelpTopic::None);
    QString faces;
    for (int i = 0; i < 300; ++i)
        faces += QString::fromUtf8("\xF0\x9F\x98\x80");
    // 300 faces are 600 UTF-16 units. A plain cut at 255 units would split the 128th face in its
    // middle.
    ShowProblem(faces, QString("s"), HelpTopic::None);
    box.verify();
    EXPECT_EQ(seen.problem.size(), 255);
    EXPECT_EQ(wide.problem, faces.left(510)); // 255 whole characters of two UTF-16 units
    // The lone carriage return becomes a line feed, and the short text is otherwise unchanged.
    EXPECT_EQ(seen.solution, "password of the file: \ndb.sdb.");
}

// A word too long for a line (a 255-character address) wraps inside the
// word, and a text of wide letters is drawn smaller, so that the whole text
// is in the box: texts that differ only in their last character look
// different. The solution keeps its place.
TEST(ProbDlg, ALongUnbrokenTextIsInTheBoxToItsEnd)
{
    // The texts have 254 and 252 characters, so with the digit added below they reach 255 and 253.
    // Neither is cut by the limit of 255, which would remove the very character that the pictures
    // are compared for.
    const QString texts[] = {
        "http://www.example.org/" + QString(231, QChar('w')),
        "An error has occurred when attempting to execute x-www-browser http://WWW.EXAMPLE.ORG/" +
            QString(152, QChar('W')) + " (ERROR CODE: ",
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ModalBox box;
        std::vector<QImage> problems, solutions;
        for (int i = 0; i < 2; ++i)
            box.expect("Problem")
                .inspect([&](QWidget* w) {
                    auto* dialog = static_cast<TProblemDialog*>(w);
                    // The label is drawn into an image, because its text() would hold the last
                    // character even if it were out of view.
                    problems.push_back(dialog->ProblemLabel->grab().toImage());
                    solutions.push_back(dialog->SolutionLabel->grab().toImage());
                })
                .press("OK");
        ShowProblem(text + "1", QString("Check the address."), HelpTopic::None);
        ShowProblem(text + "2", QString("Check the address."), HelpTopic::None);
        box.verify();
        ASSERT_EQ(problems.size(), 2u);
        EXPECT_NE(problems[0], problems[1]) << "the last character is in view";
        EXPECT_EQ(solutions[0], solutions[1]);
    }
}

TEST(ProbDlg, HelpOpensTheTopicAndLeavesTheBoxOpen)
{
    test::HelpFileFolder folder({HelpTopic::SaveDatabase});
    ModalBox box;
    QString topic, shown;
    bool stillOpen = false;
    // Help does not end the box, so the inspection runs with the box still open and a separate OK
    // is needed before ShowProblem returns.
    box.expect("Problem")
        .press("Help")
        .inspect([&](QWidget* w) {
            HelpWindow* help = lastHelpWindow();
            ASSERT_NE(help, nullptr);
            topic = help->CurrentTopic();
            shown = help->Browser()->toPlainText();
            stillOpen = w->isVisible();
            EXPECT_TRUE(help->isVisible());
        })
        .press("OK");
    EXPECT_EQ(ShowProblem(QString("There is nothing to save!"), QString("Add some sites."), HelpTopic::SaveDatabase),
              1);
    box.verify();
    EXPECT_EQ(topic, "23");
    EXPECT_TRUE(shown.contains("Topic 23"));
    EXPECT_TRUE(stillOpen);
}

} // namespace
} // namespace wavenest
