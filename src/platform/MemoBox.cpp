#include "platform/MemoBox.h"

#include "platform/QtText.h"
#include "platform/TypedLimit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace wavenest {

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) { }

QString MemoBox::fitting(const QString& text) const
{
    return typedPart(text, maxLength_, characterCount(toPlainText()), characterCount(textCursor().selectedText()));
}

bool MemoBox::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText() && !source->text().isEmpty();
}

void MemoBox::insertFromMimeData(const QMimeData* source)
{
    // The widget's own insertion reads the formats of the data first and
    // fails on a clipboard that no program owns; only the text is wanted.
    if (!canInsertFromMimeData(source) || isReadOnly())
        return;
    const QString text = fitting(source->text());
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed == QLatin1String("\r")) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (inserts && !isReadOnly() && fitting(QStringLiteral("x")).isEmpty()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = fitting(event->commitString());
    if (commit != event->commitString())
        event->setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace wavenest
