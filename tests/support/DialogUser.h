#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <utility>

namespace chua::test {

// Answers the real dialogs as a user would: types `typed` into the next export dialog (of
// type `filter` when given) and confirms it; asked whether to replace a file, keeps the
// question and answers `replace`. A file dialog still open after a No is cancelled.
class DialogUser {
 public:
  DialogUser(QString typed, QString filter, bool replace)
      : typed_(std::move(typed)), filter_(std::move(filter)), replace_(replace) {
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Look(); });
    poll_.start(10);
  }
  const QString& question() const { return question_; }

 private:
  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
      question_ = box->text();
      box->button(replace_ ? QMessageBox::Yes : QMessageBox::No)->click();
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog || !dialog->isVisible()) return;
    if (typedOnce_) {
      dialog->reject();
      return;
    }
    typedOnce_ = true;
    if (!filter_.isEmpty()) dialog->selectNameFilter(filter_);
    // Into the folder, the name typed in its field (and any file picked before let go).
    dialog->selectFile(typed_);
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QFileInfo(typed_).fileName());
    // Later, from the event loop: a question it asks runs its own loop, which this poll
    // must answer.
    QMetaObject::invokeMethod(
        dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); }, Qt::QueuedConnection);
  }

  QString typed_, filter_;
  bool replace_;
  bool typedOnce_ = false;
  QString question_;
  QTimer poll_;
};

}  // namespace chua::test
