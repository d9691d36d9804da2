#include "modem/ModemSpy.h"
#include "platform/HelpWindow.h"
#include "platform/SerialPort.h"
#include "settings/IniData.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wavenest::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// The balloon that tells that the signals cannot be read; null until told.
QLabel* noticeOf(const TCorvaneModemSpy& spy) { return spy.findChild<QLabel*>("UnreadableNotice"); }

// Opens of the machine's serial devices (/dev/ttyS*) while the object
// lives. Where the user may, fanotify tells this program's opens from other
// programs'; else inotify sees every program's opens as this one's.
class SerialDeviceOpens {
public:
    SerialDeviceOpens()
    {
        notify_ = ::fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_FID | FAN_NONBLOCK | FAN_CLOEXEC, O_RDONLY);
        byProcess_ = notify_ >= 0;
        if (byProcess_) {
            std::error_code error;
            for (const auto& node : fs::directory_iterator("/dev", error))
                if (node.path().filename().string().starts_with("ttyS"))
                    watching_ = ::fanotify_mark(notify_, FAN_MARK_ADD, FAN_OPEN, AT_FDCWD, node.path().c_str()) == 0 ||
                                watching_;
            return;
        }
        notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        watching_ = notify_ >= 0 && ::inotify_add_watch(notify_, "/dev", IN_OPEN) >= 0;
    }
    ~SerialDeviceOpens()
    {
        if (notify_ >= 0)
            ::close(notify_);
    }
    SerialDeviceOpens(const SerialDeviceOpens&) = delete;
    SerialDeviceOpens& operator=(const SerialDeviceOpens&) = delete;

    bool watching() const { return watching_; }
    // The opens by this program and by others since the object was made.
    int ours()
    {
        take();
        return ours_;
    }
    int others()
    {
        take();
        return others_;
    }

private:
    void take()
    {
        alignas(8) char events[4096];
        ssize_t got = 0;
        while ((got = ::read(notify_, events, sizeof events)) > 0) {
            for (ssize_t at = 0; at < got;) {
                if (byProcess_) {
                    const auto* event = reinterpret_cast<const fanotify_event_metadata*>(events + at);
                    ++(event->pid == ::getpid() ? ours_ : others_);
                    at += event->event_len;
                } else {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    if (event->len > 0 && std::string_view(event->name).starts_with("ttyS"))
                        ++ours_;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
        }
    }

    int notify_ = -1;
    bool byProcess_ = false;
    bool watching_ = false;
    int ours_ = 0;
    int others_ = 0;
};

// One test program at a time uses the machine's serial ports (the suite
// runs on several displays at once): a port held by one would be opened by
// a program of the machine that opens any held port, and that open seen by
// the other.
class RealPortLock {
public:
    RealPortLock()
    {
        const fs::path path = fs::temp_directory_path() / "wavenest-serial-port-test.lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~RealPortLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RealPortLock(const RealPortLock&) = delete;
    RealPortLock& operator=(const RealPortLock&) = delete;

private:
    int fd_ = -1;
};

// The machine's reader over the test's files, noting what the window
// shows before each read: what the read before lit.
class RecordingUart : public UartAccess {
public:
    explicit RecordingUart(const LinuxUartAccess::Places& places) : machine_(places) { }

    std::uint16_t ReadBiosWord(std::uint16_t offset) override { return machine_.ReadBiosWord(offset); }
    bool ReadUartRegisters(std::uint16_t base, UartRegisters& registers) override
    {
        ++reads;
        if (beforeRead)
            beforeRead();
        return machine_.ReadUartRegisters(base, registers);
    }

    int reads = 0;
    std::function<void()> beforeRead;

private:
    LinuxUartAccess machine_;
};

// The window over a stand-in machine: sysfs and the serial driver's report
// in a folder of the test, which rewrites the report as the kernel would.
class ModemSpyReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSettingsFileName();
        const fs::path port = folder_.file("class/ttyS0");
        fs::create_directories(port);
        writeFileBytes(port / "port", "0x3F8\n");
        writeFileBytes(port / "type", "4\n");
        fs::create_directories(folder_.file("driver"));
    }

    // The report whole, in one step as the kernel gives it.
    void report(const std::string& portLine)
    {
        const fs::path next = folder_.file("driver/next");
        writeFileBytes(next, "serinfo:1.0 driver revision:\n" + portLine + "\n");
        fs::rename(next, folder_.file("driver/serial_8250"));
    }

    TCorvaneModemSpy& make()
    {
        auto machine = std::make_unique<RecordingUart>(
            LinuxUartAccess::Places{folder_.file("class").string(), folder_.file("driver").string()});
        uart_ = machine.get();
        spy_ = std::make_unique<TCorvaneModemSpy>(nullptr, std::move(machine));
        return *spy_;
    }

    std::vector<QColor> lamps() const
    {
        return {spy_->shpRing->Color(), spy_->shpCts->Color(), spy_->shpDsr->Color(), spy_->shpDcd->Color(),
                spy_->shpRts->Color(),  spy_->shpDtr->Color(), spy_->shpRxd->Color(), spy_->shpTxd->Color()};
    }

    bool polled(int times)
    {
        const int from = uart_->reads;
        return QTest::qWaitFor([&] { return uart_->reads >= from + times; }, 2000);
    }

    QColor face() const { return spy_->palette().color(QPalette::Button); }

    RealPortLock lock_;
    TempCurrentDir folder_;
    RecordingUart* uart_ = nullptr;
    std::unique_ptr<TCorvaneModemSpy> spy_;
};

