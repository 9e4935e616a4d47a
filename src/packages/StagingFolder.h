#pragma once

#include <QString>

#include <string>
#include <vector>

// The hidden folder beside a package's target in which the package is
// built. It is removed when it goes out of scope unless it was moved into
// place, and remembers the files and folders made in it so that they can be
// flushed before it moves.
class StagingFolder {
  public:
    // Makes the folder; throws ShowError when it cannot.
    explicit StagingFolder(std::string path);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::string& path() const { return path_; }
    // The folder at `relative` inside, made with any missing parents.
    std::string folder(const std::string& relative);
    // Makes the folder `path` inside; its parent must exist.
    void makeFolder(const std::string& path);
    // Copies a regular file into the folder, to be flushed by sync().
    void copyFile(const std::string& from, const std::string& to, const QString& name);
    // Flushes every file copied, then every folder made, the deepest first,
    // then the staging folder itself.
    void sync() const;
    // Moves the whole folder to `target`; false when something is there.
    bool moveTo(const std::string& target, const QString& name);

  private:
    std::string path_;
    std::vector<std::string> folders_;
    std::vector<std::string> files_;
    bool moved_ = false;
};
