/*
 * Runs the guided gas calibration check, live or over a recorded log. Live, Timer1 calls Tick ten
 * times a second: the poll goes to the check's own log, polls_ turns polls into log records, and
 * each record becomes a Sample that AddSample appends before Refresh re-judges the whole sample
 * list. Refresh runs calibration::Check, picks the next step, updates the step text, progress
 * bars, verdict cells and chart, and on a step change writes a marker and, at Done, the result
 * file. OpenLog, ChooseLog and OfferOn go through ShowRecording instead, which stops polling, sets
 * recording_ and judges all the samples at once. samples_, result_, step_ and recording_ are the
 * state every path shares.
 */
#include "Verifica.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>

#include "ConfCar.h"
#include "FormContext.h"
#include "FromLive.h"
#include "FromLog.h"
#include "Grafico.h"
#include "History.h"
#include "LambdaPairChart.h"
#include "LogReader.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "NamedWidgets.h"
#include "ResultFile.h"
#include "Scaling.h"
#include "SessionWorker.h"
#include "Utf8Path.h"
#include "Visualizza.h"
#include "WindowTexts.h"

namespace {

using calibration::Fuel;
using calibration::Reason;
using calibration::Step;
using calibration::Verdict;

// Seconds of the latest counted samples the chart shows for each fuel.
constexpr double kChartSeconds = 10;

// Turns an enum such as Step, Verdict or Reason into an int, so it can index the text tables.
int Index(auto value) {
  return static_cast<int>(value);
}

// Maps a display row to a phase: row % 2 picks the band (0 idle, 1 2500) and row < 2 picks petrol.
// For example, row 3 gives band 1, gas (gas 2500) and row 1 gives band 1, petrol (petrol 2500).
const calibration::PhaseSummary& PhaseAt(const calibration::CheckResult& result, int row) {
  // Rows: petrol idle, petrol 2500, gas idle, gas 2500.
  const auto& band = result.bands[static_cast<std::size_t>(row % 2)];
  return row < 2 ? band.petrol : band.gas;
}

}  // namespace

