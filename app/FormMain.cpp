/*
 * Builds and runs the main window: named actions kept in a hash, the menu bar, a hidden status bar
 * and eight large entries laid out on a coloured client area. Construction runs in a fixed order:
 * the form, the command line, the splash, the program folder, the dictionary, the splash's
 * language choice, the wait window and, outside demo mode, the start-up connection. Menu items and
 * entries are tied to their actions by name through Action, so BuildActions must run before the
 * menus, the entries and ConnectCommands. Connection-state events are passed on to Connection,
 * screen scaling happens once at first show, and the language module kept in Process() is deleted
 * on close or destruction.
 */
#include "FormMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "AboutBox.h"
#include "CommandLine.h"
#include "ConfCar.h"
#include "Connection.h"
#include "CustomerCode.h"
#include "Events.h"
#include "GlobalData.h"
#include "LoadConfiguration.h"
#include "MainMenuEntry.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "ProcessObjects.h"
#include "Scaling.h"
#include "SessionWorker.h"
#include "Splash.h"
#include "StartupWait.h"
#include "ToolWindows.h"

namespace {
// The client area size of the design; the window's height also adds the menu bar.
constexpr int kDesignClientWidth = 804;
constexpr int kDesignClientHeight = 585;
// Matches both the Entry enum and the eight rows of kEntries.
constexpr int kMainEntryCount = 8;
// Opened from the program's own folder.
const char* const kDictionaryFile = "DizionarioVnt.dbf";

// One main entry: the label object name, its caption, the name of its action and that action's
// menu caption with its "&" mnemonic.
struct EntryDesign {
  const char* label;
  const char* caption;
  const char* action;
  const char* actionCaption;
};

// Row i serves the entry with Entry index i; BuildMenus also puts rows 0 through kIndicatore into
// the Strumenti menu.
const EntryDesign kEntries[kMainEntryCount] = {
    {"LabelVisualizza", "Visualizzazione Parametri", "ActionVisualizza", "&Visualizza parametri"},
    {"LabelConfVettura", "Configurazione Vettura", "ActionConfVett", "Configurazione V&ettura"},
    {"LabelConfOpt", "Configurazioni Opzionali", "ActionConfOp", "Configurazione &Opzionali"},
    {"LabelConfSw", "Configurazione software", "ActionConfSoftware", "Configurazione &Software"},
    {"LabelDiagnosi", "Diagnosi", "ActionDiagnosi", "&Diagnosi"},
    {"LabelIndicatore", "Indicatore originale", "ActionIndicOrig", "&Indicatore originale"},
    {"LabelFile", "Gestione File", "ActionGestioneFile", "&Gestione Files"},
    {"LabelUscita", "Uscita", "ActionEsci", "&Esci"},
};

// Without autoFillBackground, the Window colour set in the palette would not be painted.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, colour);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}
}  // namespace

TFormMain::TFormMain(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
  // The window is registered before Construct runs; the destructor clears the registration only if
  // it still points to this window.
  Process().mainWindow = this;
  Construct(arguments);
}

TFormMain::~TFormMain() {
  // The destructor and closeEvent both delete and null the language module, so whichever runs
  // second finds nullptr and deletes nothing.
  if (Process().language != nullptr) {
    delete Process().language;
    Process().language = nullptr;
  }
  if (Process().mainWindow == this) Process().mainWindow = nullptr;
}

