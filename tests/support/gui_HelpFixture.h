#pragma once

#include "support/TempDir.h"

#include <initializer_list>
#include <string>

namespace wavenest::test {

// A small help file in a fresh current folder, with the topics "Contents",
// "UsingHelp" and the given context numbers.
class HelpFileFolder : public TempCurrentDir {
public:
    explicit HelpFileFolder(std::initializer_list<int> contexts = {23, 24})
    {
        std::string html = "<html><body>\n"
                           "<h2><a name=\"Contents\"></a>Contents</h2><p>All topics: <a href=\"#24\">24</a>.</p>\n"
                           "<h2><a name=\"UsingHelp\"></a>Using Help</h2><p>How help works.</p>\n";
        for (int context : contexts)
            html += "<h2><a name=\"" + std::to_string(context) + "\"></a>Topic " + std::to_string(context) +
                "</h2><p>Text of topic " + std::to_string(context) + ".</p>\n";
        html += "</body></html>\n";
        writeFileBytes(file("WAVENEST.HLP"), html);
    }
};

} // namespace wavenest::test