TEST_F(ModemSpyReportTest, TheLampsFollowTheDriversReportAndNoDeviceIsOpened)
{
    SerialDeviceOpens opens;
    ASSERT_TRUE(opens.watching());
    report("0: uart:16550A I/O:0x3f8 irq:4 tx:0 rx:0");
    TCorvaneModemSpy& spy = make();
    spy.show();
    ASSERT_EQ(spy.UartBase, 0x3F8);
    const QColor off = face();
    const struct {
        const char* name;
        std::string line; // the port's line of the report
        std::vector<QColor> lamps; // RING CTS DSR DCD RTS DTR RxD TxD
    } cases[] = {
        {"every line up", "0: uart:16550A I/O:0x3f8 irq:4 tx:0 rx:0 RTS|CTS|DTR|DSR|CD|RI",
         {Red, Red, Red, Red, Red, Red, off, off}},
        {"a dialer's hang-up", "0: uart:16550A I/O:0x3f8 irq:4 tx:0 rx:0 CTS|DSR|CD",
         {off, Red, Red, Red, off, off, off, off}},
        {"older form, carrier and ring", "0: uart:16550A port:000003F8 irq:4 tx:0 rx:0 CD|RI",
         {Red, off, off, Red, off, off, off, off}},
        {"no line up", "0: uart:16550A I/O:0x3f8 irq:4 tx:0 rx:0", {off, off, off, off, off, off, off, off}},
    };
    for (const auto& c : cases) {
        report(c.line);
        EXPECT_TRUE(QTest::qWaitFor([&] { return lamps() == c.lamps; }, 2000)) << c.name;
    }
    EXPECT_EQ(noticeOf(spy), nullptr);
    EXPECT_EQ(opens.ours(), 0);
}

