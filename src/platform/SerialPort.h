#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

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
// written to a port, and no line setting changes.
class UartAccess {
public:
    virtual ~UartAccess() = default;
    // The 16-bit word at 0040:offset of the BIOS data area; at offsets 0,
    // 2, 4 and 6 the base address of COM1 to COM4, 0 when not installed.
    virtual std::uint16_t ReadBiosWord(std::uint16_t offset) = 0;
    // The registers of the UART at that base; false when they cannot be
    // read now.
    virtual bool ReadUartRegisters(std::uint16_t base, UartRegisters& registers) = 0;

    // False only when the backend knows that no read of the port can give
    // registers before something changes (no other process uses it); the
    // caller may then rest until ChangeNotice() becomes readable.
    virtual bool CanReadNow(std::uint16_t /*base*/) { return true; }
    // A file descriptor that becomes readable when CanReadNow may have
    // changed; -1 when there is none (the caller polls on).
    virtual int ChangeNotice() const { return -1; }
};

// The machine's serial ports ttyS0 to ttyS3 as the Linux kernel reports
// them. The base address comes from sysfs (0 for a port of unknown type).
// The registers are rebuilt from what the kernel tells without changing
// the port: the modem lines from the serial driver's report (or the
// modem-line query), the line status from the line-status and queue
// queries. Those need the device, and a first open of a serial port raises
// DTR and RTS while a last close drops them; so the device is opened only
// while another process holds it open, read-only, non-blocking, without
// becoming the controlling terminal, and closed again at once. With no
// other user of the port nothing is read.
class LinuxUartAccess : public UartAccess {
public:
    // Where the kernel's files are (tests point them at their own).
    struct Places {
        std::string classTty = "/sys/class/tty";
        std::string driverReports = "/proc/tty/driver";
        std::string devices = "/dev";
        std::string processes = "/proc";
    };

    LinuxUartAccess();
    explicit LinuxUartAccess(Places places);
    ~LinuxUartAccess() override;
    LinuxUartAccess(const LinuxUartAccess&) = delete;
    LinuxUartAccess& operator=(const LinuxUartAccess&) = delete;

    std::uint16_t ReadBiosWord(std::uint16_t offset) override;
    bool ReadUartRegisters(std::uint16_t base, UartRegisters& registers) override;
    // Knows it when the port's opens and closes are watched.
    bool CanReadNow(std::uint16_t base) override;
    // Readable when a watched port was opened or closed.
    int ChangeNotice() const override { return notify_; }

    // Whether a process other than this one holds the port (0..3) open, as
    // last found; found afresh when the port was opened or closed since.
    bool AnotherProcessHoldsPort(int port);

private:
    static constexpr int PortCount = 4;
    struct Port {
        std::uint16_t base = 0;
        unsigned long long device = 0; // the device number, 0 when unknown
        int watch = -1; // inotify watch of the device node
        long long holderProcess = 0; // another process holding it open
        int holderFile = -1; // and its file descriptor
        bool scanNeeded = true;
        long long lastScanMs = 0;
    };

    void FindHolder(Port& port);
    // The port (0..3) of a base; -1 when none.
    int PortOf(std::uint16_t base) const;
    bool ReadModemLines(int port, int file, int& lines);

    Places places_;
    int notify_ = -1;
    std::array<Port, PortCount> ports_{};
};

} // namespace wavenest
