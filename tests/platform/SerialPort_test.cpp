#include "platform/SerialPort.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace wavenest::test {
namespace {

namespace fs = std::filesystem;

// Must agree with the base address and the report line that SetUp writes, since the port is
// matched by this number.
constexpr std::uint16_t Com1 = 0x3F8;

// A stand-in machine: sysfs and the serial driver's report in a folder of
// the test, so that what the kernel says is the test's to choose.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port("ttyS0", "0x3F8", "4");
        fs::create_directories(folder_.file("driver"));
    }

    void port(const std::string& name, const std::string& base, const std::string& type)
    {
        const fs::path folder = folder_.file("class/" + name);
        fs::create_directories(folder);
        writeFileBytes(folder / "port", base + "\n");
        writeFileBytes(folder / "type", type + "\n");
    }

    void report(const std::string& text, const std::string& name = "serial_8250")
    {
        writeFileBytes(folder_.file("driver/" + name), text);
    }

    LinuxUartAccess::Places places() const
    {
        return {folder_.file("class").string(), folder_.file("driver").string()};
    }

    TempCurrentDir folder_;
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

TEST_F(SerialPortTest, TheModemLinesComeFromTheDriversReport)
{
    const struct {
        const char* name;
        std::string file; // the report's name; empty: no report at all
        std::string report;
        bool read;
        std::uint8_t modemStatus;
        std::uint8_t modemControl;
    } cases[] = {
        {"all lines", "serial", "0: uart:16550A port:000003F8 irq:4 tx:0 rx:0 RTS|CTS|DTR|DSR|CD|RI\n", true, 0xF0,
         0x03},
        {"newer form and name", "serial_8250",
         "serinfo:1.0 driver revision:\n0: uart:16550A I/O:0x3f8 irq:26 tx:0 rx:0 RTS|DSR\n", true, 0x20, 0x02},
        {"no lines up", "serial", "0: uart:16550A port:000003F8 irq:4 tx:0 rx:0\n", true, 0x00, 0x00},
        {"error counters", "serial_8250", "0: uart:16550A I/O:0x3f8 irq:4 tx:9 rx:2 fe:1 oe:3 DTR|CD\n", true, 0x80,
         0x01},
        {"the port among others", "serial_8250",
         "serinfo:1.0 driver revision:\n10: uart:16550A I/O:0x3f8 irq:4 tx:0 rx:0 RTS|CTS\n"
         "1: uart:16550A I/O:0x2f8 irq:3 tx:0 rx:0 DSR\n0: uart:16550A I/O:0x3f8 irq:4 tx:0 rx:0 RI\n",
         true, 0x40, 0x00},
        {"another port's line", "serial", "1: uart:16550A port:000002F8 irq:3 tx:0 rx:0 RTS|CTS\n", false, 0, 0},
        {"the report for the unprivileged", "serial_8250", "0: uart:16550A port:000003F8 irq:4\n", false, 0, 0},
        {"unknown type", "serial", "0: uart:unknown port:000003F8 irq:4 tx:0 rx:0\n", false, 0, 0},
        {"an empty report", "serial_8250", "", false, 0, 0},
        {"no report", "", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder_.file("driver"));
        fs::create_directories(folder_.file("driver"));
        if (!c.file.empty())
            report(c.report, c.file);
        LinuxUartAccess machine(places());
        ASSERT_EQ(machine.ReadBiosWord(0), Com1);
        UartRegisters registers;
        ASSERT_EQ(machine.ReadUartRegisters(Com1, registers), c.read) << c.name;
        EXPECT_FALSE(machine.ReadUartRegisters(0x2F8, registers)) << c.name << ": a port it does not know";
        if (!c.read)
            continue;
        EXPECT_EQ(registers.modemStatus, c.modemStatus) << c.name;
        EXPECT_EQ(registers.modemControl, c.modemControl) << c.name;
    }
}

// Data ready while the receive counter moved since the read before, the
// transmitter busy while the transmit counter moved.
TEST_F(SerialPortTest, MovedCountersGiveDataReadyAndABusyTransmitter)
{
    LinuxUartAccess machine(places());
    ASSERT_EQ(machine.ReadBiosWord(0), Com1);
    const struct {
        const char* name;
        std::string counters;
        std::uint8_t lineStatus;
    } reads[] = {
        {"the first read has nothing to compare", "tx:50 rx:20", 0x60},
        {"received", "tx:50 rx:21", 0x61},
        {"nothing moved", "tx:50 rx:21", 0x60},
        {"sent", "tx:60 rx:21", 0x00},
        {"both", "tx:61 rx:22", 0x01},
        {"a counter that wrapped", "tx:-2147483648 rx:22", 0x00},
    };
    for (const auto& r : reads) {
        report("0: uart:16550A I/O:0x3f8 irq:4 " + r.counters + " DTR\n");
        UartRegisters registers;
        ASSERT_TRUE(machine.ReadUartRegisters(Com1, registers)) << r.name;
        EXPECT_EQ(registers.lineStatus, r.lineStatus) << r.name;
        EXPECT_EQ(registers.modemControl, 0x01) << r.name;
    }

    // After a rest a move tells nothing of now.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    report("0: uart:16550A I/O:0x3f8 irq:4 tx:99 rx:99 DTR\n");
    UartRegisters registers;
    ASSERT_TRUE(machine.ReadUartRegisters(Com1, registers));
    EXPECT_EQ(registers.lineStatus, 0x60);
}

// A report larger than the reader's buffer: the whole lines before the cut
// are read, the cut one is not taken for the port's.
TEST_F(SerialPortTest, AHugeReportIsReadUpToItsLastWholeLine)
{
    std::string text = "0: uart:16550A I/O:0x3f8 irq:4 tx:0 rx:0 CTS\n";
    while (text.size() < 70 * 1024)
        text += "9: uart:unknown port:00000000 irq:0\n";
    text += "3: uart:16550A I/O:0x2e8 irq:3 tx:0 rx:0 CTS\n";
    report(text);
    port("ttyS3", "0x2E8", "4");
    LinuxUartAccess machine(places());
    ASSERT_EQ(machine.ReadBiosWord(0), Com1);
    ASSERT_EQ(machine.ReadBiosWord(6), 0x2E8);
    UartRegisters registers;
    ASSERT_TRUE(machine.ReadUartRegisters(Com1, registers));
    EXPECT_EQ(registers.modemStatus, 0x10);
    EXPECT_FALSE(machine.ReadUartRegisters(0x2E8, registers));
}

} // namespace
} // namespace wavenest::test
