/*
 * Draws and runs the modal error box with a problem text beside a red lamp and its solution beside
 * a green one. ShowProblem builds a new box for each call, publishes it in ProblemDialog while it
 * runs, fills it through SetProblem and turns the dialog result into 1 or 2. Texts are cut and
 * their line ends unified before they reach the labels, which paint themselves and shrink the font
 * when the text would not fit.
 */
#include "ui/ProbDlg.h"

#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "settings/Utf8Text.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadialGradient>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>

namespace wavenest {

// Does not own the box: ShowProblem holds it and sets this back to null before the box is
// destroyed.
TProblemDialog* ProblemDialog = nullptr;

namespace {

constexpr auto MaxTextLength = static_cast<std::size_t>(ProblemTextLimit);

// A signal lamp in its housing: red beside the problem, green beside the
// solution.
QPixmap lightPicture(const QColor& lamp)
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(2.5, 2.5, 35, 35), 7, 7);
    // The centre lies up and left of the lamp's own middle at (20, 20), which gives the lamp an
    // off-centre highlight.
    QRadialGradient glow(QPointF(16, 15), 16);
    glow.setColorAt(0, lamp.lighter(190));
    glow.setColorAt(0.45, lamp);
    glow.setColorAt(1, lamp.darker(220));
    p.setPen(QPen(QColor(15, 15, 15), 1.5));
    p.setBrush(glow);
    p.drawEllipse(QRectF(8, 8, 24, 24));
    return picture;
}

QString boxText(const QString& text)
{
    // A carriage return in a message starts a new line.
    QString shown = QString::fromStdString(utf8Left(text.toStdString(), MaxTextLength));
    // The pair has to go first: replacing single returns first would turn "a\r\nb" into "a\n\nb",
    // with an empty line between.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Also catches a return left alone at the end when the cut fell between the two characters of
    // a pair.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QLabel* headerLabel(QWidget* parent, const QString& text, const QColor& colour, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    QFont font = formFont();
    font.setUnderline(true);
    label->setFont(font);
    setTextColour(label, colour);
    label->setGeometry(place);
    return label;
}

// A label that wraps its text at word boundaries and, inside a word too
// long for a line (an address, a path), at any character; a text that is
// still too long for the label is drawn a little smaller, so that its end
// (an error code) stays in view.
class WrappingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's drawing altogether, so the wrapping, the font size and the colour are all
    // settled here at each repaint.
    void paintEvent(QPaintEvent*) override
    {
        constexpr qreal SmallestPointSize = 6;
        QString shown = text();
        // QTextLayout does not break lines at a newline character, but it does at a line
        // separator.
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextOption option(alignment());
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QRectF area(contentsRect());
        QFont face = font();
        QTextLayout layout(shown, face, this);
        layout.setTextOption(option);
        // Lays out again after each step of half a point until the text fits or the smallest size
        // is reached. From 7.25 points the steps are 6.75, 6.25 and then 6, because max() stops
        // the last one from going to 5.75. A text too tall even at 6 points is drawn as it is.
        while (LayOut(layout, area.width()) > area.height() && face.pointSizeF() > SmallestPointSize) {
            face.setPointSizeF(std::max(SmallestPointSize, face.pointSizeF() - 0.5));
            layout.setFont(face);
        }
        QPainter painter(this);
        // Takes the colour from the palette, as the painter would not otherwise follow the label's
        // foreground role.
        painter.setPen(palette().color(foregroundRole()));
        layout.draw(&painter, area.topLeft());
    }

private:
    // Breaks the text into lines of the width; the height they take.
    static qreal LayOut(QTextLayout& layout, qreal width)
    {
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the height is read, since it decides which characters
            // the line takes.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return height;
    }
};

QLabel* textLabel(QWidget* parent, const QRect& place)
{
    auto* label = new WrappingLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

QLabel* pictureLabel(QWidget* parent, const QColor& lamp, const QPoint& place)
{
    auto* label = new QLabel(parent);
    label->setPixmap(lightPicture(lamp));
    label->setGeometry(QRect(place, QSize(40, 40)));
    return label;
}

} // namespace

TProblemDialog::TProblemDialog(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("ProblemDialog"), tr("Problem"), 533, 277);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 11, 405, 255);

    RedLightImage = pictureLabel(this, QColor(220, 0, 0), QPoint(18, 22));
    GreenLightImage = pictureLabel(this, QColor(0, 190, 0), QPoint(18, 148));
    ProblemHeaderLabel = headerLabel(this, tr("Problem:"), QColor(128, 0, 0), QRect(68, 20, 200, 18));
    ProblemLabel = textLabel(this, QRect(68, 42, 336, 90));
    SolutionHeaderLabel = headerLabel(this, tr("Solution:"), QColor(0, 128, 0), QRect(68, 146, 200, 18));
    SolutionLabel = textLabel(this, QRect(68, 168, 336, 84));

    OKBtn = new QPushButton(tr("OK"), this);
    OKBtn->setGeometry(425, 11, 100, 27);
    OKBtn->setDefault(true);
    HelpBtn = new QPushButton(tr("&Help"), this);
    HelpBtn->setGeometry(425, 46, 100, 27);
    // Keeps Help from becoming the default button when it has the focus, so Enter still means OK.
    HelpBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Reads helpContext_ at the click, so the topic set later by SetProblem is the one that opens.
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext_); });
    OKBtn->setFocus();
    centreOnScreen(this);
}

// Can be called again on the same box: both texts, the topic and the visibility of Help are all
// replaced.
void TProblemDialog::SetProblem(const QString& problem, const QString& solution, HelpTopic helpContext)
{
    ProblemLabel->setText(boxText(problem));
    SolutionLabel->setText(boxText(solution));
    helpContext_ = helpContext;
    HelpBtn->setVisible(helpContext != HelpTopic::None);
    setHelpContext(static_cast<QWidget*>(this), helpContext);
}

std::uint16_t ShowProblem(const QString& problem, const QString& solution, HelpTopic helpContext)
{
    auto box = std::make_unique<TProblemDialog>();
    // Clears the global pointer on every way out, also by an exception. Being declared after box,
    // it is destroyed first, so the pointer never refers to a deleted dialog.
    struct Current {
        explicit Current(TProblemDialog* box) { ProblemDialog = box; }
        ~Current() { ProblemDialog = nullptr; }
    } current(box.get());
    box->SetProblem(problem, solution, helpContext);
    // Any result but Accepted counts as closed, Escape included.
    return box->exec() == QDialog::Accepted ? 1 : 2;
}

std::uint16_t ShowProblem(const std::string& problem, const std::string& solution, HelpTopic helpContext)
{
    return ShowProblem(QString::fromStdString(problem), QString::fromStdString(solution), helpContext);
}

} // namespace wavenest
