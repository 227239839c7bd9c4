/*
 * A dialog for a non-standard gas level sensor. It has six threshold fields, a live sensor reading
 * refreshed by a timer, OK, Cancel and a button that fills the middle thresholds from the empty
 * and full values. Field events record each field's value on entry, let only single digits be
 * typed, and check the value with LeaveField when the field is left. Validate accepts only six
 * readings from 0 to 255 that all rise or all fall, and keeps that direction in descending_.
 */
#include "FormSensore.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdint>

#include "Beep.h"
#include "DialogFields.h"
#include "DictionaryProblem.h"
#include "LiveBlocks.h"
#include "MessageBoxes.h"
#include "NamedWidgets.h"
#include "SessionWorker.h"
#include "WindowTexts.h"

namespace config {

// Step counts are taken down from empty: 0, 3, 6, 9 and 14 twenty-second parts, and the last value
// is full exactly. Integer division truncates. Example: empty 200 and full 24 give step 176/22 =
// 8, so the values are 200, 176, 152, 128, 88, 24. If full is above empty the step is negative and
// the values rise. A gap under 22 gives step 0, so the first five values all equal empty.
std::array<int, 6> OpticalThresholds(int empty, int full) {
  const int step = (empty - full) / 22;
  return {empty, empty - 3 * step, empty - 6 * step, empty - 9 * step, empty - 14 * step, full};
}

// The direction comes from the first value against the last. Equal neighbours pass in either
// direction. When the first and last are equal the check runs as ascending, so only all-equal
// values pass.
bool ThresholdsInOrder(const std::array<int, 6>& values, bool* descending) {
  *descending = values[5] < values[0];
  for (std::size_t i = 1; i < values.size(); ++i) {
    const bool ordered = *descending ? values[i - 1] >= values[i] : values[i - 1] <= values[i];
    if (!ordered) return false;
  }
  return true;
}

}  // namespace config

namespace {

constexpr int kLargestReading = 255;
// What a field that holds no number counts as when it is left: too large.
constexpr int kNotANumber = 256;

// fallback is returned when the text holds no integer, e.g. an empty field.
int IntegerOr(const QString& text, int fallback) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : fallback;
}

// A reading the ECU can hold: a whole number 0..255.
bool ReadingOf(const QString& text, int* value) {
  bool ok = false;
  *value = text.toInt(&ok);
  // The value is written even when it is out of range, so callers must check the return.
  return ok && *value >= 0 && *value <= kLargestReading;
}

}  // namespace

