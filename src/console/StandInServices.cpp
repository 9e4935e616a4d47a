#include "console/StandInServices.h"

namespace {

const QString noWebPages = QStringLiteral("此版本暂不支持网页素材。");

}  // namespace

void StandInWebPages::whenReady(const Clip&, std::function<void(std::optional<QString>)> ready) {
    ready(noWebPages);
}
