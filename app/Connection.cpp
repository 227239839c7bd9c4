/*
 * Connects the program to the ECU, either once at start-up or on demand from the menu, and keeps
 * the main window in step with the link's state. Both connection paths take the same steps in
 * order: open the link, connect, read the identification, check it with IsServedEcu, then read the
 * whole configuration with an optional, cancellable progress window and keep a snapshot. All of
 * them share the objects reached through Process(): the link, store, identification, history and
 * the doNotRun and demoMode flags. Connection-state news arrives through ConnectionStateChanged,
 * which updates the status panels and the Connect, Disconnect and reload actions.
 */
#include "Connection.h"

#include <QAction>
#include <QLabel>

#include "Attendere.h"
#include "ConfCar.h"
#include "ConnectionHistory.h"
#include "FormMain.h"
#include "MessageBoxes.h"
#include "ProcessObjects.h"

namespace {

// The port number that PortText shows as "USB" rather than as a COM name.
constexpr int kUsbPort = 100;
// A bit of identification.featureFlags; when it is set, a manual connection makes the
// original-indicator entry visible.
constexpr int kOriginalIndicatorFeature = 0x01;

// Returns an empty string until the main window has applied a language.
QString Text(const TFormMain& main, const char* key) {
  return main.MessageText(QLatin1String(key));
}

// Opens the link and connects; false when the link cannot be opened or, when
// the answer counts, the connection fails.
bool OpenAndConnect(ecu::EcuLink& link, bool connectMustSucceed) {
  // With connectMustSucceed false, a failed Connect still returns true; at start-up the failure
  // then shows up in ReadIdentification.
  if (!link.OpenLink()) return false;
  const bool connected = link.Connect();
  return connected || !connectMustSucceed;
}

// Connect is enabled only while disconnected and Disconnect only while connected; an action
// missing from the window is skipped.
void SetConnectionActions(TFormMain& main, bool connected) {
  if (QAction* connect = main.Action(QStringLiteral("ActionConnetti")))
    connect->setEnabled(!connected);
  if (QAction* disconnect = main.Action(QStringLiteral("ActionDisconnetti")))
    disconnect->setEnabled(connected);
}

// The full read, shown by progress (nullptr: none) and stoppable there; false
// when the user stopped it.
bool ReadEverything(ConfCar& store, TFormAttesa* progress) {
  if (progress == nullptr) {
    store.ReadAll();
    return true;
  }
  // Whatever RunCancellable returns is passed on, so false here means the user stopped the read.
  return progress->RunCancellable(store, [&store] { store.ReadAll(); });
}

// A stopped read: the ECU keeps its configuration, the program has only part
// of it.
void ReportStoppedRead(TFormMain& main, const ConfCar& store) {
  // Sent and total fill the message's first and second place markers, in that order.
  const ConfCar::Transfer& transfer = store.LastTransfer();
  MessageBoxes::ShowError(
      &main, Text(main, "MessLetturaInterrotta").arg(transfer.sent).arg(transfer.total),
      main.windowTitle());
}

// A full read that ended still connected is kept as a snapshot of the ECU.
void KeepSnapshot() {
  ProcessObjects& process = Process();
  // A snapshot is taken only when history, store and link all exist and the link still reports a
  // connection; a link dropped during the read records nothing.
  if (process.history == nullptr || process.store == nullptr || process.link == nullptr ||
      process.link->IsConnected() == 0)
    return;
  process.history->AfterFullRead(*process.store, process.identification);
}

}  // namespace

