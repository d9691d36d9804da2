#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace wavenest {

// The forms' multi-line edit box: plain text, taken from the clipboard or a
// drop only when there is text to take (an unowned, empty or picture-only
// clipboard pastes nothing), and limits of length that hold for what the
// user types or pastes, while a text the program sets is shown whole.
class MemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoBox(QWidget* parent = nullptr);

    // The most characters (code points) the user's input brings the text to;
    // 0 for no limit.
    void SetMaxLength(int characters) { maxLength_ = characters; }
    int MaxLength() const { return maxLength_; }

    // The most characters a line may hold after a paste or drop; 0 for no
    // limit. A paste that would make a line longer is refused whole, and
    // pasteRefused() tells the box's owner, who says why.
    void SetPasteLineLimit(int characters) { pasteLineLimit_ = characters; }

signals:
    void pasteRefused();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The part of the text that fits in the room the limit leaves, with the
    // selection replaced.
    QString Fitting(const QString& text) const;
    // True when the text, put in place of the selection, leaves no line
    // longer than the paste line limit.
    bool LinesFit(const QString& text) const;

    int maxLength_ = 0;
    int pasteLineLimit_ = 0;
};

} // namespace wavenest
