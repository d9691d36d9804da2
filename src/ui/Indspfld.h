// The displayed fields dialog: which fields the site entry shows, per site type.
#pragma once

#include "sitedb/SiteTypes.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabBar;

namespace wavenest {

class Database;

// Edits a working copy of the visibility flags of every site type, one tab
// per type; OK writes the whole copy into the database, Cancel drops it.
class TDisplayFieldsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDisplayFieldsDialog(QWidget* parent = nullptr);

    // Lends the database and shows the tab of the site type; the copy is
    // taken from the database's flags.
    void InitDisplayFields(SiteType siteType, Database& database);
    // The first activation fills the boxes from the copy; every activation
    // names the tabs by the stored site type names. Later activations (back
    // from the help window, say) leave the boxes alone, so ticks not yet
    // kept in the copy stay as the user left them.
    void OnActivate();
    // Keeps the shown tab's ticks and shows the new tab's.
    void TabSetChange(int newTab);
    // Writes all flags of types 0..6 into the database and closes with OK.
    void DisplayFieldsOKButtonClick();

    // The boxes from the copy for CurrentTab, and back.
    void ShowTab();
    void StoreTab();

    QPushButton* DisplayFieldsOKButton = nullptr;
    QPushButton* DisplayFieldsCancelButton = nullptr;
    QPushButton* HelpBtn = nullptr;
    QTabBar* DisplayFieldsTabSet = nullptr;
    QFrame* DisplayFieldsPanel = nullptr;
    QLabel* InstructionsLabel = nullptr;
    QGroupBox* DisplayFieldsGroupBox = nullptr;
    QCheckBox* SiteNameCheckBox = nullptr;
    QCheckBox* HostNameCheckBox = nullptr;
    QCheckBox* IPAddressCheckBox = nullptr;
    QCheckBox* URLTypeCheckBox = nullptr;
    QCheckBox* LoginNameCheckBox = nullptr;
    QCheckBox* PasswordCheckBox = nullptr;
    QCheckBox* DescriptionCheckBox = nullptr;
    QCheckBox* RatingCheckBox = nullptr;
    QCheckBox* PortNumberCheckBox = nullptr;
    QCheckBox* User1CheckBox = nullptr;
    QCheckBox* User2CheckBox = nullptr;

    std::uint8_t CurrentTab = 0;
    std::array<std::array<bool, SiteFields::Count>, SiteTypes::TableSize> VisibleCopy{};
    Database* SiteDatabase = nullptr;

    // The check box of a field; null for the fields without one (notes, alias).
    QCheckBox* FieldCheckBox(SiteField field) const;

protected:
    bool event(QEvent* event) override;

private:
    bool filled_ = false;
};

} // namespace wavenest
