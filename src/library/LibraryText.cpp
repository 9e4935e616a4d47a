#include "library/LibraryText.h"

namespace {

// The project with an empty roster, whose list in the tree the roster's text replaces.
Project withoutRoster(const Project& project) {
    Project rest = project;
    if (rest.raffle) rest.raffle->tickets.clear();
    return rest;
}

// Names the roster's place in `tree`, the tree of the project without its roster.
void spliceRoster(json::Splices& splices, const Json& tree, const Project& project) {
    if (project.raffle && !project.raffle->tickets.isEmpty())
        splices.emplace(&tree.at("raffle").at("tickets"), json::dumpStrings(project.raffle->tickets));
}

}  // namespace

QByteArray projectText(const Project& project) {
    const Json tree = withoutRoster(project).toJson();
    json::Splices roster;
    spliceRoster(roster, tree, project);
    return json::dump(tree, roster);
}

QByteArray libraryText(const LibraryState& state) {
    LibraryState rest = state;
    for (Project& project : rest.projects) project = withoutRoster(project);
    const Json tree = rest.toJson();
    const Json& projects = tree.at("projects");
    json::Splices rosters;
    for (qsizetype index = 0; index < state.projects.size(); ++index)
        spliceRoster(rosters, projects.at(index), state.projects.at(index));
    return json::dump(tree, rosters);
}
