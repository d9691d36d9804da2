/*
 * Checks the help window from request to shown text, the cutting of single topics out of the help
 * document, the mapping of Windows file names, and the help file shipped with the program. The
 * window tests work on a generated help file in a temporary folder and reach the window through
 * lastHelpWindow(). The shipped file is read straight from the source tree and goes through the
 * same TopicHtml() that the tests here check on a small document.
 */
#include "platform/HelpWindow.h"

#include "platform/LocalFile.h"
#include "support/gui_HelpFixture.h"
#include "support/gui_ModalBox.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

namespace wavenest {
namespace {

using test::ModalBox;

// Expects the help's message box and copies its text into the caller's string, which must live
// until the box has been handled. The step is returned so that the caller can add the button to
// press.
ModalBox::Step& expectHelpMessage(ModalBox& box, QString& text)
{
    return box.expect("Wavenest Help").inspect([&text](QWidget* w) {
        auto* message = qobject_cast<QMessageBox*>(w);
        // A failed ASSERT leaves only this lambda. The text then stays empty, and the caller's own
        // checks on it fail as well.
        ASSERT_NE(message, nullptr);
        text = message->text();
    });
}

TEST(HelpWindow, OpensAContextTopicAndTheTwoHelpCommands)
{
    test::HelpFileFolder folder({HelpTopic::SiteTypeAndToolButtons, HelpTopic::WinsockTools});
    ASSERT_TRUE(showHelpTopic(HelpTopic::WinsockTools));
    HelpWindow* help = lastHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(help->CurrentTopic(), "39");
    EXPECT_TRUE(help->Browser()->toPlainText().contains("Text of topic 39"));
    // The folder holds topic 18 too, so this shows that the browser gets one topic and not the
    // whole document.
    EXPECT_FALSE(help->Browser()->toPlainText().contains("Topic 18"));

    ASSERT_TRUE(showHelpContents());
    EXPECT_EQ(lastHelpWindow()->CurrentTopic(), "Contents");
    ASSERT_TRUE(showHelpOnHelp());
    EXPECT_EQ(lastHelpWindow()->CurrentTopic(), "UsingHelp");
    help->close();
}

TEST(HelpWindow, FollowsLinksBetweenTopics)
{
    test::HelpFileFolder folder({HelpTopic::DatabasePassword});
    ASSERT_TRUE(showHelpContents());
    HelpWindow* help = lastHelpWindow();
    // The signal is emitted by hand in place of a mouse click. The part after # is the name of the
    // topic, here 24, the database password.
    emit help->Browser()->anchorClicked(QUrl("#24"));
    EXPECT_EQ(help->CurrentTopic(), "24");
    help->close();
}

TEST(HelpWindow, MissingFileOrTopicGivesAMessage)
{
    test::TempCurrentDir empty;
    ModalBox box;
    QString missingFile, missingTopic;
    // The expectation must stand before the call, since the message box is answered while
    // showHelpTopic() is still running.
    expectHelpMessage(box, missingFile).press("OK");
    EXPECT_FALSE(showHelpTopic(HelpTopic::SaveDatabase));

    // From here on a help file can be found, so the second request fails for its topic and not for
    // the file.
    test::HelpFileFolder folder({HelpTopic::SaveDatabase});
    expectHelpMessage(box, missingTopic).press("OK");
    EXPECT_FALSE(showHelpTopic(static_cast<HelpTopic>(77))); // a number no topic has
    box.verify();
    EXPECT_TRUE(missingFile.contains("WAVENEST.HLP cannot be found")) << missingFile.toStdString();
    EXPECT_TRUE(missingTopic.contains("\"77\"")) << missingTopic.toStdString();
}

TEST(HelpWindow, TopicRunsToTheNextHeading)
{
    // The first topic ends where the next h2 begins, even if that heading carries attributes. The
    // last one has no heading after it and ends before the closing body tag. An unknown name gives
    // an empty string.
    const QString doc = "<body><h2><a name=\"1\"></a>One</h2><p>a</p>"
                        "<h2 class=\"t\"><a name=\"2\"></a>Two</h2><p>b</p></body>";
    EXPECT_EQ(HelpWindow::TopicHtml(doc, "1"), "<h2><a name=\"1\"></a>One</h2><p>a</p>");
    EXPECT_EQ(HelpWindow::TopicHtml(doc, "2"), "<h2 class=\"t\"><a name=\"2\"></a>Two</h2><p>b</p>");
    EXPECT_TRUE(HelpWindow::TopicHtml(doc, "3").isEmpty());
}

TEST(LocalFile, MapsTheWindowsFormAndFindsTheNameWithoutCase)
{
    test::TempCurrentDir folder;
    // With no such file in the folder only the separators change, and the name keeps its capitals.
    // Once wavenest.hlp exists, the same request returns the spelling found on disk.
    EXPECT_EQ(localFilePath(".\\WAVENEST.HLP"), "./WAVENEST.HLP");
    EXPECT_EQ(localFilePath("data\\sites.sdb"), "data/sites.sdb");
    test::writeFileBytes(folder.file("wavenest.hlp"), "x");
    EXPECT_EQ(localFilePath(".\\WAVENEST.HLP"), "./wavenest.hlp");
}

// Every help topic that the program's windows, dialogs and problem boxes
// can name has its section in the shipped help file.
TEST(ShippedHelpFile, HasATopicForEveryContextInUse)
{
    // The shipped files lie beside the test data, in the source tree.
    QFile file(QDir::cleanPath(QStringLiteral(WAVENEST_TEST_DATA "/../../assets/WAVENEST.HLP")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString document = QString::fromUtf8(file.readAll());
    for (HelpTopic helpTopic : AllHelpTopics) {
        const int context = helpContextNumber(helpTopic);
        const QString topic = HelpWindow::TopicHtml(document, QString::number(context));
        EXPECT_FALSE(topic.isEmpty()) << "no topic " << context;
        // Tags are removed and white space is collapsed before counting, so markup cannot make up
        // the length: a section needs more than 40 characters of readable text.
        EXPECT_GT(QString(topic).remove(QRegularExpression("<[^>]*>")).simplified().size(), 40) << "topic " << context;
    }
    EXPECT_FALSE(HelpWindow::TopicHtml(document, ContentsTopic).isEmpty());
    EXPECT_FALSE(HelpWindow::TopicHtml(document, UsingHelpTopic).isEmpty());
    // Every link inside the file leads to a topic of the file.
    auto links = QRegularExpression("href=\"#([^\"]+)\"").globalMatch(document);
    // Takes the name between # and the closing quote of each link, so href="#24" is looked up as
    // 24.
    while (links.hasNext()) {
        const QString target = links.next().captured(1);
        EXPECT_FALSE(HelpWindow::TopicHtml(document, target).isEmpty()) << "dangling link " << target.toStdString();
    }
}

// Where the user sets a password, the help says what it is worth.
TEST(ShippedHelpFile, PasswordTopicSaysThePasswordIsNoEncryption)
{
    QFile file(QDir::cleanPath(QStringLiteral(WAVENEST_TEST_DATA "/../../assets/WAVENEST.HLP")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Without tags and with single spaces, a phrase is still found when the file breaks it over
    // two lines or marks up part of it.
    const QString topic = HelpWindow::TopicHtml(QString::fromUtf8(file.readAll()), "24")
                              .remove(QRegularExpression("<[^>]*>"))
                              .simplified();
    EXPECT_TRUE(topic.contains("keeps casual readers out")) << topic.toStdString();
    EXPECT_TRUE(topic.contains("no encryption")) << topic.toStdString();
}

} // namespace
} // namespace wavenest
