#include "kit/Placeholder.h"

#include "kit/Theme.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

Placeholder::Placeholder(const QString& objectName, const QString& note, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Without a note the widget stays blank, with only its empty layout.
    if (note.isEmpty()) return;
    auto* text = new QLabel(note, this);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(Theme::font(Theme::TextStyle::caption));
    text->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    column->addWidget(text);
}

PlaceholderSheet::PlaceholderSheet(const QString& objectName, const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    // The sheet deletes itself once closed, so it must be made with new, and a plain pointer to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setFont(Theme::font(Theme::TextStyle::headline));
    column->addWidget(heading);
    auto* note = new QLabel(QStringLiteral("此功能将在后续版本提供。"), this);
    note->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    column->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("sheetClose"));
    // Close has the reject role, so the box emits rejected() for it, never accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(420, 180);
}
