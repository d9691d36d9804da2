#pragma once

class QApplication;
class QFileDialog;

namespace wavenest {

// The dialog's file list matches each filter's patterns as the platform the
// program's filters come from did: in any letter case ("*.htm" lists
// BOOKMARK.HTM), "*.*" every file (here many names have no dot at all), and
// "*.htm" also the long form "*.html" that browsers export. The shown filter
// texts and their order (the filter indexes) stay as they are, and a dialog
// that hides the patterns lists by them all the same. Call it once, after
// the dialog's filters are set; it follows the filter chosen from then on.
void matchFiltersAsTheirPlatformDid(QFileDialog* dialog);

// Every file dialog of the application closes completely, its file-name
// completion list with it (left on the screen, the list would take the next
// click meant for another window), and opens with its file name selected, so
// that a name typed replaces the previous one. Once per application; more
// calls change nothing.
void tidyFileDialogs(QApplication& app);

} // namespace wavenest
