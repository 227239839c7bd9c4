// The chart's pure arithmetic: per-column min/max decimation of a trace, the
// time axis' steps and texts, the chart data's look-ups, a log's columns as
// chart channels, the replay clock, and where a replay's dashboard goes
// beside its chart.
#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

#include "ChartData.h"
#include "Decimation.h"
#include "LogReader.h"
#include "RecordingChart.h"
#include "ReplayClock.h"
#include "ReplayPlacement.h"
#include "StripChart.h"

using monitor::ColumnSpan;
using monitor::DecimatedTrace;

namespace {

// Marks a missing value in the rows below. The decimation treats it as a break in the trace, never
// as a number to compare.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A column written as "column:first,last,min,max" with a leading "|" when
// the trace is broken before it.
QString Describe(const DecimatedTrace& t) {
  // Parts are joined in a fixed order: the left neighbour, then the columns in the order Decimate
  // returns them, then the right neighbour. A trace with none of these gives the empty text that
  // several rows expect.
  QStringList parts;
  // The left neighbour is the last usable sample before the window, written as value@time. For a
  // window of 3 to 6 over samples at whole seconds, it is 9@2.
  if (t.before) parts << QStringLiteral("<%1@%2").arg(t.before->value).arg(t.before->time);
  for (const ColumnSpan& c : t.columns)
    parts << QStringLiteral("%1%2:%3,%4,%5,%6")
                 .arg(c.gapBefore ? "|" : "")
                 .arg(c.column)
                 .arg(c.first)
                 .arg(c.last)
                 .arg(c.min)
                 .arg(c.max);
  // The right neighbour is the first usable sample at or after the window's end, so a sample
  // exactly on the end time shows up here and not in a column.
  if (t.after) parts << QStringLiteral(">%1@%2").arg(t.after->value).arg(t.after->time);
  return parts.join(' ');
}

}  // namespace

// Covers the chart's free functions and small value types. Slots ending in _data feed table rows
// to the slot of the same name, which QtTest runs once per row.
class ChartArithmeticTest : public QObject {
  Q_OBJECT

 private slots:
  void decimate_data();
  void decimate();
  void manySamplesKeepEveryExtreme();
  void tickSteps_data();
  void tickSteps();
  void timeTexts_data();
  void timeTexts();
  void valueTexts_data();
  void valueTexts();
  void valueTextsInTheLanguage();
  void chartDataLookups();
  void logColumnsBecomeChannels();
  void replayClock();
  void replayPlacement_data();
  void replayPlacement();
};

