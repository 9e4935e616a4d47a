#pragma once

#include <QException>
#include <QString>

// The one error that carries a failure to the operator: a complete Chinese
// sentence. A QException, so that it survives being passed through a QFuture.
class ShowError : public QException {
  public:
    explicit ShowError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    void raise() const override { throw *this; }
    ShowError* clone() const override { return new ShowError(*this); }

  private:
    QString message_;
    QByteArray utf8_;
};
