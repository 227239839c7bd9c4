/*
 * Opens each tool window modally over the main window, handing it a FormContext built fresh from
 * the program's shared objects at that moment. Most openers show nothing when there is no
 * parameter store. Some report back to the caller: the vehicle window tells whether memory was
 * erased, the paged configuration windows return the page they closed on, and file management
 * tells whether it was accepted. The live chart and a chart opened from a recording both go
 * through ShowChart, so they offer the same calibration check.
 */
#include "ToolWindows.h"

#include <QDateTime>
#include <QFile>

#include "Confronta.h"
#include "ConnectionHistory.h"
#include "Diagnosi.h"
#include "Utf8Path.h"
#include "Verifica.h"
#include "Files.h"
#include "FormConfOpt.h"
#include "FormConfSw.h"
#include "FormContext.h"
#include "FormMain.h"
#include "Grafico.h"
#include "FormVettura.h"
#include "History.h"
#include "Indicatore.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "Officina.h"
#include "Rapporto.h"
#include "ReportContents.h"
#include "ProcessObjects.h"
#include "SchedaVettura.h"
#include "Visualizza.h"
#include "WindowTexts.h"

namespace {
// What every tool window is handed: the program's shared objects.
FormContext ContextOf(const ProcessObjects& process) {
  // The pointers are read when the window opens, so each window sees the objects current then.
  // openLiveView lets any tool window open the live view over itself.
  FormContext context;
  context.store = process.store;
  context.link = process.link;
  context.language = process.language;
  context.settings = process.settings;
  context.demoMode = process.demoMode;
  context.identification = process.identification;
  context.openLiveView = [](QWidget* over) { ToolWindows::OpenLiveView(over); };
  return context;
}

// The page a configuration window opens on: the low byte of its Tag.
int PageOf(int tag) {
  // For example, tag 0x0203 gives page 3.
  return tag & 0xFF;
}

// Shows a paged configuration window maximised and modal; the page it was
// on when it closed.
int ShowConfigurationWindow(PagedConfigWindow& window, int tag) {
  // The tag is set before exec so the window opens on that page. The tag read afterwards lets the
  // caller reopen on the page the user left.
  window.SetTag(tag);
  window.setWindowState(Qt::WindowMaximized);
  window.exec();
  return window.Tag();
}
}  // namespace

