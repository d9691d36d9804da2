/*
 * Plays prepared steps on modal boxes while the code under test is blocked inside them. expect()
 * queues a step, and its chained calls only record actions. A repeating timer, which the box's own
 * event loop keeps firing, calls poll() to match the active modal widget with the step at next_
 * and then hands over to run() through a zero-delay timer. Steps are used strictly in order.
 */
#include "support/gui_ModalBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace wavenest::test {

namespace {

constexpr int TickMs = 10;
// 30 ticks of 10 ms, about 0.3 s.
constexpr int ActivationWaitTicks = 30; // act anyway when the box never becomes active
// 200 ticks of 10 ms, about 2 s, which leaves a passing box time to go away or change its title.
constexpr int StrangerWaitTicks = 200; // a box that no step expects

QWidget* focusIn(QWidget* box)
{
    // Without a focused child the keys go to the box itself.
    QWidget* focus = box->focusWidget();
    return focus ? focus : box;
}

QString withoutMarks(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

} // namespace

ModalBox::Step& ModalBox::Step::type(const QString& text)
{
    actions_.push_back([text](QWidget* box) { QTest::keyClicks(focusIn(box), text); });
    return *this;
}

ModalBox::Step& ModalBox::Step::typeInto(const QString& objectName, const QString& text)
{
    actions_.push_back([objectName, text](QWidget* box) {
        auto* target = box->findChild<QWidget*>(objectName);
        if (!target) {
            ADD_FAILURE() << "the box \"" << box->windowTitle().toStdString() << "\" has no widget "
                          << objectName.toStdString();
            return;
        }
        target->setFocus();
        QTest::keyClicks(target, text);
    });
    return *this;
}

ModalBox::Step& ModalBox::Step::key(int key)
{
    actions_.push_back([key](QWidget* box) { QTest::keyClick(focusIn(box), static_cast<Qt::Key>(key)); });
    return *this;
}

ModalBox::Step& ModalBox::Step::chooseFile(const std::filesystem::path& path)
{
    actions_.push_back([path = QString::fromStdString(path.string())](QWidget* box) {
        auto* name = box->findChild<QLineEdit*>("fileNameEdit");
        // The assertion leaves only this lambda; the step's later actions still run.
        ASSERT_TRUE(name) << "the box \"" << box->windowTitle().toStdString() << "\" has no file name box";
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    return *this;
}

ModalBox::Step& ModalBox::Step::press(const QString& buttonText)
{
    actions_.push_back([buttonText](QWidget* box) {
        const QString wanted = withoutMarks(buttonText);
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->isEnabled() && withoutMarks(button->text()) == wanted) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "the box \"" << box->windowTitle().toStdString() << "\" has no button "
                      << wanted.toStdString();
        // Closing the box lets the blocked modal call return, so the test fails instead of
        // hanging.
        reject(box);
    });
    return *this;
}

ModalBox::Step& ModalBox::Step::inspect(std::function<void(QWidget*)> look)
{
    actions_.push_back(std::move(look));
    return *this;
}

ModalBox::Step& ModalBox::Step::close()
{
    actions_.push_back([](QWidget* box) { reject(box); });
    return *this;
}

ModalBox::ModalBox()
{
    timer_.setInterval(TickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalBox::~ModalBox()
{
    timer_.stop();
    if (!verified_)
        verify();
}

ModalBox::Step& ModalBox::expect(const QString& title)
{
    // Each Step is allocated on its own because callers and the queued call in poll() hold
    // references to it, which must survive growth of the vector.
    steps_.push_back(std::unique_ptr<Step>(new Step(title)));
    return *steps_.back();
}

void ModalBox::verify()
{
    verified_ = true;
    // Steps from next_ on were never started. With three steps and one handled, this reports steps
    // 2 and 3.
    for (std::size_t i = next_; i < steps_.size(); ++i)
        ADD_FAILURE() << "no modal box appeared for step "
                      << i +
                1 << (steps_[i]->title_.isEmpty() ? std::string() : " (\"" + steps_[i]->title_.toStdString() + "\")");
}

void ModalBox::reject(QWidget* box)
{
    if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->reject();
    else
        box->close();
}

void ModalBox::poll()
{
    // A step is already queued but has not begun; taking another now would spend two steps on the
    // same box.
    if (acting_)
        return;
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) {
        waitingOn_ = nullptr;
        return;
    }
    // A different box starts its own count, so waiting done for an earlier one does not shorten
    // its time.
    if (box != waitingOn_) {
        waitingOn_ = box;
        waitedTicks_ = 0;
    }
    ++waitedTicks_;

    const bool expected =
        next_ < steps_.size() && (steps_[next_]->title_.isEmpty() || steps_[next_]->title_ == box->windowTitle());
    if (!expected) {
        if (waitedTicks_ >= StrangerWaitTicks) {
            ADD_FAILURE() << "an unexpected modal box \"" << box->windowTitle().toStdString() << "\" appeared";
            waitingOn_ = nullptr;
            reject(box);
        }
        return;
    }
    // Keys and focus work best in an active window, but some platforms never activate one, so the
    // wait is bounded.
    if (!box->isActiveWindow() && waitedTicks_ < ActivationWaitTicks)
        return;

    // Advanced before the actions run, so that a box opened by one of them meets the following
    // step.
    Step& step = *steps_[next_++];
    waitingOn_ = nullptr;
    // The actions run outside this timer's slot: a box they open runs its own
    // event loop, in which this timer must go on firing.
    acting_ = true;
    // The box can be deleted before the queued call runs; the pointer then turns null and the
    // actions are skipped.
    QPointer<QWidget> target(box);
    QTimer::singleShot(0, &timer_, [this, target, &step] {
        acting_ = false;
        if (target)
            run(target, step);
    });
}

void ModalBox::run(QWidget* box, Step& step)
{
    QPointer<QWidget> target(box);
    for (auto& action : step.actions_) {
        // An earlier action, such as a pressed button, may have deleted the box.
        if (!target)
            return;
        action(target);
    }
}

} // namespace wavenest::test
