/*
 * Loads a configuration file into the store, either directly or behind a modal progress window
 * whose writes can be stopped. LoadConfigurationFile first gives the store the new file name. It
 * then runs the store's LoadFile: directly when there is no window, otherwise through LoadShown.
 * LoadShown fills the progress window's texts from the dictionary through TextsOf and, on a stop,
 * reports the counts from the store's last transfer. When the name is refused, nothing is read.
 * When the file cannot be read, the previous name is put back.
 */
#include "LoadConfiguration.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include "Attendere.h"
#include "ConfCar.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "WindowTexts.h"

namespace {

// What the progress window of a load says; a dictionary without a text
// leaves its Italian one.
struct LoadTexts {
  QString caption = QStringLiteral("Scrittura dati");
  QString message = QStringLiteral("Scrittura dei dati nella centralina in corso...");
  QString completion = QStringLiteral("completato");
  QString cancel = QStringLiteral("&Annulla");
  QString stopped = QString::fromUtf8(
      "Caricamento interrotto dopo %1 valori scritti su %2: la centralina contiene ora in parte "
      "la nuova configurazione e in parte la vecchia. Caricare di nuovo il file per completarla.");
};

LoadTexts TextsOf(TModuloLingua* language) {
  LoadTexts texts;
  // Without a usable dictionary, the Italian defaults are returned as they are.
  if (language == nullptr || !language->IsUsable()) return texts;
  const QList<WindowText> wanted = {
      {QStringLiteral("FinestraScriviDati"), 70, StoreIn(&texts.caption)},
      {QStringLiteral("LabelScriviDati"), 70, StoreIn(&texts.message)},
      {QStringLiteral("MessCompletato"), 20, StoreIn(&texts.completion)},
      {QStringLiteral("ButtonAnnulla"), 15, StoreIn(&texts.cancel)},
      {QStringLiteral("MessCaricamentoInterrotto"), 240, StoreIn(&texts.stopped)},
  };
  for (const WindowText& text : wanted) ApplyWindowTexts(*language, {text});
  return texts;
}

// Loads the file with its writes shown over window; false when the user
// stopped them.
bool LoadShown(ConfCar& store, QWidget* window, TModuloLingua* language, bool* opened) {
  const LoadTexts texts = TextsOf(language);
  TFormAttesa progress(window);
  progress.SetTexts(texts.caption, texts.message, texts.completion);
  progress.OfferCancel(texts.cancel);
  progress.ShowAndPaint();
  // RunCancellable's result says whether the writes ran to their end, while opened keeps
  // LoadFile's own result, so a stopped load and an unreadable file stay apart.
  const bool whole = progress.RunCancellable(store, [&] { *opened = store.LoadFile(); });
  progress.close();
  if (whole) return true;
  const ConfCar::Transfer& transfer = store.LastTransfer();
  // For example, a load stopped after 40 of 120 values fills %1 with 40 and %2 with 120.
  MessageBoxes::ShowError(window, texts.stopped.arg(transfer.sent).arg(transfer.total),
                          window->windowTitle());
  return false;
}

}  // namespace

std::string StoreFileName(const QString& path) {
  return QDir::toNativeSeparators(path).toStdString();
}

QString PathOfStoreFileName(const std::string& name) {
  return QString::fromStdString(name);
}

LoadOutcome LoadConfigurationFile(ConfCar& store, const QString& path, QWidget* window,
                                  TModuloLingua* language) {
  // Kept before SetFileName replaces it, so an unreadable file can hand it back below.
  const std::string previousName = store.FileName();
  if (!store.SetFileName(StoreFileName(path))) return LoadOutcome::NameTooLong;
  bool loaded = false;
  if (window == nullptr) {
    loaded = store.LoadFile();
  } else {
    window->repaint();
    if (!LoadShown(store, window, language, &loaded)) return LoadOutcome::Stopped;
  }
  if (loaded) return LoadOutcome::Loaded;
  // Nothing was read: the store keeps its configuration, and its name must
  // keep naming the file that configuration came from.
  store.SetFileName(previousName);
  return LoadOutcome::Unreadable;
}
