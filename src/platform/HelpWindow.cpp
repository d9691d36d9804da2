/*
 * Shows sections of the HTML help file in a window with its own history. The free functions turn a
 * request into an anchor name, choose the window that can take input at that moment and call
 * ShowTopic on it. ShowTopic reads the file anew each time, has TopicHtml cut out the section and
 * records the topic being left. The buttons and links within the window lead back to ShowTopic as
 * well, except links that point outside the help file.
 */
#include "platform/HelpWindow.h"

#include "platform/LocalFile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace wavenest {

namespace {

// QPointer turns null by itself when its window is destroyed. A help window owned by a dialog goes
// with that dialog, so a plain pointer to the last used window would be left dangling.
QPointer<HelpWindow> applicationHelpWindow;
QPointer<HelpWindow> lastUsedHelpWindow;

const char* const HelpTitle = "Wavenest Help";

// The flag tells a file that cannot be opened from one that is merely empty, since both give an
// empty text.
QString readHelpFile(bool& found)
{
    QFile file(HelpWindow::FilePath());
    found = file.open(QIODevice::ReadOnly);
    return found ? QString::fromUtf8(file.readAll()) : QString();
}

// The window a request uses: the one of the running modal dialog, so that it
// is not blocked by it, or the application's own.
HelpWindow* helpWindowForRequest()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Looks only at the dialog's direct children, so repeated requests from one dialog reuse
        // its single help window and keep its history.
        auto* window = modal->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!window)
            window = new HelpWindow(modal);
        return window;
    }
    if (!applicationHelpWindow) {
        applicationHelpWindow = new HelpWindow;
        // This window has no parent to delete it, so the end of the application does. If it is
        // destroyed earlier, the next request creates a new one.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, applicationHelpWindow.data(), &QObject::deleteLater);
    }
    return applicationHelpWindow;
}

bool showHelp(const QString& topic)
{
    HelpWindow* window = helpWindowForRequest();
    // Recorded before the topic is shown, so lastHelpWindow() also gives the window of a request
    // that failed.
    lastUsedHelpWindow = window;
    return window->ShowTopic(topic);
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QString::fromLatin1(HelpTitle));
    setObjectName(QStringLiteral("HelpWindow"));
    // An open help window never keeps the program running after its main
    // window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(520, 420);

    auto* contents = new QPushButton(tr("&Contents"), this);
    auto* back = new QPushButton(tr("&Back"), this);
    auto* usingHelp = new QPushButton(tr("&Using Help"), this);
    auto* close = new QPushButton(tr("Close"), this);
    browser_ = new QTextBrowser(this);
    // Clicks then arrive as anchorClicked and go through FollowLink. If the browser followed links
    // itself, it would look for the target within the one section it holds, and the history would
    // miss the step.
    browser_->setOpenLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(usingHelp);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(QString::fromLatin1(ContentsTopic)); });
    connect(usingHelp, &QPushButton::clicked, this, [this] { ShowTopic(QString::fromLatin1(UsingHelpTopic)); });
    connect(back, &QPushButton::clicked, this, &HelpWindow::GoBack);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
}

QString HelpWindow::FilePath() { return localFilePath(HelpFileName); }

QString HelpWindow::TopicHtml(const QString& document, const QString& topic)
{
    // A topic runs from its heading to the next topic's heading.
    const QRegularExpression heading(QStringLiteral("<h2[^>]*>\\s*<a\\s+name=\"([^\"]+)\""),
                                     QRegularExpression::CaseInsensitiveOption);
    auto it = heading.globalMatch(document);
    while (it.hasNext()) {
        const auto match = it.next();
        // The whole anchor name must match, including its case, so "2" does not find "23".
        if (match.captured(1) != topic)
            continue;
        const qsizetype start = match.capturedStart();
        // The search for the next heading starts behind this one, or it would find the same
        // heading again. Only an <h2> with a named anchor ends a topic; a plain <h2> stays part of
        // it. The last topic runs to </body>, or to the end of the text if there is none.
        const auto next = heading.match(document, match.capturedEnd());
        qsizetype end = next.hasMatch() ? next.capturedStart()
                                        : document.indexOf(QLatin1String("</body>"), start, Qt::CaseInsensitive);
        if (end < 0)
            end = document.size();
        return document.mid(start, end - start);
    }
    return QString();
}

bool HelpWindow::ShowTopic(const QString& topic)
{
    bool found = false;
    const QString document = readHelpFile(found);
    // A help window not yet on screen cannot sensibly own the message box, so its parent does: the
    // modal dialog, or nothing for the application's window.
    QWidget* owner = isVisible() ? this : parentWidget();
    if (!found) {
        QMessageBox::warning(
            owner, QString::fromLatin1(HelpTitle),
            tr("The help file %1 cannot be found. Wavenest looks for it in the folder it was started from.")
                .arg(FilePath()));
        return false;
    }
    const QString section = TopicHtml(document, topic);
    if (section.isEmpty()) {
        QMessageBox::warning(owner, QString::fromLatin1(HelpTitle),
                             tr("The help file %1 holds no topic \"%2\".").arg(FilePath(), topic));
        return false;
    }
    // Reached only once the section is found, so a failed request leaves the history and the
    // displayed text alone. Showing the current topic again adds no entry, which would make Back
    // appear to do nothing.
    if (!currentTopic_.isEmpty() && currentTopic_ != topic)
        history_.append(currentTopic_);
    currentTopic_ = topic;
    browser_->setHtml(QStringLiteral("<html><body>") + section + QStringLiteral("</body></html>"));
    show();
    raise();
    activateWindow();
    return true;
}

void HelpWindow::FollowLink(const QUrl& link)
{
    // Only a bare fragment such as "#23" is a topic of this file. A link with a scheme or a path,
    // even "other.htm#23", goes to the desktop's program for it.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        ShowTopic(link.fragment());
        return;
    }
    QDesktopServices::openUrl(link);
}

void HelpWindow::GoBack()
{
    if (history_.isEmpty())
        return;
    const QString previous = history_.takeLast();
    // Cleared so that ShowTopic does not append the topic being left, which would make Back swing
    // between two topics. With Contents and 22 in the history and 23 on display, Back shows 22 and
    // leaves only Contents.
    currentTopic_.clear();
    ShowTopic(previous);
}

bool showHelpTopic(HelpTopic topic) { return showHelp(QString::number(helpContextNumber(topic))); }

bool showHelpContents() { return showHelp(QString::fromLatin1(ContentsTopic)); }

bool showHelpOnHelp() { return showHelp(QString::fromLatin1(UsingHelpTopic)); }

HelpWindow* lastHelpWindow() { return lastUsedHelpWindow; }

} // namespace wavenest
