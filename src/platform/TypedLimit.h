#pragma once
// Length limits that hold for what the user types, pastes or drops, never
// for a text the program sets (a stored value longer than the limit is shown
// and kept whole).

#include <QString>

class QLineEdit;

namespace wavenest {

// The first `count` characters (code points) of the text, never half of a
// pair.
QString firstCharacters(const QString& text, int count);

// What of `input` the user may put in place of `selected` characters of a
// box that holds `current` characters: the text grows up to `limit`
// (0: no limit), and a longer text that the program set does not grow.
QString typedPart(const QString& input, int limit, int current, int selected);

// The box takes at most `characters` characters from the user, by every
// path of input: keys, input methods, the paste keys and menu item, the
// middle button's paste and drops. The box's own maximum length stays
// unlimited, so that a text the program sets is never cut.
void limitTyping(QLineEdit* box, int characters);

} // namespace wavenest
