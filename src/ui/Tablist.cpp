/*
 * Draws list lines in columns split at TABs, with stops derived from percentages of the control's
 * width. A percentage text is parsed into an array, turned into stops in dialog units and a scroll
 * extent, and kept with the base width used for them; the item delegate reads these back when it
 * measures or paints a line. A width change runs the same computation again. Sorted lists place
 * single lines by binary search and fill an empty list by one sort over precomputed keys, and both
 * ways must agree on the order.
 */
#include "ui/Tablist.h"

#include "settings/Checked.h"
#include "settings/Utf8Text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace wavenest {

namespace {

constexpr std::size_t MaxNumberLength = 15;
constexpr int TextMargin = 2;
// The list box's standard stops: every 32 dialog units, eight characters.
constexpr int StandardStopUnits = 32;

// An integer as the form reader writes it: leading blanks, one sign, then
// decimal digits or "$" and hexadecimal digits, nothing after.
int toInteger(const std::string& text)
{
    const auto invalid = [&] { return ConvertError("'" + text + "' is not a valid integer value"); };
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    // Blanks alone, a lone sign or a lone "$" end here as well as an empty text; the loop below
    // would otherwise yield 0 for them.
    if (i == text.size())
        throw invalid();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            throw invalid();
        value = value * base + digit;
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
        // The bound is 2147483648, one more than the largest int, because the sign is applied
        // later: "-2147483648" must pass here, while the same digits without the minus are refused
        // by the range test below.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw invalid();
    }
    value = negative ? -value : value;
    if (!std::in_range<std::int32_t>(value))
        throw invalid();
    return static_cast<int>(value);
}

// Draws a line's TAB-separated parts at the control's stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(TTabListBox* list) : QStyledItemDelegate(list), list_(list) { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString line = item.text;
        // With the text emptied, the style draws the item's background and selection but no text;
        // the parts are then painted over it at their stops. Left in, the line would show twice.
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(item.font);
        const QStringList parts = line.split(QLatin1Char('\t'));
        const std::vector<int> positions =
            TTabListBox::PartPositions(line, list_->StopPixels(), metrics, TTabListBox::DialogBaseWidth());
        const int origin = item.rect.left() + TextMargin;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QRect place(origin + positions[static_cast<std::size_t>(i)], item.rect.top(),
                              metrics.horizontalAdvance(parts[i]) + 1, item.rect.height());
            painter->drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
        }
        painter->restore();
    }

    // The width is the list's scroll extent, not that of the text, so the range of the horizontal
    // scroll bar does not depend on what the lines hold.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int height =
            list_->ItemHeight() > 0 ? list_->ItemHeight() : QStyledItemDelegate::sizeHint(option, index).height();
        return QSize(list_->HorizontalExtent(), height);
    }

private:
    TTabListBox* list_;
};

} // namespace

std::string TrimBlanks(std::string_view text)
{
    // Without the unsigned cast, bytes of 128 and more, as in UTF-8 letters, would be negative
    // where char is signed and count as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Trims before cutting, so surrounding blanks do not use up the permitted length. With "25 , 50"
// and separator 3 it returns "25" and leaves " 50". The separator must be a real position: npos +
// 1 wraps to 0, and nothing would be erased.
std::string TakeNumber(std::string& text, std::size_t separator)
{
    std::string number = TrimBlanks(std::string_view(text).substr(0, separator)).substr(0, MaxNumberLength);
    text.erase(0, separator + 1);
    return number;
}

TTabListBox::TTabListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new TabStopDelegate(this));
    // Lets the view measure one line and reuse its size for the others; the delegate takes the
    // width from the list, so it is the same for every line.
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetTabStops();
}

// Reads at most ten numbers into a local array, stored after the last one has passed. "10, 40 70"
// gives 10, 40 and 70. An empty text, or a comma with nothing behind it before the tenth number,
// leaves an empty number that toInteger refuses; text behind the tenth is not read.
void TTabListBox::SetTabPercentages(const std::string& text)
{
    PercentageArray values{};
    std::string rest = text;
    int previous = -1;
    bool last = false;
    for (std::size_t i = 0; i < MaxStops && !last; ++i) {
        rest = TrimBlanks(rest);
        // A comma anywhere in the rest is preferred to a blank, so the blank in "10, 40" is
        // trimmed away with the number; blanks separate once no comma is left.
        std::size_t separator = rest.find(',');
        if (separator == std::string::npos)
            separator = rest.find(' ');
        std::string number;
        if (separator == std::string::npos) {
            number = rest;
            last = true;
        } else {
            number = TakeNumber(rest, separator);
        }
        const int value = toInteger(number);
        if (value < 0 || value > 200)
            throw EOrderException("Tab percentage values must be between 0 and 200");
        values[i] = static_cast<std::int16_t>(value);
        // Starting from -1 lets the first value be 0. As values must strictly rise, a 0 in a later
        // place can only mean unused, which GetTabPercentages relies on to find the end.
        if (value <= previous)
            throw EOrderException("Tab percentage values must be in increasing order");
        previous = value;
    }
    percentages_ = values;
    SetTabStops();
}

