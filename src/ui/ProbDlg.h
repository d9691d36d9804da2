#pragma once

#include "platform/HelpTopics.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace wavenest {

// The program's one error box: a problem, its solution and a help context
// whose topic explains the problem (HelpTopic::None hides the Help button).
class TProblemDialog : public QDialog {
    Q_OBJECT
public:
    explicit TProblemDialog(QWidget* parent = nullptr);

    void SetProblem(const QString& problem, const QString& solution, HelpTopic helpContext);

    HelpTopic HelpContext() const { return helpContext_; }

    QFrame* Bevel1 = nullptr;
    QLabel* RedLightImage = nullptr;
    QLabel* GreenLightImage = nullptr;
    QLabel* ProblemHeaderLabel = nullptr;
    QLabel* ProblemLabel = nullptr;
    QLabel* SolutionHeaderLabel = nullptr;
    QLabel* SolutionLabel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    HelpTopic helpContext_ = HelpTopic::None;
};

// The most characters of a problem or solution text that the box shows.
inline constexpr int ProblemTextLimit = 255;

// The box while ShowProblem runs, else null.
extern TProblemDialog* ProblemDialog;

// Shows the box modally and returns its result: 1 for OK, 2 when it was
// closed from its window frame. Texts longer than ProblemTextLimit are cut.
std::uint16_t ShowProblem(const QString& problem, const QString& solution, HelpTopic helpContext);
std::uint16_t ShowProblem(const std::string& problem, const std::string& solution, HelpTopic helpContext);

} // namespace wavenest
