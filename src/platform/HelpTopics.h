// The topics of the help file, by name; a topic's number is its context
// number, the anchor that names it in the help file, and never changes.
#pragma once

#include <cstdint>

namespace wavenest {

// One line per topic: its name and its context number. The enum and the
// list of all topics are both made from these lines, so a new topic is
// one new line here and one new section in the help file.
#define WAVENEST_HELP_TOPICS(TOPIC)                                                                                    \
    TOPIC(SiteList, 14)                                                                                                \
    TOPIC(SiteEntry, 15)                                                                                               \
    TOPIC(Toolbar, 16)                                                                                                 \
    TOPIC(SiteTypeAndToolButtons, 18)                                                                                  \
    TOPIC(StatusBar, 19)                                                                                               \
    TOPIC(NewDatabase, 21)                                                                                             \
    TOPIC(OpenDatabase, 22)                                                                                            \
    TOPIC(SaveDatabase, 23)                                                                                            \
    TOPIC(DatabasePassword, 24)                                                                                        \
    TOPIC(Printing, 25)                                                                                                \
    TOPIC(AddSites, 27)                                                                                                \
    TOPIC(UpdateSite, 28)                                                                                              \
    TOPIC(DeleteSites, 29)                                                                                             \
    TOPIC(CutAndPasteSites, 30)                                                                                        \
    TOPIC(CutCopyPasteText, 31)                                                                                        \
    TOPIC(CopySiteAddress, 32)                                                                                         \
    TOPIC(Categories, 33)                                                                                              \
    TOPIC(FindSite, 34)                                                                                                \
    TOPIC(SiteSummary, 35)                                                                                             \
    TOPIC(FieldLabels, 36)                                                                                             \
    TOPIC(DisplayedFields, 37)                                                                                         \
    TOPIC(GenerateSiteList, 38)                                                                                        \
    TOPIC(WinsockTools, 39)                                                                                            \
    TOPIC(FontsAndColours, 40)                                                                                         \
    TOPIC(HelpCommands, 41)                                                                                            \
    TOPIC(FileMenu, 49)                                                                                                \
    TOPIC(PrintAndPrintSetup, 56)                                                                                      \
    TOPIC(Exit, 57)                                                                                                    \
    TOPIC(SitesMenu, 63)                                                                                               \
    TOPIC(WWWSites, 64)                                                                                                \
    TOPIC(EMailAddresses, 65)                                                                                          \
    TOPIC(FTPSites, 66)                                                                                                \
    TOPIC(FSPSites, 67)                                                                                                \
    TOPIC(GopherSites, 68)                                                                                             \
    TOPIC(ArchieSites, 69)                                                                                             \
    TOPIC(TelnetSites, 70)                                                                                             \
    TOPIC(ToolsMenu, 72)                                                                                               \
    TOPIC(OptionsMenu, 76)                                                                                             \
    TOPIC(HelpMenu, 79)                                                                                                \
    TOPIC(SiteListPopupMenu, 83)                                                                                       \
    TOPIC(SiteListColour, 89)                                                                                          \
    TOPIC(SiteListFont, 90)                                                                                            \
    TOPIC(LabelPopupMenu, 92)                                                                                          \
    TOPIC(ChangeFont, 94)                                                                                              \
    TOPIC(ChangeColor, 95)                                                                                             \
    TOPIC(ChangeFontAll, 96)                                                                                           \
    TOPIC(ChangeColorAll, 97)                                                                                          \
    TOPIC(ToolButtonPopupMenu, 99)                                                                                     \
    TOPIC(ConfigureWinsockTools, 100)                                                                                  \
    TOPIC(DamagedDatabaseOrSettings, 119)                                                                              \
    TOPIC(SiteHeaders, 133)                                                                                            \
    TOPIC(ImportBookmarks, 155)                                                                                        \
    TOPIC(SiteTypeNamesAndPictures, 165)                                                                               \
    TOPIC(CategorySummary, 168)

// The values are context numbers, not positions: they have gaps (16 is followed by 18), so code
// that needs each topic must walk AllHelpTopics instead of counting. A topic's number becomes the
// anchor looked up in the help file: SaveDatabase is 23 and opens the section named "23". Zero is
// reserved for None, which is also what an object without a stored topic yields. The compiler
// rejects a repeated name or a number above 65535, but accepts a repeated number; two such topics
// would compare equal and open the same section, so a new line needs an unused number.
enum class HelpTopic : std::uint16_t {
    // No topic: a control without help, a problem box without a Help button.
    None = 0,
// Turns one line of the list into one enumerator: TOPIC(SiteList, 14) becomes "SiteList = 14,".
// The comma after the last one is allowed in an enum. The macro is needed only for the next line
// and is undefined right after it, so that the name does not reach the files that include this
// header.
#define WAVENEST_HELP_TOPIC_VALUE(name, number) name = number,
    // The list takes the name of a macro as its argument and applies it to each of its lines,
    // which is how the same list yields enumerators here and array entries below. The expansion
    // happens at this point, so the helper macro must be defined by now, though not yet where the
    // list itself is written. Reordering the list changes the order of AllHelpTopics but no
    // topic's value, since each number is written out.
    WAVENEST_HELP_TOPICS(WAVENEST_HELP_TOPIC_VALUE)
#undef WAVENEST_HELP_TOPIC_VALUE
};

// Every topic but None.
inline constexpr HelpTopic AllHelpTopics[] = {
#define WAVENEST_HELP_TOPIC_ENTRY(name, number) HelpTopic::name,
    WAVENEST_HELP_TOPICS(WAVENEST_HELP_TOPIC_ENTRY)
#undef WAVENEST_HELP_TOPIC_ENTRY
};

// The context number of a topic, as the help file names it.
constexpr int helpContextNumber(HelpTopic topic) { return static_cast<int>(topic); }

} // namespace wavenest
