// The import dialog: the new sites of a bookmark import placed into categories.
#include "ui/Imprtcat.h"

#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "ui/ProbDlg.h"
#include "ui/Tablist.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>

#include <unordered_set>
#include <vector>

namespace wavenest {

namespace {

// A small globe.
QPixmap worldPicture()
{
    QPixmap picture(48, 48);
    // A new pixmap has undefined contents; without this fill the corners around the globe could
    // show stray pixels.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 96, 192));
    painter.setPen(QPen(QColor(0, 0, 96), 2));
    painter.drawEllipse(4, 4, 40, 40);
    painter.setBrush(QColor(0, 160, 64));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(12, 10, 14, 12);
    painter.drawEllipse(24, 24, 12, 14);
    // Drawn after the land so that the grid lies on top: the narrow ellipse and the line are both
    // centred on (24, 24), the middle of the globe.
    painter.setPen(QPen(QColor(200, 230, 255), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(16, 4, 16, 40);
    painter.drawLine(4, 24, 44, 24);
    return picture;
}

// Styles that open a drop-down list as a menu over the box (Fusion among
// them) show every entry and ignore the number of lines it is to open with;
// this box opens as a list of its own height.
class ListHighDropDownStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Zero tells the combo box not to open as a menu, and so to respect its maximum number of
        // visible items. Other hints keep the answer of the underlying style.
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

constexpr int CategoryLinesOpen = 16;

} // namespace

// Builds the form only. The dialog is then used in a fixed order: AddImportTitle for each new
// site, InitImportDialog to tie the titles to the database's sites, then the modal run. During it,
// Import moves the selected sites to a category and takes their rows away, and Done deletes the
// sites whose rows are left.
TImportSitesDialogBox::TImportSitesDialogBox(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("ImportSitesDialogBox"), tr("Choose Import Categories"), 433, 297);

    ImportSitesListBox = new TTabListBox(this);
    ImportSitesListBox->setObjectName("ImportSitesListBox");
    ImportSitesListBox->setGeometry(8, 8, 265, 281);
    ImportSitesListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette yellow = ImportSitesListBox->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 0));
    yellow.setColor(QPalette::Text, Qt::black);
    ImportSitesListBox->setPalette(yellow);
    // Titles gather unsorted and are sorted once when the dialog is set up.
    ImportSitesListBox->SetSorted(false);

    Label1 = new QLabel(tr("Select a category:"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(284, 8, 140, 16);
    CategoryComboBox = new QComboBox(this);
    CategoryComboBox->setObjectName("CategoryComboBox");
    CategoryComboBox->setGeometry(284, 26, 141, 24);
    CategoryComboBox->setEditable(false);
    // The proxy follows the application's style and goes with the box.
    auto* dropDownStyle = new ListHighDropDownStyle;
    dropDownStyle->setParent(CategoryComboBox);
    CategoryComboBox->setStyle(dropDownStyle);
    CategoryComboBox->setMaxVisibleItems(CategoryLinesOpen);

    ImportButton = dialogButton(this, "ImportButton", tr("Import Selected Sites"), QRect(284, 60, 141, 27));
    AllButton = dialogButton(this, "AllButton", tr("Select All"), QRect(284, 94, 141, 27));
    NoneButton = dialogButton(this, "NoneButton", tr("Select None"), QRect(284, 128, 141, 27));
    OKBtn = dialogButton(this, "OKBtn", tr("Done"), QRect(284, 228, 141, 27));
    // Enter therefore presses Done; OKBtnClick asks first when no title has been placed.
    OKBtn->setDefault(true);
    HelpBtn = dialogButton(this, "HelpBtn", tr("&Help"), QRect(284, 262, 141, 27));
    WorldImage = new QLabel(this);
    WorldImage->setObjectName("WorldImage");
    WorldImage->setPixmap(worldPicture());
    WorldImage->setGeometry(330, 168, 48, 48);

    setHelpContext(HelpBtn, HelpTopic::ImportBookmarks);
    setHelpContext(static_cast<QWidget*>(this), HelpTopic::ImportBookmarks);
    connect(ImportButton, &QPushButton::clicked, this, &TImportSitesDialogBox::ImportButtonClick);
    connect(AllButton, &QPushButton::clicked, this, &TImportSitesDialogBox::AllButtonClick);
    connect(NoneButton, &QPushButton::clicked, this, &TImportSitesDialogBox::NoneButtonClick);
    connect(OKBtn, &QPushButton::clicked, this, &TImportSitesDialogBox::OKBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext(HelpBtn)); });
    centreOnScreen(this);
}

