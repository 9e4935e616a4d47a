#include "library/LibraryState.h"

Json LibraryState::toJson() const {
    Json object = Json::object();
    object["projects"] = json::arrayOf(projects);
    object["selected"] = json::fromUuid(selected);
    return object;
}

LibraryState LibraryState::fromJson(const Json& json) {
    return LibraryState{
        .projects = json::listOf<Project>(json::required(json, "projects")),
        .selected = json::toUuid(json::required(json, "selected")),
    };
}
