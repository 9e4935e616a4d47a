#pragma once

#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QList>
#include <QUrl>

// The one open panel that takes files and folders together. Qt's own
// dialogs pick either files or one folder, so this is Qt's widget dialog
// whose Open button accepts whatever is selected in its views, folders
// included; a double click still enters a folder.
class FileAndFolderDialog final : public QFileDialog {
    Q_OBJECT
  public:
    explicit FileAndFolderDialog(const OpenPanel& panel, QWidget* parent = nullptr);

    // What the operator chose, once the dialog was accepted.
    QList<QUrl> chosen() const { return chosen_; }

    void accept() override;

  private:
    QStringList selectedInViews() const;

    OpenPanel panel_;
    QList<QUrl> chosen_;
};

// The real panels and alerts, on the operator's screen.
class WidgetDialogs final : public Dialogs {
  public:
    explicit WidgetDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<QList<QUrl>> open(const OpenPanel& panel) override;
    std::optional<QUrl> save(const SavePanel& panel) override;
    std::optional<int> alert(const Alert& alert) override;

  private:
    QWidget* parent_;
};