// Each row gives sample times and values, a window from..to, and a column count, with the expected
// Describe text.
void ChartArithmeticTest::decimate_data() {
  QTest::addColumn<std::vector<double>>("times");
  QTest::addColumn<std::vector<float>>("values");
  QTest::addColumn<double>("from");
  QTest::addColumn<double>("to");
  QTest::addColumn<int>("columns");
  QTest::addColumn<QString>("expected");

  const std::vector<double> t10 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<float> v10 = {5, 1, 9, 4, 4, 7, 2, 8, 3, 6};
  // Ten one-second samples over 0..10 in 5 columns make each column 2 s wide. Column 0 gets t=0
  // and t=1 with values 5 and 1, so first 5, last 1, min 1 and max 5.
  QTest::newRow("two samples a column") << t10 << v10 << 0.0 << 10.0 << 5
                                        << "0:5,1,1,5 1:9,4,4,9 2:4,7,4,7 3:2,8,2,8 4:3,6,3,6";
  QTest::newRow("all in one column") << t10 << v10 << 0.0 << 10.0 << 1 << "0:5,6,1,9";
  // Samples at 0 and 5 in ten 1 s columns land in columns 0 and 5. The eight columns with no
  // sample are absent, not zero.
  QTest::newRow("fewer samples than columns: empty columns are left out")
      << std::vector<double>{0, 5} << std::vector<float>{1, 2} << 0.0 << 10.0 << 10
      << "0:1,1,1,1 5:2,2,2,2";
  // The window 3..6 in 3 columns puts t=3, 4 and 5 in columns 0, 1 and 2. The samples at 2 and 6
  // become the neighbours.
  QTest::newRow("window inside the data keeps its neighbours")
      << t10 << v10 << 3.0 << 6.0 << 3 << "<9@2 0:4,4,4,4 1:4,4,4,4 2:7,7,7,7 >2@6";
  // No sample falls inside 4..6, so even 100 columns give no column at all, only the two
  // neighbours.
  QTest::newRow("window between two samples: only the neighbours")
      << std::vector<double>{0, 10} << std::vector<float>{1, 3} << 4.0 << 6.0 << 100
      << "<1@0 >3@10";
  QTest::newRow("window after the data") << t10 << v10 << 20.0 << 30.0 << 10 << "<6@9";
  QTest::newRow("window before the data") << t10 << v10 << -10.0 << -5.0 << 10 << ">5@0";
  // The window is half-open: the sample at t=2 lies outside 0..2 and becomes the right neighbour.
  QTest::newRow("a sample on the right edge belongs to the next window")
      << std::vector<double>{0, 2} << std::vector<float>{1, 2} << 0.0 << 2.0 << 2
      << "0:1,1,1,1 >2@2";
  // The NaN at t=1 leaves column 1 out and flags column 2 with a gap, so the drawing does not join
  // 1 to 3.
  QTest::newRow("a missing value breaks the trace")
      << std::vector<double>{0, 1, 2, 3} << std::vector<float>{1, kNaN, 3, 4} << 0.0 << 4.0 << 4
      << "0:1,1,1,1 |2:3,3,3,3 3:4,4,4,4";
  // The window 1..4 holds only t=2 as a usable value. The NaNs at t=1 and t=3 lie between that
  // sample and the samples at 0 and 4, so neither neighbour is kept, and column 1 is flagged.
  QTest::newRow("missing values at the edges cut the neighbours")
      << std::vector<double>{0, 1, 2, 3, 4} << std::vector<float>{1, kNaN, 3, kNaN, 5} << 1.0
      << 4.0 << 3 << "|1:3,3,3,3";
  // The samples just outside 1..3 are NaN, so there are no neighbours. The NaN before the window
  // puts no gap flag on column 0.
  QTest::newRow("a missing neighbour is no neighbour")
      << std::vector<double>{0, 1, 2, 3} << std::vector<float>{kNaN, 2, 3, kNaN} << 1.0 << 3.0
      << 2 << "0:2,2,2,2 1:3,3,3,3";
  QTest::newRow("nothing but missing values")
      << std::vector<double>{0, 1} << std::vector<float>{kNaN, kNaN} << 0.0 << 2.0 << 2 << "";
  // Zero columns, an empty window, no samples and time and value lists of different lengths all
  // give an empty trace.
  QTest::newRow("no columns") << t10 << v10 << 0.0 << 10.0 << 0 << "";
  QTest::newRow("empty window") << t10 << v10 << 5.0 << 5.0 << 10 << "";
  QTest::newRow("no samples") << std::vector<double>{} << std::vector<float>{} << 0.0 << 1.0 << 4
                              << "";
  QTest::newRow("mismatched columns") << std::vector<double>{0, 1} << std::vector<float>{1} << 0.0
                                      << 2.0 << 2 << "";
}

// Compares through Describe, so a failure prints both traces as readable text.
void ChartArithmeticTest::decimate() {
  QFETCH(std::vector<double>, times);
  QFETCH(std::vector<float>, values);
  QFETCH(double, from);
  QFETCH(double, to);
  QFETCH(int, columns);
  QFETCH(QString, expected);
  QCOMPARE(Describe(monitor::Decimate(times, values, from, to, columns)), expected);
}