std::string TTabListBox::GetTabPercentages() const
{
    // Written even when it is 0, so a list without stops gives "0", a text that SetTabPercentages
    // accepts again.
    std::string text = std::to_string(percentages_[0]);
    for (std::size_t i = 1; i < MaxStops && percentages_[i] != 0; ++i)
        text += ", " + std::to_string(percentages_[i]);
    return text;
}

int TTabListBox::DialogBaseWidth() { return QFontMetrics(QApplication::font()).averageCharWidth(); }

TTabListBox::StopLayout TTabListBox::ComputeTabStops(int width, const PercentageArray& percentages, int baseWidth)
{
    const auto base = checkedNarrow<std::int16_t>(baseWidth, "Dialog base width");
    StopLayout layout;
    for (std::int16_t percentage : percentages) {
        if (percentage <= 0)
            break;
        // A dialog unit is a quarter of the base width, hence 25 instead of 100. For width 400, 25
        // percent and base 8: 10000 / 8 = 1250, / 25 = 50 units, which StopPixels turns back into
        // 50 * 8 / 4 = 100 pixels. The product is taken in 64 bits, and both divisions round down.
        const std::int64_t stop = std::int64_t{width} * percentage / base / 25;
        layout.stops.push_back(checkedNarrow<std::int16_t>(stop, "Tab stop"));
    }
    layout.extent = checkedRange<std::int64_t>(std::int64_t{width} * 2, 0, 65535, "Horizontal extent");
    return layout;
}

// Uses the base width stored with the layout, not that of the present font, because the units were
// computed from it.
std::vector<int> TTabListBox::StopPixels() const
{
    std::vector<int> pixels;
    for (std::int16_t stop : layout_.stops)
        pixels.push_back(stop * baseWidth_ / 4);
    return pixels;
}

std::vector<int> TTabListBox::PartPositions(const QString& line, const std::vector<int>& stopPixels,
                                            const QFontMetrics& metrics, int baseWidth)
{
    // At a base width of 8 this is 64 pixels. The lower bound of 1 keeps the division further down
    // from dividing by zero.
    const int standard = std::max(1, StandardStopUnits * baseWidth / 4);
    std::vector<int> positions;
    int x = 0;
    const QStringList parts = line.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // A TAB goes on to the first stop behind the text so far; past the
            // set stops, the standard spacing continues.
            int next = -1;
            for (int stop : stopPixels) {
                if (stop > x) {
                    next = stop;
                    break;
                }
            }
            if (next < 0) {
                // With ascending stops, x has reached or passed the last one here, so x - from is
                // not negative. For a last stop at 100, text up to 120 and a spacing of 64, 20 /
                // 64 + 1 is 1 and the next part starts at 164.
                const int from = stopPixels.empty() ? 0 : stopPixels.back();
                next = from + ((x - from) / standard + 1) * standard;
            }
            x = next;
        }
        positions.push_back(x);
        x += metrics.horizontalAdvance(parts[i]);
    }
    return positions;
}

// Works out the layout in a local first, so the base width and the stops change together or, if
// the computation throws, not at all. The items need a new layout besides the repaint because
// their size hint carries the extent.
void TTabListBox::SetTabStops()
{
    const int base = DialogBaseWidth();
    StopLayout layout = ComputeTabStops(width(), percentages_, base);
    baseWidth_ = base;
    layout_ = std::move(layout);
    scheduleDelayedItemsLayout();
    viewport()->update();
    emit tabStopsChanged();
}

