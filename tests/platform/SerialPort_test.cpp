/*
 * Tests LinuxUartAccess, which works out a serial port's registers from sysfs, the serial driver's
 * report and queries on the device. The fixture builds these sources in a temporary folder with a
 * pseudo-terminal as the port, and a forked process can hold that port open. An inotify watch on
 * the terminal counts each open, which shows when the code under test touches the device. The
 * process list is the real /proc, so the holder has to be a real process.
 */
#include "platform/SerialPort.h"
#include "support/TempDir.h"

#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace wavenest::test {
namespace {

namespace fs = std::filesystem;

// Must agree with the base address and the report line that SetUp writes, since the port is
// matched by this number.
constexpr std::uint16_t Com1 = 0x3F8;

// A stand-in machine: sysfs and the driver's report in a folder of the
// test, and ttyS0 a pseudo-terminal, so that what the kernel says and who
// holds the port open are the test's to choose.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        slave_ = ::ptsname(master_);
        // The pseudo-terminal's echo would queue output; a serial line has none.
        termios settings{};
        // On Linux the master side reads and sets the settings of the slave, so the slave need not
        // be opened for this.
        ASSERT_EQ(::tcgetattr(master_, &settings), 0);
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ASSERT_EQ(::tcsetattr(master_, TCSANOW, &settings), 0);

        struct stat device { };
        // stat reads the device number without opening the terminal; it goes into the port's dev
        // file as major:minor.
        ASSERT_EQ(::stat(slave_.c_str(), &device), 0);
        port("ttyS0", "0x3F8", "4",
             std::to_string(major(device.st_rdev)) + ":" + std::to_string(minor(device.st_rdev)));
        fs::create_directories(folder_.file("driver"));
        fs::create_directories(folder_.file("dev"));
        fs::create_symlink(slave_, folder_.file("dev/ttyS0"));
        report("serinfo:1.0 driver revision:\n0: uart:16550A port:000003F8 irq:4 tx:12 rx:3 RTS|CTS|DTR|CD\n");

        // Non-blocking, so that the read loop in opensSeen ends when the queue is empty instead of
        // waiting for the next open.
        watch_ = ::inotify_init1(IN_NONBLOCK);
        ASSERT_GE(watch_, 0);
        ASSERT_GE(::inotify_add_watch(watch_, slave_.c_str(), IN_OPEN), 0);
    }

    void TearDown() override
    {
        // googletest calls TearDown even after SetUp has failed halfway, hence the checks on what
        // was really opened.
        stopHolder();
        if (watch_ >= 0)
            ::close(watch_);
        if (master_ >= 0)
            ::close(master_);
    }

    // Writes a port's folder the way sysfs lays it out, one value to a file with a newline at its
    // end. Without a dev argument the port has no dev file.
    void port(const std::string& name, const std::string& base, const std::string& type, const std::string& dev = {})
    {
        const fs::path folder = folder_.file("class/" + name);
        fs::create_directories(folder);
        writeFileBytes(folder / "port", base + "\n");
        writeFileBytes(folder / "type", type + "\n");
        if (!dev.empty())
            writeFileBytes(folder / "dev", dev + "\n");
    }

    void report(const std::string& text) { writeFileBytes(folder_.file("driver/serial"), text); }

    LinuxUartAccess::Places places() const
    {
        return {folder_.file("class").string(), folder_.file("driver").string(), folder_.file("dev").string(), "/proc"};
    }

    // Another process that holds the port open, as a dialer does.
    void startHolder()
    {
        holder_ = ::fork();
        // The child leaves by _exit on failure, so that it does not run the test program's exit
        // handlers or flush its buffers a second time. The descriptor is opened without
        // close-on-exec and so stays open in sleep.
        if (holder_ == 0) {
            if (::open(slave_.c_str(), O_RDWR | O_NOCTTY) < 0)
                ::_exit(1);
            ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(1);
        }
        ASSERT_GT(holder_, 0);
        // The process name changes to sleep only at exec, which comes after the open, so seeing it
        // proves that the port is held.
        const std::string comm = "/proc/" + std::to_string(holder_) + "/comm";
        ASSERT_TRUE(QTest::qWaitFor([&] { return readFileBytes(comm) == "sleep\n"; }, 5000));
        opensSeen(); // the holder's own open
    }

    void stopHolder()
    {
        // This also covers a failed fork: kill with -1 would signal every process it may reach,
        // and with 0 the test's own group.
        if (holder_ <= 0)
            return;
        ::kill(holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
        // The child has been waited for and is gone from /proc by now. The zero makes the later
        // call from TearDown do nothing.
        holder_ = 0;
    }

    // The opens of the port since the last call.
    int opensSeen()
    {
        int opens = 0;
        // The buffer is read as inotify_event records and so needs their alignment.
        alignas(inotify_event) char events[1024];
        ssize_t got = 0;
        while ((got = ::read(watch_, events, sizeof events)) > 0)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                opens += (event->mask & IN_OPEN) ? 1 : 0;
                // Records vary in length: the header is followed by len bytes of name, so the next
                // one starts after both.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return opens;
    }

    TempCurrentDir folder_;
    // -1 means not opened, which TearDown relies on.
    int master_ = -1;
    int watch_ = -1;
    std::string slave_;
    pid_t holder_ = 0;
};

