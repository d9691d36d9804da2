#pragma once

#include "platform/HelpTopics.h"

class QAction;
class QApplication;
class QObject;
class QWidget;

namespace wavenest {

// Help topics carried by widgets and menu actions; HelpTopic::None when
// they have none.
void setHelpContext(QWidget* widget, HelpTopic context);
void setHelpContext(QAction* action, HelpTopic context);
HelpTopic helpContext(const QWidget* widget);
HelpTopic helpContext(const QAction* action);

// The context that F1 opens for a widget: its own, else the nearest parent's.
HelpTopic effectiveHelpContext(const QWidget* widget);

// The context that F1 opens over an open menu: the highlighted action's,
// else that of the menu itself and the menus it hangs from.
HelpTopic effectiveHelpContext(const QAction* highlighted, const QWidget* menu);

// Installs the application-wide F1 handler: F1 opens the help topic of the
// focused widget, or of the highlighted item while a menu is open.
void installHelpKeyHandler(QApplication& app);

} // namespace wavenest
