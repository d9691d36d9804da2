// The application object of the figures taken through the widgets.
#include "BenchApplication.h"

#include <QApplication>

#include <cstdlib>

namespace wavenest::bench {

QApplication& BenchApplication()
{
    static int argc = 1;
    static char name[] = "wavenest_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

} // namespace wavenest::bench
