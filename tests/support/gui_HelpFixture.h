#pragma once

#include "platform/HelpTopics.h"
#include "support/TempDir.h"

#include <initializer_list>
#include <string>

namespace wavenest::test {

// A small help file in a fresh current folder, with the topics "Contents",
// "UsingHelp" and the given ones, each under its context number.
class HelpFileFolder : public TempCurrentDir {
public:
    explicit HelpFileFolder(std::initializer_list<HelpTopic> topics)
    {
        std::string html = "<html><body>\n"
                           "<h2><a name=\"Contents\"></a>Contents</h2><p>All topics: <a href=\"#24\">24</a>.</p>\n"
                           "<h2><a name=\"UsingHelp\"></a>Using Help</h2><p>How help works.</p>\n";
        for (HelpTopic topic : topics) {
            const int context = helpContextNumber(topic);
            html += "<h2><a name=\"" + std::to_string(context) + "\"></a>Topic " + std::to_string(context) +
                "</h2><p>Text of topic " + std::to_string(context) + ".</p>\n";
        }
        html += "</body></html>\n";
        writeFileBytes(file("WAVENEST.HLP"), html);
    }
};

} // namespace wavenest::test
