#pragma once

// Text between the standard library's strings and Qt's, and its length as
// the user sees it.

#include <QString>

#include <string>

namespace wavenest {

// A UTF-8 string of the lower layers as Qt text.
inline QString qt(const std::string& text) { return QString::fromStdString(text); }

// Characters as the user counts them: code points, a surrogate pair once.
inline int characterCount(const QString& text)
{
    int count = 0;
    for (QChar unit : text)
        if (!unit.isLowSurrogate())
            ++count;
    return count;
}

} // namespace wavenest
