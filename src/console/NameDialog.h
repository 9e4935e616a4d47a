#pragma once

#include "console/ConsoleState.h"

#include <QDialog>

class Console;
class QLabel;
class QLineEdit;
class QPushButton;

// The small sheet that names a new project, renames the current one, or adds
// a web page by name and address. Its fields are the console's drafts.
class NameDialog final : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* invalidAddress = "请输入有效的 HTTP 或 HTTPS 网址。";

    NameDialog(Console& console, Dialog kind, QWidget* parent);

  private:
    void follow();
    void confirm();

    Console& console_;
    Dialog kind_;
    QLineEdit* name_;
    QLineEdit* address_ = nullptr;
    QLabel* error_;
    QPushButton* confirm_;
};