// A long noisy trace: every column's min and max are the true extremes of
// the samples that fall in it, and a single spike is never lost.
void ChartArithmeticTest::manySamplesKeepEveryExtreme() {
  // 100000 samples 0.02 s apart cover 0..2000 s. In 640 columns that is 3.125 s, or about 156
  // samples, per column.
  const int n = 100000;
  std::vector<double> times(n);
  std::vector<float> values(n);
  for (int i = 0; i < n; ++i) {
    times[i] = i * 0.02;
    values[i] = static_cast<float>(std::sin(i * 0.37) * 100);
  }
  // A single spike far above the sine's ±100 range.
  values[54321] = 5000;  // one spike
  const double to = n * 0.02;
  const int columns = 640;
  const DecimatedTrace t = monitor::Decimate(times, values, 0, to, columns);
  // Every column holds samples here, so the count must be exactly 640 and t.columns[k] is column
  // k.
  QCOMPARE(static_cast<int>(t.columns.size()), columns);
  // The sentinels lie outside every value used, so the first sample of a column always replaces
  // them.
  std::vector<float> low(columns, 1e9F), high(columns, -1e9F);
  for (int i = 0; i < n; ++i) {
    // Recomputes each sample's column on its own as floor(time / to * columns). The clamp keeps
    // the index below columns.
    const int c = std::min(columns - 1, static_cast<int>(times[i] / to * columns));
    low[c] = std::min(low[c], values[i]);
    high[c] = std::max(high[c], values[i]);
  }
  for (const ColumnSpan& c : t.columns) {
    QCOMPARE(c.min, low[c.column]);
    QCOMPARE(c.max, high[c.column]);
  }
  // Sample 54321 is at 1086.42 s: 1086.42 / 2000 * 640 = 347.65, so column 347 must keep 5000 as
  // its max.
  const int spikeColumn = static_cast<int>(times[54321] / to * columns);
  QCOMPARE(t.columns[spikeColumn].max, 5000.0F);
}

// TickStep returns the step the rows pair with each minimum. 0.05 gives 0.1, and 6 s gives 10 s.
void ChartArithmeticTest::tickSteps_data() {
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("step");
  QTest::newRow("tenths") << 0.05 << 0.1;
  QTest::newRow("exact") << 2.0 << 2.0;
  QTest::newRow("between 5 and 10 s") << 6.0 << 10.0;
  QTest::newRow("quarter minute") << 11.0 << 15.0;
  QTest::newRow("minutes") << 100.0 << 120.0;
  QTest::newRow("an hour") << 2000.0 << 3600.0;
  // Past a day, 90000 s gives two days, 172800 s.
  QTest::newRow("past a day") << 90000.0 << 172800.0;
}

void ChartArithmeticTest::tickSteps() {
  QFETCH(double, minimum);
  QFETCH(double, step);
  QCOMPARE(monitor::TickStep(minimum), step);
}

void ChartArithmeticTest::timeTexts_data() {
  QTest::addColumn<double>("seconds");
  QTest::addColumn<bool>("tenths");
  QTest::addColumn<QString>("text");
  // Whole seconds show as m:ss, and as h:mm:ss from an hour up. For example, 3725 s is 1 h 2 min 5
  // s.
  QTest::newRow("zero") << 0.0 << false << "0:00";
  QTest::newRow("seconds") << 7.0 << false << "0:07";
  QTest::newRow("minutes") << 754.0 << false << "12:34";
  QTest::newRow("hours") << 3725.0 << false << "1:02:05";
  // With tenths, 65.25 s shows as 1:05.3.
  QTest::newRow("tenths") << 65.25 << true << "1:05.3";
  // 59.96 rounds to 60.0 before it is split into minutes and seconds, so the result is 1:00.0 and
  // not 0:60.0.
  QTest::newRow("rounding carries into the minute") << 59.96 << true << "1:00.0";
  // A negative time keeps its sign in front of the whole text.
  QTest::newRow("before the start") << -1.5 << true << "-0:01.5";
}

