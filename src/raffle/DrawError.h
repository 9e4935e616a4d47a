#pragma once

#include <QException>
#include <QString>

// A refused raffle operation (generation, roster additions, designations,
// plans, draws): one complete Chinese sentence for the operator. A QException,
// so that it survives being passed through a QFuture.
class DrawError : public QException {
  public:
    explicit DrawError(QString reason) : reason_(std::move(reason)), utf8_(reason_.toUtf8()) {}

    const QString& reason() const { return reason_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    void raise() const override { throw *this; }
    DrawError* clone() const override { return new DrawError(*this); }

  private:
    QString reason_;
    QByteArray utf8_;
};