TImportSitesDialogBox::~TImportSitesDialogBox() = default;

// Call this before InitImportDialog, which counts the rows and looks up their sites. A title added
// later would be missing from both, and it must equal the site's name exactly to be matched.
void TImportSitesDialogBox::AddImportTitle(const std::string& title)
{
    ImportSitesListBox->addItem(QString::fromStdString(title));
}

// The category is the one the imported sites were put in for now. It is used to find them again
// and is the first choice shown in the combo box.
void TImportSitesDialogBox::InitImportDialog(std::uint8_t category, Database& database)
{
    ImportCategory = category;
    SiteDatabase = &database;
    ImportSitesListBox->SetSorted(true);

    CategoryComboBox->clear();
    // Entries are added in category order, so an entry's index is its category number;
    // ImportButtonClick relies on this.
    for (int c = 0; c < CategoryCount; ++c)
        CategoryComboBox->addItem(QString::fromStdString(database.GetCategoryName(c)));
    CategoryComboBox->setCurrentIndex(category);
    // OKBtnClick compares this with the rows left to tell whether anything has been placed, so it
    // must be taken after the last title was added.
    InitialCount = static_cast<std::int16_t>(ImportSitesListBox->count());

    // With the titles in a set, one walk over the database's sites is enough instead of a search
    // for each row.
    std::unordered_set<std::string> titles;
    titles.reserve(static_cast<std::size_t>(ImportSitesListBox->count()));
    for (int row = 0; row < ImportSitesListBox->count(); ++row)
        titles.insert(ImportSitesListBox->item(row)->text().toStdString());
    sites_.clear();
    // A site must match in both category and title. With "News" imported into category 3, an older
    // "News" in category 5 is passed over and cannot be moved or deleted here. If two sites match,
    // emplace keeps the first.
    for (const TSiteList::Item& site : *database.GetSiteList(SiteTypes::WWW))
        if (site->Category() == category && titles.count(site->SiteName()))
            sites_.emplace(site->SiteName(), site);

    // Sent once the dialog's own state is complete, and only if a receiver has been set.
    if (DatabaseChanged)
        DatabaseChanged({DatabaseChangeKind::BookmarksAdded});
}

void TImportSitesDialogBox::SiteLimitReached()
{
    ShowProblem(QStringLiteral("The database is full: it holds the most sites it can (%1). The rest of the file was "
                               "not imported.")
                    .arg(MaxSites),
                QStringLiteral("Place the sites that were imported, then delete sites you no longer need and import "
                               "the file again: sites already in the database are not imported twice."),
                HelpTopic::ImportBookmarks);
}

void TImportSitesDialogBox::ShowModal() { exec(); }

// Only sets the flag; no message is shown here.
void TImportSitesDialogBox::NoBookmarksFound() { FoundNoBookmarks = true; }

// Gives null for a title with no matching site, so callers must test the result. The lookup uses
// the map built by InitImportDialog and does not search the database again.
std::shared_ptr<BaseInternetInfo> TImportSitesDialogBox::SiteOfTitle(const QString& title) const
{
    const auto found = sites_.find(title.toStdString());
    return found == sites_.end() ? nullptr : found->second;
}

