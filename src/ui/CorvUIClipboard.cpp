// The main window's site clipboard (cut and paste of whole sites) and the
// copying of a site's address to the system clipboard.

#include "ui/CorvUI.h"

#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <vector>

namespace wavenest {

namespace {

std::vector<int> selectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

} // namespace

void TCorvaneMainWindow::ConnectSiteClipboard()
{
    connect(SitesListBoxMenu, &QMenu::aboutToShow, this, &TCorvaneMainWindow::SiteListBoxOnPopup);
}

void TCorvaneMainWindow::SiteListBoxOnPopup()
{
    const auto selected = static_cast<int>(selectedRows(SitesListBox).size());
    CopySiteAddress->setEnabled(selected == 1);
    CopySiteAddressAsURL->setEnabled(selected == 1 && CurrentSiteType != SiteTypes::WWW);
    ListBoxDeleteSite->setEnabled(selected > 0);
    ListBoxCutSite->setEnabled(selected > 0);
}

void TCorvaneMainWindow::ListBoxCutCopySiteClick()
{
    // Only a cut that takes sites replaces what the clipboard holds: sites cut
    // before and not yet pasted are never lost to a cut of nothing, and the
    // clipboard never mixes sites of two cuts (or of two site types).
    const std::vector<int> rows = selectedRows(SitesListBox);
    if (rows.empty())
        return;
    SiteClipboard->PlainClear();
    TSiteList* list = SiteDatabase->GetSiteList(CurrentSiteType);
    DatabaseChange cut{.Kind = DatabaseChangeKind::SitesCut, .Type = CurrentSiteType};
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::string line = SitesListBox->item(*row)->text().toStdString();
        const auto site = SiteDatabase->FindSite(CurrentSiteType, CurrentCategory, line);
        if (!site || !list)
            continue;
        SiteClipboard->PlainAdd(site);
        if (const int index = list->IndexOf(site.get()); index >= 0)
            list->Delete(index);
        cut.Sites.push_back(site);
        cut.Rows.push_back(*row);
    }
    DatabaseChanged(cut);
}

void TCorvaneMainWindow::ListBoxPasteSiteClick()
{
    // Sites go only into the list of their own type: a find, a summary click
    // or an import may show another type without the switch's Paste rule.
    TSiteList* list = SiteDatabase->GetSiteList(CurrentSiteType);
    if (!list || SiteClipboard->Empty() || SiteClipboard->At(0)->GetSiteType() != CurrentSiteType)
        return;
    // The clipboard held the cut from the last line up: pasting from its end
    // brings the sites back in their former list order.
    std::vector<TSiteList::Item> waiting(SiteClipboard->begin(), SiteClipboard->end());
    DatabaseChange pasted{.Kind = DatabaseChangeKind::SitesPasted, .Type = CurrentSiteType};
    try {
        while (!waiting.empty()) {
            const TSiteList::Item site = waiting.back();
            if (site->GetSiteType() == CurrentSiteType) {
                site->SetCategory(CurrentCategory);
                list->Add(site);
                pasted.Sites.push_back(site);
            }
            waiting.pop_back();
        }
    } catch (...) {
        // A full database takes no more: the sites not pasted stay in the
        // clipboard, the pasted ones leave it.
        SiteClipboard->PlainClear();
        for (const TSiteList::Item& site : waiting)
            SiteClipboard->PlainAdd(site);
        pasted.Complete = false;
        DatabaseChanged(pasted);
        throw;
    }
    DatabaseChanged(pasted);
    SiteClipboard->PlainClear();
}

void TCorvaneMainWindow::CopySiteAddressClick(QObject* sender)
{
    const std::vector<int> rows = selectedRows(SitesListBox);
    if (rows.empty())
        return;
    const std::string line = SitesListBox->item(rows.front())->text().toStdString();
    const auto site = SiteDatabase->FindSite(CurrentSiteType, CurrentCategory, line);
    if (!site)
        return;
    std::string text = siteAddress(*site);
    const auto* item = qobject_cast<const QAction*>(sender);
    // The URL is copied whole: a host name alone may take 255 characters.
    if (!item || item->data().toInt() != 1)
        text = std::string(UrlPrefixes[static_cast<std::size_t>(CurrentSiteType)]) + text;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace wavenest