void TFormMain::Construct(const QStringList& arguments) {
  ProcessObjects& process = Process();

  // M1: the form; no message texts yet; no ECU variant known.
  BuildForm();
  // MessageText stays empty until a language is applied.
  messages_.clear();
  if (process.store != nullptr) process.store->SetVariantFlag(false);

  // M2: the command line.
  const CommandLineOptions options = EvaluateCommandLine(arguments);
  process.demoMode = options.demo;
  // No communication gives the same state as a reduced ECU: the variant flag set and optional page
  // 1.
  if (options.noComm) {
    if (process.store != nullptr) process.store->SetVariantFlag(true);
    optionalPage_ = 1;
  }

  // M3.
  entryCount_ = kMainEntryCount;

  // M4: the splash.
  auto* splash = new TFormSplash(this);
  splash->LoadPicture();

  // M5: the main folder is always the program's own.
  QString programFolder = ProgramFolder();
  // Trailing separators are removed, but a one-character path is kept: "C:/prog//" becomes
  // "C:/prog", while "/" stays "/".
  while (programFolder.size() > 1 &&
         (programFolder.endsWith(QLatin1Char('/')) || programFolder.endsWith(QLatin1Char('\\')))) {
    programFolder.chop(1);
  }
  if (process.settings != nullptr)
    process.settings->SetPath(GlobalData::kMainFolder, programFolder);

  // M6: the dictionary.
  auto* language = new TModuloLingua(qApp);
  process.language = language;
  // On failure, termination is requested, the module is marked unusable and the rest of the
  // construction (splash choice, wait window, connection) is skipped.
  if (!language->Open(programFolder, QLatin1String(kDictionaryFile))) {
    MessageBoxes::ShowError(
        this,
        QStringLiteral(
            "Errore critico: problemi col database multilingua.\nImpossibile continuare."),
        ApplicationTitle());
    RequestTermination();
    language->SetUsable(false);
    return;
  }
  language->SetUsable(true);
  language->Activate();

  // M7: a splash button per language; the language items apply to this window.
  QString mainFolder = programFolder;
  // A main folder stored in the settings replaces the program folder for the splash buttons.
  if (process.settings != nullptr) process.settings->GetPath(GlobalData::kMainFolder, mainFolder);
  const QStringList fields = language->LanguageFields();
  const QList<QAction*> items = language->PopupMenuLingue()->actions();
  // Field i pairs with item i of the language menu, so the menu needs at least as many items as
  // there are fields.
  for (int i = 0; i < fields.size(); ++i) {
    splash->AddLanguageButton(fields.at(i), items.at(i)->text(), i, mainFolder);
  }
  // Connected before SelectLanguage below, so the splash's choice reaches this window through
  // OnLanguageActivated.
  connect(language, &TModuloLingua::LanguageActivated, this, &TFormMain::OnLanguageActivated);

  // M8: the language menu on the right mouse button.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &TFormMain::ShowLanguageMenu);

  // M9: the arrow on the first entry.
  MarkEntry(kVisualizza);

  // M10-M12: the splash chooses the language.
  const int stored =
      process.settings != nullptr ? process.settings->GetSetting(GlobalData::kLanguage) : 0;
  splash->SetPrompt(*language, stored);
  splash->exec();
  const int chosen = splash->Tag();
  // A Tag outside 0 to count-1 falls back to the stored language; with three languages, a Tag of 5
  // or -1 selects the stored one.
  language->SelectLanguage(chosen >= 0 && chosen < language->LanguageCount() ? chosen : stored);
  language->Deactivate();
  delete splash;

  // M13-M14: the wait window, closed at the first idle moment.
  waitWindow_ = StartupWait::CreateWindow(*this, process.demoMode);
  // (A wait for the ECU's answer runs the event loop: not idle yet.)
  QTimer::singleShot(0, this, [this] {
    session::WhenNotWaiting(this, [this] {
      StartupWait::CloseWindow(waitWindow_);
      // From here on StartupWaitWindow returns nullptr.
      waitWindow_ = nullptr;
    });
  });

  // M15.
  SetBackground(centralWidget(), QColor(0x80, 0x80, 0x80));
  HideEntry(kIndicatore);

  // M16: the start-up connection, or the demo without any ECU.
  if (!process.demoMode) {
    // Runs inside the constructor, before the window is first shown.
    Connection::StartupConnection(*this);
  } else if (process.store != nullptr && process.store->VariantFlag()) {
    HideEntry(kIndicatore);
    HideEntry(kDiagnosi);
  }
}

