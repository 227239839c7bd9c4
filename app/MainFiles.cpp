// Opening and saving whole configurations as ".vst" files from the File menu,
// and opening a recorded log in the chart.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "ConfCar.h"
#include "ConfigurationsFolder.h"
#include "ConnectionHistory.h"
#include "FormMain.h"
#include "GlobalData.h"
#include "History.h"
#include "LoadConfiguration.h"
#include "MessageBoxes.h"
#include "ProcessObjects.h"
#include "ToolWindows.h"
#include "Utf8Path.h"

namespace {
// The filter for both configuration dialogs. The default suffix adds ".vst" to a typed name that
// has no extension.
const char* const kFilter = "OXT Vestrane (*.vst)";
const char* const kExtension = "vst";

// Builds a Qt dialog rather than the native one, owned by parent. The caller sets the file mode
// and shows it.
QFileDialog* MakeDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(QLatin1String(name));
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setOption(QFileDialog::ReadOnly, false);
  dialog->setNameFilter(QLatin1String(kFilter));
  dialog->setDefaultSuffix(QLatin1String(kExtension));
  dialog->setAcceptMode(mode);
  dialog->setSizeGripEnabled(true);
  return dialog;
}


// The message takes the parent window's title as its caption.
void ReportFileNameRefused(QWidget* parent) {
  MessageBoxes::ShowError(
      parent,
      QString::fromUtf8("Il percorso del file è troppo lungo.\nScegliere una cartella o un nome "
                        "più brevi."),
      parent->windowTitle());
}
}  // namespace

// The first call to any of the three accessors builds all three dialogs. They then stay with the
// window, so each one keeps its folder between uses.
QFileDialog* TFormMain::OpenDialog1() {
  if (openDialog_ == nullptr) BuildFileDialogs();
  return openDialog_;
}

QFileDialog* TFormMain::SaveDialog1() {
  if (saveDialog_ == nullptr) BuildFileDialogs();
  return saveDialog_;
}

QFileDialog* TFormMain::RecordingDialog() {
  if (recordingDialog_ == nullptr) BuildFileDialogs();
  return recordingDialog_;
}

// Called only while the dialogs are null, as the accessors check. Calling it again would replace
// all three.
void TFormMain::BuildFileDialogs() {
  openDialog_ = MakeDialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
  openDialog_->setFileMode(QFileDialog::ExistingFile);
  saveDialog_ = MakeDialog(this, "SaveDialog1", QFileDialog::AcceptSave);
  saveDialog_->setFileMode(QFileDialog::AnyFile);
  // The recording dialog is built by hand rather than by MakeDialog, because it takes .mlg files
  // plus an all-files filter and adds no default suffix.
  recordingDialog_ = new QFileDialog(this);
  recordingDialog_->setObjectName(QStringLiteral("OpenDialogRegistrazione"));
  recordingDialog_->setOption(QFileDialog::DontUseNativeDialog, true);
  recordingDialog_->setNameFilters({QStringLiteral("MLVLG (*.mlg)"), QStringLiteral("* (*)")});
  recordingDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  recordingDialog_->setFileMode(QFileDialog::ExistingFile);
  recordingDialog_->setSizeGripEnabled(true);
  // Both dialogs start with no folder of their own.
  openDialog_->setProperty("InitialDir", QString());
  saveDialog_->setProperty("InitialDir", QString());
}

void TFormMain::PrepareDialogFolder(QFileDialog* dialog) {
  // Once a folder has been set, later uses leave the dialog wherever the user last browsed.
  if (!dialog->property("InitialDir").toString().isEmpty()) return;
  QString folder;
  // With no settings or no stored path, the dialog stays at its default folder.
  if (Process().settings == nullptr ||
      !Process().settings->GetPath(GlobalData::kConfigurationsFolder, folder)) {
    return;
  }
  // The same folder the file windows use, with the same fallback when the
  // program's own folder cannot be written.
  folder = UsableConfigurationsFolder(folder);
  // An unusable folder leaves InitialDir empty, so the next use tries again.
  if (folder.isEmpty()) return;
  dialog->setProperty("InitialDir", folder);
  dialog->setDirectory(folder);
}

void TFormMain::OpenConfiguration() {
  QFileDialog* dialog = OpenDialog1();
  PrepareDialogFolder(dialog);
  // Cancelling, or accepting with no selection, does nothing. Only the first selected file is
  // used.
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
  const QString path = dialog->selectedFiles().first();
  ConfCar* store = Process().store;
  if (store == nullptr) return;
  // Loaded and Stopped both show the file name in the panel. A name that is too long gets the path
  // message, and an unreadable file gets its path in native separators.
  switch (LoadConfigurationFile(*store, path, this, Process().language)) {
    case LoadOutcome::Loaded:
    case LoadOutcome::Stopped:  // the store holds the file's values
      SetStatusPanel(kPanelFile, QFileInfo(path).fileName());
      break;
    case LoadOutcome::NameTooLong:
      ReportFileNameRefused(this);
      break;
    case LoadOutcome::Unreadable:
      MessageBoxes::ShowError(
          this,
          QString::fromUtf8("Impossibile leggere il file\n%1").arg(QDir::toNativeSeparators(path)),
          windowTitle());
      break;
  }
}

void TFormMain::SaveConfiguration() {
  QFileDialog* dialog = SaveDialog1();
  PrepareDialogFolder(dialog);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
  const QString path = dialog->selectedFiles().first();
  ConfCar* store = Process().store;
  if (store == nullptr) return;
  // If the store refuses the name, nothing is written and the panel keeps its previous file name.
  if (!store->SetFileName(StoreFileName(path))) {
    ReportFileNameRefused(this);
    return;
  }
  // The panel shows the new name before the write, so it stays shown even when the write fails and
  // the error appears.
  SetStatusPanel(kPanelFile, QFileInfo(path).fileName());
  if (!store->SaveFile()) {
    MessageBoxes::ShowError(
        this,
        QString::fromUtf8("Impossibile scrivere il file\n%1").arg(QDir::toNativeSeparators(path)),
        windowTitle());
  }
}

void TFormMain::OpenRecordingFile() {
  // The recordings sit beside the history of the ECUs, one folder per ECU
  // and car: the connected car's first, until the technician goes elsewhere.
  const QString logs =
      QString::fromStdString(platform::Utf8OfPath(history::DefaultFolder().parent_path() / "Logs"));
  const ConnectionHistory* history = Process().history;
  const QString car = history != nullptr && !history->LogFolder().empty()
                          ? QString::fromStdString(platform::Utf8OfPath(history->LogFolder()))
                          : QString();
  QFileDialog* dialog = RecordingDialog();
  const QString shown = dialog->directory().path();
  // The dialog is moved only while it still shows the process's current folder, which is its
  // starting folder, or the general logs folder. It goes to the car's folder when that exists,
  // otherwise to the logs folder if that exists. Any other folder the user browsed to is kept.
  if (shown == QDir::currentPath() || QDir(shown) == QDir(logs)) {
    if (!car.isEmpty() && QDir(car).exists())
      dialog->setDirectory(car);
    else if (QDir(logs).exists())
      dialog->setDirectory(logs);
  }
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
  // The chart opens the first selected file.
  ToolWindows::OpenRecording(*this, dialog->selectedFiles().first());
}
