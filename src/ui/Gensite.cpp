// The generate site list dialog: the file name and the options of a site list.
#include "ui/Gensite.h"

#include "platform/FileDialogs.h"
#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "settings/AtomicFile.h"
#include "settings/Errors.h"
#include "sitedb/Database.h"
#include "sitedb/DatabaseFileKind.h"
#include "ui/ProbDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace wavenest {

namespace {

// Collects a file name and generation options, checks them, and hands them back through the
// database and the stored name. InitGenerateDialog must run first: it keeps a pointer to the
// database, copies its options into a working copy and shows that on the form. Later activations
// refresh only the labels of the type boxes. Generate makes its checks first, then reads the form
// into the working copy, writes that to the database and closes with OK, while Cancel closes
// without touching the database. The stored name counts only after an OK, because a refused
// attempt leaves its name behind too.
constexpr int KeywordLimit = FieldLengthLimits::TextLine; // what the database keeps of a keyword

// Compares the files themselves, not the spelling of their paths: "list.txt" and "./list.txt", or
// a symbolic link and its target, count as one. This form of equivalent reports errors through ec
// instead of throwing, so a name that does not exist yet simply gives false.
bool sameFile(const std::string& a, const std::string& b)
{
    // An untitled database has an empty path, which matches no file.
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The folder of a file that may be written (or made) when the folder takes
// no new file, which the safe write needs beside its target; else empty.
std::string folderRefusingNewFiles(const std::string& fileName)
{
    const std::string target = writeTarget(fileName);
    // When the file itself cannot be written, the folder is not the thing to blame; the empty
    // result makes the caller show the writer's own error text.
    if (!isWritableTarget(target))
        return {};
    std::error_code ec;
    // Made absolute first, because a bare "list.txt" has an empty parent path; this way its folder
    // is the current directory.
    std::filesystem::path folder = std::filesystem::absolute(target, ec).parent_path();
    if (ec || !std::filesystem::is_directory(folder, ec))
        return {};
    // As the writing process, whose file-system user may differ from its
    // real one.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return {};
    // errno must be read straight after the failed faccessat, before another call can change it.
    // Only a refusal of permission or a read-only file system blames the folder; other failures
    // give an empty result.
    return errno == EACCES || errno == EROFS || errno == EPERM ? folder.string() : std::string();
}

} // namespace

TGenerateSiteFileDialog::TGenerateSiteFileDialog(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("GenerateSiteFileDialog"), tr("Generate Site List"), 401, 289);
    setFormColour(this, QColor(0, 128, 0));

    FileNameLabel = colouredLabel(this, "FileNameLabel", tr("Site List Filename:"), Qt::white, QRect(120, 24, 180, 16));
    // The name is used as typed: letter case names another file here, and a
    // path longer than 255 characters is still a path.
    FileNameEditBox = new QLineEdit(this);
    FileNameEditBox->setObjectName("FileNameEditBox");
    FileNameEditBox->setGeometry(120, 40, 185, 20);
    BrowseButton = dialogButton(this, "BrowseButton", tr("Browse . . ."), QRect(168, 72, 97, 33));
    BrowseButton->setToolTip(tr("Select a filename via a dialog box"));
    GenerateButton = dialogButton(this, "GenerateButton", tr("Generate"), QRect(308, 8, 85, 27));
    GenerateButton->setDefault(true);
    CancelBtn = dialogButton(this, "CancelBtn", tr("Cancel"), QRect(308, 40, 85, 27));
    HelpBtn = dialogButton(this, "HelpBtn", tr("&Help"), QRect(308, 72, 85, 27));

