#pragma once

#include <QString>

// A folder of one operation's own, named by a new UUID inside this user's
// private temporary folder (0700, owned by us, never the shared /tmp root),
// removed with everything in it when the operation ends.
class WorkFolder {
  public:
    // Throws ShowError when the folder cannot be made or the private folder
    // is not ours alone.
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString path() const { return path_; }
    QString filePath(const QString& name) const;

  private:
    QString path_;
};
