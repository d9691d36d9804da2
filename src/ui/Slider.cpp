#include "ui/Slider.h"

#include "settings/Checked.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstdint>

namespace wavenest {

namespace {

const QColor DisabledThumb(128, 128, 128);

// Lines as the window system draws them: the end point is left out.
void winLine(QPainter& p, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    // Each coordinate is drawn back one pixel towards the start: 0 to 10 ends at 9, 10 to 0 ends
    // at 1, and equal coordinates stay.
    const int endX = x2 - (x2 > x1) + (x2 < x1);
    const int endY = y2 - (y2 > y1) + (y2 < y1);
    p.drawLine(x1, y1, endX, endY);
}

// A rectangle as the window system draws it: outlined with the pen, filled
// with the brush, its right and bottom edge left out.
void winRectangle(QPainter& p, int left, int top, int right, int bottom, const QColor& pen, const QColor& fill)
{
    if (right <= left || bottom <= top)
        return;
    p.fillRect(QRect(left, top, right - left, bottom - top), fill);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width, hence the - 1: from 0
    // to 10, both the fill and the outline cover pixels 0 to 9.
    p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

} // namespace

TSlider::TSlider(QWidget* parent) : QWidget(parent)
{
    resize(50, 200);
    // A click takes the keyboard focus, so that keys meant for the control
    // clicked before never reach it; the slider itself has no keys.
    setFocusPolicy(Qt::ClickFocus);
    trackColor_ = palette().color(QPalette::Button);
    thumbColor_ = trackColor_;
}

int TSlider::Length() const { return orientation_ == slVertical ? height() : width(); }

int TSlider::Breadth() const { return orientation_ == slVertical ? width() : height(); }

int TSlider::Travel() const { return Length() - thumbHeight_; }

void TSlider::SetTrackWidth(std::int16_t width)
{
    if (width != trackWidth_) {
        trackWidth_ = width;
        update();
    }
}

void TSlider::SetTrackColor(const QColor& colour)
{
    if (colour != trackColor_) {
        trackColor_ = colour;
        update();
    }
}

void TSlider::SetThumbHeight(std::int16_t height)
{
    if (height != thumbHeight_) {
        thumbHeight_ = height;
        update();
    }
}

void TSlider::SetThumbColor(const QColor& colour)
{
    if (colour != thumbColor_) {
        thumbColor_ = colour;
        update();
    }
}

void TSlider::SetOrientation(TSliderOrientation orientation)
{
    // Checked before anything is stored, so that a value outside the enumeration doesn't reach the
    // drawing code.
    checkedRange<int>(orientation, slHoriz, slVertical, "Slider orientation");
    if (orientation != orientation_) {
        orientation_ = orientation;
        update();
    }
}

void TSlider::SetMinimum(std::int16_t minimum)
{
    if (minimum == minimum_)
        return;
    // Stored before SetValue(), which clamps against the new limit. Raising the minimum from 0 to
    // 10 with the value at 5 moves the value to 10 and notifies.
    minimum_ = minimum;
    if (value_ < minimum)
        SetValue(minimum);
    update();
}

void TSlider::SetMaximum(std::int16_t maximum)
{
    if (maximum == maximum_)
        return;
    maximum_ = maximum;
    if (maximum < value_)
        SetValue(maximum);
    update();
}

void TSlider::SetValue(std::int16_t value)
{
    if (value < minimum_)
        value = minimum_;
    else if (value > maximum_)
        value = maximum_;
    // Compared after clamping, so pushing further against a limit notifies nobody.
    if (value == value_)
        return;
    // Stored before the callback and the signal, so that both find the new value in the slider;
    // the thumb is repainted after them.
    value_ = value;
    if (OnValueChange)
        OnValueChange(this);
    emit valueChanged(value_);
    DrawThumb();
}

void TSlider::SetCtl3D(bool ctl3D)
{
    if (ctl3D != ctl3D_) {
        ctl3D_ = ctl3D;
        update();
    }
}

SliderRect TSlider::PlaceThumb() const
{
    // An empty range or no travel leaves the thumb at the start instead of
    // dividing by zero.
    const int range = maximum_ - minimum_;
    const std::int64_t pos = range == 0 ? 0 : std::int64_t{Travel()} * (value_ - minimum_) / range;
    const auto p = static_cast<std::int16_t>(pos);
    if (orientation_ == slVertical)
        return {0, static_cast<std::int16_t>(height() - p - thumbHeight_), static_cast<std::int16_t>(width()),
                static_cast<std::int16_t>(height() - p)};
    return {p, 0, static_cast<std::int16_t>(p + thumbHeight_), static_cast<std::int16_t>(height())};
}

QRect TSlider::Area(const SliderRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

void TSlider::DrawThumb()
{
    const SliderRect old = thumbRect_;
    thumbRect_ = PlaceThumb();
    if (!isVisible())
        return;
    // Only the thumb's old and new places are painted again, at once.
    QRegion changed(Area(thumbRect_));
    if (old.left != -1)
        changed += Area(old);
    repaint(changed);
}

void TSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);

