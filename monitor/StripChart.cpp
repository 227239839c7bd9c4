/*
 * Draws a multi-lane strip chart of ChartData, one lane per visible channel, with a time axis,
 * marker lines and a cursor, and handles mouse, wheel and keyboard navigation. The view is start_
 * and span_ in seconds. Every zoom and pan goes through SetView, which floors the span at
 * kMinimumSpan and calls KeepInRange. That keeps the view over the data, or pins it to the newest
 * sample while following_ is set. Painting maps time to x through PlotArea and decimates each
 * channel into one column per pixel. It then draws lanes, markers, axis and cursor in that order,
 * so later items sit on top. The widget only stores a pointer to the data, which must outlive its
 * use here.
 */
#include "StripChart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace monitor {
namespace {

constexpr int kLabelWidth = 120;
constexpr int kAxisHeight = 22;
constexpr int kLanePadding = 4;
constexpr int kDragThreshold = 3;
constexpr double kWheelFactor = 0.8;  // one wheel notch in
constexpr double kPanFraction = 0.1;

// The colour is picked by channel index, not lane, so a channel keeps its colour when others are
// hidden. It wraps around after the 14 entries.
QColor TraceColour(std::size_t channel) {
  static const QColor colours[] = {
      QColor(0x1F, 0x4E, 0xB4), QColor(0xC0, 0x39, 0x2B), QColor(0x1E, 0x84, 0x49),
      QColor(0x8E, 0x44, 0xAD), QColor(0xD3, 0x54, 0x00), QColor(0x11, 0x78, 0x64),
      QColor(0x6E, 0x2C, 0x00), QColor(0x2E, 0x40, 0x53), QColor(0xB0, 0x3A, 0x88),
      QColor(0x7D, 0x66, 0x08), QColor(0x00, 0x6D, 0x8F), QColor(0xA0, 0x20, 0x20),
      QColor(0x4A, 0x23, 0x5A), QColor(0x0B, 0x53, 0x45)};
  return colours[channel % std::size(colours)];
}

// The value range a lane spans: the channel's own, widened so a flat trace
// sits in the middle and an on/off channel fills its lane.
std::pair<float, float> LaneRange(const ChartChannel& c) {
  // A NaN low bound gives a fixed 0 to 1 range. A flat channel with low = high = 5 becomes 4 to 6,
  // which puts its trace mid-lane.
  if (std::isnan(c.low)) return {0.0F, 1.0F};
  float low = c.low;
  float high = c.high;
  if (high - low < 1e-6F) {
    low -= 1;
    high += 1;
  }
  return {low, high};
}

}  // namespace

// Example with tenths: 3725.4 s gives units 37254, whole 3725, then 1 h, 2 min and 5 s, which
// reads "1:02:05.4". Without hours the minutes are unpadded, so 65 s reads "1:05". A negative time
// gets a leading minus.
QString ChartTimeText(double seconds, bool tenths) {
  const bool negative = seconds < 0;
  double s = std::fabs(seconds);
  // Rounded once, so 59.96 s reads 1:00.0 rather than 0:60.0.
  const long long units = std::llround(s * (tenths ? 10 : 1));
  const long long whole = tenths ? units / 10 : units;
  const long long hours = whole / 3600;
  const long long minutes = (whole / 60) % 60;
  const long long secs = whole % 60;
  QString text = hours > 0 ? QStringLiteral("%1:%2:%3")
                                 .arg(hours)
                                 .arg(minutes, 2, 10, QLatin1Char('0'))
                                 .arg(secs, 2, 10, QLatin1Char('0'))
                           : QStringLiteral("%1:%2").arg(minutes).arg(secs, 2, 10, QLatin1Char('0'));
  if (tenths) text += QStringLiteral(".%1").arg(units % 10);
  return negative ? QLatin1Char('-') + text : text;
}

QString ChartValueText(double value, int digits, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  // The negated comparison also sends NaN and infinities here. Magnitudes of 1e6 or more use
  // two-decimal scientific notation; everything else is fixed-point with digits clamped to 0 to 6.
  if (!(std::fabs(value) < 1e6)) return plain.toString(value, 'e', 2);
  return plain.toString(value, 'f', std::clamp(digits, 0, 6));
}

// Returns the smallest table step at or above minimum, so 40 gives 60. Past one day the step
// rounds up to whole days, so 100000 gives 172800.
double TickStep(double minimum) {
  static const double steps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800,
                                 3600, 7200, 14400, 28800, 86400};
  for (double step : steps)
    if (step >= minimum) return step;
  return std::ceil(minimum / 86400) * 86400;
}

