#include "platform/MemoBox.h"

#include "platform/QtText.h"
#include "platform/TypedLimit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace wavenest {

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) { }

QString MemoBox::Fitting(const QString& text) const
{
    return typedPart(text, maxLength_, characterCount(toPlainText()), characterCount(textCursor().selectedText()));
}

bool MemoBox::LinesFit(const QString& text) const
{
    if (pasteLineLimit_ <= 0)
        return true;
    // The pasted lines, the first joined to the start of the line the
    // selection begins in, the last to the rest of the line it ends in.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{2029}]"));
    QStringList lines = text.split(lineBreak);
    const QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    lines.first().prepend(first.text().left(cursor.selectionStart() - first.position()));
    lines.last().append(last.text().mid(cursor.selectionEnd() - last.position()));
    return std::all_of(lines.cbegin(), lines.cend(),
                       [this](const QString& line) { return characterCount(line) <= pasteLineLimit_; });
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
    const QString text = Fitting(source->text());
    if (text.isEmpty())
        return;
    if (!LinesFit(text)) {
        emit pasteRefused();
        return;
    }
    insertPlainText(text);
    ensureCursorVisible();
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed == QLatin1String("\r")) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (inserts && !isReadOnly() && Fitting(QStringLiteral("x")).isEmpty()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = Fitting(event->commitString());
    if (commit != event->commitString())
        event->setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace wavenest