void TFormMain::BuildForm() {
  setObjectName(QStringLiteral("TFormMain"));
  setWindowTitle(QStringLiteral("Nome programma"));
  QFont font = this->font();
  font.setPixelSize(11);
  setFont(font);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  SetBackground(client, QColor(0x00, 0x80, 0x80));
  // The client area's events, and below those of the whole application, pass through this window's
  // eventFilter.
  client->installEventFilter(this);

  BuildActions();
  BuildMenus();
  BuildStatusBar();
  BuildEntries();
  ConnectCommands();

  // The menu bar's height is added so that the client area itself gets the design height.
  resize(kDesignClientWidth, kDesignClientHeight + menuBar()->sizeHint().height());
  layout()->activate();
  qApp->installEventFilter(this);
}

void TFormMain::BuildEntries() {
  QWidget* client = centralWidget();
  LabelMenu = new QLabel(QString::fromUtf8("MENU' PRINCIPALE"), client);
  LabelMenu->setObjectName(QStringLiteral("LabelMenu"));
  LabelMenu->setFont(MainEntryFont());
  QPalette red = LabelMenu->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  LabelMenu->setPalette(red);
  LabelMenu->adjustSize();

  for (int i = 0; i < kMainEntryCount; ++i) {
    auto* entry = new MainMenuEntry(QLatin1String(kEntries[i].label),
                                    QString::fromUtf8(kEntries[i].caption), i, client);
    // Marks the entry only when it changes, so hovering over the current entry does nothing.
    connect(entry, &MainMenuEntry::Pointed, this, [this](int index) {
      if (index != CurrentEntry()) MarkEntry(index);
    });
    connect(entry, &MainMenuEntry::Clicked, this,
            [this](int index) { entryActions_.at(index)->trigger(); });
    entries_.append(entry);
    // Relies on BuildActions having run first; BuildForm calls it earlier.
    entryActions_.append(Action(QLatin1String(kEntries[i].action)));
  }

  // The arrow: a white right arrow, the nearest Unicode glyph to the symbol
  // font's arrow.
  LabelFreccia = new QLabel(QString(QChar(0x21E8)), client);
  LabelFreccia->setObjectName(QStringLiteral("LabelFreccia"));
  QFont arrow;
  // DejaVu Sans is tried first and Wingdings is used only if it is missing.
  arrow.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Wingdings")});
  arrow.setPixelSize(37);
  arrow.setBold(true);
  LabelFreccia->setFont(arrow);
  QPalette yellow = LabelFreccia->palette();
  yellow.setColor(QPalette::WindowText, QColor(255, 255, 0));
  LabelFreccia->setPalette(yellow);
  LabelFreccia->adjustSize();
  LabelFreccia->setProperty("Tag", 0);

  // Design places; the layout and the centring replace them.
  LabelMenu->move(250, 0);
  // Entry i is placed at y = 116 + 58 * i, so entry 0 is at 116 and entry 7 at 522. The arrow
  // starts level with entry 0.
  for (MainMenuEntry* entry : entries_) entry->move(230, entry->Tag() * 58 + 116);
  LabelFreccia->move(180, 116);
}

QAction* TFormMain::NewAction(const QString& name, const QString& caption) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  // QHash::insert replaces an earlier action of the same name in the lookup; the old action stays
  // a child of this window.
  actions_.insert(name, action);
  return action;
}

QAction* TFormMain::Action(const QString& name) const {
  // Returns nullptr for a name that was never registered.
  return actions_.value(name);
}

