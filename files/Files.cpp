/*
 * Offers, in a fixed-size dialog, loading a configuration file into the store and saving the store
 * to a file in the configurations folder, with an arrow label that moves beside whichever of the
 * three buttons takes focus. Loading lists the folder in TFormApriFile and hands the chosen path
 * to LoadConfigurationFile. Saving asks TFormFileSalva for a name, adds the .dmr extension,
 * confirms before overwriting, gives the store the file name and saves. The dialog is accepted
 * only after a load or save that succeeded; each failure keeps it open, most of them with a
 * message.
 */
#include "Files.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ApplicationInfo.h"
#include "ConfCar.h"
#include "ConfigurationsFolder.h"
#include "DictionaryProblem.h"
#include "FileNameRules.h"
#include "FileSalva.h"
#include "Fileapri.h"
#include "FormContext.h"
#include "GlobalData.h"
#include "LoadConfiguration.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "NamedWidgets.h"
#include "WaitCursor.h"
#include "WindowTexts.h"

namespace {

// This extension is appended to every name the save window returns.
constexpr const char* kExtension = "dmr";
constexpr int kButtonLeft = 80;
constexpr int kButtonWidth = 420;
constexpr int kButtonHeight = 41;

// The buttons stand one under the other.
QRect ButtonPlace(int top) {
  // The tops 16, 72 and 128 step by 56: 41 for a button plus 15 between. The last button ends at
  // 169, 16 above the bottom of the 185-pixel window, and 80 + 420 leaves 36 free on the right of
  // 536.
  return {kButtonLeft, top, kButtonWidth, kButtonHeight};
}

}  // namespace

TFormFile::TFormFile(const FormContext& context, QWidget* parent)
    : QDialog(parent), store_(*context.store), language_(context.language) {
  setObjectName(QStringLiteral("FormFile"));
  setWindowTitle(QStringLiteral("Gestione files"));
  // The size is fixed because every child is placed by pixel, not by a layout.
  setFixedSize(536, 185);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(16);
  font.setBold(true);
  setFont(font);

  ButtonCaricaConf = ui::MakeButton(this, "ButtonCaricaConf",
                                    QStringLiteral("&Carica configurazione"), ButtonPlace(16));
  ButtonSalvaConf = ui::MakeButton(this, "ButtonSalvaConf", QStringLiteral("&Salva configurazione"),
                                   ButtonPlace(72));
  ButtonEsci = ui::MakeButton(this, "ButtonEsci", QStringLiteral("&Esci"), ButtonPlace(128));

  // The arrow sits at x 24 and is 44 wide, so it ends at 68, left of the buttons at 80. It is as
  // tall as a button, so moving it to a button's y lines the two up.
  LabelFreccia = new QLabel(QStringLiteral("\u27A1"), this);
  LabelFreccia->setObjectName(QStringLiteral("LabelFreccia"));
  QFont arrowFont(QStringLiteral("DejaVu Sans"));
  arrowFont.setPixelSize(37);
  LabelFreccia->setFont(arrowFont);
  LabelFreccia->setGeometry(24, 16, 44, kButtonHeight);
  QPalette arrowPalette = LabelFreccia->palette();
  arrowPalette.setColor(QPalette::WindowText,
                        palette().color(QPalette::Active, QPalette::Highlight));
  LabelFreccia->setPalette(arrowPalette);

  // The dialog watches the buttons' focus events in order to move the arrow.
  for (QPushButton* button : {ButtonCaricaConf, ButtonSalvaConf, ButtonEsci})
    button->installEventFilter(this);
  connect(ButtonCaricaConf, &QPushButton::clicked, this, &TFormFile::CaricaConf);
  connect(ButtonSalvaConf, &QPushButton::clicked, this, &TFormFile::SalvaConf);
  connect(ButtonEsci, &QPushButton::clicked, this, &QDialog::reject);

  QString preferred;
  if (context.settings != nullptr)
    context.settings->GetPath(GlobalData::kConfigurationsFolder, preferred);
  // The folder is computed once; load and save both use it for as long as the window lives.
  folder_ = UsableConfigurationsFolder(preferred);
  LoadTexts(context.language);
  ButtonCaricaConf->setFocus();
}