// Works with or without a link. Without one the timer never starts and the window only shows
// recordings. Without a store, car_ keeps its default settings.
TFormVerifica::TFormVerifica(const FormContext& context, QWidget* parent)
    : QDialog(parent), link_(context.link), poller_(context.link, context.store) {
  setObjectName(QStringLiteral("FormVerifica"));
  title_ = QStringLiteral("Verifica carburazione gas");
  // Designed at 800x600, scaled to the screen with its size fixed.
  setFixedSize(780, 548);
  if (context.store != nullptr) car_ = calibration::CarSettingsOf(*context.store);

  LabelVerificaPasso =
      ui::MakeLabel(this, QStringLiteral("LabelVerificaPasso"), {}, {10, 8, 760, 50});
  QFont big = LabelVerificaPasso->font();
  big.setPixelSize(18);
  big.setBold(true);
  LabelVerificaPasso->setFont(big);
  LabelVerificaPasso->setWordWrap(true);

  const char* phaseNames[] = {"LabelFaseMinimoBenzina", "LabelFaseGiriBenzina",
                              "LabelFaseMinimoGas", "LabelFaseGiriGas"};
  const char* phaseTexts[] = {"Minimo benzina", "2500 giri benzina", "Minimo gas",
                              "2500 giri gas"};
  // Four phase rows 32 px apart from y = 66 (the last one at y = 162). Each has a caption, a bar
  // of valid seconds and a label for the seconds left out.
  for (int i = 0; i < 4; ++i) {
    const int y = 66 + 32 * i;
    LabelFase[i] = ui::MakeLabel(this, QLatin1String(phaseNames[i]),
                                 QString::fromUtf8(phaseTexts[i]), {10, y, 190, 26});
    BarraFase[i] = new QProgressBar(this);
    BarraFase[i]->setObjectName(QStringLiteral("BarraFase%1").arg(i + 1));
    BarraFase[i]->setGeometry(205, y, 280, 26);
    // The bar's maximum is the whole seconds of minValidSeconds, and "%v / %m s" shows collected
    // against required. ShowProgress clamps to this maximum.
    BarraFase[i]->setRange(0, static_cast<int>(calibration::kThresholds.minValidSeconds));
    BarraFase[i]->setFormat(QStringLiteral("%v / %m s"));
    LabelEsclusi[i] =
        ui::MakeLabel(this, QStringLiteral("LabelEsclusi%1").arg(i + 1), {}, {495, y, 275, 26});
  }

  LabelColBenzina = ui::MakeLabel(this, QStringLiteral("LabelColBenzina"),
                                  QStringLiteral("Benzina"), {150, 200, 300, 22});
  LabelColGas = ui::MakeLabel(this, QStringLiteral("LabelColGas"), QStringLiteral("Gas"),
                              {460, 200, 310, 22});
  for (QLabel* header : {LabelColBenzina, LabelColGas}) {
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
  }
  LabelBanda[0] = ui::MakeLabel(this, QStringLiteral("LabelBandaMinimo"), QStringLiteral("Minimo"),
                                {10, 224, 135, 70});
  LabelBanda[1] = ui::MakeLabel(this, QStringLiteral("LabelBandaGiri"),
                                QStringLiteral("2500 giri/min"), {10, 298, 135, 70});
  // Each band's name stands level with the first line of its verdicts.
  for (QLabel* band : LabelBanda) {
    QFont bold = band->font();
    bold.setBold(true);
    band->setFont(bold);
    band->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    band->setWordWrap(true);
  }
  // Unlike LabelFase, these cells go band by band: i / 2 is the band and i % 2 the fuel. For
  // example, i = 3 is 2500 gas at x 460, y 298. Rich text lets VerdictText's colours and line
  // break show.
  for (int i = 0; i < 4; ++i) {
    const int band = i / 2;
    const bool gas = i % 2 == 1;
    LabelEsito[i] = ui::MakeLabel(this, QStringLiteral("LabelEsito%1").arg(i + 1), {},
                                  {gas ? 460 : 150, 224 + 74 * band, gas ? 310 : 300, 70});
    LabelEsito[i]->setWordWrap(true);
    LabelEsito[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelEsito[i]->setTextFormat(Qt::RichText);
  }
  LabelGraficoLambda =
      ui::MakeLabel(this, QStringLiteral("LabelGraficoLambda"),
                    QStringLiteral("Lambda: benzina (sopra), gas (sotto)"), {10, 374, 760, 20});
  GraficoLambda = new monitor::LambdaPairChart(this);
  GraficoLambda->setObjectName(QStringLiteral("GraficoLambda"));
  GraficoLambda->setGeometry(10, 396, 760, 96);

  ButtonApriLog = new QPushButton(QStringLiteral("&Apri registrazione..."), this);
  ButtonApriLog->setObjectName(QStringLiteral("ButtonApriLog"));
  ButtonApriLog->setGeometry(10, 502, 260, 36);
  ButtonEsci = new QPushButton(QStringLiteral("&Esci"), this);
  ButtonEsci->setObjectName(QStringLiteral("ButtonEsci"));
  ButtonEsci->setGeometry(620, 502, 150, 36);
  // Esci only rejects. Closing goes through done(), which stops any recording first.
  connect(ButtonApriLog, &QPushButton::clicked, this, &TFormVerifica::ChooseLog);
  connect(ButtonEsci, &QPushButton::clicked, this, &QDialog::reject);

  // Indexed by Step through Index(step_), seven entries. These Italian defaults stay unless
  // LoadTexts finds a dictionary entry.
  stepTexts_ = {QStringLiteral("Scaldare il motore"),
                QStringLiteral("A benzina: tenere il motore al minimo"),
                QStringLiteral("A benzina: tenere il motore a circa 2500 giri/min"),
                QStringLiteral("Commutare a gas"),
                QStringLiteral("A gas: tenere il motore al minimo"),
                QStringLiteral("A gas: tenere il motore a circa 2500 giri/min"),
                QStringLiteral("Verifica completata")};
  switchToPetrolText_ = QStringLiteral("Il motore è a gas: commutare a benzina");
  // Indexed by Verdict, eight entries in the same order as verdictKeys and adviceKeys in
  // LoadTexts.
  verdictTexts_ = {QStringLiteral("OK"),
                   QStringLiteral("Magro a gas"),
                   QStringLiteral("Ricco a gas"),
                   QStringLiteral("Lambda non commuta a gas"),
                   QStringLiteral("Attuatore al limite superiore"),
                   QStringLiteral("Attuatore al limite inferiore"),
                   QStringLiteral("Dati insufficienti"),
                   QStringLiteral("Riduttore compensato dalla centralina")};
  coldText_ = QStringLiteral("freddo");
  unsteadyText_ = QStringLiteral("non stabile");
  noSwitchingText_ = QStringLiteral("sonda ferma");
  // Runs before setWindowTitle, so the title may already be the dictionary's.
  LoadTexts(context.language);
  setWindowTitle(title_);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TFormVerifica::Tick);
  // Ten polls a second, only with a link.
  if (link_ != nullptr) Timer1->start();

  // The widgets are scaled after all are placed. The first Refresh, with no samples, leaves step_
  // at WarmUp and shows its text.
  ScaleToScreen(this);
  Refresh();
}

