#include "ui/Sitetype.h"

#include "platform/BitmapFile.h"
#include "platform/FileDialogs.h"
#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "platform/QtText.h"
#include "platform/TypedLimit.h"
#include "settings/Checked.h"
#include "sitedb/Database.h"
#include "ui/ProbDlg.h"

#include <QEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace wavenest {

namespace {

const QColor Navy(0, 0, 128);

QLineEdit* editBox(QWidget* parent, const char* name, const QRect& place)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

} // namespace

TChangeSiteTypeNameDialog::TChangeSiteTypeNameDialog(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("ChangeSiteTypeNameDialog"), tr("Change Site Type Name"), 418, 223);
    setFormColour(this, Navy);

    SiteTypeNamePanel = sunkenPanel(this, "SiteTypeNamePanel", QRect(8, 8, 313, 181));

    SampleButton = new QToolButton(SiteTypeNamePanel);
    SampleButton->setObjectName(QStringLiteral("SampleButton"));
    SampleButton->setFocusPolicy(Qt::NoFocus);
    SampleButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SampleButton->setFont(namedFont(QStringLiteral("Times New Roman"), 10, true));
    setTextColour(SampleButton, Navy);
    QPalette face = SampleButton->palette();
    face.setColor(QPalette::ButtonText, Navy);
    SampleButton->setPalette(face);
    SampleButton->setGeometry(112, 14, 89, 33);

    SiteTypeNameLabel =
        colouredLabel(SiteTypeNamePanel, "SiteTypeNameLabel", tr("Site Type Name:"), Qt::white, QRect(16, 62, 120, 16));
    // A longer name from a file or an older version is shown and kept whole:
    // only what the user types stops at the limit.
    SiteTypeNameEditBox = editBox(SiteTypeNamePanel, "SiteTypeNameEditBox", QRect(16, 80, 121, 24));
    limitTyping(SiteTypeNameEditBox, NameLimit);
    GlyphLabel =
        colouredLabel(SiteTypeNamePanel, "GlyphLabel", tr("Site Type Graphic:"), Qt::white, QRect(16, 114, 150, 16));
    GlyphFilenameEditBox = editBox(SiteTypeNamePanel, "GlyphFilenameEditBox", QRect(16, 132, 201, 24));
    GlyphFilenameEditBox->setMaxLength(FieldLengthLimits::TextLine);
    BrowseButton = dialogButton(SiteTypeNamePanel, "BrowseButton", tr("Browse..."), QRect(224, 130, 75, 27));

    SiteTypeNameTabSet = bottomTabSet(this, "SiteTypeNameTabSet",
                                      QStringLiteral("QTabBar::tab { background: #808080; color: white; "
                                                     "padding: 2px 5px; border: 1px solid black; }"
                                                     "QTabBar::tab:selected { background: #0000FF; }"));
    SiteTypeNameTabSet->setGeometry(8, 192, 402, 24);
    for (int t = 0; t < SiteTypes::Used; ++t)
        SiteTypeNameTabSet->addTab(QString());

    OKBtn = dialogButton(this, "OKBtn", tr("OK"), QRect(332, 8, 77, 27));
    OKBtn->setDefault(true);
    CancelBtn = dialogButton(this, "CancelBtn", tr("Cancel"), QRect(332, 40, 77, 27));
    HelpBtn = dialogButton(this, "HelpBtn", tr("&Help"), QRect(332, 72, 77, 27));

    OpenGlyphDialogBox = new QFileDialog(this, tr("Open"));
    OpenGlyphDialogBox->setObjectName(QStringLiteral("OpenGlyphDialogBox"));
    OpenGlyphDialogBox->setOption(QFileDialog::DontUseNativeDialog);
    OpenGlyphDialogBox->setAcceptMode(QFileDialog::AcceptOpen);
    OpenGlyphDialogBox->setFileMode(QFileDialog::ExistingFile);
    OpenGlyphDialogBox->setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
    matchFiltersAsTheirPlatformDid(OpenGlyphDialogBox);

    setHelpContext(HelpBtn, HelpTopic::SiteTypeNamesAndPictures);
    setHelpContext(static_cast<QWidget*>(this), HelpTopic::SiteTypeNamesAndPictures);
    connect(OKBtn, &QPushButton::clicked, this, &TChangeSiteTypeNameDialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext(HelpBtn)); });
    connect(BrowseButton, &QPushButton::clicked, this, &TChangeSiteTypeNameDialog::BrowseOnClick);
    connect(SiteTypeNameTabSet, &QTabBar::currentChanged, this, &TChangeSiteTypeNameDialog::SiteTypeNameTabSetChange);
    SiteTypeNameEditBox->installEventFilter(this);
    GlyphFilenameEditBox->installEventFilter(this);
    SiteTypeNameEditBox->setFocus();
    centreOnScreen(this);
}

std::size_t TChangeSiteTypeNameDialog::Shown() const
{
    // The bound is the size of the type table, not SiteTypes::Used, so an index that passes can
    // still lie beyond the working copies. KeepShownType() therefore compares it with the list's
    // size as well.
    return static_cast<std::size_t>(checkedRange<int>(CurrentType, 0, SiteTypes::TableSize - 1));
}

