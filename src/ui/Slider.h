#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace wavenest {

enum TSliderOrientation : std::uint8_t { slHoriz = 0, slVertical = 1 };

// A rectangle as the window system keeps it: right and bottom lie outside.
struct SliderRect {
    std::int16_t left = -1, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The program's slider: a track with a thumb dragged by the mouse, holding a
// Value between Minimum and Maximum, horizontal or vertical. A value change
// repaints only the old and the new place of the thumb.
class TSlider : public QWidget {
    Q_OBJECT
public:
    explicit TSlider(QWidget* parent = nullptr);

    std::int16_t TrackWidth() const { return trackWidth_; }
    QColor TrackColor() const { return trackColor_; }
    std::int16_t ThumbHeight() const { return thumbHeight_; }
    QColor ThumbColor() const { return thumbColor_; }
    TSliderOrientation Orientation() const { return orientation_; }
    std::int16_t Minimum() const { return minimum_; }
    std::int16_t Maximum() const { return maximum_; }
    std::int16_t Value() const { return value_; }
    bool Ctl3D() const { return ctl3D_; }

    void SetTrackWidth(std::int16_t width);
    void SetTrackColor(const QColor& colour);
    void SetThumbHeight(std::int16_t height);
    void SetThumbColor(const QColor& colour);
    // Only slHoriz and slVertical: another value raises the range error.
    void SetOrientation(TSliderOrientation orientation);
    void SetMinimum(std::int16_t minimum);
    void SetMaximum(std::int16_t maximum);
    // Clamps to Minimum..Maximum; a change fires OnValueChange and moves the
    // thumb at once.
    void SetValue(std::int16_t value);
    void SetCtl3D(bool ctl3D);

    // Called with the slider when Value changes.
    std::function<void(TSlider*)> OnValueChange;

    // Where the thumb was last placed; left -1 before the first placing.
    const SliderRect& ThumbRect() const { return thumbRect_; }
    bool Dragging() const { return dragging_; }

    // The mouse handling, in client coordinates.
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(Qt::MouseButton button);

signals:
    void valueChanged(int value);

protected:
    virtual void DrawThumb();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int Length() const;
    int Breadth() const;
    int Travel() const;
    SliderRect PlaceThumb() const;
    static QRect Area(const SliderRect& r);

    SliderRect thumbRect_;
    bool dragging_ = false;
    QPoint dragStart_;
    std::int16_t dragStartValue_ = 0;
    std::int16_t trackWidth_ = 10;
    QColor trackColor_;
    TSliderOrientation orientation_ = slVertical;
    std::int16_t thumbHeight_ = 20;
    QColor thumbColor_;
    std::int16_t minimum_ = 0;
    std::int16_t maximum_ = 100;
    std::int16_t value_ = 0;
    bool ctl3D_ = true;
};

// The main window's rating slider: 73 x 16, horizontal, a grey track 6
// wide, a navy thumb 10 long, values 0..5 starting at 0.
void setUpRatingSlider(TSlider& slider);

} // namespace wavenest
