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
    QString typeName{};   // what the types are, for the panel's type list: "视频"
    QString folder{};     // where the panel opens; empty: where the last one was
    bool files = true;
    bool folders = false;
    bool multiple = false;
};

// What a save panel offers: the proposed name and, for a file of one type,
// its filter and the suffix added to a name typed without one.
struct SavePanel {
    QString title{};
    QString name{};
    QString filter{};  // as a Qt name filter, "CSV (*.csv)"; empty: any name
    QString suffix{};  // without the dot; empty: none added
};

// A window-modal message with its buttons, the first one the default.
struct Alert {
    QString title{};
    QString text{};
    QString informative{};  // the smaller text below; empty: none
    QStringList buttons{};
};

// The operator's panels and alerts. The real one shows widgets; tests script
// the answers.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Runs the panel modally: the chosen files and folders, none when cancelled.
    virtual std::optional<QList<QUrl>> open(const OpenPanel& panel) = 0;
    // Runs the save panel modally: the chosen place, none when cancelled.
    virtual std::optional<QUrl> save(const SavePanel& panel) = 0;
    // Shows the alert: the index of the button pressed, none when it was closed otherwise.
    virtual std::optional<int> alert(const Alert& alert) = 0;
};

// Answers panels and alerts from scripts, in order, and keeps what it was
// shown. A panel or alert beyond its script is cancelled.
class ScriptedDialogs final : public Dialogs {
  public:
    std::optional<QList<QUrl>> open(const OpenPanel& panel) override {
        shown.append(panel);
        if (answers.isEmpty()) return std::nullopt;
        return answers.takeFirst();
    }
    std::optional<QUrl> save(const SavePanel& panel) override {
        saves.append(panel);
        if (saveAnswers.isEmpty()) return std::nullopt;
        return saveAnswers.takeFirst();
    }
    std::optional<int> alert(const Alert& alert) override {
        alerts.append(alert);
        if (alertAnswers.isEmpty()) return std::nullopt;
        return alertAnswers.takeFirst();
    }

    QList<std::optional<QList<QUrl>>> answers;
    QList<OpenPanel> shown;
    QList<std::optional<QUrl>> saveAnswers;
    QList<SavePanel> saves;
    QList<std::optional<int>> alertAnswers;
    QList<Alert> alerts;
};