namespace {

bool lineBefore(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// Lines in the order of lineBefore, found for many lines at once: each
// UTF-16 unit folded as QString's case-blind comparison folds it (a low
// surrogate after a high one stands for the folded code point of the pair),
// the folded values written in the UTF-8 form, whose bytes compare as the
// values do, so that lines compare as fast as bytes do and are folded once.
std::vector<qsizetype> sortedOrder(const QStringList& lines)
{
    std::string keys;
    std::vector<std::size_t> starts;
    starts.reserve(static_cast<std::size_t>(lines.size()) + 1);
    qsizetype units = 0;
    for (const QString& line : lines)
        units += line.size();
    keys.reserve(static_cast<std::size_t>(units)); // more for letters beyond ASCII
    for (const QString& line : lines) {
        // The key of line i runs from starts[i] to starts[i + 1]; the entry added after the loop
        // closes the last key.
        starts.push_back(keys.size());
        const char16_t* text = reinterpret_cast<const char16_t*>(line.utf16());
        // The ASCII start of the line, most often all of it, in one go.
        qsizetype ascii = 0;
        while (ascii < line.size() && text[ascii] < 0x80)
            ++ascii;
        const std::size_t at = keys.size();
        keys.resize(at + static_cast<std::size_t>(ascii));
        char* out = keys.data() + at;
        for (qsizetype i = 0; i < ascii; ++i) {
            const char16_t unit = text[i];
            out[i] = static_cast<char>(unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit);
        }
        for (qsizetype i = ascii; i < line.size(); ++i) {
            char32_t unit = text[i];
            if (unit < 0x80) {
                keys += static_cast<char>(unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit);
                continue;
            }
            // The high surrogate was already written by itself on the pass before, so a pair
            // leaves two values in the key: the high unit, then the folded code point.
            if (QChar::isLowSurrogate(unit) && i > 0 && QChar::isHighSurrogate(text[i - 1]))
                unit = QChar::surrogateToUcs4(text[i - 1], text[i]);
            appendUtf8(keys, QChar::toCaseFolded(unit));
        }
    }
    starts.push_back(keys.size());
    const auto key = [&](qsizetype line) {
        const auto at = static_cast<std::size_t>(line);
        return std::string_view(keys.data() + starts[at], starts[at + 1] - starts[at]);
    };
    // The first sixteen bytes of a key as two numbers order most pairs at
    // once; equal lines keep the order they came in.
    struct Entry {
        std::uint64_t head[2];
        qsizetype line;
    };
    std::vector<Entry> order;
    order.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::string_view bytes = key(i);
        Entry entry{{0, 0}, i};
        // Packs the first byte highest, so comparing the numbers compares the bytes from left to
        // right: "ab" gives 0x6162000000000000 and 0. Short keys are filled up with zeros.
        for (std::size_t k = 0; k < 16; ++k)
            entry.head[k / 8] = entry.head[k / 8] << 8 | (k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u);
        order.push_back(entry);
    }
    std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        // Reached when the first sixteen bytes tie. std::sort promises no order among equals, so
        // the line index settles those.
        const int whole = key(a.line).compare(key(b.line));
        return whole != 0 ? whole < 0 : a.line < b.line;
    });
    std::vector<qsizetype> result;
    result.reserve(order.size());
    for (const Entry& entry : order)
        result.push_back(entry.line);
    return result;
}

} // namespace

void TTabListBox::SetSorted(bool sorted)
{
    sorted_ = sorted;
    if (!sorted_ || count() < 2)
        return;
    std::vector<QListWidgetItem*> items;
    items.reserve(static_cast<std::size_t>(count()));
    // takeItem hands the item over without deleting it, so pointers to items stay valid through
    // the sort; the selection goes with the removed rows.
    while (count() > 0)
        items.push_back(takeItem(0));
    std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
        return lineBefore(a->text(), b->text());
    });
    for (QListWidgetItem* item : items)
        QListWidget::addItem(item);
}

void TTabListBox::addItem(QListWidgetItem* item)
{
    if (!sorted_) {
        QListWidget::addItem(item);
        return;
    }
    // After the last line that does not sort behind the new one.
    int low = 0;
    int high = count();
    // Needs the lines to be in lineBefore order already. Adding "b" to a, B, c: the middle, B, is
    // not behind it, so low becomes 2; c is, so high becomes 2, and the line goes in after B.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (lineBefore(item->text(), QListWidget::item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    insertItem(low, item);
}

void TTabListBox::addItem(const QString& line) { addItem(new QListWidgetItem(line)); }

void TTabListBox::addItems(const QStringList& lines)
{
    // Lines already present have to be merged with, so each new one looks up its own place.
    if (sorted_ && count() > 0) {
        for (const QString& line : lines)
            addItem(line);
        return;
    }
    if (!sorted_) {
        QListWidget::addItems(lines);
        return;
    }
    // Into an empty sorted list: sorted once, added at once.
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const qsizetype line : sortedOrder(lines))
        sorted.append(lines[line]);
    QListWidget::addItems(sorted);
}

void TTabListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    scheduleDelayedItemsLayout();
}

// A change of height alone leaves the stops valid and skips the new layout.
void TTabListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        SetTabStops();
}

} // namespace wavenest
