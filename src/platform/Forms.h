#pragma once

#include <QFont>
#include <QStringList>
#include <Qt>

class QCheckBox;
class QColor;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRect;
class QString;
class QTabBar;
class QWidget;

namespace wavenest {

// A font by the name the forms use, falling back on its metric twin and then
// on a font every Debian desktop has.
QFont namedFont(const QString& family, qreal pointSize, bool bold = false);

// The same with a height in pixels.
QFont namedPixelFont(const QString& family, int pixelSize, bool bold = false);

// The forms' standard font: MS Sans Serif 8 point.
QFont formFont(bool bold = true);

// A fixed dialog border around a client area of the given size.
void setFixedClientSize(QWidget* form, int width, int height);

// The window flags of a fixed dialog border with only the system menu.
inline constexpr Qt::WindowFlags DialogFormFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A dialog form: its caption, the bold black form font and a fixed client
// area.
void setUpDialogForm(QWidget* form, const QString& objectName, const QString& caption, int width, int height);

// A push button of a dialog form at its place; Enter presses it only when
// it is made the default button.
QPushButton* dialogButton(QWidget* parent, const char* objectName, const QString& caption, const QRect& place);

// A group box of a dialog form at its place, with its caption.
QGroupBox* groupBox(QWidget* parent, const char* objectName, const QString& caption, const QRect& place);

// A check box of a dialog form at its place, with its caption.
QCheckBox* checkBox(QWidget* parent, const char* objectName, const QString& caption, const QRect& place);

// A sunken panel's border on a frame (a panel, or a label drawn as one).
void setSunkenPanel(QFrame* frame, int lineWidth = 1);

// A sunken panel of a dialog form at its place.
QFrame* sunkenPanel(QWidget* parent, const char* objectName, const QRect& place, int lineWidth = 1);

// A tab set with its tabs along the bottom, each as wide as its caption, no
// base line and scroll buttons when the tabs do not fit; the style sheet, when
// there is one, colours the tabs.
QTabBar* bottomTabSet(QWidget* parent, const char* objectName, const QString& styleSheet = QString());

// A label of a dialog form at its place, its text in the given colour.
QLabel* colouredLabel(QWidget* parent, const char* objectName, const QString& text, const QColor& colour,
                      const QRect& place);

// The background colour of a form (or panel) and the text colour of a
// label.
void setFormColour(QWidget* form, const QColor& colour);
void setTextColour(QWidget* label, const QColor& colour);

// Places a top-level window in the middle of the screen it is on.
void centreOnScreen(QWidget* form);

// Shows a top-level window and has it on the screen, fully painted, when the
// call returns, for a window shown before a long piece of work that lets no
// events through. A window painted before the display server has mapped it
// stays blank until the next event loop, so this waits (at most waitMs) for
// the window to be exposed, paints it and waits until the server has drawn it.
void showPaintedNow(QWidget* window, int waitMs = 2000);

} // namespace wavenest