void TFormFile::LoadTexts(TModuloLingua* lingua) {
  const QList<WindowText> texts = {
      {QStringLiteral("ButtonCaricaConf"), 30, SetTextOf(ButtonCaricaConf)},
      {QStringLiteral("ButtonSalvaConf"), 30, SetTextOf(ButtonSalvaConf)},
      {QStringLiteral("ButtonEsci"), 20, SetTextOf(ButtonEsci)},
      {QStringLiteral("FinestraGestioneFiles"), 70, SetTitleOf(this)},
      {QStringLiteral("MessNoFiles"), 70, StoreIn(&messNoFiles_)},
      {QStringLiteral("FinestraCarica"), 70, StoreIn(&loadCaption_)},
      {QStringLiteral("ButtonCarica"), 20, StoreIn(&loadButton_)},
      {QStringLiteral("ButtonOk"), 15, StoreIn(&okCaption_)},
      {QStringLiteral("ButtonAnnulla"), 15, StoreIn(&cancelCaption_)},
      {QStringLiteral("FinestraSalva"), 70, StoreIn(&saveCaption_)},
      {QStringLiteral("LabelNomeFile"), 50, StoreIn(&namePrompt_)},
      {QStringLiteral("MessFileEsiste"), 50, StoreIn(&fileExists_)},
      {QStringLiteral("MessSovraFile"), 50, StoreIn(&overwrite_)},
  };
  // Messages for failures the file windows report; a dictionary without them,
  // or one that fails, leaves the Italian texts.
  saveFailed_ = QStringLiteral("Impossibile salvare la configurazione nel file:");
  nameTooLong_ = QStringLiteral("Percorso del file troppo lungo:");
  loadFailed_ = QStringLiteral("Impossibile leggere il file di configurazione:");
  if (lingua == nullptr || !ApplyWindowTexts(*lingua, texts)) {
    ui::ShowDictionaryProblem(this, 7);
  } else {
    // These three texts are read only when the main texts applied. The result is not checked, so
    // any one of them that is missing keeps its Italian default.
    ApplyWindowTexts(*lingua, {{QStringLiteral("MessErrSalvaFile"), 70, StoreIn(&saveFailed_)},
                               {QStringLiteral("MessNomeFileLungo"), 70, StoreIn(&nameTooLong_)},
                               {QStringLiteral("MessErrCaricaFile"), 70, StoreIn(&loadFailed_)}});
  }
  // Built once here, after the texts, so the overwrite question uses the dictionary's words: the
  // path, the file-exists text, a blank line, then the overwrite text.
  overwriteTail_ = QStringLiteral("\n") + fileExists_ + QStringLiteral("\n\n") + overwrite_;
}

bool TFormFile::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Only FocusIn on a button moves the arrow, to that button's top, keeping the arrow's column.
    // The event still goes on through the base filter.
    if (auto* button = qobject_cast<QPushButton*>(watched))
      LabelFreccia->move(LabelFreccia->x(), button->y());
  }
  return QDialog::eventFilter(watched, event);
}

bool TFormFile::TakeFileName(const QString& path) {
  // SetFileName refuses a name it cannot hold, and that refusal is reported as a name that is too
  // long.
  if (store_.SetFileName(StoreFileName(path))) return true;
  ReportNameTooLong(path);
  return false;
}

void TFormFile::ReportNameTooLong(const QString& path) {
  MessageBoxes::ShowError(
      this, nameTooLong_ + QStringLiteral("\n") + QDir::toNativeSeparators(path), windowTitle());
}

void TFormFile::CaricaConf() {
  TFormApriFile load(this);
  load.setWindowTitle(loadCaption_);
  load.ButtonEsci->setText(ButtonEsci->text());
  load.ButtonCarica->setText(loadButton_);
  // ListFolder returns how many files it listed; with none, the picker is never shown.
  if (load.ListFolder(folder_) == 0) {
    MessageBoxes::ShowInformation(this, messNoFiles_, windowTitle());
    return;
  }
  if (load.exec() != QDialog::Accepted) return;
  const QString path = load.SelectedPath();
  // An accepted picker with no selection does nothing.
  if (path.isEmpty()) return;
  switch (LoadConfigurationFile(store_, path, this, language_)) {
    case LoadOutcome::Loaded:
      break;
    case LoadOutcome::Stopped:
      // The window stays: loading the file again completes the ECU.
      return;
    case LoadOutcome::NameTooLong:
      ReportNameTooLong(path);
      return;
    case LoadOutcome::Unreadable:
      // The file went away or cannot be read: the technician must know that
      // nothing was loaded.
      MessageBoxes::ShowError(
          this, loadFailed_ + QStringLiteral("\n") + QDir::toNativeSeparators(path),
          windowTitle());
      return;
  }
  // Only a load that completed closes the dialog.
  accept();
}

void TFormFile::SalvaConf() {
  TFormFileSalva save(this);
  save.setWindowTitle(saveCaption_);
  save.ButtonOk->setText(okCaption_);
  save.ButtonAnnulla->setText(cancelCaption_);
  save.Label1->setText(namePrompt_);
  // A name is proposed only when the store's current file name yields one.
  if (const auto proposed = ProposedSaveName(PathOfStoreFileName(store_.FileName())))
    save.ProposeName(*proposed);
  if (save.exec() != QDialog::Accepted) return;

  // For example, the name prova in the folder conf gives conf/prova.dmr; the extension is always
  // added.
  const QString path = QDir(folder_).filePath(save.EditNome->text() + QStringLiteral(".") +
                                              QLatin1String(kExtension));
  // The question is asked only when the file exists; answering No leaves everything as it was.
  if (QFileInfo::exists(path) &&
      !MessageBoxes::AskYesNo(this, QDir::toNativeSeparators(path) + overwriteTail_,
                              windowTitle())) {
    return;
  }
  // SaveFile takes no path, so the name goes to the store first; a name refused as too long stops
  // the save.
  if (!TakeFileName(path)) return;
  bool saved = false;
  {
    // The wait cursor lasts only while saving, so it is gone before any message shows.
    WaitCursor wait;
    saved = store_.SaveFile();
  }
  if (!saved) {
    // The old file, if any, is untouched; the technician must know that the
    // configuration was not kept.
    MessageBoxes::ShowError(
        this, saveFailed_ + QStringLiteral("\n") + QDir::toNativeSeparators(path), windowTitle());
    return;
  }
  accept();
}
