#pragma once

#include "settings/Errors.h"

#include <QListWidget>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QFontMetrics;

namespace wavenest {

// A TabPercentages text that is out of order or out of range.
class EOrderException : public WavenestError {
public:
    using WavenestError::WavenestError;
};

// The text without its leading and trailing characters of code 32 or less.
std::string TrimBlanks(std::string_view text);

// The number before the separator at the given place, without surrounding
// blanks and cut to 15 characters; it and the separator leave the text.
std::string TakeNumber(std::string& text, std::size_t separator);

// A list box whose lines may hold TABs, with tab stops given as percentages
// of its width, so that the columns keep their share when it is resized. It
// scrolls horizontally over twice its width.
class TTabListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QString TabPercentages READ tabPercentagesText WRITE setTabPercentagesText)
public:
    static constexpr int MaxStops = 10;
    using PercentageArray = std::array<std::int16_t, MaxStops>;

    // Stops in dialog units (a quarter of the dialog base width each) and the
    // horizontal extent in pixels.
    struct StopLayout {
        std::vector<std::int16_t> stops;
        int extent = 0;
    };

    explicit TTabListBox(QWidget* parent = nullptr);

    // Parses and checks the text; on success the new percentages and stops
    // take effect, on failure (EOrderException, ConvertError) nothing changes.
    void SetTabPercentages(const std::string& text);
    std::string GetTabPercentages() const;
    void SetTabStops();

    const PercentageArray& Percentages() const { return percentages_; }
    const std::vector<std::int16_t>& TabStops() const { return layout_.stops; }
    int HorizontalExtent() const { return layout_.extent; }

    // A sorted list box puts each added line at its alphabetical place,
    // compared without regard to case; a line that compares equal to lines
    // already there goes after them. Turning sorting on sorts the lines held.
    void SetSorted(bool sorted);
    bool Sorted() const { return sorted_; }
    // Adding lines follows the Sorted rule (these hide QListWidget's own).
    // Many lines into an empty list go in at once, sorted in one go.
    void addItem(const QString& line);
    void addItem(QListWidgetItem* item);
    void addItems(const QStringList& lines);

    // The height of a line in pixels; 0 takes it from the font.
    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }

    // The average character width of the application font in pixels.
    static int DialogBaseWidth();
    static StopLayout ComputeTabStops(int width, const PercentageArray& percentages, int baseWidth);
    // Where each TAB-separated part of a line starts, in pixels from the
    // line's text origin, with the stops given in pixels.
    static std::vector<int> PartPositions(const QString& line, const std::vector<int>& stopPixels,
                                          const QFontMetrics& metrics, int baseWidth);
    // The stops of the control in pixels.
    std::vector<int> StopPixels() const;

signals:
    void tabStopsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString tabPercentagesText() const { return QString::fromStdString(GetTabPercentages()); }
    void setTabPercentagesText(const QString& text) { SetTabPercentages(text.toStdString()); }

    PercentageArray percentages_{};
    StopLayout layout_;
    int baseWidth_ = 8;
    int itemHeight_ = 0;
    bool sorted_ = false;
};

} // namespace wavenest
