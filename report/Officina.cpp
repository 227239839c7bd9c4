/*
 * Builds the workshop-details dialog: five fields filled from the settings, a browse button and a
 * scaled preview for the logo, and OK and Cancel buttons. Texts come from the language module when
 * one is given; otherwise the Italian captions set here stay. OK trims the fields, checks that the
 * logo loads, and saves through the settings. The dialog closes only when both steps succeed; any
 * failure is shown and keeps it open.
 */
#include "Officina.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "GlobalData.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "NamedWidgets.h"
#include "Scaling.h"
#include "WindowTexts.h"

namespace {
// A caption left of its field, level with it.
QRect CaptionPlace(int top) {
  // Captions span x 16 to 166 and fields start at 170, so each pair sits on one line with a
  // 4-pixel gap.
  return {16, top, 150, 28};
}
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, int top, int width) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(170, top, width, 28);
  // Every field gets the shared length cap; the constructor raises it afterwards for the logo
  // path.
  edit->setMaxLength(kWorkshopFieldLength);
  return edit;
}
// Buttons are 34 pixels high.
QRect ButtonPlace(int left, int top, int width) {
  return {left, top, width, 34};
}
}  // namespace

TFormOfficina::TFormOfficina(GlobalData& settings, TModuloLingua* language, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("FormOfficina"));
  setWindowTitle(QStringLiteral("Dati dell'officina"));
  setFixedSize(560, 330);
  const WorkshopDetails details = settings.Workshop();
  ui::MakeLabel(this, "LabelNomeOfficina", QStringLiteral("Nome"), CaptionPlace(16));
  // Rows start 34 pixels apart (16, 50, 84, 118, 152), which leaves 6 pixels between the 28-pixel
  // fields.
  EditNomeOfficina = MakeEdit(this, "EditNomeOfficina", details.name, 16, 374);
  ui::MakeLabel(this, "LabelIndirizzo", QStringLiteral("Indirizzo"), CaptionPlace(50));
  EditIndirizzo = MakeEdit(this, "EditIndirizzo", details.address, 50, 374);
  ui::MakeLabel(this, "LabelTelefono", QStringLiteral("Telefono"), CaptionPlace(84));
  EditTelefono = MakeEdit(this, "EditTelefono", details.phone, 84, 200);
  ui::MakeLabel(this, "LabelPartitaIva", QStringLiteral("Partita IVA"), CaptionPlace(118));
  EditPartitaIva = MakeEdit(this, "EditPartitaIva", details.vatNumber, 118, 200);
  ui::MakeLabel(this, "LabelLogo", QStringLiteral("Logo"), CaptionPlace(152));
  EditLogo = MakeEdit(this, "EditLogo", details.logoFile, 152, 254);
  EditLogo->setMaxLength(32767);
  // The button is 34 high at top 149, centred on the 28-high logo field at 152: both midlines fall
  // at 166.
  ButtonSfoglia = ui::MakeButton(this, "ButtonSfoglia", QStringLiteral("&Sfoglia..."),
                                 ButtonPlace(430, 149, 114));
  ImmagineLogo = ui::MakeLabel(this, "ImmagineLogo", QString(), {170, 188, 200, 80});
  ImmagineLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ButtonOK = ui::MakeButton(this, "ButtonOK", QStringLiteral("OK"), ButtonPlace(300, 282, 120));
  ButtonOK->setDefault(true);
  ButtonAnnulla =
      ui::MakeButton(this, "ButtonAnnulla", QStringLiteral("&Annulla"), ButtonPlace(424, 282, 120));

  if (language != nullptr) {
    // Labels are found by object name, so the names here must match those given to MakeLabel
    // above.
    const auto label = [this](const char* name) {
      return SetTextOf(findChild<QLabel*>(QLatin1String(name)));
    };
    ApplyWindowTexts(*language,
                     {{QStringLiteral("FinestraOfficina"), 40, SetTitleOf(this)},
                      {QStringLiteral("LabelNomeOfficina"), 18, label("LabelNomeOfficina")},
                      {QStringLiteral("LabelIndirizzo"), 18, label("LabelIndirizzo")},
                      {QStringLiteral("LabelTelefono"), 18, label("LabelTelefono")},
                      {QStringLiteral("LabelPartitaIva"), 18, label("LabelPartitaIva")},
                      {QStringLiteral("LabelLogo"), 18, label("LabelLogo")},
                      {QStringLiteral("ButtonSfoglia"), 15, SetTextOf(ButtonSfoglia)},
                      {QStringLiteral("ButtonAnnulla"), 15, SetTextOf(ButtonAnnulla)},
                      {QStringLiteral("MessLogoNonValido"), 70, StoreIn(&badLogo_)},
                      {QStringLiteral("MessErrImpostazioni"), 70, StoreIn(&notSaved_)},
                      {QStringLiteral("FiltroImmagini"), 50, StoreIn(&pictures_)}});
  }
  ShowLogo();
  // The preview refreshes when editing of the path ends, not at each keystroke.
  connect(EditLogo, &QLineEdit::editingFinished, this, &TFormOfficina::ShowLogo);
  connect(ButtonSfoglia, &QPushButton::clicked, this, &TFormOfficina::Sfoglia);
  connect(ButtonOK, &QPushButton::clicked, this, &TFormOfficina::Conferma);
  connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
  ScaleToScreen(this);
}

WorkshopDetails TFormOfficina::DetailsOfEdits() const {
  return {EditNomeOfficina->text().trimmed(), EditIndirizzo->text().trimmed(),
          EditTelefono->text().trimmed(), EditPartitaIva->text().trimmed(),
          EditLogo->text().trimmed()};
}

void TFormOfficina::ShowLogo() {
  // A path that does not load gives a null image and clears the preview. Otherwise the image is
  // fitted to the label's size, keeping its proportions.
  const QImage logo = LoadLogo(EditLogo->text().trimmed()).image;
  ImmagineLogo->setPixmap(logo.isNull() ? QPixmap()
                                        : QPixmap::fromImage(logo.scaled(
                                              ImmagineLogo->size(), Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation)));
}

void TFormOfficina::Sfoglia() {
  // The file dialog starts from the current path and uses the dictionary's picture filter;
  // cancelling returns an empty name.
  const QString file = QFileDialog::getOpenFileName(this, windowTitle(), EditLogo->text(), pictures_);
  if (file.isEmpty()) return;
  EditLogo->setText(file);
  ShowLogo();
}

void TFormOfficina::Conferma() {
  const WorkshopDetails details = DetailsOfEdits();
  // A logo with a problem blocks saving: the message names the file and the problem, and focus
  // goes back to the path.
  if (const Logo logo = LoadLogo(details.logoFile); !logo.problem.isEmpty()) {
    MessageBoxes::ShowError(this, badLogo_, windowTitle(),
                            details.logoFile + QStringLiteral(": ") + logo.problem);
    EditLogo->setFocus();
    return;
  }
  // A failed save keeps the dialog open with what was typed.
  if (!settings_.SetWorkshop(details)) {
    MessageBoxes::ShowError(this, notSaved_, windowTitle());
    return;
  }
  accept();
}
