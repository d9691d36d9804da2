#include "ui/Tablist.h"

#include "settings/Checked.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdint>
#include <limits>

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
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string TakeNumber(std::string& text, std::size_t separator)
{
    std::string number = TrimBlanks(std::string_view(text).substr(0, separator)).substr(0, MaxNumberLength);
    text.erase(0, separator + 1);
    return number;
}

TTabListBox::TTabListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new TabStopDelegate(this));
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetTabStops();
}

void TTabListBox::SetTabPercentages(const std::string& text)
{
    PercentageArray values{};
    std::string rest = text;
    int previous = -1;
    bool last = false;
    for (std::size_t i = 0; i < MaxStops && !last; ++i) {
        rest = TrimBlanks(rest);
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
        if (value <= previous)
            throw EOrderException("Tab percentage values must be in increasing order");
        previous = value;
    }
    percentages_ = values;
    SetTabStops();
}

std::string TTabListBox::GetTabPercentages() const
{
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
        const std::int64_t stop = std::int64_t{width} * percentage / base / 25;
        layout.stops.push_back(checkedNarrow<std::int16_t>(stop, "Tab stop"));
    }
    layout.extent = checkedRange<std::int64_t>(std::int64_t{width} * 2, 0, 65535, "Horizontal extent");
    return layout;
}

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

} // namespace

void TTabListBox::SetSorted(bool sorted)
{
    sorted_ = sorted;
    if (!sorted_ || count() < 2)
        return;
    std::vector<QListWidgetItem*> items;
    items.reserve(static_cast<std::size_t>(count()));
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
    for (const QString& line : lines)
        addItem(line);
}

void TTabListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    scheduleDelayedItemsLayout();
}

void TTabListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        SetTabStops();
}

} // namespace wavenest