// Stops any live log, so a check left half way still keeps its result beside it.
TFormVerifica::~TFormVerifica() {
  StopRecording();
}

// Refused while a recording is shown or when the recorder cannot start. The start time is seconds
// since the epoch cut to 32 bits. The first marker names the current step, so the log opens
// labelled.
bool TFormVerifica::RecordInto(const QString& path) {
  if (recording_) return false;
  const auto now = static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch());
  if (!recorder_.Start(platform::PathFromUtf8(path.toStdString()), now, "gas calibration check"))
    return false;
  recorder_.Mark(calibration::MarkerTextOf(step_));
  return true;
}

// Does nothing unless the recorder is running. It is called from the destructor, done() and
// ShowRecording.
void TFormVerifica::StopRecording() {
  if (!recorder_.Recording()) return;
  recorder_.Stop();
  // A finished check kept its result when it was done; one left half way
  // keeps what it has.
  if (!samples_.empty() && step_ != Step::Done) KeepResult(platform::Utf8OfPath(recorder_.File()));
}

// Every way of closing the dialog (Esci, Escape, accept) passes through here, so the log is closed
// before the dialog ends.
void TFormVerifica::done(int result) {
  StopRecording();
  QDialog::done(result);
}

// A null language keeps every default. Each entry pairs a dictionary key with where its text goes,
// either a widget's text or a member string.
void TFormVerifica::LoadTexts(TModuloLingua* language) {
  if (language == nullptr) return;
  QList<WindowText> texts = {
      {QStringLiteral("FinestraVerifica"), 50, StoreIn(&title_)},
      {QStringLiteral("LabelFaseMinimoBenzina"), 25, SetTextOf(LabelFase[0])},
      {QStringLiteral("LabelFaseGiriBenzina"), 25, SetTextOf(LabelFase[1])},
      {QStringLiteral("LabelFaseMinimoGas"), 25, SetTextOf(LabelFase[2])},
      {QStringLiteral("LabelFaseGiriGas"), 25, SetTextOf(LabelFase[3])},
      {QStringLiteral("LabelColBenzina"), 30, SetTextOf(LabelColBenzina)},
      {QStringLiteral("LabelColGas"), 30, SetTextOf(LabelColGas)},
      {QStringLiteral("LabelBandaMinimo"), 15, SetTextOf(LabelBanda[0])},
      {QStringLiteral("LabelBandaGiri"), 15, SetTextOf(LabelBanda[1])},
      {QStringLiteral("LabelGraficoLambda"), 60, SetTextOf(LabelGraficoLambda)},
      {QStringLiteral("ButtonApriLog"), 30, SetTextOf(ButtonApriLog)},
      {QStringLiteral("ButtonEsci"), 10, SetTextOf(ButtonEsci)},
      {QStringLiteral("MessFreddo"), 15, StoreIn(&coldText_)},
      {QStringLiteral("MessNonStabile"), 15, StoreIn(&unsteadyText_)},
      {QStringLiteral("MessNonCommuta"), 15, StoreIn(&noSwitchingText_)},
      {QStringLiteral("MessRisultatoNonSalvato"), 70, StoreIn(&notSavedText_)},
      {QStringLiteral("MessErrRegistrazione"), 70, StoreIn(&unreadableText_)},
  };
  // In Step order, so key i fills stepTexts_[i].
  const char* stepKeys[] = {"PassoCaldo",     "PassoMinimoBenzina", "PassoGiriBenzina",
                            "PassoCommuta",   "PassoMinimoGas",     "PassoGiriGas",
                            "PassoFine"};
  const char* verdictKeys[] = {"EsitoOk",        "EsitoMagro",     "EsitoRicco",
                               "EsitoSondaFerma", "EsitoLimiteSup", "EsitoLimiteInf",
                               "EsitoDatiInsufficienti", "EsitoCompensato"};
  // Indexed by verdict; there is no advice for "not enough data" (its reason
  // is shown instead).
  const char* adviceKeys[] = {"ConsiglioOk",        "ConsiglioMagro",     "ConsiglioRicco",
                              "ConsiglioSonda",     "ConsiglioLimiteSup", "ConsiglioLimiteInf",
                              nullptr,              "ConsiglioCompensato"};
  // Six reasons fill reasonTexts_[1] to [6]. Index 0 is not filled here.
  const char* reasonKeys[] = {"MotivoNonRegistrato", "MotivoBreve",       "MotivoFreddo",
                              "MotivoNonStabile",    "MotivoSondaBenzina", "MotivoRiferimento"};
  for (int i = 0; i < 7; ++i) texts.append({QLatin1String(stepKeys[i]), 90, StoreIn(&stepTexts_[i])});
  texts.append({QStringLiteral("PassoPassaBenzina"), 90, StoreIn(&switchToPetrolText_)});
  for (std::size_t i = 0; i < std::size(verdictKeys); ++i)
    texts.append({QLatin1String(verdictKeys[i]), 40, StoreIn(&verdictTexts_[i])});
  for (std::size_t i = 0; i < std::size(adviceKeys); ++i) {
    if (adviceKeys[i] != nullptr)
      texts.append({QLatin1String(adviceKeys[i]), 150, StoreIn(&adviceTexts_[i])});
  }
  for (int i = 0; i < 6; ++i)
    texts.append({QLatin1String(reasonKeys[i]), 70, StoreIn(&reasonTexts_[i + 1])});
  // A dictionary without these texts leaves the Italian ones.
  ApplyWindowTexts(*language, texts);
  // Done after the lookup, so the chart's captions match the translated column headers.
  GraficoLambda->SetCaptions(LabelColBenzina->text(), LabelColGas->text());
}