    GenerateSitesBevel = sunkenPanel(this, "GenerateSitesBevel", QRect(8, 8, 105, 273), 2);
    IncludeGroupBox = groupBox(GenerateSitesBevel, "IncludeGroupBox", tr("Include:"), QRect(8, 8, 89, 257));
    IncludeGroupBox->setToolTip(tr("Indicate what sites are included in site list"));
    // The two tables run in parallel in site type order, 0 to 6. A new type needs an entry at the
    // same place in both, since the loop below indexes them by type number.
    const char* typeNames[] = {"WWWCheckBox",    "EMailCheckBox",  "FTPCheckBox",   "FSPCheckBox",
                               "GopherCheckBox", "ArchieCheckBox", "TelnetCheckBox"};
    QCheckBox** typeFields[] = {&WWWCheckBox,    &EMailCheckBox,  &FTPCheckBox,   &FSPCheckBox,
                                &GopherCheckBox, &ArchieCheckBox, &TelnetCheckBox};
    for (int t = 0; t < SiteTypes::Used; ++t) {
        // Rows are 28 pixels apart: type 0 sits at y = 24 and type 6 at 24 + 28 * 6 = 192, ending
        // at 209, above the All and None buttons at 224. The caption is left empty because
        // OnActivate fills it from the database.
        QCheckBox* box = checkBox(IncludeGroupBox, typeNames[t], QString(), QRect(12, 24 + 28 * t, 65, 17));
        *typeFields[t] = box;
        typeBoxes_[static_cast<std::size_t>(t)] = box;
    }
    AllButton = dialogButton(IncludeGroupBox, "AllButton", tr("All"), QRect(4, 224, 40, 25));
    NoneButton = dialogButton(IncludeGroupBox, "NoneButton", tr("None"), QRect(44, 224, 40, 25));

    GenerateSitesOptionsPanel = sunkenPanel(this, "GenerateSitesOptionsPanel", QRect(120, 120, 273, 161), 2);
    OptionsGroupBox = groupBox(GenerateSitesOptionsPanel, "OptionsGroupBox", tr("Options:"), QRect(8, 8, 257, 145));
    AddressOnlyCheckBox = checkBox(OptionsGroupBox, "AddressOnlyCheckBox", tr("Use Address ONLY (for mailing list)"),
                                   QRect(8, 17, 225, 17));
    UseDefHdrsCheckBox =
        checkBox(OptionsGroupBox, "UseDefHdrsCheckBox", tr("Use defined headers"), QRect(8, 37, 161, 17));
    IncludeKeywordCheckBox = checkBox(OptionsGroupBox, "IncludeKeywordCheckBox",
                                      tr("Include addresses containing keyword:"), QRect(8, 68, 241, 17));
    KeywordEditBox = new QLineEdit(OptionsGroupBox);
    KeywordEditBox->setObjectName("KeywordEditBox");
    KeywordEditBox->setGeometry(68, 88, 121, 20);
    KeywordEditBox->setMaxLength(KeywordLimit);
    OverrideIncCheckBox =
        checkBox(OptionsGroupBox, "OverrideIncCheckBox", tr("Override inclusion fields"), QRect(8, 121, 161, 17));
    // The user cannot change this box, yet it still carries its value: ShowGenerateOptions sets it
    // from the database and ReadGenerateOptions reads it back, so confirming keeps the stored
    // setting.
    OverrideIncCheckBox->setEnabled(false);

    FileBrowseDialog = new QFileDialog(this, tr("Save As"));
    FileBrowseDialog->setObjectName("FileBrowseDialog");
    FileBrowseDialog->setOption(QFileDialog::DontUseNativeDialog);
    FileBrowseDialog->setOption(QFileDialog::HideNameFilterDetails);
    FileBrowseDialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet.
    FileBrowseDialog->setFileMode(QFileDialog::AnyFile);
    // Added only to a name chosen here without a suffix: "sites" comes back as "sites.txt". A name
    // typed straight into the edit box gets no suffix.
    FileBrowseDialog->setDefaultSuffix(QStringLiteral("txt"));
    FileBrowseDialog->setNameFilter(tr("Text Files (*.txt *.lst *.sit)"));
    matchFiltersAsTheirPlatformDid(FileBrowseDialog);

    setTabOrder(FileNameEditBox, BrowseButton);
    setTabOrder(BrowseButton, GenerateButton);
    setTabOrder(GenerateButton, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);