StripChart::StripChart(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 120);
}

// visible_ is filled with every channel only when it is empty, so a chosen set of lanes survives a
// data swap. A null pointer is accepted and clears the drawing.
void StripChart::SetData(const ChartData* chartData) {
  data_ = chartData;
  if (data_ != nullptr && visible_.empty()) {
    for (std::size_t i = 0; i < data_->Channels().size(); ++i) visible_.push_back(i);
  }
  KeepInRange();
  update();
}

void StripChart::SetCaptions(const std::vector<QString>& captions) {
  captions_ = captions;
  update();
}

QString StripChart::CaptionOf(std::size_t channel) const {
  if (channel < captions_.size() && !captions_[channel].isEmpty()) return captions_[channel];
  if (data_ != nullptr && channel < data_->Channels().size())
    return QString::fromStdString(data_->Channels()[channel].name);
  return QString();
}

// Indices beyond the current data's channel count are dropped. When no data is set, every index is
// kept as given.
void StripChart::SetVisibleChannels(const std::vector<std::size_t>& channels) {
  visible_.clear();
  for (std::size_t c : channels)
    if (data_ == nullptr || c < data_->Channels().size()) visible_.push_back(c);
  update();
}

// The start may still be moved by KeepInRange. ViewChanged is emitted on every call, even when
// nothing changed.
void StripChart::SetView(double start, double span) {
  span_ = std::max(kMinimumSpan, span);
  start_ = start;
  KeepInRange();
  update();
  emit ViewChanged();
}

// following_ is cleared before the empty check, so Home stops following even when there is no
// data.
void StripChart::ShowAll() {
  following_ = false;
  if (data_ == nullptr || data_->Empty()) return;
  SetView(data_->FirstTime(), std::max(kMinimumSpan, data_->LastTime() - data_->FirstTime()));
}

void StripChart::SetFollowing(bool following) {
  following_ = following;
  KeepInRange();
  update();
  emit ViewChanged();
}

// The anchor keeps its fractional position across the zoom. Example: start 0, span 100, anchor 30,
// factor 0.8 gives fraction 0.3 and span 80, so start becomes 30 − 24 = 6 and the anchor stays 30%
// across. Zero, negative or NaN factors are ignored. Following is left as it is.
void StripChart::ZoomBy(double factor, double anchor) {
  if (!(factor > 0)) return;
  const double span = std::max(kMinimumSpan, span_ * factor);
  const double fraction = span_ > 0 ? (anchor - start_) / span_ : 0;
  SetView(anchor - fraction * span, span);
}

// Any pan ends following; otherwise KeepInRange would snap the view straight back to the newest
// sample.
void StripChart::PanBy(double seconds) {
  following_ = false;
  SetView(start_ + seconds, span_);
}

// New samples only move the view while following. Otherwise the view stays where it was, and only
// the repaint picks up new points inside it.
void StripChart::DataAppended() {
  if (following_) KeepInRange();
  update();
}

// While following, the newest sample sits at the right edge (or the data
// starts at the left edge while it is shorter than the span). Otherwise the
// view stays over the data: it may not run past either end.
void StripChart::KeepInRange() {
  if (data_ == nullptr || data_->Empty()) return;
  const double first = data_->FirstTime();
  const double last = data_->LastTime();
  if (following_) {
    start_ = std::max(first, last - span_);
    return;
  }
  // Example: data from 0 to 100 with span 30 lets start range over 0 to 70. If the span exceeds
  // the data, the upper bound falls back to first, so start equals first.
  start_ = std::clamp(start_, first, std::max(first, last - span_));
}

void StripChart::SetCursor(double time) {
  cursor_ = time;
  update();
  emit CursorMoved(time);
}

// The left kLabelWidth pixels hold captions and the bottom kAxisHeight pixels hold the axis. Both
// sizes are floored at 1, so the divisions in TimeAtX, XOfTime and LaneRect never divide by zero.
QRect StripChart::PlotArea() const {
  return QRect(kLabelWidth, 0, std::max(1, width() - kLabelWidth - 1),
               std::max(1, height() - kAxisHeight));
}

// TimeAtX and XOfTime are inverses over the plot area. start_ maps to plot.left() and start_ +
// span_ maps to plot.left() + plot.width().
double StripChart::TimeAtX(double x) const {
  const QRect plot = PlotArea();
  return start_ + (x - plot.left()) * span_ / plot.width();
}

double StripChart::XOfTime(double time) const {
  const QRect plot = PlotArea();
  return plot.left() + (time - start_) * plot.width() / span_;
}