void ChartArithmeticTest::timeTexts() {
  QFETCH(double, seconds);
  QFETCH(bool, tenths);
  QFETCH(QString, text);
  QCOMPARE(monitor::ChartTimeText(seconds, tenths), text);
}

// Large values keep their size in a label's width: 3.0e38 read as
// "...272.000000" when the fixed form was cut from the left.
void ChartArithmeticTest::valueTexts_data() {
  // Values below a million are printed fixed with the given digits. A million and more switch to a
  // mantissa with two decimals and an exponent.
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("digits");
  QTest::addColumn<QString>("text");
  QTest::newRow("volts") << 13.8 << 1 << "13.8";
  QTest::newRow("rpm") << 2500.0 << 0 << "2500";
  QTest::newRow("negative") << -0.25 << 2 << "-0.25";
  QTest::newRow("below a million") << 999999.0 << 0 << "999999";
  QTest::newRow("a million") << 1e6 << 0 << "1.00e+06";
  QTest::newRow("float's largest") << 3.0e38 << 6 << "3.00e+38";
  QTest::newRow("large negative") << -2.5e7 << 2 << "-2.50e+07";
  // A request for more than six digits is held at six.
  QTest::newRow("digits beyond six") << 1.5 << 9 << "1.500000";
  QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << "inf";
}

void ChartArithmeticTest::valueTexts() {
  QFETCH(double, value);
  QFETCH(int, digits);
  QFETCH(QString, text);
  QCOMPARE(monitor::ChartValueText(value, digits), text);
}

// The channel list reads out in the language's digits, never grouped.
void ChartArithmeticTest::valueTextsInTheLanguage() {
  // With a locale, the decimal separator is the language's comma, thousands stay ungrouped, and
  // the exponent's E follows the locale's form.
  const QLocale italian(QLocale::Italian, QLocale::Italy);
  QCOMPARE(monitor::ChartValueText(13.8, 1, italian), QStringLiteral("13,8"));
  QCOMPARE(monitor::ChartValueText(12345.5, 1, italian), QStringLiteral("12345,5"));
  QCOMPARE(monitor::ChartValueText(3.0e38, 6, italian), QStringLiteral("3,00E+38"));
}

void ChartArithmeticTest::chartDataLookups() {
  // Two channels: A in V with 2 digits, and B with no unit and 0 digits.
  monitor::ChartData data({{"A", "V", 2, {}}, {"B", "", 0, {}}});
  const float a[] = {1, 10};
  const float b[] = {kNaN, 20};
  const float c[] = {3};  // a sample short of a value: the rest are missing
  data.Append(1.0, a);
  data.Append(2.0, b);
  data.Append(1.5, c);  // earlier than the last: kept in order at 2.0
  QCOMPARE(data.Count(), std::size_t{3});
  // The sample appended at 1.5 after 2.0 is stored at 2.0, so the times never decrease.
  QCOMPARE(data.Times().back(), 2.0);
  // A time before the first sample has no index.
  QVERIFY(!data.IndexAt(0.5).has_value());
  // 1.7 lies between 1.0 and 2.0, so the look-up gives the sample at or before it, index 0.
  QCOMPARE(*data.IndexAt(1.7), std::size_t{0});
  // Two samples share time 2.0, and the look-up gives the later one, index 2.
  QCOMPARE(*data.IndexAt(2.0), std::size_t{2});
  QCOMPARE(data.ValueAt(0, 1.2), 1.0F);
  // Past the last sample the last value holds, so 9.0 reads 3.
  QCOMPARE(data.ValueAt(0, 9.0), 3.0F);
  // The last sample gave B no value, so B reads NaN there. A time before the data and channel 7 of
  // two also read NaN.
  QVERIFY(std::isnan(data.ValueAt(1, 9.0)));
  QVERIFY(std::isnan(data.ValueAt(0, 0.0)));
  QVERIFY(std::isnan(data.ValueAt(7, 1.0)));
  // The range ignores missing values.
  QCOMPARE(data.Channels()[0].low, 1.0F);
  // The NaN in A's second sample is skipped, so A's range is 1..3 and B's is 10..20.
  QCOMPARE(data.Channels()[0].high, 3.0F);
  QCOMPARE(data.Channels()[1].low, 10.0F);
  QCOMPARE(data.Channels()[1].high, 20.0F);
  QCOMPARE(*data.ChannelNamed("B"), std::size_t{1});
  QVERIFY(!data.ChannelNamed("C").has_value());
}