// The PollTurn is held for the whole call. When another poll holds the turn, or a recording is
// shown, nothing is polled. After Done the recorder still takes each poll, but the samples stop
// growing. Only polls that complete a record in polls_ become samples.
void TFormVerifica::Tick() {
  const session::PollTurn turn;
  if (recording_ || turn.Skipped()) return;
  const monitor::LiveSample sample = poller_.Poll();
  recorder_.Take(sample);
  // The check ends at its done marker: the log goes on while the window is
  // open, the verdicts stay as they were when it was done (as a check of the
  // log finds them).
  if (step_ == Step::Done) return;
  // The check takes the records its log keeps, as the log gives them back,
  // so that checking the log later gives the same verdicts.
  if (polls_.Take(sample)) AddSample(calibration::SampleOfRecord(logging::AsLogged(polls_.Record())));
}

// Each sample triggers a full Refresh, which checks every sample from the first.
void TFormVerifica::AddSample(const calibration::Sample& sample) {
  samples_.push_back(sample);
  Refresh();
}

// Any live log is closed first, keeping its own result. recording_ then makes Tick return and
// Refresh report Done. resultFile_ is cleared after Refresh and set again only if KeepResult
// writes.
void TFormVerifica::ShowRecording(std::vector<calibration::Sample> samples,
                                  const QString& logPath) {
  StopRecording();
  recording_ = true;
  Timer1->stop();
  samples_ = std::move(samples);
  // The title names the log shown.
  setWindowTitle(logPath.isEmpty() ? title_
                                   : title_ + QStringLiteral(" - ") + QFileInfo(logPath).fileName());
  Refresh();
  resultFile_.clear();
  // A log's result is kept beside it once: a check made live wrote it when
  // the check was done, and a review must not rewrite it (nor re-date it).
  if (logPath.isEmpty()) return;
  const std::string logFile = logPath.toStdString();
  std::error_code error;
  // The existence test uses an error_code: the file is written only when it is known to be absent,
  // not when the test itself fails.
  if (!std::filesystem::exists(platform::PathFromUtf8(calibration::ResultPathFor(logFile)), error) &&
      !error)
    KeepResult(logFile);
}

// The result's path is derived from the log's. On failure the step line shows the not-saved text
// with that path, resultFile_ keeps its old value and false is returned.
bool TFormVerifica::KeepResult(const std::string& logPath) {
  const std::string path = calibration::ResultPathFor(logPath);
  std::string error;
  if (!calibration::WriteResultFile(path, calibration::RowsOf(result_), &error)) {
    LabelVerificaPasso->setText(notSavedText_ + QStringLiteral(" ") +
                                QString::fromStdString(path));
    return false;
  }
  resultFile_ = QString::fromStdString(path);
  return true;
}

