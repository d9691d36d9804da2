#pragma once

#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "support/gui_ModalBox.h"
#include "support/gui_Steps.h"
#include "ui/CorvSSum.h"
#include "ui/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wavenest::test {

// The main window driven as its user does: typing into the entry boxes,
// clicking buttons, list lines and tabs.
class SiteWindowFixture : public MainWindowFixture {
protected:
    // Replaces the box's text by typing, as the user does. (Ctrl+A is the
    // window's Archie key.)
    static void type(QLineEdit* box, const QString& text) { Retype(box, text); }

    // Types lines into the description box, one Return between them.
    void typeDescription(const QStringList& lines) { RetypeLines(window().DescriptionEditBox, lines); }

    static void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Lets queued work (the list's click handling) run.
    static void settle() { QCoreApplication::processEvents(); }

    // Types a site into the entry and presses Insert.
    void insertSite(const QString& name, const QString& host, const QString& ip = QString())
    {
        TCorvaneMainWindow& w = window();
        type(w.SiteNameEditBox, name);
        type(w.HostNameEditBox, host);
        type(w.IPAddressEditBox, ip);
        click(w.InsertButton);
    }

    void clickLine(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidget* list = window().SitesListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
        settle();
    }

    void clickTab(int tab)
    {
        QTabBar* tabs = window().CategoryTabSet;
        tabs->setCurrentIndex(tabs->currentIndex()); // keeps the tab visible
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        settle();
    }

    QStringList lines() const
    {
        QStringList result;
        for (int row = 0; row < window_->SitesListBox->count(); ++row)
            result << window_->SitesListBox->item(row)->text();
        return result;
    }

    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int row = 0; row < window_->SitesListBox->count(); ++row)
            if (window_->SitesListBox->item(row)->isSelected())
                rows << row;
        return rows;
    }

    // A site of the type's class made directly in the database, as a loaded
    // file brings it, and listed at the end of the site summary as an insert
    // lists it; an FTP site has a port and a login.
    std::shared_ptr<BaseInternetInfo> addStoredSite(SiteType type, const std::string& name, const std::string& host,
                                                    std::uint8_t category = 0)
    {
        SiteValues values{.SiteName = name, .HostName = host, .Category = category};
        if (type == SiteTypes::FTP) {
            values.Port = 21;
            values.LoginName = "anon";
            values.LoginPassword = "secret";
        }
        std::shared_ptr<BaseInternetInfo> site = createSite(type, values);
        window().SiteDatabase->AddSite(site);
        window().SiteSummaryDialogBox->AddSummaryEntry(name, type);
        return site;
    }

    // The site type whose Sites menu item is checked, and whose speed button
    // is down; -1 for none.
    SiteType checkedMenuType() const
    {
        for (SiteType type = 0; type < SiteTypes::Used; ++type)
            if (window_->SiteTypeMenuItem(type)->isChecked())
                return type;
        return -1;
    }

    SiteType pressedButtonType() const
    {
        for (SiteType type = 0; type < SiteTypes::Used; ++type)
            if (window_->SiteTypeButton(type)->isChecked())
                return type;
        return -1;
    }

    // Switches the site type as a click on its speed button does.
    void switchType(SiteType type) { click(window().SiteTypeButton(type)); }

    // Opens the dialog of that title and class from its control (a menu item
    // or a speed button), acts on it, and sees it released afterwards.
    template <typename Dialog>
    void runCommandDialog(const QString& title, QObject* control, const std::function<void(Dialog&)>& act)
    {
        ModalBox boxes;
        boxes.expect(title).inspect([act](QWidget* box) {
            auto* dialog = qobject_cast<Dialog*>(box);
            ASSERT_TRUE(dialog);
            act(*dialog);
        });
        if (auto* action = qobject_cast<QAction*>(control))
            action->trigger();
        else
            click(qobject_cast<QAbstractButton*>(control));
        boxes.verify();
        settle();
        EXPECT_FALSE(window().findChild<Dialog*>()) << "the dialog is released";
    }
};

} // namespace wavenest::test