QRect StripChart::LaneRect(int lane) const {
  const QRect plot = PlotArea();
  const int lanes = std::max<int>(1, static_cast<int>(visible_.size()));
  // Integer proportional bounds tile the plot without gaps. For example, height 100 split into 3
  // lanes gives rows 0–33, 33–66 and 66–100.
  const int top = plot.top() + plot.height() * lane / lanes;
  const int bottom = plot.top() + plot.height() * (lane + 1) / lanes;
  return QRect(plot.left(), top, plot.width(), bottom - top);
}

// Needs data_ set and a valid channel index. NaN, meaning no value, shows as a dash.
QString StripChart::ValueText(std::size_t channel, float value) const {
  if (std::isnan(value)) return QStringLiteral("-");
  const ChartChannel& c = data_->Channels()[channel];
  QString text = ChartValueText(static_cast<double>(value), c.digits);
  if (!c.unit.empty()) text += QLatin1Char(' ') + QString::fromStdString(c.unit);
  return text;
}

void StripChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The widget is marked opaque, so the whole rect must be filled here. The axis and cursor are
  // drawn even without data.
  p.fillRect(rect(), palette().color(QPalette::Base));
  const QRect plot = PlotArea();
  if (data_ != nullptr) {
    for (int lane = 0; lane < static_cast<int>(visible_.size()); ++lane) DrawLane(p, lane, plot);
    DrawMarkers(p, plot);
  }
  DrawTimeAxis(p, plot);
  DrawCursor(p, plot);
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void StripChart::DrawLane(QPainter& p, int lane, const QRect& plot) {
  const std::size_t channel = visible_[static_cast<std::size_t>(lane)];
  const ChartChannel& c = data_->Channels()[channel];
  const QRect box = LaneRect(lane);
  // Odd lanes are shaded to separate neighbours. The lane's lowest value is printed bottom-right
  // only when the lane is at least three text lines tall.
  if (lane % 2 == 1) p.fillRect(box, palette().color(QPalette::AlternateBase));
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, box.bottom(), width(), box.bottom());

  const QColor colour = TraceColour(channel);
  const auto [low, high] = LaneRange(c);
  p.setPen(colour);
  const QRect labels(4, box.top() + 1, kLabelWidth - 8, box.height() - 2);
  const QFontMetrics metrics(p.font());
  p.drawText(labels, Qt::AlignLeft | Qt::AlignTop,
             metrics.elidedText(CaptionOf(channel), Qt::ElideRight, labels.width()));
  if (box.height() >= 3 * metrics.height()) {
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(labels, Qt::AlignRight | Qt::AlignBottom, ValueText(channel, low));
  }

  // Value to y inside the lane, high values at the top.
  const double top = box.top() + kLanePadding;
  const double usable = std::max(1, box.height() - 2 * kLanePadding);
  const double scale = usable / (high - low);
  // Example: lane top 0, height 58, padding 4 and range 0 to 10 give top 4, usable 50 and scale 5.
  // So 10 maps to y 4 and 0 maps to y 54.
  const auto y = [&](float v) { return top + (high - v) * scale; };

  // scratch_ is a reused buffer. Below, each entry's first, min, max and last values are drawn at
  // its pixel column. before and after are optional points outside the view, used to run the trace
  // to the lane's edges.
  DecimateInto(data_->Times(), c.values, start_, start_ + span_, plot.width(), scratch_);
  QVector<QLineF> lines;
  lines.reserve(static_cast<int>(scratch_.columns.size()) * 2 + 2);
  std::optional<QPointF> previous;
  if (scratch_.before) previous = QPointF(XOfTime(scratch_.before->time), y(scratch_.before->value));
  for (const ColumnSpan& column : scratch_.columns) {
    const double x = plot.left() + column.column + 0.5;
    // A column joins the previous one from that column's last value to this one's first, unless
    // gapBefore marks a break in the trace.
    if (previous && !column.gapBefore) lines.append(QLineF(*previous, QPointF(x, y(column.first))));
    if (column.max != column.min) lines.append(QLineF(x, y(column.min), x, y(column.max)));
    else lines.append(QLineF(x, y(column.min), x + 0.01, y(column.min)));
    previous = QPointF(x, y(column.last));
  }
  if (scratch_.after && previous)
    lines.append(QLineF(*previous, QPointF(XOfTime(scratch_.after->time), y(scratch_.after->value))));
  p.save();
  // Clipping keeps the before and after segments, and any values outside the lane range, from
  // bleeding into neighbouring lanes.
  p.setClipRect(box);
  p.setPen(QPen(colour, 1));
  p.drawLines(lines);
  p.restore();
}

