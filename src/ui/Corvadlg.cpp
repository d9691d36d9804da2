/*
 * Lays out the about box by hand, with fixed pixel positions, and fills it once from the machine's
 * memory figures. The constructor creates the widgets first, then calls OnCreate, which writes the
 * version, the three gauges and the free memory. The gauges are progress bars that paint their own
 * text, because the percentage has to stand upright on a narrow bar. All figures come from one
 * reading of MemInfoFile, so they belong to the same moment.
 */
#include "ui/Corvadlg.h"

#include "platform/Forms.h"
#include "platform/FreeResources.h"
#include "ui/ProgramIcon.h"
#include "ui/WnSplash.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace wavenest {

// Read at each OnCreate, so a path put here takes effect for boxes constructed afterwards.
QString TAboutBox::MemInfoFile = QString::fromLatin1(KernelMemInfoFile);

namespace {

const QColor Aqua(0, 255, 255);
const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);

// A vertical bar that writes its value across its middle, upright, as a
// percentage (a style's own text of a narrow vertical bar is cut off).
class VerticalGauge : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    // Replaces the inherited painting entirely: the style draws the bar, then the text goes over
    // it, so the order of the two steps matters.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionProgressBar bar;
        initStyleOption(&bar);
        // Changes only the local style option. The widget's own textVisible stays on, and the
        // style merely leaves its text out of this drawing.
        bar.textVisible = false;
        painter.drawControl(QStyle::CE_ProgressBar, bar);
        painter.setPen(Qt::black);
        // text() fills in the %p%% format; with the range 0 to 100, a value of 37 reads 37%.
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A vertical gauge of 0 to 100 in its colour, showing its value as a percentage.
QProgressBar* gauge(QWidget* parent, const char* name, const QColor& colour, const QString& hint, int left)
{
    auto* bar = new VerticalGauge(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setOrientation(Qt::Vertical);
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    bar->setFormat(QStringLiteral("%p%"));
    // palette() gives a read-only reference, so a copy is changed and set again. Highlight is the
    // role that styles commonly use for the filled part.
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, colour);
    bar->setPalette(palette);
    bar->setToolTip(hint);
    // Gauges start 40 pixels apart and are 33 wide, which leaves gaps of 7. They end at 8 + 80 =
    // 88, where the captions begin.
    bar->setGeometry(left, 8, 33, 80);
    return bar;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("AboutBox"), tr("About"), 298, 341);

    InfoPanel = sunkenPanel(this, "InfoPanel", QRect(8, 8, 282, 177));
    setFormColour(InfoPanel, Aqua);
    ProgramIcon = new QLabel(InfoPanel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // The qualification is needed: inside the class the plain name means the label member, which
    // hides the function.
    ProgramIcon->setPixmap(wavenest::ProgramIcon().pixmap(64, 64));
    ProgramIcon->setAlignment(Qt::AlignCenter);
    // Centred in the 282 wide panel: 109 + 32 = 141, half of 282. The labels of width 266 at 8
    // have the same centre.
    ProgramIcon->setGeometry(109, 6, 64, 64);
    ProductName = colouredLabel(InfoPanel, "ProductName", tr("Wavenest"), Navy, QRect(8, 74, 266, 22));
    ProductName->setFont(namedFont(QStringLiteral("MS Sans Serif"), 12, true));
    Version = colouredLabel(InfoPanel, "Version", QString(), Maroon, QRect(8, 98, 266, 16));
    Comments = colouredLabel(InfoPanel, "Comments", tr("The cyber-versal Internet address management tool"), Qt::black,
                             QRect(8, 118, 266, 34));
    Comments->setWordWrap(true);
    BetaVersion = colouredLabel(InfoPanel, "BetaVersion", QString(), Qt::black, QRect(8, 154, 266, 16));
    for (QLabel* l : {ProductName, Version, Comments, BetaVersion})
        l->setAlignment(Qt::AlignCenter);

    ResourcesPanel = sunkenPanel(this, "ResourcesPanel", QRect(8, 193, 282, 107));
    UserGauge = gauge(ResourcesPanel, "UserGauge", Qt::red, tr("Free User Resources"), 10);
    GDIGauge = gauge(ResourcesPanel, "GDIGauge", Qt::green, tr("Free Graphical Resources"), 50);
    SystemGauge = gauge(ResourcesPanel, "SystemGauge", Qt::blue, tr("Free System Resources"), 90);
    // Each caption shares its gauge's centre: 4 + 45 / 2 and 10 + 33 / 2 both give 26.5.
    UserLabel = colouredLabel(ResourcesPanel, "UserLabel", tr("User"), Qt::black, QRect(4, 88, 45, 16));
    GDILabel = colouredLabel(ResourcesPanel, "GDILabel", tr("GDI"), Qt::black, QRect(44, 88, 45, 16));
    SystemLabel = colouredLabel(ResourcesPanel, "SystemLabel", tr("System"), Qt::black, QRect(84, 88, 45, 16));
    for (QLabel* l : {UserLabel, GDILabel, SystemLabel})
        l->setAlignment(Qt::AlignCenter);
    MemoryLabel = colouredLabel(ResourcesPanel, "MemoryLabel", tr("Free Memory:"), Qt::black, QRect(138, 10, 136, 16));
    QFont underlined = MemoryLabel->font();
    underlined.setUnderline(true);
    MemoryLabel->setFont(underlined);
    FreeMemoryLabel = colouredLabel(ResourcesPanel, "FreeMemoryLabel", QString(), Qt::black, QRect(134, 30, 144, 16));
    FreeMemoryLabel->setAlignment(Qt::AlignCenter);
    Label1 = colouredLabel(ResourcesPanel, "Label1", tr("NOTE: This includes your Windows swap file"), Qt::red,
                           QRect(138, 54, 136, 34));
    Label1->setWordWrap(true);

    OKButton = dialogButton(this, "OKButton", tr("OK"), QRect(111, 307, 75, 27));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    OKButton->setFocus();

    // Has to come after all the widgets are made, since OnCreate uses the label and gauge pointers
    // without checking them.
    OnCreate();
    centreOnScreen(this);
}

void TAboutBox::OnCreate()
{
    Version->setText(versionText());
    BetaVersion->clear();
    const FreeResources free = readFreeResources(MemInfoFile);
    // QProgressBar ignores a value outside its range, so a figure beyond 0 to 100 would leave the
    // gauge as it was.
    UserGauge->setValue(free.user);
    GDIGauge->setValue(free.gdi);
    SystemGauge->setValue(free.system);
    // The number is written in full, without group separators: 1048576 becomes "1048576 bytes".
    FreeMemoryLabel->setText(QString::number(free.freeBytes) + QStringLiteral(" bytes"));
}

} // namespace wavenest
