#include "library/Target.h"

QString Target::title() const {
    return cue ? cue->name : clip.title();
}
