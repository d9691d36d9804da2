#pragma once

#include "platform/HelpTopics.h"

#include <QString>
#include <QWidget>

#include <string_view>

class QTextBrowser;
class QUrl;

namespace wavenest {

// The help file keeps its Windows name; its topics are HTML sections whose
// headings carry an anchor named by context number ("23"), "Contents" or
// "UsingHelp".
inline constexpr std::string_view HelpFileName = ".\\WAVENEST.HLP";
inline constexpr const char* ContentsTopic = "Contents";
inline constexpr const char* UsingHelpTopic = "UsingHelp";

// A window that shows one topic of the help file at a time.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic and brings the window up. A missing file or topic gives
    // a message box instead and returns false.
    bool ShowTopic(const QString& topic);

    QString CurrentTopic() const { return currentTopic_; }
    QTextBrowser* Browser() const { return browser_; }

    // The local path of the help file.
    static QString FilePath();

    // The topics of a help document, by anchor name, as HTML sections.
    static QString TopicHtml(const QString& document, const QString& topic);

private:
    void FollowLink(const QUrl& link);
    void GoBack();

    QTextBrowser* browser_ = nullptr;
    QString currentTopic_;
    QStringList history_;
};

// Opens the help window at a topic. Opened while a modal dialog runs, the
// window belongs to that dialog, so that the user can read it beside the
// dialog that asked for it.
bool showHelpTopic(HelpTopic topic);
bool showHelpContents();
bool showHelpOnHelp();

// The help window that the last call used, or null.
HelpWindow* lastHelpWindow();

} // namespace wavenest