void TFormMain::BuildActions() {
  for (const EntryDesign& entry : kEntries) {
    NewAction(QLatin1String(entry.action), QString::fromUtf8(entry.actionCaption));
  }
  // ActionEsci was created in the loop above, so the lookup cannot be null.
  Action(QStringLiteral("ActionEsci"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  NewAction(QStringLiteral("ActionApri"), QStringLiteral("&Apri"));
  NewAction(QStringLiteral("ActionSalva"), QStringLiteral("&Salva"));
  NewAction(QStringLiteral("MenuConfronta"), QStringLiteral("&Confronta configurazioni"));
  NewAction(QStringLiteral("MenuSchedaVettura"), QStringLiteral("Scheda &vettura..."));
  NewAction(QStringLiteral("MenuRapporto"), QStringLiteral("&Rapporto..."));
  NewAction(QStringLiteral("MenuOfficina"), QStringLiteral("Dati dell'&officina..."));
  NewAction(QStringLiteral("ActionVerifica"), QStringLiteral("Verifica &carburazione gas"));
  NewAction(QStringLiteral("MenuApriRegistrazione"), QStringLiteral("Apri re&gistrazione..."));
  NewAction(QStringLiteral("MenuGrafico"), QStringLiteral("G&rafico parametri"));
  NewAction(QStringLiteral("ActionStampa"), QStringLiteral("Stam&pa"))->setVisible(false);
  QAction* connetti = NewAction(QStringLiteral("ActionConnetti"), QStringLiteral("&Connetti"));
  connetti->setToolTip(QStringLiteral("Connetti la centralina"));
  connetti->setStatusTip(connetti->toolTip());
  QAction* disconnetti =
      NewAction(QStringLiteral("ActionDisconnetti"), QStringLiteral("&Disconnetti"));
  disconnetti->setToolTip(QStringLiteral("Disconnetti la centralina"));
  disconnetti->setStatusTip(disconnetti->toolTip());
  // Disconnect and reload start disabled; ConnectionStateChanged enables them once a connection is
  // reported.
  disconnetti->setEnabled(false);
  NewAction(QStringLiteral("MenuRileggi"), QStringLiteral("Ricarica tutti i dati"))
      ->setEnabled(false);
  NewAction(QStringLiteral("ActionCli"), QStringLiteral("Cliente"));
  NewAction(QStringLiteral("MenuAbout"), QStringLiteral("Informazioni su..."))
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

  // "Gestione Files" in the Strumenti menu has a caption of its own but does,
  // shows and hides what its action does.
  QAction* files = Action(QStringLiteral("ActionGestioneFile"));
  // Triggering the copy triggers ActionGestioneFile, and every change to that action copies its
  // visibility and enabled state over.
  QAction* dati = NewAction(QStringLiteral("MenuDati"), files->text());
  connect(dati, &QAction::triggered, files, &QAction::trigger);
  connect(files, &QAction::changed, dati, [files, dati] {
    dati->setVisible(files->isVisible());
    dati->setEnabled(files->isEnabled());
  });

  // The settings menu is kept hidden and disabled; its items do nothing.
  for (const auto& [name, caption] : {std::pair{"MenuComPort", "&Porta Seriale"},
                                      {"MenuMostraTutte", "&Mostra tutte"},
                                      {"MenuNascondiTutte", "&Nascondi tutte"},
                                      {"MenuLingue", "Pulsanti selezione &lingue"},
                                      {"MenuConnessione", "Pulsanti connessione"},
                                      {"MenuPulsanti", "&Pulsanti funzione"}}) {
    // These items are registered only so that the menus and Action can find them; no handler is
    // connected to them.
    NewAction(QLatin1String(name), QString::fromUtf8(caption));
  }
}

void TFormMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // The menu's own action is registered under the menu's name, so Action("MenuFile") can hide or
  // disable a whole menu.
  const auto menu = [this, bar](const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    actions_.insert(QLatin1String(name), m->menuAction());
    return m;
  };

  QMenu* file = menu("MenuFile", "File");
  file->addAction(Action(QStringLiteral("ActionApri")));
  file->addAction(Action(QStringLiteral("ActionSalva")));
  file->addAction(Action(QStringLiteral("MenuConfronta")));
  file->addAction(Action(QStringLiteral("MenuSchedaVettura")));
  file->addAction(Action(QStringLiteral("MenuRapporto")));
  file->addAction(Action(QStringLiteral("MenuOfficina")));
  file->addAction(Action(QStringLiteral("MenuApriRegistrazione")));
  file->addAction(Action(QStringLiteral("ActionStampa")));
  file->addSeparator();
  file->addAction(Action(QStringLiteral("ActionEsci")));

  QMenu* cpu = menu("MenuCpu", "Centralina");
  cpu->addAction(Action(QStringLiteral("ActionConnetti")));
  cpu->addAction(Action(QStringLiteral("ActionDisconnetti")));
  cpu->addSeparator();
  cpu->addAction(Action(QStringLiteral("MenuRileggi")));
  cpu->addAction(Action(QStringLiteral("ActionCli")));

  QMenu* tools = menu("MenuStrumenti", "Strumenti");
  // Only entries 0 through kIndicatore (six of them) go in this menu; file management appears as
  // MenuDati, and exit appears in File.
  for (int i = 0; i <= kIndicatore; ++i)
    tools->addAction(Action(QLatin1String(kEntries[i].action)));
  tools->addAction(Action(QStringLiteral("MenuGrafico")));
  tools->addAction(Action(QStringLiteral("MenuDati")));
  tools->addSeparator();
  tools->addAction(Action(QStringLiteral("ActionVerifica")));

  QMenu* config = menu("MenuConfig", "&Impostazioni");
  config->addAction(Action(QStringLiteral("MenuComPort")));
  QMenu* bars = config->addMenu(QStringLiteral("&Barre degli strumenti"));
  bars->setObjectName(QStringLiteral("MenuBarre"));
  bars->menuAction()->setObjectName(QStringLiteral("MenuBarre"));
  actions_.insert(QStringLiteral("MenuBarre"), bars->menuAction());
  bars->addAction(Action(QStringLiteral("MenuMostraTutte")));
  bars->addAction(Action(QStringLiteral("MenuNascondiTutte")));
  bars->addSeparator();
  bars->addAction(Action(QStringLiteral("MenuLingue")));
  bars->addAction(Action(QStringLiteral("MenuConnessione")));
  bars->addAction(Action(QStringLiteral("MenuPulsanti")));
  // The whole settings menu is hidden and disabled through its menu action.
  config->menuAction()->setVisible(false);
  config->menuAction()->setEnabled(false);

  QMenu* help = menu("MenuAiuto", "Aiuto");
  help->addAction(Action(QStringLiteral("MenuAbout")));
}

void TFormMain::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBarMain"));
  // Widths in pixels, by Panel index: connection, port, language and file.
  const int widths[] = {230, 70, 100, 200};
  const char* const texts[] = {"Centralina non connessa", "", "Italiano", ""};
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(QString::fromUtf8(texts[i]), bar);
    panel->setFixedWidth(widths[i]);
    bar->addWidget(panel);
    statusPanels_.append(panel);
  }
  // Never shown; the panels are kept up to date all the same.
  bar->hide();
}

