#pragma once

#include <string>
#include <string_view>

namespace wavenest {

// Text taken from an HTML file with its character references decoded:
// &amp; &lt; &gt; &quot; &apos; and numeric ones (&#39; &#x27;) stand for
// their characters. An "&" that starts no complete, known reference stays as
// it is, since browsers leave raw "&" in addresses. The text is UTF-8.
std::string decodeCharacterReferences(std::string_view text);

} // namespace wavenest
