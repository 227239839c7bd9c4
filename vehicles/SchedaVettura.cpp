/*
 * Edits the vehicle cards kept under the history folder for the connected ECU's identification. A
 * list on the left and one field per card value on the right come with buttons to create, save,
 * delete and merge cards and to give the plain history to a card. Reload rereads the cards through
 * vehicle::ListCards and refills the list and the merge combo in the same order, so row i and
 * combo entry i name the same card. ShowCard copies a card into the fields and CardOfEdits reads
 * them back. A save that succeeds, and every confirmed delete, merge or assignment, ends with
 * Reload; when the session's card is touched, SessionNowOn moves the session, after ReleaseJournal
 * when files move.
 */
#include "SchedaVettura.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>

#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "NamedWidgets.h"
#include "Scaling.h"
#include "SceltaVettura.h"
#include "WindowTexts.h"

namespace {

// Fields start at x 400 and captions at x 250, so CaptionPlace gives a caption 400 - 250 - 8 = 142
// pixels wide with an 8-pixel gap before its field.
constexpr int kLabelLeft = 250;
constexpr int kEditLeft = 400;
constexpr int kEditWidth = 344;

// A caption left of its field, level with it.
QRect CaptionPlace(int top) {
  return {kLabelLeft, top, kEditLeft - kLabelLeft - 8, 28};
}

// No length limit on the input itself: a limit there cuts a pasted text
// without a word. What is too long is refused when the card is saved, at
// its field.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int top) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(kEditLeft, top, kEditWidth, 28);
  return edit;
}

// Buttons are 34 pixels high.
QRect ButtonPlace(int left, int top, int width) {
  return {left, top, width, 34};
}

// The QString is converted to UTF-8 for the vehicle functions.
std::string Text(const QLineEdit* edit) {
  return edit->text().toStdString();
}

}  // namespace