void StripChart::DrawMarkers(QPainter& p, const QRect& plot) {
  const QFontMetrics metrics(p.font());
  // A label goes in the first of three rows where it clears the label
  // before it; where none is free (markers crowded in a long span) the line
  // is drawn without one, and zooming in brings the labels back.
  constexpr int kRows = 3;
  int rowEnd[kRows];
  std::fill(std::begin(rowEnd), std::end(rowEnd), plot.left() - 1);
  for (const ChartMarker& marker : data_->Markers()) {
    // Only markers inside the half-open view, from start_ up to but not including start_ + span_,
    // are drawn.
    if (marker.time < start_ || marker.time >= start_ + span_) continue;
    const int x = static_cast<int>(std::lround(XOfTime(marker.time)));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
    p.drawLine(x, plot.top(), x, plot.bottom());
    const QString text = QString::fromStdString(marker.text);
    for (int row = 0; row < kRows; ++row) {
      QRect label(x + 2, plot.top() + 2 + row * (metrics.height() + 2),
                  metrics.horizontalAdvance(text) + 6, metrics.height());
      // Near the right edge the label flips to the left of its line.
      if (label.right() > plot.right()) label.moveRight(x - 2);
      if (label.left() <= rowEnd[row]) continue;
      // rowEnd holds the right edge of the last label placed in each row plus a 2-pixel gap. Only
      // that last label is checked against.
      rowEnd[row] = label.right() + 2;
      p.fillRect(label, QColor(0xFF, 0xF5, 0xC8));
      p.setPen(QColor(0x40, 0x40, 0x40));
      p.drawText(label, Qt::AlignCenter, text);
      break;
    }
  }
}

// The seconds between two ticks for the span shown: ticks at least about
// 90 pixels apart.
static double AxisStep(double span, int plotWidth) {
  // Example: span 60 s on a 600-pixel plot asks for at least 9 s between ticks, so TickStep gives
  // 10 s.
  return TickStep(span * 90.0 / plotWidth);
}

std::vector<StripChart::AxisLabel> StripChart::AxisLabels(const QFontMetrics& metrics) const {
  const QRect plot = PlotArea();
  const double step = AxisStep(span_, plot.width());
  const bool tenths = step < 1;
  std::vector<AxisLabel> labels;
  int previousRight = std::numeric_limits<int>::min();
  // Ticks start at the first multiple of step at or after start_, so they land on round times.
  // Steps under one second switch the labels to tenths.
  for (double t = std::ceil(start_ / step) * step; t < start_ + span_; t += step) {
    const int x = static_cast<int>(std::lround(XOfTime(t)));
    const QString text = ChartTimeText(t, tenths);
    const int textWidth = metrics.horizontalAdvance(text) + 4;
    // Each label is centred on its tick, but clamped to stay inside the widget. A label that would
    // overlap the previous one, including its 2-pixel gap, is skipped rather than moved.
    const int left = std::clamp(x - textWidth / 2, 0, std::max(0, width() - 1 - textWidth));
    if (left <= previousRight) continue;
    labels.push_back({QRect(left, plot.bottom() + 4, textWidth, metrics.height()), text});
    previousRight = left + textWidth + 2;
  }
  return labels;
}

void StripChart::DrawTimeAxis(QPainter& p, const QRect& plot) {
  const QFontMetrics metrics(p.font());
  p.setPen(palette().color(QPalette::Text));
  p.drawLine(plot.left(), plot.bottom() + 1, plot.right(), plot.bottom() + 1);
  const double step = AxisStep(span_, plot.width());
  // Grid lines and tick marks are drawn at every step, even where AxisLabels skipped the label.
  for (double t = std::ceil(start_ / step) * step; t < start_ + span_; t += step) {
    const int x = static_cast<int>(std::lround(XOfTime(t)));
    p.setPen(palette().color(QPalette::Midlight));
    p.drawLine(x, plot.top(), x, plot.bottom());
    p.setPen(palette().color(QPalette::Text));
    p.drawLine(x, plot.bottom() + 1, x, plot.bottom() + 5);
  }
  for (const AxisLabel& label : AxisLabels(metrics))
    p.drawText(label.box, Qt::AlignHCenter, label.text);
}