TFormSensore::TFormSensore(TModuloLingua* language, ecu::EcuLink* link, QWidget* parent)
    : QDialog(parent), link_(link) {
  setObjectName(QStringLiteral("FormSensore"));
  setWindowTitle(QStringLiteral("Impostazione sensore di livello non standard"));
  setFixedSize(536, 340);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  setFont(font);

  // Rows shared by the left column (x 24/188) and the right column (x 290/448).
  constexpr int kRows[] = {28, 72, 116};
  LabelLivVuoto = ui::MakeLabel(this, "LabelLivVuoto", QStringLiteral("Livello di vuoto"),
                                {24, kRows[0], 160, 24});
  Edit1 = config::MakeFieldEdit(this, "Edit1", {188, kRows[0], 65, 24});
  LabelLivRiserva =
      ui::MakeLabel(this, "LabelLivRiserva", QStringLiteral("Riserva"), {24, kRows[1], 160, 24});
  Edit2 = config::MakeFieldEdit(this, "Edit2", {188, kRows[1], 65, 24});
  LabelLiv1_4 = ui::MakeLabel(this, "LabelLiv1_4", QStringLiteral("1/4"), {24, kRows[2], 160, 24});
  Edit3 = config::MakeFieldEdit(this, "Edit3", {188, kRows[2], 65, 24});
  LabelLiv2_4 = ui::MakeLabel(this, "LabelLiv2_4", QStringLiteral("2/4"), {290, kRows[0], 150, 24});
  Edit4 = config::MakeFieldEdit(this, "Edit4", {448, kRows[0], 65, 24});
  LabelLiv3_4 = ui::MakeLabel(this, "LabelLiv3_4", QStringLiteral("3/4"), {290, kRows[1], 150, 24});
  Edit5 = config::MakeFieldEdit(this, "Edit5", {448, kRows[1], 65, 24});
  LabelLivPieno = ui::MakeLabel(this, "LabelLivPieno", QStringLiteral("Livello di pieno"),
                                {290, kRows[2], 150, 24});
  Edit6 = config::MakeFieldEdit(this, "Edit6", {448, kRows[2], 65, 24});
  // Three characters cap what can be typed at 999; the 0..255 range is enforced when the field is
  // left.
  for (QLineEdit* edit : Edits()) edit->setMaxLength(3);

  LabelLettSens = ui::MakeLabel(this, "LabelLettSens", QStringLiteral("Valore attuale del sensore"),
                                {118, 168, 300, 22});
  LabelLettSens->setAlignment(Qt::AlignCenter);
  LabelvSens = ui::MakeLabel(this, "LabelvSens", QStringLiteral("0"), {218, 192, 100, 30});
  LabelvSens->setAlignment(Qt::AlignCenter);
  QFont reading = LabelvSens->font();
  reading.setBold(true);
  reading.setPixelSize(22);
  LabelvSens->setFont(reading);

  ButtonOk = ui::MakeButton(this, "ButtonOk", QStringLiteral("&OK"), {118, 290, 130, 30});
  ButtonAnnulla =
      ui::MakeButton(this, "ButtonAnnulla", QStringLiteral("&Annulla"), {288, 290, 130, 30});
  ButtonCalcola =
      ui::MakeButton(this, "ButtonCalcola", QStringLiteral("Calcola valori (sensore ottico)"),
                     {118, 240, 300, 30});
  ButtonCalcola->hide();

  QWidget* previous = nullptr;
  // The tab order runs through the six fields in order, then OK, Cancel and the calculate button.
  for (QWidget* next : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6,
                                                       ButtonOk, ButtonAnnulla, ButtonCalcola}) {
    if (previous != nullptr) setTabOrder(previous, next);
    previous = next;
  }
  const auto edits = Edits();
  // The entry callback saves the field's value, clamped to 0..255 and 0 when it holds no number,
  // in saved_ so that LeaveField can restore it. The key callback accepts only one typed digit at
  // a time and beeps otherwise.
  new config::DialogFieldEvents(
      this, {edits.begin(), edits.end()},
      {[this](QLineEdit* edit) {
         saved_ = std::clamp(IntegerOr(edit->text(), 0), 0, kLargestReading);
       },
       [](QLineEdit*, const QString& typed) {
         if (typed.size() == 1 && typed.front() >= u'0' && typed.front() <= u'9') return true;
         SystemBeep();
         return false;
       },
       [this](QLineEdit* edit) { return LeaveField(edit); }});

  connect(ButtonOk, &QPushButton::clicked, this, &TFormSensore::Validate);
  connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonCalcola, &QPushButton::clicked, this, &TFormSensore::Calcola);

  // Parented to the dialog, so ReadSensor runs every kReadingInterval for as long as the dialog
  // lives.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kReadingInterval);
  connect(Timer1, &QTimer::timeout, this, &TFormSensore::ReadSensor);
  Timer1->start();

  // These messages are defaults, set before LoadTexts may replace them from the dictionary.
  messDatoNoValido_ = QStringLiteral("Valore non valido: inserire un numero da 0 a 255.");
  messOrdineNoValido_ =
      QStringLiteral("Le soglie devono essere tutte crescenti o tutte decrescenti.");
  LoadTexts(language);
  Edit1->setFocus();
}

void TFormSensore::LoadTexts(TModuloLingua* language) {
  const QList<WindowText> texts = {
      {QStringLiteral("LabelLivVuoto"), 20, SetTextOf(LabelLivVuoto)},
      {QStringLiteral("LabelLivRiserva"), 20, SetTextOf(LabelLivRiserva)},
      {QStringLiteral("LabelLiv1_4"), 20, SetTextOf(LabelLiv1_4)},
      {QStringLiteral("LabelLiv2_4"), 20, SetTextOf(LabelLiv2_4)},
      {QStringLiteral("LabelLiv3_4"), 20, SetTextOf(LabelLiv3_4)},
      {QStringLiteral("LabelLivPieno"), 20, SetTextOf(LabelLivPieno)},
      {QStringLiteral("LabelLettSens"), 30, SetTextOf(LabelLettSens)},
      {QStringLiteral("ButtonOk"), 15, SetTextOf(ButtonOk)},
      {QStringLiteral("ButtonAnnulla"), 15, SetTextOf(ButtonAnnulla)},
      {QStringLiteral("FinestraSensore"), 70, SetTitleOf(this)},
      {QStringLiteral("MessDatoNoValido"), 70, StoreIn(&messDatoNoValido_)},
      {QStringLiteral("MessOrdineNoValido"), 70, StoreIn(&messOrdineNoValido_)},
  };
  // A missing language, or texts that ApplyWindowTexts reports it could not apply, are shown as
  // dictionary problem 2.
  if (language == nullptr || !ApplyWindowTexts(*language, texts))
    ui::ShowDictionaryProblem(this, 2);
}