// The history folder and the session are taken by value and moved into the members. The session's
// key chooses which card is selected first.
TFormSchedaVettura::TFormSchedaVettura(const FormContext& context,
                                       std::filesystem::path historyFolder, Session session,
                                       QWidget* parent)
    : QDialog(parent),
      context_(context),
      history_(std::move(historyFolder)),
      session_(std::move(session)) {
  setObjectName(QStringLiteral("FormSchedaVettura"));
  setWindowTitle(QStringLiteral("Scheda vettura"));
  setFixedSize(760, 520);

  ListaVetture = new QListWidget(this);
  ListaVetture->setObjectName(QStringLiteral("ListaVetture"));
  ListaVetture->setGeometry(16, 16, 220, 330);

  ui::MakeLabel(this, "LabelTarga", QStringLiteral("Targa"), CaptionPlace(16));
  EditTarga = MakeEdit(this, "EditTarga", 16);
  ui::MakeLabel(this, "LabelTelaio", QStringLiteral("Numero di telaio"), CaptionPlace(50));
  EditTelaio = MakeEdit(this, "EditTelaio", 50);
  ui::MakeLabel(this, "LabelMarca", QStringLiteral("Marca"), CaptionPlace(84));
  EditMarca = MakeEdit(this, "EditMarca", 84);
  ui::MakeLabel(this, "LabelModello", QStringLiteral("Modello"), CaptionPlace(118));
  EditModello = MakeEdit(this, "EditModello", 118);
  ui::MakeLabel(this, "LabelProprietario", QStringLiteral("Proprietario"), CaptionPlace(152));
  EditProprietario = MakeEdit(this, "EditProprietario", 152);
  ui::MakeLabel(this, "LabelChilometri", QStringLiteral("Chilometri"), CaptionPlace(186));
  EditChilometri = MakeEdit(this, "EditChilometri", 186);
  ui::MakeLabel(this, "LabelNote", QStringLiteral("Note"), CaptionPlace(220));
  MemoNote = new QPlainTextEdit(this);
  MemoNote->setObjectName(QStringLiteral("MemoNote"));
  MemoNote->setGeometry(kEditLeft, 220, kEditWidth, 126);

  LabelVetturaInUso = ui::MakeLabel(this, "LabelVetturaInUso", QString(), {16, 356, 728, 28});

  ButtonNuova =
      ui::MakeButton(this, "ButtonNuova", QStringLiteral("&Nuova"), ButtonPlace(16, 392, 170));
  ButtonSalvaScheda = ui::MakeButton(this, "ButtonSalvaScheda", QStringLiteral("&Salva e usa"),
                                     ButtonPlace(196, 392, 170));
  ButtonElimina =
      ui::MakeButton(this, "ButtonElimina", QStringLiteral("E&limina"), ButtonPlace(376, 392, 170));
  ButtonAssegna =
      ui::MakeButton(this, "ButtonAssegna", QStringLiteral("Assegna storico &precedente"),
                     ButtonPlace(16, 432, 350));
  ComboUnisci = new QComboBox(this);
  ComboUnisci->setObjectName(QStringLiteral("ComboUnisci"));
  ComboUnisci->setGeometry(376, 435, 170, 28);
  ButtonUnisci =
      ui::MakeButton(this, "ButtonUnisci", QStringLiteral("&Unisci a"), ButtonPlace(556, 432, 188));
  ButtonEsci =
      ui::MakeButton(this, "ButtonEsci", QStringLiteral("&Esci"), ButtonPlace(604, 474, 140));

  // The texts are loaded before Reload because Reload writes inUse_ and none_ into the "in use"
  // label.
  LoadTexts();
  Reload(session_.key);

  // The signals are connected after the first Reload. Reload blocks the list's signals anyway and
  // calls ShowCard itself.
  connect(ListaVetture, &QListWidget::currentRowChanged, this, &TFormSchedaVettura::ShowCard);
  connect(ButtonNuova, &QPushButton::clicked, this, &TFormSchedaVettura::Nuova);
  connect(ButtonSalvaScheda, &QPushButton::clicked, this, &TFormSchedaVettura::Salva);
  connect(ButtonElimina, &QPushButton::clicked, this, &TFormSchedaVettura::Elimina);
  connect(ButtonUnisci, &QPushButton::clicked, this, &TFormSchedaVettura::Unisci);
  connect(ButtonAssegna, &QPushButton::clicked, this, &TFormSchedaVettura::Assegna);
  connect(ButtonEsci, &QPushButton::clicked, this, &QDialog::reject);
  // ScaleToScreen runs last so that every child placed above is scaled with the dialog.
  ScaleToScreen(this);
}

