#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

namespace wavenest {

// "Version 1.20": the text of the splash window and the about box.
QString versionText();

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

    // The boxes of the start (a password prompt, a problem box) open in the
    // middle of the screen, where the splash is: a splash on top would hide
    // them, one below them would show a torn title. So the splash steps
    // aside while such a box is open and comes back when it closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QFrame* BorderPanel = nullptr;
    QLabel* WavenestImage = nullptr;
    QLabel* TitlePanel = nullptr;
    QFrame* DetailsPanel = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* BetaVersionLabel = nullptr;

    // Hidden by the start when it is done, also while it stands aside for a
    // box: no box brings it back.
    void setVisible(bool visible) override;

private:
    QSet<QObject*> openBoxes_;
    bool shown_ = false;
    bool steppingAside_ = false;
};

} // namespace wavenest