TEST_F(SerialPortTest, BaseAddressesComeFromSysfs)
{
    port("ttyS1", "0x2F8", "0"); // a port of unknown type is not installed
    port("ttyS3", "0x2E8", "4");
    LinuxUartAccess machine(places());
    // The argument is a byte offset into a table of two-byte words: 0, 2, 4 and 6 stand for ttyS0
    // to ttyS3. The odd offset 1 and the offset 8 past the fourth word give 0.
    EXPECT_EQ(machine.ReadBiosWord(0), Com1);
    EXPECT_EQ(machine.ReadBiosWord(2), 0);
    EXPECT_EQ(machine.ReadBiosWord(4), 0) << "no ttyS2";
    EXPECT_EQ(machine.ReadBiosWord(6), 0x2E8);
    EXPECT_EQ(machine.ReadBiosWord(1), 0);
    EXPECT_EQ(machine.ReadBiosWord(8), 0);
}

TEST_F(SerialPortTest, WithNoOtherUserThePortIsNeverOpened)
{
    LinuxUartAccess machine(places());
    ASSERT_EQ(machine.ReadBiosWord(0), Com1);
    UartRegisters registers;
    // Repeated as a polling caller would do. On Linux opening a serial port raises DTR and RTS, so
    // even a short look would disturb the line.
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_FALSE(machine.ReadUartRegisters(Com1, registers));
    EXPECT_FALSE(machine.AnotherProcessHoldsPort(0));
    EXPECT_EQ(opensSeen(), 0);
}

// While a dialer holds the port, the registers are rebuilt from the
// kernel's report and queries; the port's settings and its waiting input
// are the same before, during and after.
TEST_F(SerialPortTest, WhileAnotherProcessHoldsThePortItsRegistersAreReadAndNothingChanges)
{
    startHolder();
    // A new pseudo-terminal is in line mode, where input counts as waiting only once the line is
    // complete, so the newline is needed.
    ASSERT_EQ(::write(master_, "x\n", 2), 2);
    termios before{};
    ASSERT_EQ(::tcgetattr(master_, &before), 0);

    LinuxUartAccess machine(places());
    ASSERT_EQ(machine.ReadBiosWord(0), Com1);
    UartRegisters registers;
    ASSERT_TRUE(machine.ReadUartRegisters(Com1, registers));
    // These bits come from the CTS and CD words in the report that SetUp wrote; DTR and RTS go to
    // modemControl instead.
    EXPECT_EQ(registers.modemStatus, 0x10 | 0x80) << "CTS and carrier";
    EXPECT_EQ(registers.modemControl, 0x01 | 0x02) << "DTR and RTS";
    EXPECT_EQ(registers.lineStatus, 0x01 | 0x20 | 0x40) << "data waiting, transmitter empty";
    EXPECT_EQ(opensSeen(), 1);
    ASSERT_TRUE(machine.ReadUartRegisters(Com1, registers));
    EXPECT_EQ(registers.lineStatus & 0x01, 0x01) << "the waiting input is not taken";

    termios after{};
    ASSERT_EQ(::tcgetattr(master_, &after), 0);
    // Both structures start zeroed, so bytes that tcgetattr leaves alone cannot make them differ.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

    // The holder goes: the port is not opened again.
    stopHolder();
    // Drops the opens made by the reads so far; the count below then covers only the two reads
    // after the holder has gone.
    opensSeen();
    EXPECT_FALSE(machine.ReadUartRegisters(Com1, registers));
    EXPECT_FALSE(machine.ReadUartRegisters(Com1, registers));
    EXPECT_EQ(opensSeen(), 0);
}

