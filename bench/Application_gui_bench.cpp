// The application object of the figures taken through the widgets.
#include "BenchApplication.h"

#include "settings/IniData.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace wavenest::bench {

namespace {
// Qt's notes on fonts and the platform would come between the figures.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
} // namespace

QApplication& benchApplication()
{
    static int argc = 1;
    static char name[] = "wavenest_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Made once and kept to the end: taken apart among the other statics at
    // exit, it would outlive parts of Qt it needs.
    static QApplication* app = [] {
        qInstallMessageHandler(quiet);
        return new QApplication(argc, argv);
    }();
    return *app;
}

RunFolder::RunFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
{
    for (const auto& entry : std::filesystem::directory_iterator(WAVENEST_ASSETS))
        if (entry.path().extension() == ".BMP")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(folder);
    InitSettingsFileName();
}

RunFolder::~RunFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

} // namespace wavenest::bench