    setHelpContext(HelpBtn, HelpTopic::GenerateSiteList);
    setHelpContext(static_cast<QWidget*>(this), HelpTopic::GenerateSiteList);
    connect(BrowseButton, &QPushButton::clicked, this, &TGenerateSiteFileDialog::BrowseButtonClick);
    connect(GenerateButton, &QPushButton::clicked, this, &TGenerateSiteFileDialog::GenerateButtonClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext(HelpBtn)); });
    connect(AllButton, &QPushButton::clicked, this, &TGenerateSiteFileDialog::AllButtonClick);
    connect(NoneButton, &QPushButton::clicked, this, &TGenerateSiteFileDialog::NoneButtonClick);
    FileNameEditBox->setFocus();
    centreOnScreen(this);
}

// Call this before each opening. The database is held by pointer, not copied, so it must stay
// alive until the dialog is closed; GenerateButtonClick writes through that pointer.
void TGenerateSiteFileDialog::InitGenerateDialog(Database& database, const std::string& openDatabaseFile)
{
    SiteDatabase = &database;
    openDatabaseFile_ = openDatabaseFile;
    for (int t = 0; t < SiteTypes::Used; ++t)
        Options.Include[static_cast<std::size_t>(t)] = database.GetIncludeInSiteList(static_cast<SiteType>(t));
    Options.OverrideInclusion = database.OverrideInclusion;
    Options.UseHeaders = database.UseHeaders;
    Options.AddressOnly = database.AddressOnly;
    Options.IncludeKeyword = database.IncludeKeyword;
    Options.Keyword = database.Keyword;
    // Shown once, before the dialog opens: a later activation (after Browse
    // or a problem box) must not put the stored options over the user's.
    ShowGenerateOptions();
}

// Copies the working options to the form, the reverse of ReadGenerateOptions; an option added to
// one must be added to the other and to the copying in InitGenerateDialog and GenerateButtonClick.
void TGenerateSiteFileDialog::ShowGenerateOptions()
{
    for (int t = 0; t < SiteTypes::Used; ++t)
        typeBoxes_[static_cast<std::size_t>(t)]->setChecked(Options.Include[static_cast<std::size_t>(t)]);
    // Gives the boxes their names now, so that they are labelled before the first activation event
    // arrives.
    OnActivate();
    UseDefHdrsCheckBox->setChecked(Options.UseHeaders);
    OverrideIncCheckBox->setChecked(Options.OverrideInclusion);
    AddressOnlyCheckBox->setChecked(Options.AddressOnly);
    IncludeKeywordCheckBox->setChecked(Options.IncludeKeyword);
    KeywordEditBox->setText(QString::fromStdString(Options.Keyword));
}

void TGenerateSiteFileDialog::OnActivate()
{
    // The window can be activated before InitGenerateDialog has lent a database; the boxes then
    // keep their empty captions.
    if (!SiteDatabase)
        return;
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        typeBoxes_[static_cast<std::size_t>(t)]->setText(QString::fromStdString(SiteDatabase->GetSiteTypeName(t)));
}

void TGenerateSiteFileDialog::ReadGenerateOptions()
{
    // Include has TableSize entries but only the first Used have a check box; the loop leaves the
    // others as they were.
    for (int t = 0; t < SiteTypes::Used; ++t)
        Options.Include[static_cast<std::size_t>(t)] = typeBoxes_[static_cast<std::size_t>(t)]->isChecked();
    Options.OverrideInclusion = OverrideIncCheckBox->isChecked();
    Options.UseHeaders = UseDefHdrsCheckBox->isChecked();
    Options.AddressOnly = AddressOnlyCheckBox->isChecked();
    Options.IncludeKeyword = IncludeKeywordCheckBox->isChecked();
    Options.Keyword = KeywordEditBox->text().toStdString();
}

// Only fills the edit box; the checks wait for Generate, so a browsed name and a typed one are
// treated alike. Cancelling leaves the text already there.
void TGenerateSiteFileDialog::BrowseButtonClick()
{
    if (FileBrowseDialog->exec() == QDialog::Accepted && !FileBrowseDialog->selectedFiles().isEmpty())
        FileNameEditBox->setText(FileBrowseDialog->selectedFiles().front());
}

// Changes the check boxes alone; the working copy and the database follow when Generate is
// confirmed.
void TGenerateSiteFileDialog::AllButtonClick()
{
    for (QCheckBox* box : typeBoxes_)
        box->setChecked(true);
}

