/*
 * Attaches help topics to widgets and actions and opens the right one when F1 is pressed. A topic
 * is stored as a dynamic property on the object, so no widget class needs a member for it. The key
 * filter on the application looks first at an open menu, then at a highlighted menu bar title,
 * then at the focused widget, and searches upwards from there for the nearest topic. What it finds
 * goes to showHelpTopic; if it finds none, the key press continues on its normal way.
 */
#include "platform/HelpContext.h"

#include "platform/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace wavenest {

namespace {

constexpr const char* ContextProperty = "wavenestHelpContext";

void storeContext(QObject* object, HelpTopic context)
{
    if (object)
        object->setProperty(ContextProperty, helpContextNumber(context));
}

HelpTopic storedContext(const QObject* object)
{
    // A property that was never set reads as an invalid variant, whose toInt() is 0, the value of
    // HelpTopic::None; unset and set to None are therefore the same.
    return object ? static_cast<HelpTopic>(object->property(ContextProperty).toInt()) : HelpTopic::None;
}

HelpTopic menuContext(const QWidget* menu)
{
    // Climbs from a submenu to the menus that are its parents and stops at the first widget that
    // is not a menu, so a menu never takes over the topic of the window it belongs to.
    for (const QWidget* w = menu; w; w = w->parentWidget()) {
        const auto* m = qobject_cast<const QMenu*>(w);
        if (!m)
            break;
        if (const HelpTopic own = storedContext(m); own != HelpTopic::None)
            return own;
        // The menu's own title action is asked as well, so a topic set on the entry that opens a
        // submenu covers the items inside it.
        if (const HelpTopic ofAction = storedContext(m->menuAction()); ofAction != HelpTopic::None)
            return ofAction;
    }
    return HelpTopic::None;
}

void closeOpenMenus()
{
    // Closing one popup makes the one beneath it active, so the loop closes a whole chain of
    // submenus. A popup that refuses to close ends it, which would otherwise run forever.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, but F1 with Shift, Ctrl, Alt or Meta is left to others.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;

        HelpTopic context = HelpTopic::None;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The highlighted action must be read before the menus close, since a closed menu no
            // longer has one.
            context = effectiveHelpContext(menu->activeAction(), menu);
            closeOpenMenus();
        } else if (auto* bar = qobject_cast<QMenuBar*>(watched); bar && bar->activeAction()) {
            context = effectiveHelpContext(bar->activeAction(), nullptr);
        } else {
            QWidget* focus = QApplication::focusWidget();
            // Without a focused widget the receiver of the key is used; if that is not a widget
            // the cast gives null and the search ends in None.
            context = effectiveHelpContext(focus ? focus : qobject_cast<QWidget*>(watched));
        }
        if (context == HelpTopic::None)
            return false;
        // The key counts as handled even if the topic cannot be shown, because the help window has
        // then already told the user so.
        showHelpTopic(context);
        return true;
    }
};

} // namespace

void setHelpContext(QWidget* widget, HelpTopic context) { storeContext(widget, context); }

void setHelpContext(QAction* action, HelpTopic context) { storeContext(action, context); }

HelpTopic helpContext(const QWidget* widget) { return storedContext(widget); }

HelpTopic helpContext(const QAction* action) { return storedContext(action); }

HelpTopic effectiveHelpContext(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const HelpTopic context = storedContext(w); context != HelpTopic::None)
            return context;
        // The search ends at the window, so a dialog does not inherit the topic of the window that
        // owns it. A popup menu is a window too, but is passed through to reach its parent.
        if (w->isWindow() && qobject_cast<const QMenu*>(w) == nullptr)
            break;
    }
    return HelpTopic::None;
}

HelpTopic effectiveHelpContext(const QAction* highlighted, const QWidget* menu)
{
    if (const HelpTopic own = storedContext(highlighted); own != HelpTopic::None)
        return own;
    // A null menu stands for the menu bar. The title's own topic has been tried by now, so its
    // drop-down menu is next; without one, menuContext(nullptr) gives None.
    if (highlighted && !menu) {
        // A highlighted title in the menu bar: the context of its menu.
        if (const QMenu* sub = highlighted->menu())
            return menuContext(sub);
    }
    return menuContext(menu);
}

void installHelpKeyHandler(QApplication& app)
{
    // The static pointer makes further calls harmless: a second filter would handle the same key
    // press again whenever the first let it pass.
    static HelpKeyFilter* filter = nullptr;
    if (!filter) {
        filter = new HelpKeyFilter(&app);
        app.installEventFilter(filter);
    }
}

} // namespace wavenest