// The time is the axis, the temperature's validity folds into the
// temperature, any other channel (ours or not) is drawn as it is.
void ChartArithmeticTest::logColumnsBecomeChannels() {
  logging::Log log;
  // Each record holds Time, Gas temp, Gas temp valid and Battery, in that order, in the row-major
  // values below.
  log.channels = {{logging::ValueType::U32, "Time", "s", {}, 0.001F, 0, 3},
                  {logging::ValueType::S16, "Gas temp", "C", {}, 1, 0, 0},
                  {logging::ValueType::U08, "Gas temp valid", "", {}, 1, 0, 0},
                  {logging::ValueType::U16, "Battery", "V", {}, 0.1F, 0, 1}};
  log.times = {0, 0.5, 1};
  log.values = {0, 40, 1, 13.8,  //
                0.5, 0, 0, 13.9,  //
                1, 41, 1, 14.0};
  log.markers = {{0.5, "change-over to gas"}};
  const monitor::ChartData data = monitor::ChartDataOfLog(log);
  // Time becomes the axis and the valid flag folds into the temperature, so only two of the four
  // columns become channels.
  QCOMPARE(data.Channels().size(), std::size_t{2});
  QCOMPARE(data.Channels()[0].name, std::string("Gas temp"));
  QCOMPARE(data.Channels()[1].name, std::string("Battery"));
  QCOMPARE(data.Channels()[1].unit, std::string("V"));
  QCOMPARE(data.Channels()[1].digits, 1);
  QCOMPARE(data.Count(), std::size_t{3});
  QCOMPARE(data.ValueAt(0, 0.0), 40.0F);
  // At 0.5 the valid flag is 0, so the temperature reads NaN instead of the stored 0.
  QVERIFY(std::isnan(data.ValueAt(0, 0.5)));  // no sensor reading: no value
  QCOMPARE(data.ValueAt(0, 1.0), 41.0F);
  QCOMPARE(data.ValueAt(1, 0.5), 13.9F);
  QCOMPARE(data.Channels()[0].low, 40.0F);  // the missing reading is no 0 C
  QCOMPARE(data.Markers().size(), std::size_t{1});
  QCOMPARE(data.Markers()[0].text, std::string("change-over to gas"));
  QCOMPARE(data.Markers()[0].time, 0.5);
}

void ChartArithmeticTest::replayClock() {
  // The clock runs between 10 and 70 and starts paused at the start.
  monitor::ReplayClock c(10, 70);
  QCOMPARE(c.Position(), 10.0);
  QCOMPARE(c.Advance(1), 10.0);  // paused: nothing moves
  c.Play();
  QCOMPARE(c.Advance(1), 11.0);
  c.SetSpeed(16);
  // At speed 16, half a second moves 8 s, from 11 to 19.
  QCOMPARE(c.Advance(0.5), 19.0);
  c.SetSpeed(0);  // below 1 counts as 1
  QCOMPARE(c.Speed(), 1);
  c.SetSpeed(4);
  c.Seek(65);
  QCOMPARE(c.Advance(-1), 65.0);  // time never runs back
  // At speed 4, 10 s would reach 105. The position stops at 70 and the clock pauses.
  QCOMPARE(c.Advance(10), 70.0);  // stops at the end ...
  QVERIFY(!c.Playing());          // ... and pauses there
  QVERIFY(c.AtEnd());
  // Play at the end rewinds to the start before it runs.
  c.Play();  // from the end, it starts again
  QCOMPARE(c.Position(), 10.0);
  QVERIFY(c.Playing());
  // Seek clamps to 10..70.
  c.Seek(-100);
  QCOMPARE(c.Position(), 10.0);
  c.Seek(1e9);
  QCOMPARE(c.Position(), 70.0);
  c.Pause();
  QVERIFY(!c.Playing());

  // Start and end are equal, so Play leaves the clock paused.
  monitor::ReplayClock empty(5, 5);  // nothing to play
  empty.Play();
  QVERIFY(!empty.Playing());
}