    int left = 0, top = 0, right = width(), bottom = height();
    if (orientation_ == slVertical) {
        left = (width() - trackWidth_) / 2;
        right = left + trackWidth_;
    } else {
        top = (height() - trackWidth_) / 2;
        bottom = top + trackWidth_;
    }
    if (ctl3D_) {
        winRectangle(p, left, top, right, bottom, highlight, trackColor_);
        p.setPen(shadow);
        winLine(p, left, top, right, top);
        winLine(p, left, top, left, bottom);
    } else {
        p.fillRect(QRect(left, top, right - left, bottom - top), trackColor_);
    }

    thumbRect_ = PlaceThumb();
    const QColor fill = isEnabled() ? thumbColor_ : DisabledThumb;
    const int l = thumbRect_.left, t = thumbRect_.top, r = thumbRect_.right, b = thumbRect_.bottom;
    if (ctl3D_) {
        winRectangle(p, l, t, r - 1, b - 1, highlight, fill);
        p.setPen(shadow);
        winLine(p, l + 1, b - 3, l + 1, t + 1);
        winLine(p, l + 1, t + 1, r - 2, t + 1);
        winLine(p, l, b - 1, r - 1, b - 1);
        winLine(p, r - 1, b - 1, r - 1, t - 1);
    } else {
        winRectangle(p, l, t, r, b, Qt::black, fill);
    }
}

void TSlider::MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button == Qt::LeftButton && thumbRect_.Contains(x, y)) {
        dragging_ = true;
        dragStart_ = QPoint(x, y);
        dragStartValue_ = value_;
    }
}

void TSlider::MouseMove(int x, int y)
{
    if (!dragging_ || Travel() == 0)
        return;
    const int movement = orientation_ == slVertical ? dragStart_.y() - y : x - dragStart_.x();
    const std::int64_t step = std::int64_t{maximum_ - minimum_} * movement / Travel();
    SetValue(checkedNarrow<std::int16_t>(dragStartValue_ + step, "Slider value"));
}

void TSlider::MouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        dragging_ = false;
}

void TSlider::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseDown(event->button(), at.x(), at.y());
    event->accept();
}

void TSlider::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseMove(at.x(), at.y());
    event->accept();
}

void TSlider::mouseReleaseEvent(QMouseEvent* event)
{
    MouseUp(event->button());
    event->accept();
}

void TSlider::changeEvent(QEvent* event)
{
    // The thumb is grey while disabled, so a change of state needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void setUpRatingSlider(TSlider& slider)
{
    slider.SetOrientation(slHoriz);
    slider.SetTrackWidth(6);
    slider.SetTrackColor(QColor(128, 128, 128));
    slider.SetThumbHeight(10);
    slider.SetThumbColor(QColor(0, 0, 128));
    slider.SetMinimum(0);
    slider.SetMaximum(5);
    slider.SetValue(0);
    slider.resize(73, 16);
}

} // namespace wavenest
