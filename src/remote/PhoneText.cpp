/*
 * Shortens a text in two passes, by grapheme cluster and then by Unicode scalar, since one cluster
 * can hold many scalars.
 */
#include "remote/PhoneText.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace {

constexpr int maxCharacters = 70;
constexpr int maxScalars = 90;

QString firstGraphemes(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (finder.toNextBoundary() != -1) {
        if (++seen == count) return text.left(finder.position());
    }
    return text;
}

}  // namespace

QString phoneCut(const QString& text) {
    const QString graphemes = firstGraphemes(text, maxCharacters);
    // Counting in UCS-4 keeps surrogate pairs whole: 70 flags of two scalars each make 140, so the
    // cut at 90 leaves 45 flags.
    const QList<uint> scalars = graphemes.toUcs4();
    if (scalars.size() <= maxScalars) return graphemes;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()), maxScalars);
}