// A file that cannot be read, or one whose samples exhaust memory, is reported with the file's
// name and leaves the current display untouched. Otherwise the whole log is judged through
// ShowRecording.
bool TFormVerifica::OpenLog(const QString& path) {
  const logging::ReadResult read = logging::ReadLog(platform::PathFromUtf8(path.toStdString()));
  if (!read.ok) {
    MessageBoxes::ShowError(this, unreadableText_ + QLatin1Char(' ') + QFileInfo(path).fileName(),
                            windowTitle(), QString::fromStdString(read.error));
    return false;
  }
  std::vector<calibration::Sample> samples;
  try {
    samples = calibration::SamplesOf(read.log);
  } catch (const std::bad_alloc&) {
    MessageBoxes::ShowError(this, unreadableText_ + QLatin1Char(' ') + QFileInfo(path).fileName(),
                            windowTitle(),
                            QStringLiteral("the log is too long to check in the memory available"));
    return false;
  }
  ShowRecording(std::move(samples), path);
  return true;
}

// The dialog offers .mlg files or all files and accepts only an existing file. A missing folder
// leaves the dialog's own start folder.
void TFormVerifica::ChooseLog() {
  // A dialog of its own each time: nothing of it (its completer's list)
  // outlives the choice.
  QFileDialog dialog(this);
  dialog.setObjectName(QStringLiteral("OpenDialogRegistrazione"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters({QStringLiteral("MLVLG (*.mlg)"), QStringLiteral("* (*)")});
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // At first the recordings, which sit beside the history of the ECUs (one
  // folder per ECU); then where the last log came from.
  QString folder = lastFolder_;
  if (folder.isEmpty())
    folder = QString::fromStdString(platform::Utf8OfPath(history::DefaultFolder().parent_path() / "Logs"));
  if (QDir(folder).exists()) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  // Remembered even if the file then fails to open as a log.
  lastFolder_ = QFileInfo(path).absolutePath();
  OpenLog(path);
}

// Adds nothing for a chart with no records. Each click builds a modal check parented to the chart,
// fills it from the chart's recording and path, and destroys it when exec returns. The lambda is
// tied to the chart through the connection, so its reference capture lives only as long as the
// chart.
void TFormVerifica::OfferOn(TFormGrafico& chart, const FormContext& context) {
  if (chart.Recording().Records() == 0) return;
  auto* button = new QPushButton(QStringLiteral("Verifica &carburazione gas"));
  button->setObjectName(QStringLiteral("ButtonVerifica"));
  if (context.language != nullptr)
    ApplyWindowTexts(*context.language,
                     {{QStringLiteral("ActionVerifica"), 30, SetTextOf(button)}});
  chart.AddCommand(button);
  QObject::connect(button, &QPushButton::clicked, &chart, [&chart, context] {
    TFormVerifica check(context, &chart);
    check.ShowRecording(calibration::SamplesOf(chart.Recording()), chart.RecordingPath());
    check.exec();
  });
}

// With no samples step_ is left as it was. A recording is always Done. The displays are redrawn on
// every call, but the marker, the result at Done and StepChanged happen only when the step differs
// from the one before.
void TFormVerifica::Refresh() {
  result_ = calibration::Check(samples_, car_);
  const Step previous = step_;
  if (!samples_.empty()) step_ = calibration::NextStep(result_, samples_.back(), car_);
  // A recording is judged whole: the guide has nothing more to ask.
  if (recording_) step_ = Step::Done;
  // Samples on gas never count for a petrol phase: while the car runs on gas
  // the technician is told to switch back, not to hold a speed that counts
  // for nothing.
  const bool switchBack =
      !recording_ && !samples_.empty() && calibration::NeedsPetrol(step_, samples_.back());
  // Index(step_) must stay within stepTexts_'s seven entries.
  LabelVerificaPasso->setText(switchBack ? switchToPetrolText_
                                         : stepTexts_[static_cast<std::size_t>(Index(step_))]);
  ShowProgress();
  ShowVerdicts();
  ShowChart();
  if (step_ == previous) return;
  if (recorder_.Recording()) {
    recorder_.Mark(calibration::MarkerTextOf(step_));
    if (step_ == Step::Done) KeepResult(platform::Utf8OfPath(recorder_.File()));
  }
  emit StepChanged(step_);
}

// Lists each reason that cost at least 0.5 s, rounded to whole seconds. For example, cold 12.4,
// unsteady 0.3 and no switching 3.6 give "freddo 12 s, sonda ferma 4 s". The result is empty when
// no reason reaches 0.5 s.
QString TFormVerifica::ExclusionText(const calibration::PhaseSummary& phase) const {
  QStringList parts;
  const auto add = [&parts](const QString& what, double seconds) {
    if (seconds >= 0.5) parts << QStringLiteral("%1 %2 s").arg(what).arg(std::lround(seconds));
  };
  add(coldText_, phase.coldSeconds);
  add(unsteadyText_, phase.unsteadySeconds);
  add(noSwitchingText_, phase.noSwitchingSeconds);
  return parts.join(QStringLiteral(", "));
}

// Whole seconds rounded down and clamped to the bar's maximum. For example, 7.9 valid seconds show
// as 7, and anything past the maximum shows as the maximum.
void TFormVerifica::ShowProgress() {
  for (int row = 0; row < 4; ++row) {
    const calibration::PhaseSummary& phase = PhaseAt(result_, row);
    BarraFase[row]->setValue(std::min(BarraFase[row]->maximum(),
                                      static_cast<int>(std::floor(phase.validSeconds))));
    LabelEsclusi[row]->setText(ExclusionText(phase));
  }
}

// NotEnoughData shows its reason under the verdict, and every other verdict shows its advice. The
// colour is green for Ok, grey for not enough data and red otherwise. Both texts are HTML-escaped
// because the cells are rich text.
QString TFormVerifica::VerdictText(Verdict verdict, Reason reason) const {
  const auto v = static_cast<std::size_t>(Index(verdict));
  const QString advice = verdict == Verdict::NotEnoughData
                             ? reasonTexts_[static_cast<std::size_t>(Index(reason))]
                             : adviceTexts_[v];
  const char* colour = verdict == Verdict::Ok              ? "#008000"
                       : verdict == Verdict::NotEnoughData ? "#606060"
                                                           : "#C00000";
  return QStringLiteral("<b><font color=\"%1\">%2</font></b><br>%3")
      .arg(QLatin1String(colour), verdictTexts_[v].toHtmlEscaped(), advice.toHtmlEscaped());
}

// Cell i uses band i / 2 and petrol for even i, matching LabelEsito's layout.
void TFormVerifica::ShowVerdicts() {
  for (int i = 0; i < 4; ++i) {
    const auto& band = result_.bands[static_cast<std::size_t>(i / 2)];
    const Fuel fuel = i % 2 == 0 ? Fuel::Petrol : Fuel::Gas;
    const Verdict verdict = band.VerdictOf(fuel);
    // Until a phase is done live, its cell says only what is missing.
    LabelEsito[i]->setText(VerdictText(verdict, band.ReasonOf(fuel)));
  }
}

// Walks the samples newest first and skips excluded ones. For each fuel it notes the newest valid
// time and keeps samples within kChartSeconds of it. For example, if the newest gas sample is at
// 95.0 s, gas samples from 85.0 s on are kept. Classify must return one class per sample, since
// classes[i] is read for samples_[i].
void TFormVerifica::ShowChart() {
  const std::vector<calibration::SampleClass> classes = calibration::Classify(samples_, car_);
  std::array<std::vector<double>, 2> traces;  // petrol, gas
  // -1 marks a fuel with no valid sample seen yet.
  std::array<double, 2> newest = {-1, -1};
  for (std::size_t i = samples_.size(); i-- > 0;) {
    if (classes[i].exclusion != calibration::Exclusion::None) continue;
    const std::size_t fuel = samples_[i].onGas ? 1 : 0;
    if (newest[fuel] < 0) newest[fuel] = samples_[i].time;
    if (samples_[i].time < newest[fuel] - kChartSeconds) continue;
    traces[fuel].push_back(calibration::ScalePosition(samples_[i].lambda, car_));
  }
  // Collected newest first, so each trace is reversed to run oldest to newest.
  for (auto& trace : traces) std::reverse(trace.begin(), trace.end());
  GraficoLambda->SetTraces(std::move(traces[0]), std::move(traces[1]));
}