// The dashboard (798 x 570 as designed) and the chart (at least 460 x 240
// inside its frame) side by side or one above the other, both inside the
// screen, neither over the other, the dashboard as large as the room allows
// and never larger than it would be alone.
void ChartArithmeticTest::replayPlacement_data() {
  // alone is the scale the dashboard would have with the screen to itself. apart says whether both
  // windows fit without overlapping.
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QMargins>("frame");
  QTest::addColumn<double>("alone");
  QTest::addColumn<bool>("apart");
  const QMargins none;
  // The frame adds 2 px on each side and 24 px on top: 4 px to the width and 26 px to the height.
  const QMargins decorated(2, 24, 2, 2);
  QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << none << 1.0 << true;
  QTest::newRow("800 x 600, framed") << QRect(0, 0, 800, 600) << decorated << 1.0 << true;
  QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << none << 1.28 << true;
  QTest::newRow("1024 x 768 under a panel") << QRect(0, 28, 1024, 740) << decorated << 1.28
                                            << true;
  QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << decorated << 2.4 << true;
  QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << decorated << 1.6 << true;
  // 640 x 400 has no room for both, so the chart is expected to overlap the view.
  QTest::newRow("too small for both") << QRect(0, 0, 640, 400) << decorated << 0.8 << false;
}

void ChartArithmeticTest::replayPlacement() {
  QFETCH(QRect, screen);
  QFETCH(QMargins, frame);
  QFETCH(double, alone);
  QFETCH(bool, apart);
  const QSize design(798, 570);
  const QSize chartMinimum(460, 240);
  // PlaceReplay returns the view's and the chart's rectangles and the dashboard's scale.
  const auto p = monitor::PlaceReplay(screen, chartMinimum, design, frame, alone);
  QVERIFY2(screen.contains(p.view), qPrintable(QStringLiteral("view %1,%2 %3x%4")
                                                   .arg(p.view.x())
                                                   .arg(p.view.y())
                                                   .arg(p.view.width())
                                                   .arg(p.view.height())));
  QVERIFY(screen.contains(p.chart));
  // The scale must lie between kSmallestReplayScale and alone.
  QVERIFY(p.viewScale <= alone);
  QVERIFY(p.viewScale >= monitor::kSmallestReplayScale);
  // The view is the design scaled and floored, plus the frame. At scale 0.5 with the decorated
  // frame, that is 399 + 4 = 403 by 285 + 26 = 311.
  QCOMPARE(p.view.size(), QSize(int(std::floor(798 * p.viewScale)) + frame.left() + frame.right(),
                                int(std::floor(570 * p.viewScale)) + frame.top() + frame.bottom()));
  // The two rectangles overlap exactly in the rows where apart is false.
  QCOMPARE(p.chart.intersects(p.view), !apart);
  if (apart) {
    // The chart's minimum is for its inside, so the frame is added to it.
    QVERIFY(p.chart.width() >= chartMinimum.width() + frame.left() + frame.right());
    QVERIFY(p.chart.height() >= chartMinimum.height() + frame.top() + frame.bottom());
    // The chart takes the rest of the screen on the view's side.
    const QRect both = p.chart.united(p.view);
    QVERIFY(both.width() == screen.width() || both.height() == screen.height());
  }
}

// Runs the tests with a core application and no widgets shown.
QTEST_GUILESS_MAIN(ChartArithmeticTest)
#include "ChartArithmeticTest.moc"
