// The about box: the program's name, version and what the machine has free.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace wavenest {

// Made anew for every opening: the figures are those of the moment it opens
// and are not refreshed while it is open.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Fills the version labels, the three gauges and the free memory.
    void OnCreate();

    // The kernel's memory figures the box reads (tests give a file of their own).
    static QString MemInfoFile;

    QFrame* InfoPanel = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QLabel* BetaVersion = nullptr;
    QFrame* ResourcesPanel = nullptr;
    QProgressBar* UserGauge = nullptr;
    QProgressBar* GDIGauge = nullptr;
    QProgressBar* SystemGauge = nullptr;
    QLabel* UserLabel = nullptr;
    QLabel* GDILabel = nullptr;
    QLabel* SystemLabel = nullptr;
    QLabel* MemoryLabel = nullptr;
    QLabel* FreeMemoryLabel = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;
};

} // namespace wavenest
