#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

namespace wavenest {

inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 20;

// "Version 1.20": the text of the splash window and the about box.
QString VersionText();

// The window shown while the program starts: navy, borderless, on top of the
// others and centred, with the hourglass cursor over it.
class TWavenestSplash : public QWidget {
    Q_OBJECT
public:
    explicit TWavenestSplash(QWidget* parent = nullptr);

    // Fills the version labels.
    void OnCreate();
    // Shows the window and paints it at once.
    void ShowAndPaint();

    QFrame* BorderPanel = nullptr;
    QLabel* WavenestImage = nullptr;
    QLabel* TitlePanel = nullptr;
    QFrame* DetailsPanel = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* BetaVersionLabel = nullptr;
};

} // namespace wavenest