// A counter that moved between two reads lights its lamp for that poll.
TEST_F(ModemSpyReportTest, MovedCountersLightRxDAndTxDForOnePoll)
{
    report("0: uart:16550A I/O:0x3f8 irq:4 tx:100 rx:7 RTS|DTR");
    TCorvaneModemSpy& spy = make();
    std::vector<std::pair<QColor, QColor>> shown; // RxD, TxD after each poll
    uart_->beforeRead = [&] { shown.emplace_back(spy.shpRxd->Color(), spy.shpTxd->Color()); };
    spy.show();
    ASSERT_TRUE(polled(3));
    const QColor off = face();
    const struct {
        const char* name;
        std::string line;
        QColor rxd;
        QColor txd;
    } cases[] = {
        {"received", "0: uart:16550A I/O:0x3f8 irq:4 tx:100 rx:12 RTS|DTR", Green, off},
        {"sent", "0: uart:16550A I/O:0x3f8 irq:4 tx:164 rx:12 RTS|DTR", off, Green},
        {"both", "0: uart:16550A I/O:0x3f8 irq:4 tx:165 rx:13 RTS|DTR", Green, Green},
    };
    for (const auto& c : cases) {
        shown.clear();
        report(c.line);
        ASSERT_TRUE(polled(4)) << c.name;
        int lit = 0;
        for (const auto& [rxd, txd] : shown)
            if (rxd != off || txd != off) {
                ++lit;
                EXPECT_EQ(rxd, c.rxd) << c.name;
                EXPECT_EQ(txd, c.txd) << c.name;
            }
        EXPECT_EQ(lit, 1) << c.name << ": lit for the one poll that saw the move";
        EXPECT_EQ(shown.back(), std::make_pair(off, off)) << c.name;
    }
}

// Without the administrator's report nothing can be read without opening
// the port: the lamps stay dark and the window says so.
TEST_F(ModemSpyReportTest, AReportThatCannotBeReadLeavesTheLampsDarkAndIsToldOnce)
{
    SerialDeviceOpens opens;
    ASSERT_TRUE(opens.watching());
    const struct {
        const char* name;
        std::string line; // empty: no report at all
    } cases[] = {
        {"no report", ""},
        {"the report for the unprivileged", "0: uart:16550A I/O:0x3f8 irq:4"},
    };
    for (const auto& c : cases) {
        if (c.line.empty())
            fs::remove(folder_.file("driver/serial_8250"));
        else
            report(c.line);
        TCorvaneModemSpy& spy = make();
        spy.show();
        ASSERT_TRUE(polled(3)) << c.name;
        EXPECT_EQ(lamps(), std::vector<QColor>(8, face())) << c.name;
        ASSERT_NE(noticeOf(spy), nullptr) << c.name;
        EXPECT_TRUE(noticeOf(spy)->isVisible()) << c.name;
        EXPECT_THAT(noticeOf(spy)->text().toStdString(), HasSubstr("without disturbing the port")) << c.name;
        EXPECT_TRUE(spy.Timer->isActive()) << c.name;
        spy_.reset();
    }
    EXPECT_EQ(opens.ours(), 0);
}

