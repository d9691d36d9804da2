// The gaps of the main window's layout, in pixels: building lays the window
// out with them and the resize handler keeps them.
#pragma once

namespace wavenest {

// Between neighbours and to the window's edge: the entry group from the
// right edge and from the site list, the site-type panel above the status
// bar, the category tabs above the site-type panel.
inline constexpr int PanelGap = 7;

// From the last speed button of the tool bar to the hint panel.
inline constexpr int HintPanelGap = 14;

// The site-type panel is centred this far right of the window's middle.
inline constexpr int SiteTypePanelShift = 14;

// The site list is as wide as the room left of the entry group less the
// tool buttons' width and these: the tool column's margins (3 and 4) and
// the PanelGap before the entry group.
inline constexpr int ListColumnMargins = 3 + 4 + PanelGap;

} // namespace wavenest