namespace ToolWindows {

void OpenLiveView(TFormMain& main) {
  OpenLiveView(&main);
}

// This overload is the one context.openLiveView calls, so the parent can be any tool window and
// not only the main one.
void OpenLiveView(QWidget* over) {
  const ProcessObjects& process = Process();
  if (process.store == nullptr) return;
  FormContext context = ContextOf(process);
  // Every live session is recorded in the logs folder of the ECU (or car).
  if (process.history != nullptr) context.sessionLogFolder = process.history->LogFolder();
  TFormVisualizza window(context, over);
  window.move(0, 0);
  window.exec();
}

bool OpenVehicleConfiguration(TFormMain& main) {
  const ProcessObjects& process = Process();
  if (process.store == nullptr) return false;
  TFormVettura window(ContextOf(process), &main);
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
  window.exec();
  // Read after exec, once the window has closed.
  return window.MemoryErased();
}

int OpenOptionalConfiguration(TFormMain& main, int tag) {
  // With no store the caller's page comes back unchanged, so the page it remembers stays the same.
  if (Process().store == nullptr) return PageOf(tag);
  TFormConfOpt window(ContextOf(Process()), &main);
  return ShowConfigurationWindow(window, tag);
}

int OpenSoftwareConfiguration(TFormMain& main, int tag) {
  if (Process().store == nullptr) return PageOf(tag);
  TFormConfSw window(ContextOf(Process()), &main);
  return ShowConfigurationWindow(window, tag);
}

void OpenDiagnosis(TFormMain& main) {
  if (Process().store == nullptr) return;
  TFormDiagnosi window(ContextOf(Process()), &main);
  window.exec();
}

void OpenOriginalIndicator(TFormMain& main) {
  if (Process().store == nullptr) return;
  TFormIndicatore window(ContextOf(Process()), &main);
  window.exec();
}

bool OpenFileManagement(TFormMain& main) {
  const ProcessObjects& process = Process();
  if (process.store == nullptr || process.settings == nullptr) return false;
  TFormFile window(ContextOf(process), &main);
  return window.exec() == QDialog::Accepted;
}

void OpenCompare(TFormMain& main) {
  const ProcessObjects& process = Process();
  if (process.store == nullptr) return;
  // Without a history the comparison still works, using the default history folder.
  const std::filesystem::path folder =
      process.history != nullptr ? process.history->Folder() : history::DefaultFolder();
  TFormConfronta window(ContextOf(process), QString::fromStdString(platform::Utf8OfPath(folder)), &main);
  window.exec();
}

void OpenVehicleCards(TFormMain& main) {
  ProcessObjects& process = Process();
  ConnectionHistory* history = process.history;
  if (process.store == nullptr || history == nullptr) return;
  // Cards belong to an ECU: without one read there is nothing to attach to.
  if (history->SessionFolder().empty()) {
    MessageBoxes::ShowError(&main, main.MessageText(QStringLiteral("MessNoConn")),
                            main.windowTitle());
    return;
  }
  TFormSchedaVettura::Session session;
  session.key = history->VehicleKey();
  // The card window releases the journal and switches car through these callbacks. useVehicle
  // reads the store when it is called and does nothing if the store is gone by then.
  session.releaseJournal = [history] { history->ReleaseJournal(); };
  session.useVehicle = [history](const std::string& key) {
    if (Process().store != nullptr) history->UseVehicle(*Process().store, key);
  };
  TFormSchedaVettura window(ContextOf(process), history->Folder(), std::move(session), &main);
  window.exec();
}

void OpenReport(TFormMain& main) {
  const ProcessObjects& process = Process();
  const ConnectionHistory* history = process.history;
  if (process.store == nullptr || history == nullptr) return;
  if (history->SessionFolder().empty()) {
    MessageBoxes::ShowError(&main, main.MessageText(QStringLiteral("MessNoConn")),
                            main.windowTitle());
    return;
  }
  // The changes start with this session, or at a snapshot of this car.
  QString thisSession = QStringLiteral("Questa sessione");
  // The dictionary text replaces the Italian default only when the key is found. StoreIn writes
  // the result into thisSession.
  if (process.language != nullptr)
    ApplyWindowTexts(*process.language,
                     {{QStringLiteral("VoceSessione"), 40, StoreIn(&thisSession)}});
  // Each entry pairs the text shown with the start value passed on. The session comes first,
  // labelled with its start time, followed by the snapshots in reverse listing order.
  QList<QPair<QString, QString>> starts = {
      {thisSession + QStringLiteral(" (") + QString::fromStdString(history->SessionStart()) +
           QLatin1Char(')'),
       QString::fromStdString(history->SessionStart())}};
  const std::string folderName = platform::Utf8OfPath(history->SessionFolder().filename());
  const auto listing = history::ListSnapshots(history->Folder());
  for (auto it = listing.snapshots.rbegin(); it != listing.snapshots.rend(); ++it) {
    // Only snapshots taken of the ECU of this session's folder are offered.
    if (it->ecu != folderName) continue;
    const QString taken = QString::fromStdString(it->taken);
    starts.append({taken, taken});
  }
  const FormContext context = ContextOf(process);
  const ReportContents::Session session{history->Folder(), history->VehicleKey()};
  // The contents are collected only when the user picks a start. The lambda holds copies of the
  // context and the session, so it does not depend on locals that have gone out of scope.
  TFormRapporto window(
      [context, session](const QString& since) {
        return ReportContents::Collect(context, session, since);
      },
      starts, process.language, &main);
  window.exec();
}

void OpenWorkshop(TFormMain& main) {
  const ProcessObjects& process = Process();
  if (process.settings == nullptr) return;
  TFormOfficina window(*process.settings, process.language, &main);
  window.exec();
}

void OpenCalibrationCheck(TFormMain& main) {
  const ProcessObjects& process = Process();
  if (process.store == nullptr) return;
  const FormContext context = ContextOf(process);
  TFormVerifica window(context, &main);
  // A live check is recorded beside the other recordings of this ECU in the
  // car chosen, with its result file beside the log (the handover report
  // reads it there).
  if (context.Connected()) {
    // Without a history the car key is empty, so the folder name comes from the identification
    // alone.
    const std::string car = process.history != nullptr ? process.history->VehicleKey() : "";
    const std::filesystem::path folder = history::DefaultFolder().parent_path() / "Logs" /
                                         history::EcuFolderName(context.identification, car);
    const QString name =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
        QStringLiteral(".mlg");
    window.RecordInto(QString::fromStdString(platform::Utf8OfPath(folder)) + QLatin1Char('/') + name);
  }
  window.exec();
}

void ShowChart(TFormGrafico& chart) {
  // A recording can be checked for the gas calibration from its chart.
  TFormVerifica::OfferOn(chart, ContextOf(Process()));
  chart.exec();
}

void OpenChart(TFormMain& main) {
  const ProcessObjects& process = Process();
  if (process.store == nullptr) return;
  TFormGrafico window(ContextOf(process), &main);
  // The live chart starts polling before it is shown. A chart for a recording instead loads the
  // file, and it is not shown when OpenRecording fails.
  window.StartPolling();
  ShowChart(window);
}

void OpenRecording(TFormMain& main, const QString& path) {
  const ProcessObjects& process = Process();
  if (process.store == nullptr) return;
  TFormGrafico window(ContextOf(process), &main);
  if (!window.OpenRecording(path)) return;
  ShowChart(window);
}

}  // namespace ToolWindows
