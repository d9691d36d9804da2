#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wavenest {

// The three registers of an 8250-family UART that the modem status monitor
// shows, each as the UART's own bits.
struct UartRegisters {
    std::uint8_t modemControl = 0; // base + 4: DTR 0x01, RTS 0x02, OUT1 0x04, OUT2 0x08, loop 0x10
    std::uint8_t lineStatus = 0; // base + 5: data ready 0x01, holding register empty 0x20, transmitter empty 0x40
    std::uint8_t modemStatus = 0; // base + 6: CTS 0x10, DSR 0x20, ring 0x40, carrier 0x80
};

// What the modem status monitor reads of the machine: the serial ports'
// base addresses and their registers. It only reads; nothing is ever
// written to a port, and no line changes.
class UartAccess {
public:
    virtual ~UartAccess() = default;
    // The 16-bit word at 0040:offset of the BIOS data area; at offsets 0,
    // 2, 4 and 6 the base address of COM1 to COM4, 0 when not installed.
    virtual std::uint16_t ReadBiosWord(std::uint16_t offset) = 0;
    // The registers of the UART at that base; false when they cannot be
    // read without disturbing the port.
    virtual bool ReadUartRegisters(std::uint16_t base, UartRegisters& registers) = 0;
};

// The machine's serial ports ttyS0 to ttyS3 as the Linux kernel reports
// them, without ever opening a port: every open of a serial port raises its
// DTR and RTS lines, which undoes the hang-up or the flow control of the
// program that holds it. The base address comes from sysfs (0 for a port of
// unknown type). The registers are rebuilt from the serial driver's report
// under /proc/tty/driver: the modem lines as it lists them, "data ready"
// while its receive counter moved since the read before and "transmitter
// empty" while its transmit counter did not. The kernel lists the lines to
// the administrator only; to anyone else nothing can be read.
class LinuxUartAccess : public UartAccess {
public:
    // Where the kernel's files are (tests point them at their own).
    struct Places {
        std::string classTty = "/sys/class/tty";
        std::string driverReports = "/proc/tty/driver";
    };

    LinuxUartAccess();
    explicit LinuxUartAccess(Places places);

    std::uint16_t ReadBiosWord(std::uint16_t offset) override;
    bool ReadUartRegisters(std::uint16_t base, UartRegisters& registers) override;

private:
    static constexpr int PortCount = 4;
    struct Port {
        std::uint16_t base = 0;
        // The counters of the last read, and when it was.
        bool counted = false;
        long long transmitted = 0;
        long long received = 0;
        long long readAtMs = 0;
    };

    // The port (0..3) of a base; -1 when none.
    int PortOf(std::uint16_t base) const;
    // The driver's report whole into report_; false when it cannot be read.
    bool ReadReport();

    Places places_;
    // The report's paths by the names it has had, and the one last read.
    std::vector<std::string> reportPaths_;
    std::size_t reportPath_ = 0;
    // One buffer for every read, so that a read allocates nothing.
    std::vector<char> report_;
    std::size_t reportSize_ = 0;
    std::array<Port, PortCount> ports_{};
};

} // namespace wavenest
