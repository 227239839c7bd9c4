/*
 * Builds the report dialog: a choice of starting points, a preview of the report document, a line
 * naming a logo that was left out, and buttons to save a PDF, print or leave. Each choice calls
 * the maker with the item's data and rebuilds the preview. Saving and printing use the data of the
 * last rebuild. The dialog owns the preview's document and replaces it on every rebuild.
 */
#include "Rapporto.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>

#include "ApplicationInfo.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "NamedWidgets.h"
#include "ReportDocument.h"
#include "Scaling.h"
#include "WindowTexts.h"

namespace {
// The buttons stand in one row along the bottom.
QRect BottomButtonPlace(int left, int width) {
  // Buttons 34 high at top 494 end at 528, leaving 12 pixels above the 540-pixel bottom edge.
  return {left, 494, width, 34};
}
}  // namespace

TFormRapporto::TFormRapporto(Maker maker, const QList<QPair<QString, QString>>& starts,
                             TModuloLingua* language, QWidget* parent)
    : QDialog(parent), maker_(std::move(maker)) {
  setObjectName(QStringLiteral("FormRapporto"));
  setWindowTitle(QStringLiteral("Rapporto di intervento"));
  // Fits an 800 x 600 screen with its title bar.
  setFixedSize(760, 540);
  LabelModificheDa = new QLabel(QStringLiteral("Modifiche da:"), this);
  LabelModificheDa->setObjectName(QStringLiteral("LabelModificheDa"));
  LabelModificheDa->setGeometry(16, 12, 200, 28);
  ComboModificheDa = new QComboBox(this);
  ComboModificheDa->setObjectName(QStringLiteral("ComboModificheDa"));
  ComboModificheDa->setGeometry(220, 12, 524, 28);
  // Each pair gives the text shown and the value handed to the maker when that item is chosen.
  for (const auto& [text, since] : starts) ComboModificheDa->addItem(text, since);
  Anteprima = new QTextBrowser(this);
  Anteprima->setObjectName(QStringLiteral("Anteprima"));
  Anteprima->setGeometry(16, 48, 728, 412);
  LabelLogoEscluso = new QLabel(this);
  LabelLogoEscluso->setObjectName(QStringLiteral("LabelLogoEscluso"));
  LabelLogoEscluso->setGeometry(16, 464, 728, 24);
  // Empty until a logo problem is found; the red colour marks it as a warning.
  LabelLogoEscluso->setStyleSheet(QStringLiteral("color: #b00000"));
  ButtonSalvaPdf = ui::MakeButton(this, "ButtonSalvaPdf", QStringLiteral("Salva &PDF..."),
                                  BottomButtonPlace(16, 200));
  ButtonStampa = ui::MakeButton(this, "ButtonStampa", QStringLiteral("S&tampa..."),
                                BottomButtonPlace(226, 200));
  ButtonEsci =
      ui::MakeButton(this, "ButtonEsci", QStringLiteral("&Esci"), BottomButtonPlace(604, 140));

  if (language != nullptr) {
    ApplyWindowTexts(*language,
                     {{QStringLiteral("RapTitolo"), 40, SetTitleOf(this)},
                      {QStringLiteral("LabelModificheDa"), 25, SetTextOf(LabelModificheDa)},
                      {QStringLiteral("ButtonSalvaPdf"), 25, SetTextOf(ButtonSalvaPdf)},
                      {QStringLiteral("ButtonStampa"), 25, SetTextOf(ButtonStampa)},
                      {QStringLiteral("ButtonEsci"), 20, SetTextOf(ButtonEsci)},
                      {QStringLiteral("MessErrRapporto"), 70, StoreIn(&saveFailed_)},
                      {QStringLiteral("FiltroPdf"), 40, StoreIn(&pdfFilter_)},
                      {QStringLiteral("MessLogoEscluso"), 50, StoreIn(&logoLeftOut_)}});
  }
  // activated fires only on a user's choice, not on items added in code.
  connect(ComboModificheDa, &QComboBox::activated, this, &TFormRapporto::Aggiorna);
  connect(ButtonSalvaPdf, &QPushButton::clicked, this, &TFormRapporto::SalvaPdf);
  connect(ButtonStampa, &QPushButton::clicked, this, &TFormRapporto::Stampa);
  connect(ButtonEsci, &QPushButton::clicked, this, &QDialog::reject);
  ScaleToScreen(this);
  // Fills the preview for the first item; with no items, the maker receives an empty text.
  Aggiorna();
}

TFormRapporto::~TFormRapporto() = default;

void TFormRapporto::Aggiorna() {
  // The data is kept so that saving and printing use what the preview shows.
  data_ = maker_(ComboModificheDa->currentData().toString());
  // A logo the report cannot print is said under the preview, with why.
  const QString& file = data_.workshop.logoFile;
  const QString problem = LoadLogo(file).problem;
  const QString said = problem.isEmpty() ? QString()
                                         : logoLeftOut_ + QLatin1Char(' ') +
                                               QFileInfo(file).fileName() + QStringLiteral(": ") +
                                               problem;
  // The text is shortened in the middle to fit the label's width, while the tooltip keeps the
  // whole native path and the problem.
  LabelLogoEscluso->setText(LabelLogoEscluso->fontMetrics().elidedText(
      said, Qt::ElideMiddle, LabelLogoEscluso->width()));
  LabelLogoEscluso->setToolTip(problem.isEmpty() ? QString()
                                                 : QDir::toNativeSeparators(file) +
                                                       QStringLiteral(": ") + problem);
  // The preview lets go of the old document before it is destroyed.
  std::unique_ptr<QTextDocument> document = MakeReportDocument(data_);
  Anteprima->setDocument(document.get());
  document_ = std::move(document);
}

bool TFormRapporto::SaveTo(const QString& path) {
  QString why;
  // The reason from WriteReportPdf is shown under the dictionary's failure message.
  if (WriteReportPdf(data_, path, &why)) return true;
  MessageBoxes::ShowError(this, saveFailed_, windowTitle(), why);
  return false;
}

void TFormRapporto::SalvaPdf() {
  QString name = data_.texts.title;
  if (data_.card) name += QLatin1Char(' ') + QString::fromStdString(data_.card->plate);
  // A slash in a plate would read as a folder, so "Rapporto AB/123" becomes "Rapporto AB-123.pdf".
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  const QString path = QFileDialog::getSaveFileName(
      this, ButtonSalvaPdf->text().remove(QLatin1Char('&')),
      QDir::home().filePath(name + QStringLiteral(".pdf")), pdfFilter_);
  // An empty path means the dialog was cancelled.
  if (!path.isEmpty()) SaveTo(path);
}

void TFormRapporto::Stampa() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  // A cancelled print dialog prints nothing.
  if (dialog.exec() != QDialog::Accepted) return;
  PrintReport(data_, printer);
}
