#pragma once

#include <QString>

class QFileDialog;

namespace wavenest {

// Makes the dialog list, besides folders, only the files that can be run
// here (programs have no extension to filter by). The filter keeps its
// shown name; no default extension is added to a typed name.
void offerOnlyPrograms(QFileDialog* dialog, const QString& filterName);

} // namespace wavenest
