// What the machine has free, read from the kernel: the figures of the about box.
#pragma once

#include "sitedb/KernelFigures.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace wavenest {

// Free shares in percent (0..100) and the free memory in bytes. There are no
// User and GDI heaps here; their gauges show the machine's own limits:
//  - user: available main memory, of the whole main memory;
//  - gdi: free swap space, of the whole swap space (0 without swap);
//  - system: available memory and free swap together, of both together;
//  - freeBytes: available memory plus free swap, the machine's true figure
//    in 64 bits.
struct FreeResources {
    int user = 0;
    int gdi = 0;
    int system = 0;
    std::uint64_t freeBytes = 0;
};

// The figures of a text in the form of /proc/meminfo ("MemTotal: 8000 kB"),
// read by KernelFigures. Without MemAvailable (kernels before 3.14) the free
// memory is MemFree; a missing figure counts as 0.
FreeResources parseMemInfo(const QByteArray& text);

// Reads the file afresh; one that cannot be read gives all zero.
FreeResources readFreeResources(const QString& memInfoFile = QString::fromLatin1(KernelMemInfoFile));

} // namespace wavenest
