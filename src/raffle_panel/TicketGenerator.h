#pragma once

#include "raffle/TicketRule.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "生成抽奖号码": edits its own copy of a ticket rule, generates the numbers
// and hands rule and numbers to `save`. A refusal of either stays in the sheet
// in orange with the operator's edits; nothing reaches the project before a
// generation succeeds.
class TicketGenerator final : public QDialog {
    Q_OBJECT
  public:
    // Stores a generation; throws DrawError to refuse it.
    using Save = std::function<void(const TicketRule& rule, const QStringList& numbers)>;

    TicketGenerator(TicketRule rule, Save save, QWidget* parent = nullptr);

    const TicketRule& rule() const { return rule_; }
    const QString& error() const { return error_; }

    // "生成并加入名单": generate, save, close; or the refusal in the sheet.
    void generate();

  private:
    void setByCount(bool byCount);
    void setSkipped(int digit, bool skipped);
    void showError(const QString& reason);

    TicketRule rule_;
    Save save_;
    QString error_;

    QPushButton* byRange_;
    QPushButton* byCount_;
    QLabel* limitLabel_;
    QLineEdit* end_;
    QLineEdit* count_;
    QLabel* errorLine_;
};