namespace Connection {

bool IsServedEcu(const ecu::Identification& id) {
  // Both tests must pass: typeCode 18 with variant 2 is served, while typeCode 18 with variant 1
  // or typeCode 17 with variant 0 is refused.
  return (id.typeCode == 18 || id.typeCode == 255) && (id.variant == 0 || id.variant == 2);
}

QString PortText(int port) {
  // Ports are counted from zero: port 0 gives "COM1", port 3 gives "COM4" and 100 gives "USB".
  return port == kUsbPort ? QStringLiteral("USB")
                          : QStringLiteral("COM") + QString::number(port + 1);
}

// Each failure here sets doNotRun; ManualConnection reports the same failures but never sets it.
void StartupConnection(TFormMain& main) {
  ProcessObjects& process = Process();
  ecu::EcuLink* link = process.link;
  if (link == nullptr || !OpenAndConnect(*link, false)) {
    process.doNotRun = 1;
    MessageBoxes::ShowError(&main, Text(main, "MessErrConn"), ApplicationTitle(),
                            LinkFailureText());
    return;
  }
  if (!link->ReadIdentification(&process.identification)) {
    // At start-up a Connect nobody answered ends here: the reason says so.
    MessageBoxes::ShowError(&main, Text(main, "MessErrVersioneCpu"), main.windowTitle(),
                            LinkFailureText());
    link->Disconnect();
    process.doNotRun = 1;
    return;
  }
  if (!IsServedEcu(process.identification)) {
    MessageBoxes::ShowError(&main, Text(main, "MessCpuErrata"),
                            Text(main, "LabelStatoErrore") + QStringLiteral(" ") +
                                QString::number(process.identification.typeCode));
    link->Disconnect();
    process.doNotRun = 1;
    return;
  }

  // Variant 2 is the reduced ECU: the store is told, the optional-configuration page becomes 1,
  // and the indicator and diagnosis entries are hidden.
  const bool reduced = process.identification.variant == 2;
  if (process.store != nullptr) process.store->SetVariantFlag(reduced);
  if (reduced) {
    main.SetOptionalPage(1);
    main.HideEntry(TFormMain::kIndicatore);
    main.HideEntry(TFormMain::kDiagnosi);
  } else {
    main.SetOptionalPage(0);
  }
  // The progress window made at start-up is the active window: it follows.
  if (process.store == nullptr) return;
  // qobject_cast gives nullptr when there is no wait window or it is not a TFormAttesa; the read
  // then runs without progress and cannot be stopped.
  auto* progress = qobject_cast<TFormAttesa*>(main.StartupWaitWindow());
  if (!ReadEverything(*process.store, progress)) {
    // progress cannot be null here, because ReadEverything returns true whenever it is given
    // nullptr.
    progress->hide();
    ReportStoppedRead(main, *process.store);
    return;
  }
  KeepSnapshot();
}

void ManualConnection(TFormMain& main) {
  ProcessObjects& process = Process();
  ecu::EcuLink* link = process.link;
  if (link == nullptr || !OpenAndConnect(*link, true)) {
    MessageBoxes::ShowError(&main, Text(main, "MessErrConn"), main.windowTitle(),
                            LinkFailureText());
    return;
  }
  if (!link->ReadIdentification(&process.identification)) {
    MessageBoxes::ShowError(&main, Text(main, "MessErrVersioneCpu"), main.windowTitle(),
                            LinkFailureText());
    link->Disconnect();
    return;
  }
  if (!IsServedEcu(process.identification)) {
    MessageBoxes::ShowError(&main, Text(main, "MessCpuErrata"), main.windowTitle());
    link->Disconnect();
    return;
  }

  // The main window is drawn before the read begins, so it is not left blank while the progress
  // window is up.
  main.repaint();
  TFormAttesa progress(&main);
  progress.SetTexts(Text(main, "FinestraCaricaDati"), Text(main, "LabelCaricaDati"),
                    Text(main, "MessCompletato"));
  progress.OfferCancel(Text(main, "ButtonAnnulla"));
  // The feature bit can only show the indicator entry, never hide it.
  if ((process.identification.featureFlags & kOriginalIndicatorFeature) != 0 &&
      !main.EntryVisible(TFormMain::kIndicatore)) {
    main.ShowEntry(TFormMain::kIndicatore);
  }
  progress.ShowAndPaint();
  // With no store, the read counts as whole and KeepSnapshot then returns without doing anything.
  const bool whole = process.store == nullptr || ReadEverything(*process.store, &progress);
  progress.close();
  if (whole) {
    KeepSnapshot();
  } else {
    ReportStoppedRead(main, *process.store);
  }
  // Gives focus back to the main window once the progress window has closed.
  main.activateWindow();
}

void DisconnectEcu(TFormMain& main) {
  // The status panel reads "not connected" even when there is no link to disconnect.
  if (Process().link != nullptr) Process().link->Disconnect();
  main.SetStatusPanel(TFormMain::kPanelConnection, Text(main, "MessNoConn"));
}

void ConnectionStateChanged(TFormMain& main, bool connected) {
  ProcessObjects& process = Process();
  // In demo mode there is no ECU, so connection news changes nothing.
  if (process.demoMode) return;
  // News that the link itself already contradicts (a connection made and
  // dropped again before the news arrived) is stale: the window keeps
  // showing the truth.
  if (process.link != nullptr && (process.link->IsConnected() != 0) != connected) return;

  if (!connected) {
    main.SetStatusPanel(TFormMain::kPanelConnection, Text(main, "MessNoConn"));
    SetConnectionActions(main, false);
    main.SetStatusPanel(TFormMain::kPanelPort, QString());
    MessageBoxes::ShowError(&main, Text(main, "MessErrConn"), main.windowTitle(),
                            LinkFailureText());
    // Losing the connection ends the program once the error has been shown.
    RequestTermination();
    return;
  }
  main.SetStatusPanel(TFormMain::kPanelConnection, Text(main, "MessConn"));
  SetConnectionActions(main, true);
  // With no link, port 0 is shown, which reads "COM1".
  const int port = process.link != nullptr ? process.link->GetPortInUse() : 0;
  main.SetStatusPanel(TFormMain::kPanelPort, PortText(port));
  if (QAction* reload = main.Action(QStringLiteral("MenuRileggi"))) {
    const QAction* disconnect = main.Action(QStringLiteral("ActionDisconnetti"));
    // Reload follows Disconnect's enabled state, which SetConnectionActions has just set to true.
    reload->setEnabled(disconnect != nullptr && disconnect->isEnabled());
  }
  main.repaint();
}

}  // namespace Connection