std::array<QLineEdit*, TFormSensore::kThresholds> TFormSensore::Edits() const {
  return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
}

// Called with focusWidget() to tell whether a threshold field holds focus.
bool TFormSensore::IsThresholdEdit(QObject* object) const {
  for (QLineEdit* edit : Edits())
    if (edit == object) return true;
  return false;
}

void TFormSensore::SetThresholds(const std::array<int, kThresholds>& values) {
  const auto edits = Edits();
  for (std::size_t i = 0; i < edits.size(); ++i) edits[i]->setText(QString::number(values[i]));
}

std::array<int, TFormSensore::kThresholds> TFormSensore::Thresholds() const {
  std::array<int, kThresholds> values{};
  const auto edits = Edits();
  // Fields with no number count as 0 here, not as an error.
  for (std::size_t i = 0; i < edits.size(); ++i) values[i] = IntegerOr(edits[i]->text(), 0);
  return values;
}

void TFormSensore::ReadSensor() {
  const session::PollTurn turn;
  // When the turn is skipped the label keeps its last reading.
  if (turn.Skipped()) return;
  std::uint8_t block[ecu::kLiveBlockSize] = {};
  int reading = 0;
  // With no link or a failed read of block 1, the label shows 0.
  if (link_ != nullptr && link_->ReadLiveBlock(1, block, ecu::kLiveBlockSize))
    reading = live::DecodeSlow(block).gasLevel;
  LabelvSens->setText(QString::number(reading));
}

void TFormSensore::Validate() {
  descending_ = false;
  // The focused field is checked as if it were left. A value over 255 is reset there and stops
  // validation.
  if (IsThresholdEdit(focusWidget()) && !LeaveField(static_cast<QLineEdit*>(focusWidget())))
    return;
  std::array<int, kThresholds> values{};
  bool readable = true;
  const auto edits = Edits();
  for (std::size_t i = 0; i < edits.size(); ++i)
    readable = readable && ReadingOf(edits[i]->text(), &values[i]);
  bool descending = false;
  if (readable && config::ThresholdsInOrder(values, &descending)) {
    descending_ = descending;
    accept();
    return;
  }
  // Unreadable values and out-of-order values both lead to the order message. descending_ keeps
  // the direction only when all six values could be read.
  descending_ = readable && descending;
  MessageBoxes::ShowError(this, messOrdineNoValido_, windowTitle());
  Edit1->setFocus();
}

void TFormSensore::Calcola() {
  int empty = 0;
  int full = 0;
  // Both the empty and the full value must be readable from 0 to 255 before the middle thresholds
  // can be derived.
  if (!ReadingOf(Edit1->text(), &empty) || !ReadingOf(Edit6->text(), &full)) {
    MessageBoxes::ShowError(
        this,
        QStringLiteral("Inserire i valori di VUOTO e PIENO per poter calcolare le soglie di scatto"),
        windowTitle());
    return;
  }
  SetThresholds(config::OpticalThresholds(empty, full));
}

bool TFormSensore::LeaveField(QLineEdit* edit) {
  // A field with no number counts as kNotANumber (256) and is refused. For example, "300" is
  // refused and replaced with the value saved when the field was entered.
  if (IntegerOr(edit->text(), kNotANumber) <= kLargestReading) return true;
  MessageBoxes::Show(this, {messDatoNoValido_, windowTitle(), BoxIcon::Warning, BoxButtons::Ok, {}});
  edit->setText(QString::number(saved_));
  return false;
}
