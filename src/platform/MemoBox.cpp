#include "platform/MemoBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace wavenest {

namespace {

// Characters as the limit counts them: code points, a surrogate pair once.
int characters(const QString& text)
{
    int count = 0;
    for (QChar unit : text)
        if (!unit.isLowSurrogate())
            ++count;
    return count;
}

// The first `count` characters of the text, never half of a pair.
QString firstCharacters(const QString& text, int count)
{
    int units = 0;
    for (int seen = 0; units < text.size() && seen < count; ++seen)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

} // namespace

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) { }

QString MemoBox::fitting(const QString& text) const
{
    if (maxLength_ <= 0)
        return text;
    const int kept = characters(toPlainText()) - characters(textCursor().selectedText());
    return firstCharacters(text, std::max(0, maxLength_ - kept));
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