QString TFormMain::StatusPanel(int panel) const {
  // An index out of range gives an empty string; SetStatusPanel ignores it likewise.
  return panel >= 0 && panel < statusPanels_.size() ? statusPanels_.at(panel)->text() : QString();
}

void TFormMain::SetStatusPanel(int panel, const QString& text) {
  if (panel >= 0 && panel < statusPanels_.size()) statusPanels_.at(panel)->setText(text);
}

void TFormMain::ConnectCommands() {
  // Connects an action found by name to a handler run in this window's context.
  const auto on = [this](const char* name, auto handler) {
    connect(Action(QLatin1String(name)), &QAction::triggered, this, handler);
  };
  on("ActionVisualizza", [this] { ToolWindows::OpenLiveView(*this); });
  on("ActionConfVett", [this] {
    // The file panel is cleared only when the vehicle configuration window returns true.
    if (ToolWindows::OpenVehicleConfiguration(*this)) SetStatusPanel(kPanelFile, QString());
  });
  on("ActionConfOp", [this] {
    // The window gets 256 plus the last page, and the page it returns is remembered for next time.
    optionalPage_ = ToolWindows::OpenOptionalConfiguration(*this, 256 + optionalPage_);
  });
  on("ActionConfSoftware", [this] {
    softwarePage_ = ToolWindows::OpenSoftwareConfiguration(*this, 256 + softwarePage_);
  });
  on("ActionDiagnosi", [this] { ToolWindows::OpenDiagnosis(*this); });
  on("ActionIndicOrig", [this] { ToolWindows::OpenOriginalIndicator(*this); });
  on("ActionGestioneFile", [this] {
    if (ToolWindows::OpenFileManagement(*this) && Process().store != nullptr) {
      // Only the file name is shown, without its folder.
      SetStatusPanel(kPanelFile,
                     QFileInfo(PathOfStoreFileName(Process().store->FileName())).fileName());
    }
  });
  // Closing goes through closeEvent, which releases the language module.
  on("ActionEsci", [this] { close(); });
  on("ActionApri", [this] { OpenConfiguration(); });
  on("ActionSalva", [this] { SaveConfiguration(); });
  on("MenuConfronta", [this] { ToolWindows::OpenCompare(*this); });
  on("MenuSchedaVettura", [this] { ToolWindows::OpenVehicleCards(*this); });
  on("MenuRapporto", [this] { ToolWindows::OpenReport(*this); });
  on("MenuOfficina", [this] { ToolWindows::OpenWorkshop(*this); });
  on("ActionVerifica", [this] { ToolWindows::OpenCalibrationCheck(*this); });
  on("MenuApriRegistrazione", [this] { OpenRecordingFile(); });
  on("MenuGrafico", [this] { ToolWindows::OpenChart(*this); });
  on("ActionConnetti", [this] { Connection::ManualConnection(*this); });
  // Reload runs the whole manual connection again, including a fresh read of everything.
  on("MenuRileggi", [this] { Connection::ManualConnection(*this); });
  on("ActionDisconnetti", [this] { Connection::DisconnectEcu(*this); });
  on("ActionCli", [this] { CustomerCode::Enter(*this); });
  on("MenuAbout", [this] { TAboutBox::Run(this); });
}