void TFormSchedaVettura::LoadTexts() {
  // With no language module, the texts set in the constructor stay and the stored messages keep
  // their default values.
  if (context_.language == nullptr) return;
  const auto label = [this](const char* name) {
    return SetTextOf(findChild<QLabel*>(QLatin1String(name)));
  };
  const QList<WindowText> texts = {
      {QStringLiteral("FinestraSchedaVettura"), 40, SetTitleOf(this)},
      {QStringLiteral("LabelTarga"), 18, label("LabelTarga")},
      {QStringLiteral("LabelTelaio"), 18, label("LabelTelaio")},
      {QStringLiteral("LabelMarca"), 18, label("LabelMarca")},
      {QStringLiteral("LabelModello"), 18, label("LabelModello")},
      {QStringLiteral("LabelProprietario"), 18, label("LabelProprietario")},
      {QStringLiteral("LabelChilometri"), 18, label("LabelChilometri")},
      {QStringLiteral("LabelNote"), 18, label("LabelNote")},
      {QStringLiteral("ButtonNuova"), 20, SetTextOf(ButtonNuova)},
      {QStringLiteral("ButtonSalvaScheda"), 20, SetTextOf(ButtonSalvaScheda)},
      {QStringLiteral("ButtonElimina"), 20, SetTextOf(ButtonElimina)},
      {QStringLiteral("ButtonAssegna"), 40, SetTextOf(ButtonAssegna)},
      {QStringLiteral("ButtonUnisci"), 20, SetTextOf(ButtonUnisci)},
      {QStringLiteral("ButtonEsci"), 20, SetTextOf(ButtonEsci)},
      {QStringLiteral("MessVetturaInUso"), 30, StoreIn(&inUse_)},
      {QStringLiteral("MessNessunaScheda"), 30, StoreIn(&none_)},
      {QStringLiteral("MessTargaTelaio"), 70, StoreIn(&noPlate_)},
      {QStringLiteral("MessTelaioLunghezza"), 70, StoreIn(&vinLength_)},
      {QStringLiteral("MessTelaioLettere"), 70, StoreIn(&vinLetters_)},
      {QStringLiteral("MessTelaioCaratteri"), 70, StoreIn(&vinCharacters_)},
      {QStringLiteral("MessTargaCaratteri"), 70, StoreIn(&badPlate_)},
      {QStringLiteral("MessChilometri"), 70, StoreIn(&badOdometer_)},
      {QStringLiteral("MessCampoLungo"), 70, StoreIn(&tooLong_)},
      {QStringLiteral("MessCampoControllo"), 70, StoreIn(&controlCharacter_)},
      {QStringLiteral("MessSchedaEsiste"), 70, StoreIn(&exists_)},
      {QStringLiteral("MessErrScheda"), 70, StoreIn(&notSaved_)},
      {QStringLiteral("MessEliminaScheda"), 90, StoreIn(&deleteAsk_)},
      {QStringLiteral("MessUnisciScheda"), 90, StoreIn(&mergeAsk_)},
      {QStringLiteral("MessAssegnaStorico"), 90, StoreIn(&assignAsk_)},
      {QStringLiteral("MessNienteStorico"), 70, StoreIn(&nothingToAssign_)},
  };
  ApplyWindowTexts(*context_.language, texts);
}

// ListCards replaces cards_, so any pointer returned earlier by Selected no longer holds after
// this call.
void TFormSchedaVettura::Reload(const std::string& selectKey) {
  cards_ = vehicle::ListCards(history_, context_.identification);
  // The blocker keeps clear() and setCurrentRow() from calling ShowCard with rows that change
  // mid-refill. ShowCard is called once, explicitly, at the end.
  const QSignalBlocker blocker(ListaVetture);
  ListaVetture->clear();
  ComboUnisci->clear();
  int selected = -1;
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    const QString line = TFormSceltaVettura::CardLine(cards_[i].card);
    ListaVetture->addItem(line);
    ComboUnisci->addItem(QString::fromStdString(cards_[i].key));
    // When selectKey matches no card, including an empty key, selected stays -1. No row is then
    // current and the fields are emptied.
    if (cards_[i].key == selectKey) selected = static_cast<int>(i);
  }
  ListaVetture->setCurrentRow(selected);
  ShowCard(selected);
  // The "in use" line is looked up by the session's key, not by the selected row. It can name a
  // card other than the one being edited, or show none_ when the session has no card.
  const auto current = vehicle::FindCard(history_, context_.identification, session_.key);
  LabelVetturaInUso->setText(
      inUse_ + QLatin1Char(' ') +
      (current ? TFormSceltaVettura::CardLine(current->card) : none_));
}

// Any row outside cards_, such as the -1 of "no selection", shows a default card, which clears
// every field.
void TFormSchedaVettura::ShowCard(int row) {
  const vehicle::Card empty;
  const vehicle::Card& card =
      row >= 0 && row < static_cast<int>(cards_.size()) ? cards_[static_cast<std::size_t>(row)].card
                                                         : empty;
  EditTarga->setText(QString::fromStdString(card.plate));
  EditTelaio->setText(QString::fromStdString(card.vin));
  EditMarca->setText(QString::fromStdString(card.make));
  EditModello->setText(QString::fromStdString(card.model));
  EditProprietario->setText(QString::fromStdString(card.owner));
  EditChilometri->setText(QString::fromStdString(card.odometer));
  MemoNote->setPlainText(QString::fromStdString(card.notes));
}