// Another program, as a dialer does, holds the machine's first serial port
// with DTR and RTS dropped. It answers with its modem lines (TIOCM_ bits)
// at each command: '?' only asks, 'D' raises DTR first; -1 when it cannot.
class LineHolder {
public:
    LineHolder()
    {
        if (::pipe2(commands_, O_CLOEXEC) != 0 || ::pipe2(answers_, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe");
        child_ = std::make_unique<ChildProcess>([this] { serve(); });
    }
    ~LineHolder()
    {
        child_.reset();
        for (int fd : {commands_[0], commands_[1], answers_[0], answers_[1]})
            ::close(fd);
    }
    LineHolder(const LineHolder&) = delete;
    LineHolder& operator=(const LineHolder&) = delete;

    // The lines once the port is held; -1 when it could not be.
    int held() { return answer(); }
    int ask(char command) { return ::write(commands_[1], &command, 1) == 1 ? answer() : -1; }

private:
    void serve()
    {
        // It ends with the test program: at the end of the commands, or by
        // a signal when that dies (it shares the test's lock).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(commands_[1]);
        ::close(answers_[0]);
        const int port = ::open("/dev/ttyS0", O_RDWR | O_NOCTTY | O_NONBLOCK);
        int drop = TIOCM_DTR | TIOCM_RTS;
        if (port < 0 || ::ioctl(port, TIOCMBIC, &drop) != 0) {
            tell(-1);
            return;
        }
        tell(lines(port));
        char command = 0;
        while (::read(commands_[0], &command, 1) == 1) {
            int dtr = TIOCM_DTR;
            if (command == 'D')
                ::ioctl(port, TIOCMBIS, &dtr);
            tell(lines(port));
        }
    }
    static int lines(int port)
    {
        int value = 0;
        return ::ioctl(port, TIOCMGET, &value) == 0 ? value : -1;
    }
    void tell(int value) { (void)!::write(answers_[1], &value, sizeof value); }
    int answer()
    {
        pollfd ready{answers_[0], POLLIN, 0};
        int value = -1;
        if (::poll(&ready, 1, 5000) != 1 || ::read(answers_[0], &value, sizeof value) != sizeof value)
            return -1;
        return value;
    }

    int commands_[2] = {-1, -1};
    int answers_[2] = {-1, -1};
    std::unique_ptr<ChildProcess> child_;
};

// On the machine's own first serial port: a window watching it never opens
// it, so the lines that the holder dropped stay down, and the lamps follow
// the holder's lines where the kernel shows them to this user.
TEST(ModemSpyOnTheRealPort, TheLinesThatTheHolderDroppedStayDown)
{
    if (::access("/dev/ttyS0", R_OK | W_OK) != 0)
        GTEST_SKIP() << "no serial port that this user may open";
    TempCurrentDir folder;
    InitSettingsFileName();
    RealPortLock lock;
    LinuxUartAccess machine;
    const std::uint16_t base = machine.ReadBiosWord(0);
    if (base == 0)
        GTEST_SKIP() << "ttyS0 is not installed";
    UartRegisters registers;
    const bool shownToThisUser = machine.ReadUartRegisters(base, registers);

    LineHolder holder;
    const int held = holder.held();
    if (held == -1)
        GTEST_SKIP() << "ttyS0 has no modem lines to drop";
    ASSERT_EQ(held & (TIOCM_DTR | TIOCM_RTS), 0);

    SerialDeviceOpens opens;
    ASSERT_TRUE(opens.watching());
    TCorvaneModemSpy spy;
    spy.SetToCom1Click();
    spy.show();
    ASSERT_TRUE(spy.Timer->isActive());
    QTest::qWait(500);
    EXPECT_EQ(opens.ours(), 0) << "the window opened a serial port";
    // A program of the machine that opens a held port (as this window did)
    // raises the lines as well.
    if (opens.others() != 0)
        GTEST_SKIP() << "another program opened ttyS0 meanwhile";
    const int lines = holder.ask('?');
    EXPECT_EQ(lines & TIOCM_DTR, 0) << "DTR came back up";
    EXPECT_EQ(lines & TIOCM_RTS, 0) << "RTS came back up";
    if (!shownToThisUser) {
        EXPECT_NE(noticeOf(spy), nullptr);
        return;
    }
    const QColor face = spy.palette().color(QPalette::Button);
    EXPECT_EQ(spy.shpDtr->Color(), face);
    EXPECT_EQ(spy.shpRts->Color(), face);
    EXPECT_NE(holder.ask('D') & TIOCM_DTR, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.shpDtr->Color() == Red; }, 2000));
    EXPECT_EQ(spy.shpRts->Color(), face);
    EXPECT_EQ(noticeOf(spy), nullptr);
    EXPECT_EQ(opens.ours(), 0);
}

// The help says where the signals come from and why the lamps may stay off.
TEST(ModemHelp, TheTopicSaysThatThePortIsNeverOpened)
{
    QFile file(QDir::cleanPath(QStringLiteral(WAVENEST_TEST_DATA "/../../assets/WAVENEST.HLP")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string topic = HelpWindow::TopicHtml(QString::fromUtf8(file.readAll()), "ModemStatus")
                                  .remove(QRegularExpression("<[^>]*>"))
                                  .simplified()
                                  .toStdString();
    EXPECT_THAT(topic, HasSubstr("never opens the port"));
    EXPECT_THAT(topic, HasSubstr("only to the administrator (root)"));
    EXPECT_THAT(topic, HasSubstr("cannot be read without disturbing the port"));
    EXPECT_THAT(topic, HasSubstr("reads nothing while it is hidden or minimised"));
}

} // namespace
} // namespace wavenest::test
