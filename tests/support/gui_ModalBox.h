#pragma once

#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace wavenest::test {

// Acts on the modal boxes that the code under test is about to show. Arrange
// the steps before the modal call: each step waits for the next active modal
// widget (with the given window title, when one is named), acts on it and is
// done. A step whose box never appeared fails the test when the ModalBox is
// verified or goes away; a box that no step expects is failed and closed, so
// that a test never hangs on it.
class ModalBox {
public:
    class Step {
    public:
        // Types into the box's focused widget, or into the child of that name.
        Step& type(const QString& text);
        Step& typeInto(const QString& objectName, const QString& text);
        // Presses the key on the box's focused widget.
        Step& key(int key);
        // Names the file in a file dialog's name box and accepts it (Return).
        Step& chooseFile(const std::filesystem::path& path);
        // Clicks the visible, enabled button of that text ("&" marks ignored).
        Step& press(const QString& buttonText);
        // Looks at the box (for assertions) before the actions that follow.
        Step& inspect(std::function<void(QWidget*)> look);
        // Closes the box as its window frame does.
        Step& close();

    private:
        friend class ModalBox;
        explicit Step(QString title) : title_(std::move(title)) { }
        QString title_;
        std::vector<std::function<void(QWidget*)>> actions_;
    };

    ModalBox();
    ~ModalBox();
    ModalBox(const ModalBox&) = delete;
    ModalBox& operator=(const ModalBox&) = delete;

    // The next box, with that window title when it is not empty.
    Step& expect(const QString& title = QString());

    // Fails the test for every step whose box did not appear.
    void verify();

    // The number of steps whose box appeared.
    int handled() const { return static_cast<int>(next_); }

private:
    void poll();
    void run(QWidget* box, Step& step);
    static void reject(QWidget* box);

    std::vector<std::unique_ptr<Step>> steps_;
    std::size_t next_ = 0;
    bool acting_ = false;
    bool verified_ = false;
    QTimer timer_;
    QWidget* waitingOn_ = nullptr;
    int waitedTicks_ = 0;
};

} // namespace wavenest::test