// A port nobody uses cannot be read until someone opens it, which the
// change notice tells.
TEST_F(SerialPortTest, TheChangeNoticeTellsWhenAnotherProcessOpensThePort)
{
    LinuxUartAccess machine(places());
    ASSERT_EQ(machine.ReadBiosWord(0), Com1);
    EXPECT_FALSE(machine.CanReadNow(Com1));
    EXPECT_FALSE(machine.CanReadNow(0x2F8)) << "a port it does not know";
    pollfd notice{machine.ChangeNotice(), POLLIN, 0};
    // poll skips a negative descriptor, so without this check the first poll would return 0 for
    // the wrong reason.
    ASSERT_GE(notice.fd, 0);
    EXPECT_EQ(::poll(&notice, 1, 0), 0);
    startHolder();
    EXPECT_EQ(::poll(&notice, 1, 1000), 1);
    // CanReadNow also empties the notice, as the next poll shows, so a caller that waits on it is
    // not woken again for the same open.
    EXPECT_TRUE(machine.CanReadNow(Com1));
    EXPECT_EQ(::poll(&notice, 1, 0), 0) << "the notices are taken";
}

TEST_F(SerialPortTest, AReportThatTellsNoLinesGivesNoRegisters)
{
    startHolder();
    // One object serves all the cases, so the report has to be read afresh at each call.
    LinuxUartAccess machine(places());
    ASSERT_EQ(machine.ReadBiosWord(0), Com1);
    // The tx and rx counts decide whether a line without signal names can be used: with them it
    // means that no signal is up, without them nothing is known and the read fails. RTS|DSR gives
    // 0x02 in modemControl and 0x20 in modemStatus.
    const struct {
        const char* name;
        std::string report; // empty: no report file
        bool read;
        std::uint8_t modemStatus;
        std::uint8_t modemControl;
    } cases[] = {
        {"all lines", "0: uart:16550A port:000003F8 irq:4 tx:0 rx:0 RTS|CTS|DTR|DSR|CD|RI\n", true, 0xF0, 0x03},
        {"newer form", "serinfo:1.0 driver revision:\n0: uart:16550A I/O:0x3f8 irq:26 tx:0 rx:0 RTS|DSR\n", true, 0x20,
         0x02},
        {"older form, no lines up", "0: uart:16550A port:000003F8 irq:4 tx:0 rx:0\n", true, 0x00, 0x00},
        {"older form with a blank", "0: uart:16550A port:000003F8 irq:4 tx:0 rx:0 RI\n", true, 0x40, 0x00},
        {"another port's line", "1: uart:16550A port:000002F8 irq:3 tx:0 rx:0 RTS|CTS\n", false, 0, 0},
        {"unprivileged report", "0: uart:16550A port:000003F8 irq:4\n", false, 0, 0},
        {"unknown type", "0: uart:unknown port:000003F8 irq:4\n", false, 0, 0},
        {"no report, no modem-line query", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        if (c.report.empty())
            fs::remove(folder_.file("driver/serial"));
        else
            report(c.report);
        UartRegisters registers;
        // ASSERT, because after a wrong answer the register values below would mean nothing.
        ASSERT_EQ(machine.ReadUartRegisters(Com1, registers), c.read) << c.name;
        if (!c.read)
            continue;
        EXPECT_EQ(registers.modemStatus, c.modemStatus) << c.name;
        EXPECT_EQ(registers.modemControl, c.modemControl) << c.name;
    }
}

} // namespace
} // namespace wavenest::test
