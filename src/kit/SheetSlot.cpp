/*
 * Keeps at most one dialog open and matches it against the wanted list at each show(). The open
 * dialog is known by kind_ and identity_, and finished_ links its end to the dismiss of the entry
 * that opened it. Cutting that link first is what lets the slot close a dialog without dismissing.
 */
#include "kit/SheetSlot.h"

#include <QDialog>

#include <algorithm>

SheetSlot::SheetSlot(std::optional<Qt::WindowModality> modality) : modality_(modality) {}

SheetSlot::~SheetSlot() {
    // The handler captures this, so it must be cut before the slot goes away.
    QObject::disconnect(finished_);
    delete dialog_;
}

void SheetSlot::show(const QList<Wanted>& wanted, const Factory& make) {
    if (dialog_) {
        // identity_ is never empty while a sheet is open, so an entry with an empty identity
        // cannot match.
        const bool still = std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& sheet) {
            return sheet.kind == kind_ && sheet.identity == identity_;
        });
        if (still) return;
        // Its value went away or names another item: it closes without
        // dismissing anything, and the next one may open.
        QObject::disconnect(finished_);
        // close() makes the dialog emit finished(); with the link still in place, dismiss would
        // run here.
        dialog_->close();
    }
    forget();
    for (const Wanted& sheet : wanted) {
        if (sheet.identity.isEmpty()) continue;
        QDialog* dialog = make(sheet.kind);
        if (!dialog) continue;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (modality_) dialog->setWindowModality(*modality_);
        finished_ = QObject::connect(dialog, &QDialog::finished, dialog, [this, dismiss = sheet.dismiss] {
            // The slot is emptied before dismiss runs, so a dismiss that leads back into show()
            // finds no open sheet.
            forget();
            if (dismiss) dismiss();
        });
        kind_ = sheet.kind;
        identity_ = sheet.identity;
        dialog_ = dialog;
        dialog->open();
        return;
    }
}

QDialog* SheetSlot::dialog() const {
    return dialog_;
}

void SheetSlot::forget() {
    QObject::disconnect(finished_);
    kind_.clear();
    identity_.clear();
    dialog_ = nullptr;
}