void TGenerateSiteFileDialog::NoneButtonClick()
{
    for (QCheckBox* box : typeBoxes_)
        box->setChecked(false);
}

// Judges the FileName member, so GenerateButtonClick must set it first. The database test comes
// before the trial opening, so a site database is refused without a writer being opened on it.
bool TGenerateSiteFileDialog::AcceptFileName()
{
    // The first test catches the open database under another spelling or through a link; the
    // second covers other site databases.
    if (sameFile(FileName, openDatabaseFile_) || mayBeSiteDatabase(FileName)) {
        ShowProblem("The file " + FileName + " is a site database!",
                    std::string("A site list is never written over a site database. Enter another filename or "
                                "click the browse button and select another file."),
                    HelpTopic::GenerateSiteList);
        return false;
    }
    // The system must be able to take the name: a folder that exists and may
    // be written, a name not too long for it.
    try {
        // A trial run: the writer is opened on the name and then abandoned, so no list is put in
        // place here. A failure to open arrives as a WavenestError.
        AtomicFileWriter probe;
        probe.Open(FileName);
        probe.Abandon();
    } catch (const WavenestError& error) {
        // Looked up only after a failure, to choose the more helpful message. For a writable file
        // in a folder that takes no new files, the user is told about the folder; otherwise the
        // error's own text is shown.
        const std::string folder = folderRefusingNewFiles(FileName);
        if (!folder.empty())
            ShowProblem("The folder " + folder + " does not allow new files, so " + FileName +
                            " cannot be written: a site list is first written to a temporary file in the folder "
                            "of its file.",
                        std::string("Make the folder writable, or enter a name in a folder that you may write to, or "
                                    "click the browse button and select a file using the mouse."),
                        HelpTopic::GenerateSiteList);
        else
            ShowProblem(std::string(error.what()),
                        std::string("Enter a name in a folder that exists and that you may write to, or click the "
                                    "browse button and select a file using the mouse."),
                        HelpTopic::GenerateSiteList);
        return false;
    }
    return true;
}

// Each check that fails shows its box and returns with the dialog still open. Nothing is stored
// until all have passed, so a refused attempt leaves the database options as they were.
void TGenerateSiteFileDialog::GenerateButtonClick()
{
    FileName = FileNameEditBox->text().toStdString();
    if (FileName.empty()) {
        ShowProblem(QStringLiteral("You must enter a filename!!"),
                    QStringLiteral("Enter a filename in the Site List Filename edit box or click the browse button "
                                   "and select a file using the mouse."),
                    HelpTopic::GenerateSiteList);
        return;
    }
    // The keyword is required only while its box is checked; unchecked, an empty keyword passes
    // and is stored as it is.
    if (IncludeKeywordCheckBox->isChecked() && KeywordEditBox->text().isEmpty()) {
        ShowProblem(
            QStringLiteral("You must enter a keyword to search on if the Include address checkbox is checked!"),
            QStringLiteral("Enter a keyword into the keyword edit box or uncheck the Include address checkbox."),
            HelpTopic::GenerateSiteList);
        return;
    }
    if (!AcceptFileName())
        return;

    // From here nothing can be refused. The form must be read before the lines below, which copy
    // from the working options and not from the widgets.
    ReadGenerateOptions();
    for (int t = 0; t < SiteTypes::Used; ++t)
        SiteDatabase->SetIncludeInSiteList(static_cast<SiteType>(t), Options.Include[static_cast<std::size_t>(t)]);
    SiteDatabase->OverrideInclusion = Options.OverrideInclusion;
    SiteDatabase->UseHeaders = Options.UseHeaders;
    SiteDatabase->AddressOnly = Options.AddressOnly;
    SiteDatabase->IncludeKeyword = Options.IncludeKeyword;
    SiteDatabase->Keyword = Options.Keyword;
    // Comes last, so the database already holds the new options when the caller sees the OK.
    accept();
}

// Qt reports each activation of the window here. The event still goes on to QDialog, which needs
// it for its own handling.
bool TGenerateSiteFileDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        OnActivate();
    return QDialog::event(event);
}

} // namespace wavenest