// The pointer goes into cards_ and is only good until the next Reload. Callers copy the key before
// they change anything.
const vehicle::StoredCard* TFormSchedaVettura::Selected() const {
  const int row = ListaVetture->currentRow();
  return row >= 0 && row < static_cast<int>(cards_.size()) ? &cards_[static_cast<std::size_t>(row)]
                                                           : nullptr;
}

vehicle::Card TFormSchedaVettura::CardOfEdits() const {
  vehicle::Card card;
  card.plate = Text(EditTarga);
  card.vin = Text(EditTelaio);
  card.make = Text(EditMarca);
  card.model = Text(EditModello);
  card.owner = Text(EditProprietario);
  card.odometer = Text(EditChilometri);
  card.notes = MemoNote->toPlainText().toStdString();
  // The fields do not show chosen. It is carried over from the selected card so that a save keeps
  // it, and a new card has the default.
  if (const auto* selected = Selected()) card.chosen = selected->card.chosen;
  return vehicle::Normalised(card);
}

// The names are those that vehicle::ControlCharacterField and TooLongField return. Any other name
// gives nullptr, and the caller then moves no focus.
QWidget* TFormSchedaVettura::EditOf(const std::string& field) const {
  const std::pair<const char*, QWidget*> edits[] = {
      {"plate", EditTarga}, {"vin", EditTelaio},         {"make", EditMarca},
      {"model", EditModello}, {"owner", EditProprietario}, {"odometer", EditChilometri},
      {"notes", MemoNote},
  };
  for (const auto& [name, edit] : edits)
    if (field == name) return edit;
  return nullptr;
}

// Each check result with its own message maps to that message. Every other value returns an empty
// text, which Salva takes as a card that passed.
QString TFormSchedaVettura::ProblemText(vehicle::CardCheck check) const {
  switch (check) {
    case vehicle::CardCheck::kNoPlateOrVin:
      return noPlate_;
    case vehicle::CardCheck::kVinLength:
      return vinLength_;
    case vehicle::CardCheck::kVinForbiddenLetter:
      return vinLetters_;
    case vehicle::CardCheck::kVinBadCharacter:
      return vinCharacters_;
    case vehicle::CardCheck::kBadPlate:
      return badPlate_;
    case vehicle::CardCheck::kBadOdometer:
      return badOdometer_;
    case vehicle::CardCheck::kTooLong:
      return tooLong_;
    case vehicle::CardCheck::kControlCharacter:
      return controlCharacter_;
    default:
      return {};
  }
}

// The message is the generic notSaved_ text, with the vehicle function's error string as detail.
void TFormSchedaVettura::Fail(const std::string& why) {
  MessageBoxes::ShowError(this, notSaved_, windowTitle(), QString::fromStdString(why));
}

// The key is stored before the callback runs, so the dialog's own view of the session is already
// up to date. An empty key means the ECU's plain folder.
void TFormSchedaVettura::SessionNowOn(const std::string& key) {
  session_.key = key;
  if (session_.useVehicle) session_.useVehicle(key);
}

void TFormSchedaVettura::ReleaseJournal() {
  if (session_.releaseJournal) session_.releaseJournal();
}

void TFormSchedaVettura::Nuova() {
  ListaVetture->setCurrentRow(-1);
  ShowCard(-1);
  EditTarga->setFocus();
}

