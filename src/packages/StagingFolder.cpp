/*
 * Builds a folder tree step by step, recording each path it makes so that sync can flush it and
 * folder does not make it twice. The recorded paths lie under the staging path, so sync has to
 * come before moveTo. A move that does not succeed leaves the tree for the destructor to delete.
 */
#include "packages/StagingFolder.h"

#include "packages/FileCopy.h"
#include "packages/PackagePaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

StagingFolder::StagingFolder(std::string path) : path_(std::move(path)) {
    ::makeFolder(path_, displayPath(path_));
}

StagingFolder::~StagingFolder() {
    if (moved_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);  // never follows links
}

std::string StagingFolder::folder(const std::string& relative) {
    std::string made = path_;
    // For "a/b" this makes or finds "a" first, then "a/b", so parents enter folders_ before their
    // children and sync can walk the list backwards.
    for (const auto& part : std::filesystem::path(relative)) {
        made += "/" + part.string();
        if (std::find(folders_.begin(), folders_.end(), made) == folders_.end()) makeFolder(made);
    }
    return made;
}

void StagingFolder::makeFolder(const std::string& path) {
    ::makeFolder(path, displayPath(std::filesystem::path(path).filename().string()));
    folders_.push_back(path);
}

void StagingFolder::copyFile(const std::string& from, const std::string& to, const QString& name) {
    copyRegularFile(from, to, name);
    files_.push_back(to);
}

void StagingFolder::sync() const {
    for (const std::string& file : files_) syncFile(file, displayPath(std::filesystem::path(file).filename().string()));
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) syncFolder(*it, displayPath(*it));
    syncFolder(path_, displayPath(path_));
}

bool StagingFolder::moveTo(const std::string& target, const QString& name) {
    moved_ = moveIntoPlace(path_, target, name);
    return moved_;
}
