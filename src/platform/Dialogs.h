#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What an open panel offers the operator.
struct OpenPanel {
    QString title{};
    QStringList types{};  // MIME type names of the files offered; empty: any file
    bool files = true;
    bool folders = false;
    bool multiple = false;
};

// The operator's panels and alerts. The real one shows widgets; tests script
// the answers.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Runs the panel modally: the chosen files and folders, none when cancelled.
    virtual std::optional<QList<QUrl>> open(const OpenPanel& panel) = 0;
};

// Answers panels from a script, in order, and keeps what it was shown. A
// panel beyond the script is cancelled.
class ScriptedDialogs final : public Dialogs {
  public:
    std::optional<QList<QUrl>> open(const OpenPanel& panel) override {
        shown.append(panel);
        if (answers.isEmpty()) return std::nullopt;
        return answers.takeFirst();
    }

    QList<std::optional<QList<QUrl>>> answers;
    QList<OpenPanel> shown;
};
