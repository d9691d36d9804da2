#include "platform/TypedLimit.h"

#include "platform/QtText.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace wavenest {

QString firstCharacters(const QString& text, int count)
{
    int units = 0;
    for (int seen = 0; units < text.size() && seen < count; ++seen)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

QString typedPart(const QString& input, int limit, int current, int selected)
{
    if (limit <= 0)
        return input;
    const int kept = current - selected;
    return firstCharacters(input, std::max(0, std::max(limit, current) - kept));
}

namespace {

// The Paste item of a line box's own menu, known by the box's own caption
// for it (in the user's language), before the shortcut.
bool isPasteItem(const QAction* item)
{
    return item->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

// Watches the box's input events and lets through only what fits.
class TypingLimit : public QObject {
public:
    TypingLimit(QLineEdit* box, int characters) : QObject(box), box_(box), limit_(characters)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only input events are looked at: others come also while the box
        // is taken apart.
        if (watched != box_ || !IsInput(event->type()) || box_->isReadOnly())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
            return KeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            InputMethod(static_cast<QInputMethodEvent*>(event));
            return false;
        case QEvent::MouseButtonRelease:
            return MiddlePaste(static_cast<QMouseEvent*>(event));
        case QEvent::Drop:
            return Drop(static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu:
            ContextMenu(static_cast<QContextMenuEvent*>(event));
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    static bool IsInput(QEvent::Type type)
    {
        return type == QEvent::KeyPress || type == QEvent::InputMethod || type == QEvent::MouseButtonRelease ||
            type == QEvent::Drop || type == QEvent::ContextMenu;
    }

    QString Fitting(const QString& input) const
    {
        return typedPart(input, limit_, characterCount(box_->text()), characterCount(box_->selectedText()));
    }

    // Puts in what fits of the text, as a paste does; nothing to put in
    // (an empty or unowned clipboard) leaves the box as it was.
    void InsertFitting(const QString& text)
    {
        const QString part = Fitting(text);
        if (!part.isEmpty())
            box_->insert(part);
    }

    void Paste() { InsertFitting(QGuiApplication::clipboard()->text()); }

    bool KeyPress(QKeyEvent* key)
    {
        if (key->matches(QKeySequence::Paste)) {
            Paste();
            key->accept();
            return true;
        }
        const QString typed = key->text();
        const bool inserts = !typed.isEmpty() && typed.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!inserts || Fitting(typed) == typed)
            return false;
        InsertFitting(typed);
        key->accept();
        return true;
    }

    void InputMethod(QInputMethodEvent* input)
    {
        const QString commit = Fitting(input->commitString());
        if (commit != input->commitString())
            input->setCommitString(commit, input->replacementStart(), input->replacementLength());
    }

    bool MiddlePaste(QMouseEvent* mouse)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return false;
        box_->deselect();
        InsertFitting(clipboard->text(QClipboard::Selection));
        return true;
    }

    bool Drop(QDropEvent* drop)
    {
        // A move inside the box changes no length.
        const QMimeData* data = drop->mimeData();
        if (drop->source() == box_ || !data || !data->hasText())
            return false;
        const QString part = typedPart(data->text(), limit_, characterCount(box_->text()), 0);
        if (part == data->text())
            return false;
        if (!part.isEmpty()) {
            box_->deselect();
            box_->setCursorPosition(box_->cursorPositionAt(drop->position().toPoint()));
            box_->insert(part);
        }
        drop->acceptProposedAction();
        box_->setFocus(Qt::MouseFocusReason);
        return true;
    }

    // The box's own menu, whose Paste takes what fits.
    void ContextMenu(QContextMenuEvent* request)
    {
        QMenu* menu = box_->createStandardContextMenu();
        if (!menu)
            return;
        for (QAction* item : menu->actions()) {
            if (isPasteItem(item)) {
                item->disconnect(box_);
                connect(item, &QAction::triggered, this, &TypingLimit::Paste);
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(request->globalPos());
    }

    QLineEdit* box_;
    int limit_;
};

} // namespace

void limitTyping(QLineEdit* box, int characters)
{
    box->setMaxLength(32767);
    new TypingLimit(box, characters);
}

} // namespace wavenest
