// The two windows that ask the user to wait: TFormAttesa, the progress window
// shown while the whole configuration is read from the ECU or a file's is
// written to it (it follows the progress events the store sends to the active
// window), and TFormAttendere, the banner shown at start-up in demo mode.
// A transfer run through the progress window (RunCancellable) can be stopped
// with its "Annulla" button or Esc, between two requests; the banner only
// asks the user to watch.
#pragma once

#include <QWidget>
#include <functional>

class ConfCar;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

class TFormAttesa : public QWidget {
  Q_OBJECT

 public:
  explicit TFormAttesa(QWidget* owner = nullptr);

  // The word shown after the percentage.
  void SetCompletionText(const QString& text) { completion_ = text; }
  // The caption, the message line (cut with its whole text as tooltip when
  // the line is too short for it) and the completion word.
  void SetTexts(const QString& caption, const QString& message, const QString& completion);
  // Shows the window, makes it the active one and paints it at once, so it is
  // on screen before a synchronous read starts.
  void ShowAndPaint();
  // Makes the window modal and offers its "Annulla" button (text: the
  // button's text in the user's language); call before showing it.
  void OfferCancel(const QString& text);
  // Runs transfer, a full read or write of store, with this window showing
  // its progress; "Annulla" or Esc stops it before its next request. The
  // window stays responsive meanwhile (the requests go through the session
  // worker). false when the user stopped it.
  bool RunCancellable(ConfCar& store, const std::function<void()>& transfer);
  bool CancelRequested() const { return cancelRequested_; }

  QLabel* Label1;
  QProgressBar* ProgressBar1;
  QLabel* Label2;
  QLabel* Animate1;
  QPushButton* Button1;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Cancel();

  QString completion_;
  bool cancelRequested_ = false;
};

class TFormAttendere : public QWidget {
  Q_OBJECT

 public:
  explicit TFormAttendere(QWidget* owner = nullptr);

  // Shows the banner and paints it at once.
  void ShowAndPaint();

  QLabel* LabelAttendere;
};

// Shows a window and paints it at once, after waiting (at most half a second)
// for the window system to put it on screen.
void ShowAndPaintNow(QWidget* window);
// After an owned window closed: makes its owner the active window at once,
// as the desktop does when an owned window goes away, so the main window has
// the keyboard as soon as start-up ends. (Connection news that finds no
// active window meanwhile is handed to the main window by the relay.)
void HandActivationBack(QWidget* owner);
// Places a window in the middle of the screen its owner is on.
void CentreOnScreen(QWidget* window, const QWidget* owner);
