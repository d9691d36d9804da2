#pragma once

class QApplication;
class QFileDialog;

namespace wavenest {

// A name filter whose pattern is "*.*" matches every file in the dialog, as it
// does on the platform the program's filters come from; here many file names
// have no dot at all. The shown filter text stays as it is. Call it once,
// after the dialog's filters are set; it follows the filter chosen from then on.
void letStarDotStarMatchEveryFile(QFileDialog* dialog);

// Every file dialog of the application closes completely, its file-name
// completion list with it (left on the screen, the list would take the next
// click meant for another window), and opens with its file name selected, so
// that a name typed replaces the previous one. Once per application; more
// calls change nothing.
void tidyFileDialogs(QApplication& app);

} // namespace wavenest
