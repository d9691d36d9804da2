#pragma once

#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "support/gui_ModalBox.h"
#include "ui/ProbDlg.h"

#include <QLabel>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace wavenest::test {

// A site of a type's class added to the database as a loaded file brings it
// (its summary position is the next one; set another after the call).
inline std::shared_ptr<BaseInternetInfo> addSite(Database& db, SiteType type, const std::string& name,
                                                 const std::string& host, std::uint8_t category = 0,
                                                 const std::string& ip = "--")
{
    std::shared_ptr<BaseInternetInfo> site =
        createSite(type, SiteValues{.SiteName = name, .HostName = host, .IPAddress = ip, .Category = category});
    db.AddSite(site);
    return site;
}

// What a problem box said.
struct Problem {
    QString text;
    std::optional<HelpTopic> helpContext;
};

// Expects a problem box, records what it says and presses OK.
inline void expectProblem(ModalBox& boxes, Problem& seen)
{
    boxes.expect("Problem")
        .inspect([&seen](QWidget* box) {
            auto* dialog = qobject_cast<TProblemDialog*>(box);
            ASSERT_NE(dialog, nullptr);
            seen.text = dialog->ProblemLabel->text();
            seen.helpContext = dialog->HelpContext();
        })
        .press("OK");
}

} // namespace wavenest::test