void StripChart::DrawCursor(QPainter& p, const QRect& plot) {
  // Nothing is drawn when there is no cursor or it lies outside the half-open view.
  if (!cursor_ || *cursor_ < start_ || *cursor_ >= start_ + span_) return;
  const int x = static_cast<int>(std::lround(XOfTime(*cursor_)));
  p.setPen(QPen(QColor(0xD0, 0x00, 0x00), 1));
  p.drawLine(x, plot.top(), x, plot.bottom());
  const QFontMetrics metrics(p.font());
  if (data_ != nullptr) {
    for (int lane = 0; lane < static_cast<int>(visible_.size()); ++lane) {
      const std::size_t channel = visible_[static_cast<std::size_t>(lane)];
      // Each visible lane gets the value at the cursor time, labelled in the trace colour and
      // flipped left near the plot's right edge.
      const QString text = ValueText(channel, data_->ValueAt(channel, *cursor_));
      const QRect box = LaneRect(lane);
      QRect label(x + 3, box.top() + 1, metrics.horizontalAdvance(text) + 6, metrics.height());
      if (label.right() > plot.right()) label.moveRight(x - 3);
      p.fillRect(label, QColor(0xFF, 0xFF, 0xFF, 0xD0));
      p.setPen(TraceColour(channel));
      p.drawText(label, Qt::AlignCenter, text);
    }
  }
  const QString time = ChartTimeText(*cursor_, true);
  QRect label(0, plot.bottom() + 3, metrics.horizontalAdvance(time) + 8, metrics.height() + 2);
  // The time badge is centred under the cursor and clamped to the plot's width.
  label.moveLeft(std::clamp(x - label.width() / 2, plot.left(), plot.right() - label.width()));
  p.fillRect(label, QColor(0xD0, 0x00, 0x00));
  p.setPen(Qt::white);
  p.drawText(label, Qt::AlignCenter, time);
}

void StripChart::wheelEvent(QWheelEvent* event) {
  // Wheel deltas come in steps of 120 per notch, and integer division drops partial deltas. One
  // notch away from the user gives factor 0.8, which zooms in; one notch toward the user gives
  // 1.25.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  const double anchor = TimeAtX(event->position().x());
  const bool followingBefore = following_;
  // While following, the zoom anchors on the view's right edge, so the newest sample stays put.
  // KeepInRange then re-pins the view after following_ is restored.
  ZoomBy(std::pow(kWheelFactor, notches), following_ ? start_ + span_ : anchor);
  following_ = followingBefore;
  KeepInRange();
  event->accept();
}

void StripChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus();
  pressAt_ = event->position().toPoint();
  // The start at press time is kept so a drag offsets from it, rather than piling up per-move
  // deltas.
  pressStart_ = start_;
  dragging_ = false;
}

void StripChart::mouseMoveEvent(QMouseEvent* event) {
  if (!pressAt_ || !(event->buttons() & Qt::LeftButton)) return;
  const int dx = event->position().toPoint().x() - pressAt_->x();
  // A move under kDragThreshold pixels stays a click. Once the threshold is passed, dragging
  // continues even if the pointer comes back.
  if (!dragging_ && std::abs(dx) < kDragThreshold) return;
  dragging_ = true;
  following_ = false;
  // Dragging right shows earlier times. Example: span 100 s on a 500-pixel plot with dx 50 moves
  // start 10 s back from its press value.
  SetView(pressStart_ - dx * span_ / PlotArea().width(), span_);
}

void StripChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressAt_) return;
  // Only a click without a drag, released inside the plot, places the cursor.
  if (!dragging_ && PlotArea().contains(event->position().toPoint()))
    SetCursor(TimeAtX(event->position().x()));
  pressAt_.reset();
  dragging_ = false;
}

void StripChart::keyPressEvent(QKeyEvent* event) {
  const double pixel = span_ / PlotArea().width();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Left:
      // Shift with an arrow moves the cursor by one pixel's worth of time. With no cursor yet, it
      // starts from the view's centre.
      if (shift) SetCursor(cursor_.value_or(start_ + span_ / 2) - pixel);
      else PanBy(-span_ * kPanFraction);
      break;
    case Qt::Key_Right:
      if (shift) SetCursor(cursor_.value_or(start_ + span_ / 2) + pixel);
      else PanBy(span_ * kPanFraction);
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Up:
      // Keyboard zoom anchors on the cursor, or on the view's centre when there is no cursor.
      ZoomBy(kWheelFactor, cursor_.value_or(start_ + span_ / 2));
      break;
    case Qt::Key_Minus:
    case Qt::Key_Down:
      ZoomBy(1 / kWheelFactor, cursor_.value_or(start_ + span_ / 2));
      break;
    case Qt::Key_Home:
      ShowAll();
      break;
    case Qt::Key_End:
      SetFollowing(true);
      break;
    default:
      // Unhandled keys go to the base class and return before accept, so parents still see them.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

}  // namespace monitor
