#pragma once

#include <QApplication>
#include <QString>

#include <functional>

namespace wavenest {

// The Qt application with the program's default error box: an exception that
// reaches the event dispatch is shown in a message box with its text (a
// SilentAbort shows nothing) and the program goes on. It also installs the
// F1 handler of the help layer and the care of the file dialogs.
class WavenestApplication : public QApplication {
    Q_OBJECT
public:
    WavenestApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the handler; an exception it raises goes to the error box and the
    // result is false.
    static bool RunGuarded(const std::function<bool()>& handler);

    // The error box itself.
    static void ShowError(const QString& text);
};

} // namespace wavenest
