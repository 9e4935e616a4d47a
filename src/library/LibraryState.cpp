/*
 * Converts the library to and from an object holding the project list and the selected id; whether
 * that id names a project is checked on loading, by usable.
 */
#include "library/LibraryState.h"

Json LibraryState::toJson() const {
    Json object = Json::object();
    object["projects"] = json::recordsToJson(projects);
    object["selected"] = json::fromUuid(selected);
    return object;
}

LibraryState LibraryState::fromJson(const Json& json) {
    return LibraryState{
        .projects = json::recordsFromJson<Project>(json::required(json, "projects")),
        .selected = json::toUuid(json::required(json, "selected")),
    };
}
