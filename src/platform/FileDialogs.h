#pragma once

class QFileDialog;

namespace wavenest {

// A name filter whose pattern is "*.*" matches every file in the dialog, as it
// does on the platform the program's filters come from; here many file names
// have no dot at all. The shown filter text stays as it is. Call it once,
// after the dialog's filters are set; it follows the filter chosen from then on.
void letStarDotStarMatchEveryFile(QFileDialog* dialog);

} // namespace wavenest
