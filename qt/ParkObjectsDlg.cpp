#include "qt/ParkObjectsDlg.h"

#include <algorithm>

#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

#include "qt/ParkObjectsModel.h"
#include "qt/RestoreWindowRect.h"
#include "ui_ParkObjectsDlg.h"

namespace quarvel {

namespace {

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A fitted column is never wider than this; room is left between it and the next.
constexpr int kMaxFittedWidth = 420, kColumnGap = 12;

}  // namespace

CParkObjectsDlg::CParkObjectsDlg(ParkObjectsFlow& flow, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ParkObjectsDlg>()), flow_(flow) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setWindowTitle(QString::fromLatin1(ParkObjectsFlow::Caption()));

  ui_->pathValue->SetPath(Text(flow_.PathText()));
  ui_->kindValue->setText(Text(flow_.KindText()));
  ui_->packedValue->setText(Text(flow_.PackedText()));
  ui_->checksumValue->setText(Text(flow_.ChecksumText()));
  const std::string problems = flow_.ProblemsText();
  ui_->problemsValue->setText(Text(problems));
  ui_->infoLayout->setRowVisible(ui_->problemsValue, !problems.empty());
  const std::string note = flow_.OpenRct2Note();
  ui_->openRct2Note->setText(Text(note));
  ui_->openRct2Note->setVisible(!note.empty());
  ui_->extractButton->setText(QString::fromLatin1(ParkObjectsFlow::ExtractButtonText()));

  model_ = new ParkObjectsModel(flow_, this);
  QTreeView* list = ui_->needList;
  list->setModel(model_);
  QHeaderView* header = list->header();
  header->setSectionsMovable(false);
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setStretchLastSection(true);
  for (int column = 0; column < kParkObjectsColumnCount; ++column) {
    list->setColumnHidden(column, !flow_.ShowsColumn(column));
    if (kParkObjectsColumns[column].initialWidth >= 0)
      header->resizeSection(column, kParkObjectsColumns[column].initialWidth);
  }
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) { flow_.SortByColumn(column); });
  connect(ui_->extractButton, &QPushButton::clicked, this, [this] { flow_.Extract(); });
  connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::accept);

  flow_.SetView(this);
  ShowMatches();
  FitColumns();
  resize(QSize(kParkObjectsOpeningSize.width, kParkObjectsOpeningSize.height).expandedTo(minimumSizeHint()));
  RestoreWindowRect(this, ParkObjectsStoredRect());
  ui_->closeButton->setFocus();
}

CParkObjectsDlg::~CParkObjectsDlg() {
  flow_.SetView(nullptr);
  ui_->needList->setModel(nullptr);
}

void CParkObjectsDlg::done(int result) {
  CloseParkObjectsAt(WindowRectOf(this));
  QDialog::done(result);
}

QTreeView* CParkObjectsDlg::NeedList() const { return ui_->needList; }
QPushButton* CParkObjectsDlg::ExtractButton() const { return ui_->extractButton; }
QPushButton* CParkObjectsDlg::CloseButton() const { return ui_->closeButton; }
CPathLabel* CParkObjectsDlg::FolderValue() const { return ui_->folderValue; }
QLabel* CParkObjectsDlg::SummaryValue() const { return ui_->summaryValue; }
QLabel* CParkObjectsDlg::ExtractHint() const { return ui_->extractHint; }

void CParkObjectsDlg::ShowMatches() {
  ui_->folderValue->SetPath(Text(flow_.FolderText()));
  ui_->summaryValue->setText(Text(flow_.SummaryText()));
  ui_->extractButton->setEnabled(flow_.CanExtract());
  ui_->extractHint->setText(Text(flow_.ExtractHint()));
  model_->Reload();
  QHeaderView* header = ui_->needList->header();
  header->setSortIndicatorShown(flow_.SortColumn() >= 0);
  header->setSortIndicator(flow_.SortColumn(), flow_.ArrowOf(flow_.SortColumn()) == SortArrow::Down
                                                   ? Qt::DescendingOrder
                                                   : Qt::AscendingOrder);
}

void CParkObjectsDlg::FitColumns() {
  QTreeView* list = ui_->needList;
  for (int column = 0; column + 1 < kParkObjectsColumnCount; ++column) {
    if (list->isColumnHidden(column)) continue;
    list->resizeColumnToContents(column);
    list->setColumnWidth(column, std::min(list->columnWidth(column) + kColumnGap, kMaxFittedWidth));
  }
}

}  // namespace quarvel