void TImportSitesDialogBox::AllButtonClick() { ImportSitesListBox->selectAll(); }

void TImportSitesDialogBox::NoneButtonClick() { ImportSitesListBox->clearSelection(); }

// Moves the selected sites to the chosen category by changing the site objects that the database's
// list shares, so nothing is copied back. A row taken away here is out of reach of the deletion in
// OKBtnClick.
void TImportSitesDialogBox::ImportButtonClick()
{
    if (ImportSitesListBox->selectedItems().isEmpty()) {
        ShowProblem(QStringLiteral("There are no sites to import!"),
                    QStringLiteral("You must select one or more sites in the listbox before pressing the import "
                                   "button. Alternatively, press Ok in the Choose Import Categories dialog box to exit "
                                   "the import operation."),
                    HelpTopic::ImportBookmarks);
        return;
    }
    const auto chosen = static_cast<std::uint8_t>(CategoryComboBox->currentIndex());
    // Holds back repainting while rows go one by one; the loop must not be left early, or the list
    // would stay frozen.
    ImportSitesListBox->setUpdatesEnabled(false);
    // Runs from the bottom because taking a row moves those after it up. Going down with rows 2
    // and 3 selected, removing 2 would make the old row 3 the new row 2, and it would be skipped.
    for (int row = ImportSitesListBox->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = ImportSitesListBox->item(row);
        if (!item->isSelected())
            continue;
        if (const auto site = SiteOfTitle(item->text()))
            site->SetCategory(chosen);
        // takeItem hands the item over to the caller, so it has to be deleted here. The row goes
        // even when no site was found for its title.
        delete ImportSitesListBox->takeItem(row);
    }
    ImportSitesListBox->setUpdatesEnabled(true);
}

void TImportSitesDialogBox::OKBtnClick()
{
    // Asks only when titles were listed and none has been placed. With 12 titles and 12 rows left
    // the question appears; with 9 left it does not, and those 9 sites are removed. An import
    // without titles closes at once.
    if (InitialCount != 0 && ImportSitesListBox->count() == InitialCount) {
        QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                            tr("You have not yet imported any sites! To exit the import procedure, press Ok. To "
                               "continue importing sites, press Cancel."),
                            QMessageBox::Ok | QMessageBox::Cancel, this);
        setHelpContext(&warning, HelpTopic::ImportBookmarks);
        // Cancel, or closing the box with Escape, returns before anything is deleted.
        if (warning.exec() != QMessageBox::Ok)
            return;
    }

    // The sites still listed go, from the database and from the summary, all
    // at once: one by one, each removal would walk the whole list and the
    // whole summary again.
    std::unordered_set<const BaseInternetInfo*> leaving;
    std::vector<std::string> names;
    for (int row = 0; row < ImportSitesListBox->count(); ++row) {
        const QString title = ImportSitesListBox->item(row)->text();
        // A title without a site is left out of both collections, so the change notice names only
        // titles for which a site was found.
        if (const auto site = SiteOfTitle(title)) {
            leaving.insert(site.get());
            names.push_back(title.toStdString());
        }
    }
    // Each site's entry goes once, as RemoveSite takes the first of a name.
    SiteDatabase->GetSiteList(SiteTypes::WWW)->DeleteWhere([&leaving](const TSiteList::Item& site) {
        // The test also changes the set: the first entry of a site erases its pointer and gives
        // true, and a second entry of the same site then finds nothing and stays. DeleteWhere must
        // therefore ask once for each entry.
        return leaving.erase(site.get()) > 0;
    });
    // Told after the deletion, so a receiver that looks at the database finds these sites already
    // gone. The names are moved out, so the vector must not be used after this.
    if (DatabaseChanged)
        DatabaseChanged({.Kind = DatabaseChangeKind::UnplacedBookmarksRemoved, .Names = std::move(names)});
    ImportSitesListBox->clear();
    accept();
}

} // namespace wavenest
