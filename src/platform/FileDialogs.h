#pragma once

class QFileDialog;

namespace wavenest {

// The dialog's file list matches each filter's patterns as the platform the
// program's filters come from did: in any letter case ("*.htm" lists
// BOOKMARK.HTM), "*.*" every file (here many names have no dot at all), and
// "*.htm" also the long form "*.html" that browsers export. The shown filter
// texts and their order (the filter indexes) stay as they are. Call it once,
// after the dialog's filters are set; it follows the filter chosen from then on.
void matchFiltersAsTheirPlatformDid(QFileDialog* dialog);

} // namespace wavenest
