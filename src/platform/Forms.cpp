/*
 * Helpers that build windows and controls at fixed pixel places and give them fonts and colours.
 * Fonts come from namedFont, which adds substitutes to the requested family; setUpDialogForm uses
 * it through formFont. The control builders return objects owned by the parent passed in, so
 * callers must not delete them separately. showPaintedNow stands apart: it blocks its caller and
 * runs the event loop until the window has been drawn or the wait is over.
 */
#include "platform/Forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace wavenest {

namespace {

// Qt tries the families in order, so the requested one wins where it is installed. The sans and
// Century names must match in full, while "times" and "courier" may be any part: "Times New Roman"
// gives itself, Liberation Serif, DejaVu Serif and DejaVu Sans.
QStringList familiesFor(const QString& family)
{
    QStringList families{family};
    const QString lower = family.toLower();
    if (lower == QLatin1String("ms sans serif") || lower == QLatin1String("arial"))
        families << QStringLiteral("Liberation Sans");
    else if (lower == QLatin1String("century gothic"))
        families << QStringLiteral("URW Gothic");
    else if (lower == QLatin1String("century schoolbook"))
        families << QStringLiteral("C059") << QStringLiteral("DejaVu Serif");
    else if (lower.contains(QLatin1String("times")))
        families << QStringLiteral("Liberation Serif") << QStringLiteral("DejaVu Serif");
    else if (lower.contains(QLatin1String("courier")))
        families << QStringLiteral("Liberation Mono");
    families << QStringLiteral("DejaVu Sans");
    return families;
}

// Waits until the X server has carried out every request sent so far (the
// drawing included); nothing to do on other platforms.
void syncWithDisplayServer()
{
    // The interface is null unless the application runs on Qt's X11 platform, so other platforms
    // return below.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // The focus itself is of no interest. The server handles one connection's requests in order,
    // so waiting for this reply means the earlier ones are done. The reply is allocated by xcb and
    // must be freed here; a null one after a connection error is harmless to free.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

QFont namedFont(const QString& family, qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies(familiesFor(family));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont namedPixelFont(const QString& family, int pixelSize, bool bold)
{
    QFont font = namedFont(family, 8, bold);
    // A QFont holds one size unit at a time, so this replaces the 8 points passed above.
    font.setPixelSize(pixelSize);
    return font;
}

QFont formFont(bool bold) { return namedFont(QStringLiteral("MS Sans Serif"), 8, bold); }

// The size is that of the area inside the window frame, which the window system adds around it.
void setFixedClientSize(QWidget* form, int width, int height) { form->setFixedSize(width, height); }

void setUpDialogForm(QWidget* form, const QString& objectName, const QString& caption, int width, int height)
{
    form->setObjectName(objectName);
    form->setWindowTitle(caption);
    form->setFont(formFont());
    QPalette palette = form->palette();
    // Child widgets inherit this, so labels stay black even when the desktop theme has light text.
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
    setFixedClientSize(form, width, height);
}

QPushButton* dialogButton(QWidget* parent, const char* objectName, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setGeometry(place);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them. With this off, only a button explicitly made the default reacts to Enter that way.
    button->setAutoDefault(false);
    return button;
}

QGroupBox* groupBox(QWidget* parent, const char* objectName, const QString& caption, const QRect& place)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setGeometry(place);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* objectName, const QString& caption, const QRect& place)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setGeometry(place);
    return box;
}

void setSunkenPanel(QFrame* frame, int lineWidth)
{
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(lineWidth);
}

QFrame* sunkenPanel(QWidget* parent, const char* objectName, const QRect& place, int lineWidth)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(objectName));
    setSunkenPanel(panel, lineWidth);
    panel->setGeometry(place);
    return panel;
}

QTabBar* bottomTabSet(QWidget* parent, const char* objectName, const QString& styleSheet)
{
    auto* tabs = new QTabBar(parent);
    tabs->setObjectName(QString::fromLatin1(objectName));
    // The tabs hang downwards, for a bar placed below its pages. They keep their own width instead
    // of filling the bar, and scroll buttons appear when they do not fit.
    tabs->setShape(QTabBar::RoundedSouth);
    tabs->setDrawBase(false);
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(true);
    if (!styleSheet.isEmpty())
        tabs->setStyleSheet(styleSheet);
    return tabs;
}

QLabel* colouredLabel(QWidget* parent, const char* objectName, const QString& text, const QColor& colour,
                      const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    setTextColour(label, colour);
    label->setGeometry(place);
    return label;
}

void setFormColour(QWidget* form, const QColor& colour)
{
    // Needed when the form is a child widget, which would otherwise show its parent's background.
    form->setAutoFillBackground(true);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, colour);
    form->setPalette(palette);
}

void setTextColour(QWidget* label, const QColor& colour)
{
    QPalette palette = label->palette();
    // Only the role that labels draw with is changed; an edit box's text, which uses another role,
    // would keep its colour.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void centreOnScreen(QWidget* form)
{
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = form->frameGeometry();
    // The available area leaves out desktop panels. With 1920 x 1040 available from 0,0, a 400 x
    // 300 frame lands at 760,370. move() also places the frame's corner, so the two agree.
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

void showPaintedNow(QWidget* window, int waitMs)
{
    window->show();
    window->raise();
    // Limits the wait for the window to be exposed, so a window that never appears cannot hang the
    // caller; 0 skips the wait.
    const QDeadlineTimer deadline(waitMs);
    QWindow* handle = window->windowHandle();
    while (handle && !handle->isExposed() && !deadline.hasExpired()) {
        // Clicks and keys stay queued until later, but timers and other events are still
        // delivered, so their handlers can run inside this call.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    // repaint() draws at once, where update() would only queue it. The event pass then sends
    // pending drawing on its way, and the sync must come last to cover it.
    window->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    syncWithDisplayServer();
}

} // namespace wavenest