void TChangeSiteTypeNameDialog::InitSiteTypeDialog(SiteType siteType, Database& database)
{
    CurrentType = static_cast<std::uint8_t>(siteType);
    SiteDatabase = &database;
    SiteTypeNameEditBox->setText(qt(database.GetSiteTypeName(siteType)));
    GlyphFilenameEditBox->setText(qt(database.GetSiteTypeBitmap(siteType)));
    SiteTypeNames.clear();
    SiteTypeBitmapFiles.clear();
    for (SiteType t = 0; t < SiteTypes::Used; ++t) {
        SiteTypeNames.push_back(database.GetSiteTypeName(t));
        SiteTypeBitmapFiles.push_back(database.GetSiteTypeBitmap(t));
    }
    // As a click selects it: the change handler runs when it is another tab.
    SiteTypeNameTabSet->setCurrentIndex(siteType);
    SampleButton->setText(SiteTypeNameEditBox->text());
    CheckPicture(true, true);
}

void TChangeSiteTypeNameDialog::OnActivate()
{
    if (!SiteDatabase)
        return;
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        SiteTypeNameTabSet->setTabText(t, qt(SiteDatabase->GetSiteTypeName(t)));
}

// Changes only what is displayed. The name enters the working copies later, through
// KeepShownType().
void TChangeSiteTypeNameDialog::SiteTypeNameOnExit()
{
    SampleButton->setText(SiteTypeNameEditBox->text());
    SiteTypeNameTabSet->setTabText(static_cast<int>(Shown()), SiteTypeNameEditBox->text());
}

void TChangeSiteTypeNameDialog::SiteTypeGlyphOnExit() { CheckPicture(false, true); }

void TChangeSiteTypeNameDialog::BrowseOnClick()
{
    // Cancelling the file dialog leaves the box and the sample as they were.
    if (OpenGlyphDialogBox->exec() != QDialog::Accepted || OpenGlyphDialogBox->selectedFiles().isEmpty())
        return;
    GlyphFilenameEditBox->setText(OpenGlyphDialogBox->selectedFiles().constFirst());
    // Setting the text from code moves no focus, so SiteTypeGlyphOnExit() isn't triggered and the
    // picture is checked here.
    CheckPicture(true, true);
}

void TChangeSiteTypeNameDialog::KeepShownType()
{
    const std::size_t shown = Shown();
    // Before InitSiteTypeDialog() the lists are empty and there is nowhere to keep the boxes. One
    // check serves both lists, as they are filled together and have equal lengths.
    if (shown >= SiteTypeNames.size())
        return;
    SiteTypeNames[shown] = SiteTypeNameEditBox->text().toStdString();
    SiteTypeBitmapFiles[shown] = GlyphFilenameEditBox->text().toStdString();
}

void TChangeSiteTypeNameDialog::SiteTypeNameTabSetChange(int newTab)
{
    // QTabBar reports -1 when no tab is current, and signals can come before the dialog is
    // initialised.
    if (!SiteDatabase || newTab < 0 || newTab >= SiteTypes::Used)
        return;
    // The order matters: the boxes and the tab text belong to the type being left until
    // CurrentType changes. From tab 2 to tab 5, the boxes go into entry 2, tab 2 gets the typed
    // name, and only then does Shown() give 5 for filling the boxes.
    KeepShownType();
    SiteTypeNameTabSet->setTabText(static_cast<int>(Shown()), SiteTypeNameEditBox->text());
    CurrentType = static_cast<std::uint8_t>(newTab);
    SiteTypeNameEditBox->setText(qt(SiteTypeNames[Shown()]));
    GlyphFilenameEditBox->setText(qt(SiteTypeBitmapFiles[Shown()]));
    SampleButton->setText(SiteTypeNameEditBox->text());
    // A picture that fails is reported, and the change still goes through:
    // the boxes hold the new type, and so does the tab.
    CheckPicture(true, true);
}

void TChangeSiteTypeNameDialog::OKBtnClick()
{
    KeepShownType();
    if (CheckPicture(true, false) != BitmapLoad::Loaded)
        return;
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        SiteDatabase->SetSiteType(t, SiteTypeNames[static_cast<std::size_t>(t)],
                                  SiteTypeBitmapFiles[static_cast<std::size_t>(t)]);
    accept();
}

BitmapLoad TChangeSiteTypeNameDialog::CheckPicture(bool report, bool showOnSample)
{
    const QString file = GlyphFilenameEditBox->text();
    QImage picture;
    const BitmapLoad loaded = loadBitmapFile(file.toStdString(), picture);
    if (loaded == BitmapLoad::Loaded) {
        if (showOnSample)
            SampleButton->setIcon(buttonGlyph(picture));
        return loaded;
    }
    if (!report)
        return loaded;
    if (loaded == BitmapLoad::CannotOpen)
        ShowProblem(QStringLiteral("The filename ") + file + QStringLiteral(" is invalid."),
                    QStringLiteral("Please enter the name of a valid Windows Bitmap file to be used as a button "
                                   "graphic."),
                    HelpTopic::None);
    else
        ShowProblem(QStringLiteral("The bitmap ") + file + QStringLiteral(" is not a ") +
                        QStringLiteral("Windows-compatible bitmap file."),
                    QStringLiteral("Please enter the name of a Windows-compatible bitmap file."), HelpTopic::None);
    GlyphFilenameEditBox->setFocus();
    return loaded;
}

bool TChangeSiteTypeNameDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        OnActivate();
    return QDialog::event(event);
}

bool TChangeSiteTypeNameDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A box is left when the focus moves on inside the dialog, not when the
    // dialog itself gives way to another window or a menu.
    if (event->type() == QEvent::FocusOut) {
        // Moving on with the Tab key or a click counts as leaving the box. Switching to another
        // window gives ActiveWindowFocusReason and opening a menu gives PopupFocusReason, and both
        // are passed over.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == SiteTypeNameEditBox)
                SiteTypeNameOnExit();
            else if (watched == GlyphFilenameEditBox)
                SiteTypeGlyphOnExit();
        }
    }
    // The event is only observed: the box still needs its own FocusOut handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace wavenest