// The card is checked and normalised before its key is worked out, so the key comes from the
// values that would be stored.
void TFormSchedaVettura::Salva() {
  const vehicle::Card card = CardOfEdits();
  const vehicle::CardCheck check = vehicle::CheckCard(card);
  if (const QString problem = ProblemText(check); !problem.isEmpty()) {
    // A control character or a text too long is shown at its field: the
    // input takes the focus.
    if (check == vehicle::CardCheck::kControlCharacter) {
      if (QWidget* field = EditOf(vehicle::ControlCharacterField(card))) field->setFocus();
    } else if (check == vehicle::CardCheck::kTooLong) {
      if (QWidget* field = EditOf(vehicle::TooLongField(card))) field->setFocus();
    }
    MessageBoxes::ShowError(this, problem, windowTitle());
    return;
  }
  // For example, if a selected card's plate is edited so that its key changes, the new key is not
  // found. AddCard then makes a second card and the old one stays.
  const std::string key = vehicle::Key(card);
  const auto* selected = Selected();
  const bool exists = vehicle::FindCard(history_, context_.identification, key).has_value();
  // An existing key is refused unless it belongs to the selected card. This stops a new or renamed
  // card from overwriting a different stored card.
  if (exists && (selected == nullptr || selected->key != key)) {
    MessageBoxes::ShowError(this, exists_, windowTitle());
    return;
  }
  const auto outcome = exists ? vehicle::UpdateCard(history_, context_.identification, card)
                              : vehicle::AddCard(history_, context_.identification, card);
  if (!outcome.done) {
    Fail(outcome.error);
    return;
  }
  // The saved card becomes the session's car, and the refill selects it.
  SessionNowOn(key);
  Reload(key);
}

// Nothing happens without a selected card or when the user answers no.
void TFormSchedaVettura::Elimina() {
  const auto* selected = Selected();
  if (selected == nullptr || !MessageBoxes::AskYesNo(this, deleteAsk_, windowTitle())) return;
  // The key is copied before the delete because the Reload below replaces cards_ and leaves
  // selected dangling.
  const std::string key = selected->key;
  const auto outcome = vehicle::DeleteCard(history_, context_.identification, key,
                                           std::chrono::system_clock::now());
  if (!outcome.done) Fail(outcome.error);
  // The session's car without a card goes on in the ECU's plain folder.
  if (key == session_.key) SessionNowOn({});
  // After the Reload, the session's card is selected again, or no card when the session was moved
  // to the plain folder.
  Reload(session_.key);
}

void TFormSchedaVettura::Unisci() {
  const auto* selected = Selected();
  // The combo holds card keys in the same order as the list. Its current text is taken as the key
  // of the card to merge into.
  const std::string into = ComboUnisci->currentText().toStdString();
  // The merge is skipped when no card is selected, no target is chosen, the target is the card
  // itself, or the user declines.
  if (selected == nullptr || into.empty() || into == selected->key ||
      !MessageBoxes::AskYesNo(this, mergeAsk_, windowTitle()))
    return;
  const std::string from = selected->key;
  // The session lets go of its journal before its file moves.
  const bool sessionMoves = from == session_.key || into == session_.key;
  if (sessionMoves) ReleaseJournal();
  const auto outcome = vehicle::MergeCards(history_, context_.identification, from, into,
                                           std::chrono::system_clock::now());
  if (!outcome.done) Fail(outcome.error);
  // If the merge fails, the session keeps its old key.
  if (sessionMoves) SessionNowOn(outcome.done ? into : session_.key);
  // The list then selects the merge target, whether or not the merge succeeded.
  Reload(into);
}

void TFormSchedaVettura::Assegna() {
  const auto* selected = Selected();
  if (selected == nullptr) return;
  // An empty key names the ECU's plain folder, the history kept without a card. The error_code
  // overload means a missing or unreadable folder counts as "nothing to assign" instead of
  // throwing.
  const std::filesystem::path plain = vehicle::CarFolder(history_, context_.identification, {});
  std::error_code error;
  if (!std::filesystem::is_directory(plain, error)) {
    MessageBoxes::ShowInformation(this, nothingToAssign_, windowTitle());
    return;
  }
  if (!MessageBoxes::AskYesNo(this, assignAsk_, windowTitle())) return;
  const std::string key = selected->key;
  // Only a session working without a card writes into the plain folder. Only then does its journal
  // need releasing before the move.
  const bool sessionMoves = session_.key.empty();
  if (sessionMoves) ReleaseJournal();
  const auto outcome = vehicle::AssignEarlierHistory(history_, context_.identification, key,
                                                     std::chrono::system_clock::now());
  if (!outcome.done) Fail(outcome.error);
  // This session's own history moved with the rest: the session follows it.
  if (sessionMoves) SessionNowOn(outcome.done ? key : session_.key);
  // The card that received the history is selected after the refill.
  Reload(key);
}
