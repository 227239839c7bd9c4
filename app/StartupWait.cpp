/*
 * Shows the wait window that start-up puts over the main window, with texts from the main window's
 * messages: a plain banner in demo mode, otherwise a progress window that also offers cancelling.
 * CloseWindow removes it and hands activation back to its owner.
 */
#include "StartupWait.h"

#include <QLabel>

#include "Attendere.h"
#include "FormMain.h"

namespace StartupWait {

QWidget* CreateWindow(TFormMain& main, bool demo) {
  if (demo) {
    auto* banner = new TFormAttendere(&main);
    banner->LabelAttendere->setText(main.MessageText(QStringLiteral("LabelAttendere")));
    banner->ShowAndPaint();
    return banner;
  }
  auto* progress = new TFormAttesa(&main);
  progress->SetTexts(main.MessageText(QStringLiteral("FinestraCaricaDati")),
                     main.MessageText(QStringLiteral("LabelCaricaDati")),
                     main.MessageText(QStringLiteral("MessCompletato")));
  progress->OfferCancel(main.MessageText(QStringLiteral("ButtonAnnulla")));
  progress->ShowAndPaint();
  return progress;
}

void CloseWindow(QWidget* window) {
  if (window == nullptr) return;
  // The owner is read before the delete, because the window is gone afterwards.
  QWidget* owner = window->parentWidget();
  window->close();
  delete window;
  HandActivationBack(owner);
}

}  // namespace StartupWait
