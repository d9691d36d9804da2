/*
 * Events that Qt dispatches pass through notify, which runs them inside RunGuarded, so an
 * exception ends in ShowError instead of unwinding through Qt's event loop; one flag shared by all
 * ShowError calls lets a single box be up at a time.
 */
#include "platform/WavenestApplication.h"

#include "platform/FileDialogs.h"
#include "platform/HelpContext.h"
#include "settings/Errors.h"

#include <QMessageBox>

#include <exception>

namespace wavenest {

namespace {

// An error raised while the error box is up (for instance by a repaint behind
// it) is not stacked on top of it.
bool showingError = false;

} // namespace

WavenestApplication::WavenestApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installHelpKeyHandler(*this);
    tidyFileDialogs(*this);
}

bool WavenestApplication::notify(QObject* receiver, QEvent* event)
{
    return RunGuarded([&] { return QApplication::notify(receiver, event); });
}

bool WavenestApplication::RunGuarded(const std::function<bool()>& handler)
{
    try {
        return handler();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(QObject::tr("An unexpected error occurred."));
    }
    // Reached only after a caught exception, so to the caller a handler that threw looks like one
    // that returned false.
    return false;
}

void WavenestApplication::ShowError(const QString& text)
{
    if (showingError)
        return;
    // The destructor clears the flag however the scope is left, so an exception out of the box
    // cannot silence later errors.
    struct Showing {
        Showing() { showingError = true; }
        ~Showing() { showingError = false; }
    } showing;
    QString title = QApplication::applicationDisplayName();
    if (title.isEmpty())
        title = QStringLiteral("Wavenest");
    QMessageBox::critical(QApplication::activeWindow(), title, text);
}

} // namespace wavenest
