#pragma once

// What a command changed in the database, told once to the main window's
// DatabaseChanged, which brings every view in line for it. A new kind is a
// value here and its case there (CorvUIRefresh.cpp); the compiler names a
// kind that has no case.

#include "sitedb/SiteTypes.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace wavenest {

class BaseInternetInfo;

enum class DatabaseChangeKind {
    // Insert (also the second half of Update): a site from the entry.
    // Lines: its site-list line; Names: its site name as stored.
    SiteInserted,
    // Update's first half: the shown site left, the insert follows and
    // marks the database. Sites: the old record; Lines: the lines it may
    // stand under, the first that the list holds goes.
    UpdatedSiteDetached,
    // Delete: Rows, the list's selected lines from the bottom up; Sites, the
    // records that left (a line without one only leaves the list).
    SitesDeleted,
    // Cut: the sites went to the site clipboard; Rows and Sites as above.
    SitesCut,
    // Paste: Sites came into the current category, in the order added;
    // Complete is false when the database filled up on the way.
    SitesPasted,
    // The import put the file's bookmarks into the category; its dialog is
    // about to show them.
    BookmarksAdded,
    // "Done" in the import dialog removed the bookmarks still listed (Names).
    UnplacedBookmarksRemoved,
    // The import is over, also one that ended in an error: what it kept is
    // in the database.
    BookmarksImported,
    // New: the sites are gone, everything else stays.
    DatabaseCleared,
    // Open (and the start) read the database from FileName.
    DatabaseLoaded,
    // Save wrote the database under its name; Save As under FileName.
    DatabaseSaved,
    DatabaseSavedAs,
    PasswordChanged,
    // The category at the current tab moved to the tab To.
    CategoryMoved,
    CategoryRenamed,
    // The site types dialog's names and pictures.
    SiteTypesChanged,
    // A field's label or visibility, from the label pop-up.
    FieldLayoutChanged,
    // The fonts and colours of fields.
    FieldAppearanceChanged,
    // The site list's colour or font.
    ListAppearanceChanged,
    // The displayed-fields dialog's visibility flags.
    DisplayedFieldsChanged,
};

// The kind of change and the details the views need; a command names those
// of its kind: {.Kind = DatabaseChangeKind::SitesCut, .Type = ..., ...}.
struct DatabaseChange {
    DatabaseChangeKind Kind;
    SiteType Type = SiteTypes::WWW;
    std::vector<std::shared_ptr<BaseInternetInfo>> Sites{};
    std::vector<int> Rows{};
    QStringList Lines{};
    std::vector<std::string> Names{};
    std::string FileName{};
    int To = -1;
    bool Complete = true;
};

} // namespace wavenest
