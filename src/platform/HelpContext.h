#pragma once

class QAction;
class QApplication;
class QObject;
class QWidget;

namespace wavenest {

// Help context numbers of the help file, carried by widgets and menu actions;
// 0 means none.
void setHelpContext(QWidget* widget, int context);
void setHelpContext(QAction* action, int context);
int helpContext(const QWidget* widget);
int helpContext(const QAction* action);

// The context that F1 opens for a widget: its own, else the nearest parent's.
int effectiveHelpContext(const QWidget* widget);

// The context that F1 opens over an open menu: the highlighted action's,
// else that of the menu itself and the menus it hangs from.
int effectiveHelpContext(const QAction* highlighted, const QWidget* menu);

// Installs the application-wide F1 handler: F1 opens the help topic of the
// focused widget, or of the highlighted item while a menu is open.
void installHelpKeyHandler(QApplication& app);

} // namespace wavenest