void TFormMain::ShowLanguageMenu(const QPoint& position) {
  if (Process().language == nullptr) return;
  // The widget position is mapped to screen coordinates for the popup.
  Process().language->PopupMenuLingue()->popup(mapToGlobal(position));
}

bool TFormMain::event(QEvent* event) {
  // The connection-state event is accepted and handled here without being passed to QMainWindow.
  if (event->type() == kConnectionStateEventType) {
    event->accept();
    Connection::ConnectionStateChanged(*this,
                                       static_cast<ConnectionStateEvent*>(event)->Connected());
    return true;
  }
  return QMainWindow::event(event);
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Laid out for a screen 800 pixels wide: scaled once, when first shown.
  if (!firstShown_) {
    firstShown_ = true;
    scaled_ = ScaleToScreen(this);
    if (scaled_) {
      // The captions size themselves to their scaled fonts.
      LabelMenu->adjustSize();
      LabelFreccia->adjustSize();
      for (MainMenuEntry* entry : entries_) entry->adjustSize();
    }
    // The layout runs at the first show whether or not the window was scaled.
    RunLayout();
  }
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program and releases the language module.
  if (Process().language != nullptr) {
    delete Process().language;
    Process().language = nullptr;
  }
  // The close is always accepted.
  event->accept();
}
