/*
 * Composes a raffle picture from a background and text layers, each kept as an image and rebuilt
 * when its key changes. paint draws the background first, then the present layers in the order of
 * allRaffleTextParts, so later parts cover earlier ones. paintLayer works out a layer's frame and
 * content, lets the matching helper fill a Build when the key is new, and then places the picture.
 * Opacity and the selection outline are applied at placing time and stay out of the key. The
 * extents recorded there describe the last paint.
 */
#include "raffle_screen/RaffleCanvas.h"

#include "kit/Theme.h"
#include "raffle_screen/RaffleBackdrop.h"
#include "raffle_screen/RaffleBoards.h"
#include "raffle_screen/RaffleLayerPlacement.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

enum class Design { plain, rounded, serif };

// Only Regular and Bold exist in these faces: medium draws Regular, semibold and bold Bold.
QFont faceOf(Design design, bool bold, double pixelSize) {
    QFont font(design == Design::serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC"));
    // Pixel sizes are whole numbers of at least 1, so 40.6 becomes 41 and a tiny scale still gives
    // a valid font.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor viewColor(const RaffleRGB& rgb, double opacity = 1) {
    return QColor::fromRgbF(float(std::clamp(rgb.red, 0.0, 1.0)), float(std::clamp(rgb.green, 0.0, 1.0)),
                            float(std::clamp(rgb.blue, 0.0, 1.0)), float(std::clamp(opacity, 0.0, 1.0)));
}

// One line of text at its size, shrunk (down to `minFactor` of it) to fit `room`.
struct Line {
    QString text;
    QFont font;
    // Advance width by ascent plus descent, not the bounds of the ink, so lines of one font have
    // equal height whatever their letters.
    QSizeF size;
};
Line fitted(const QString& text, Design design, bool bold, double pixelSize, QSizeF room, double minFactor) {
    const auto measure = [&](double size) {
        const QFont font = faceOf(design, bold, size);
        const QFontMetricsF metrics(font);
        return Line{text, font, QSizeF(metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent())};
    };
    Line line = measure(pixelSize);
    if (line.size.width() <= room.width() && line.size.height() <= room.height()) return line;
    // The 1e-9 floor keeps empty text, which has no width, from dividing by zero.
    const double factor = std::max(minFactor, std::min(room.width() / std::max(line.size.width(), 1e-9),
                                                       room.height() / std::max(line.size.height(), 1e-9)));
    return measure(pixelSize * factor);
}

// Drawn as an outline: the text engine's own rasterising of large glyphs
// depends on what it drew before, and every screen that shows the same show
// must paint the same pixels.
void drawLine(QPainter& painter, const Line& line, QPointF centre, const QColor& colour) {
    const QFontMetricsF metrics(line.font);
    // addText wants the left end of the baseline, so the ascent is added to the top of the centred
    // box.
    const QPointF origin(centre.x() - line.size.width() / 2, centre.y() - line.size.height() / 2 + metrics.ascent());
    QPainterPath outline;
    outline.addText(origin, line.font, line.text);
    painter.fillPath(outline, colour);
}

QRectF centred(QPointF centre, QSizeF size) {
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

// A layer being built: its picture's painter in frame coordinates.
struct Build {
    QPainter& painter;
    QSizeF frame;
    double H;       // canvas height
    double scale;   // the layer's font scale
    QColor colour;  // the layer's text colour
    // Each content function must set it: an extent left empty makes the layer impossible to grab
    // and gives the outline nothing to surround.
    QRectF extent;  // set by the content, in frame coordinates
};

void title(Build& b, const RaffleShow& show) {
    const double size = (show.phase == RaffleShow::Phase::ready ? 0.125 : 0.068) * b.H * b.scale;
    const Line line = fitted(show.title, Design::serif, false, size, b.frame, 0.12);
    const QPointF centre(b.frame.width() / 2, b.frame.height() / 2);
    drawLine(b.painter, line, centre, b.colour);
    b.extent = centred(centre, line.size);
}

void award(Build& b, const RaffleShow& show) {
    const double lineWidth = 0.105 * b.H;
    const double lineHeight = std::max(0.002 * b.H, 1.0);
    const double spacing = 0.025 * b.H;
    // The two rules and their gaps are set aside before the text is fitted: with H at 1000 they
    // take 2 * (105 + 25) = 260, leaving 540 of an 800 wide frame.
    const QSizeF room(std::max(1.0, b.frame.width() - 2 * (lineWidth + spacing)), b.frame.height());
    const Line text = fitted(show.label, Design::plain, false, 0.053 * b.H * b.scale, room, 0.12);
    const double total = 2 * (lineWidth + spacing) + text.size.width();
    const QPointF centre(b.frame.width() / 2, b.frame.height() / 2);
    const double left = centre.x() - total / 2;
    QColor sides = b.colour;
    sides.setAlphaF(0.62f);
    b.painter.fillRect(QRectF(left, centre.y() - lineHeight / 2, lineWidth, lineHeight), sides);
    b.painter.fillRect(QRectF(left + total - lineWidth, centre.y() - lineHeight / 2, lineWidth, lineHeight), sides);
    drawLine(b.painter, text, centre, b.colour);
    b.extent = centred(centre, QSizeF(total, std::max(text.size.height(), lineHeight)));
}

void numbers(Build& b, const RaffleShow& show, const QStringList& list) {
    const bool rolling = show.phase == RaffleShow::Phase::rolling;
    const QList<QRectF> cells = boardCells(list.size(), b.frame, b.H);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QRectF& cell = cells[i];
        const QString label = receiptLabel(show, list[i]);
        QColor colour = b.colour;
        colour.setAlphaF(float(cellOpacity(label, rolling)));
        // The cell limits the type when there are many rows, and the canvas when there are few.
        // With H at 1000, scale 1 and a 440 high frame, one ticket gets min(281.6, 200) = 200,
        // while twelve in three rows of about 134.7 get 86.2.
        double numberSize = std::min(0.64 * cell.height(), 0.2 * b.H) * b.scale;
        double labelSize = std::min(0.24 * cell.height(), 0.045 * b.H) * b.scale;
        Line number = fitted(list[i], Design::rounded, true, numberSize, QSizeF(cell.width(), 1e9), 0.09);
        Line under = fitted(shownLabel(label), Design::plain, false, labelSize, QSizeF(cell.width(), 1e9), 0.09);
        const double stack = number.size.height() + under.size.height();
        if (stack > cell.height()) {
            // The two lines share the cell's height, neither below its smallest size.
            const double factor = cell.height() / stack;
            // Scales the wanted size, not the fitted one, and fits the width again. A stack of 125
            // in a cell of 100 gives a factor of 0.8.
            number = fitted(list[i], Design::rounded, true, std::max(numberSize * factor, numberSize * 0.09),
                            QSizeF(cell.width(), 1e9), 0.09);
            under = fitted(shownLabel(label), Design::plain, false, std::max(labelSize * factor, labelSize * 0.09),
                           QSizeF(cell.width(), 1e9), 0.09);
        }
        const double top = cell.center().y() - (number.size.height() + under.size.height()) / 2;
        drawLine(b.painter, number, QPointF(cell.center().x(), top + number.size.height() / 2), colour);
        // While rolling the label keeps its place but is not drawn.
        if (!rolling)
            drawLine(b.painter, under, QPointF(cell.center().x(), top + number.size.height() + under.size.height() / 2),
                     colour);
    }
    // The whole frame counts as the content, so the outline and grab area stay put while the
    // numbers change.
    b.extent = QRectF(QPointF(0, 0), b.frame);
}

void captionLine(Build& b, const QString& text) {
    const Line line = fitted(text, Design::plain, false, 0.037 * b.H * b.scale, b.frame, 0.12);
    const QPointF centre(b.frame.width() / 2, b.frame.height() / 2);
    drawLine(b.painter, line, centre, b.colour);
    b.extent = centred(centre, line.size);
}

void reminders(Build& b, const ReminderPage& page) {
    const double boardHeight = reminderBoardHeight(page.items.size()) * b.H;
    // The board is sized by this page and the frame by the whole pending list. With 13 pending,
    // the second page's single ticket gets a 0.093 board centred in a 0.15 frame, both as
    // fractions of H.
    const QRectF board(0, (b.frame.height() - boardHeight) / 2, b.frame.width(), boardHeight);
    b.painter.fillRect(board, viewColor(RaffleRGB{0.13, 0.075, 0.065}, 0.93));
    const double inset = 0.045 * b.H;
    const double size = 0.049 * b.H * b.scale;

    // The heading keeps its natural size.
    const Line heading = fitted(QStringLiteral("待领奖"), Design::plain, true, size, QSizeF(1e9, 1e9), 1);
    std::optional<Line> pageLine;
    if (page.pages >= 2)
        pageLine = fitted(QStringLiteral("%1/%2").arg(page.page + 1).arg(page.pages), Design::plain, false,
                          0.032 * b.H * b.scale, QSizeF(1e9, 1e9), 1);
    const double headingWidth = std::max(heading.size.width(), pageLine ? pageLine->size.width() : 0.0);
    const double headingHeight = heading.size.height() + (pageLine ? pageLine->size.height() : 0.0);
    const double headingTop = board.center().y() - headingHeight / 2;
    drawLine(b.painter, heading, QPointF(inset + headingWidth / 2, headingTop + heading.size.height() / 2), b.colour);
    if (pageLine)
        drawLine(b.painter, *pageLine,
                 QPointF(inset + headingWidth / 2, headingTop + heading.size.height() + pageLine->size.height() / 2),
                 b.colour);

    // The tickets shrink together, down to 0.15 of their size, to fit beside the heading.
    const QList<QStringList> lines = reminderLines(page.items);
    const double left = inset + headingWidth + 0.04 * b.H;
    const QSizeF room(std::max(1.0, b.frame.width() - inset - left), board.height());
    const double lineGap = 0.005 * b.H;
    const double ticketGap = 0.025 * b.H;
    // Size of the whole ticket block at a given type size. The gaps depend on H alone and do not
    // shrink with the type.
    const auto blockSize = [&](double ticketSize) {
        const QFontMetricsF metrics(faceOf(Design::plain, true, ticketSize));
        double widest = 0;
        for (const QStringList& line : lines) {
            double width = ticketGap * (line.size() - 1);
            for (const QString& ticket : line) width += metrics.horizontalAdvance(ticket);
            widest = std::max(widest, width);
        }
        const double tall = lines.size() * (metrics.ascent() + metrics.descent()) + lineGap * (lines.size() - 1);
        return QSizeF(widest, tall);
    };
    double ticketSize = size;
    const QSizeF natural = blockSize(size);
    // Both ratios come from one measurement at full size, and the tighter one applies to every
    // ticket, so all lines keep the same type size.
    if (natural.width() > room.width() || natural.height() > room.height())
        ticketSize = size * std::max(0.15, std::min(room.width() / natural.width(), room.height() / natural.height()));
    const QSizeF block = blockSize(ticketSize);
    const QFont font = faceOf(Design::plain, true, ticketSize);
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.ascent() + metrics.descent();
    double y = board.center().y() - block.height() / 2;
    for (const QStringList& line : lines) {
        double x = left;
        for (const QString& ticket : line) {
            const double width = metrics.horizontalAdvance(ticket);
            drawLine(b.painter, Line{ticket, font, QSizeF(width, lineHeight)},
                     QPointF(x + width / 2, y + lineHeight / 2), b.colour);
            x += width + ticketGap;
        }
        y += lineHeight + lineGap;
    }
    b.extent = board;
}

QString rgbKey(const QColor& colour) {
    return colour.name(QColor::HexArgb);
}

}  // namespace

void RaffleCanvas::paint(QPainter& painter, const RaffleShow& show, QSizeF canvas, double moment,
                         const Options& options) {
    if (canvas.isEmpty()) return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.save();
    // Intersecting keeps a clip the caller has set, where replacing it would let the picture spill
    // out.
    painter.setClipRect(QRectF(QPointF(0, 0), canvas), Qt::IntersectClip);
    paintBackground(painter, show, canvas, ratio);
    const bool drawing = show.phase != RaffleShow::Phase::ready;
    for (RaffleTextPart part : allRaffleTextParts) {
        const bool present = part == RaffleTextPart::reminders ? !show.pending.isEmpty()
                             : part == RaffleTextPart::numbers || part == RaffleTextPart::caption ? drawing
                                                                                                  : true;
        if (!present) {
            // Dropping the layer empties its extent, so a hidden layer cannot be grabbed, and
            // clears its key, so it is rebuilt when it returns.
            layers_[index(part)] = Layer{};
            continue;
        }
        paintLayer(painter, show, part, canvas, moment, options, ratio);
    }
    painter.restore();
}

void RaffleCanvas::paintBackground(QPainter& painter, const RaffleShow& show, QSizeF canvas, qreal ratio) {
    const QSize pixels = (canvas * ratio).toSize();
    const Framing& f = show.framing;
    // The image's cacheKey changes when the image is altered, which spares comparing pixels. Unset
    // soft margins count as false and so share a key with an explicit false.
    const QString key = QStringLiteral("%1x%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(show.image.isNull() ? 0 : show.image.cacheKey())
                            .arg(show.ink == RaffleInk::plum)
                            .arg(f.softMargins.value_or(false))
                            .arg(f.fit)
                            .arg(f.zoom)
                            .arg(f.x)
                            .arg(f.y);
    if (key != backgroundKey_) {
        backgroundKey_ = key;
        background_ = QImage(pixels, QImage::Format_RGB32);
        background_.setDevicePixelRatio(ratio);
        // Lives inside this block, so it has finished with the image before the image is drawn
        // below.
        QPainter base(&background_);
        const QRectF all(QPointF(0, 0), canvas);
        if (show.image.isNull()) {
            QLinearGradient gradient(all.topLeft(), all.bottomRight());
            gradient.setColorAt(0, viewColor(RaffleRGB{0.23, 0.105, 0.135}));
            gradient.setColorAt(1, viewColor(RaffleRGB{0.095, 0.047, 0.066}));
            base.fillRect(all, gradient);
        } else {
            // The photo layer starts with black over the whole canvas.
            QImage photo = RaffleBackdrop{show.image, canvas, show.framing}.render(pixels);
            // Without this a photo rendered at ratio 2 would be drawn twice as wide and high, as
            // base works in canvas points.
            photo.setDevicePixelRatio(ratio);
            base.drawImage(QPointF(0, 0), photo);
        }
        // The light wash goes over photo and gradient alike; the dark scrim is for a photo with
        // any other ink.
        if (show.ink == RaffleInk::plum) {
            base.fillRect(all, viewColor(RaffleRGB{1, 0.94, 0.82}, 0.76));
        } else if (!show.image.isNull()) {
            QLinearGradient scrim(all.topLeft(), all.bottomLeft());
            // The darkening peaks near the middle; halfway to that stop, at 0.24, it is (0.18 +
            // 0.53) / 2 = 0.355.
            scrim.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.18f));
            scrim.setColorAt(0.48, QColor::fromRgbF(0, 0, 0, 0.53f));
            scrim.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.42f));
            base.fillRect(all, scrim);
        }
    }
    painter.drawImage(QPointF(0, 0), background_);
}

void RaffleCanvas::paintLayer(QPainter& painter, const RaffleShow& show, RaffleTextPart part, QSizeF canvas,
                              double moment, const Options& options, qreal ratio) {
    const RaffleTextStyle style = show.style(part);
    const RaffleLayerPlacement band = RaffleLayerPlacement::of(part, show.phase, show.pending.size());
    const QRectF frame = band.frame(style, RaffleLayerPlacement::margin(part), canvas);
    const QColor colour = viewColor(show.textColor(part));
    const double H = canvas.height();

    // The content and everything that shapes its picture.
    QStringList list;
    QString text;
    ReminderPage page;
    QString content;
    switch (part) {
        case RaffleTextPart::title:
            // The phase sets the title's size, so the same words need a new picture when it
            // changes.
            content = show.title + QString::number(int(show.phase));
            break;
        case RaffleTextPart::award:
            content = show.label;
            break;
        case RaffleTextPart::numbers: {
            list = boardList(show, moment, options.interval);
            content = list.join(QLatin1Char(',')) + QString::number(int(show.phase));
            // Labels change a cell's text and opacity while the tickets stay the same, so they
            // must be in the key.
            for (const QString& ticket : list) content += receiptLabel(show, ticket);
            break;
        }
        case RaffleTextPart::caption:
            text = caption(show, moment);
            content = text;
            break;
        case RaffleTextPart::reminders:
            page = reminderPage(show, moment);
            content = page.items.join(QLatin1Char(',')) + QStringLiteral("|%1/%2").arg(page.page).arg(page.pages);
            break;
    }
    Layer& layer = layers_[index(part)];
    // The position is left out, so moving a layer up or down reuses the picture, while a sideways
    // move changes the frame's width and so rebuilds it. Anything new that a content function
    // draws from has to be added to the key.
    const QString key = QStringLiteral("%1|%2x%3|%4|%5|%6")
                            .arg(content)
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(rgbKey(colour))
                            .arg(style.scale)
                            .arg(H) +
                        QString::number(ratio);
    if (key != layer.key) {
        layer.key = key;
        // Rounded up so a fractional edge is not cut off: 300.4 points at ratio 1 get 301 pixels.
        const QSize pixels(int(std::ceil(frame.width() * ratio)), int(std::ceil(frame.height() * ratio)));
        // A picture of zero width would be null and could not be painted on, hence the 1 by 1
        // minimum.
        layer.picture = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        layer.picture.setDevicePixelRatio(ratio);
        layer.picture.fill(Qt::transparent);
        QPainter builder(&layer.picture);
        builder.setRenderHint(QPainter::Antialiasing);
        builder.setRenderHint(QPainter::TextAntialiasing);
        Build b{builder, frame.size(), H, style.scale, colour, {}};
        switch (part) {
            case RaffleTextPart::title:
                title(b, show);
                break;
            case RaffleTextPart::award:
                award(b, show);
                break;
            case RaffleTextPart::numbers:
                numbers(b, show, list);
                break;
            case RaffleTextPart::caption:
                captionLine(b, text);
                break;
            case RaffleTextPart::reminders:
                reminders(b, page);
                break;
        }
        layer.extent = b.extent;
    }
    // Placed on whole device pixels, so the picture is copied, never resampled.
    const QPointF origin(std::round(frame.x() * ratio) / ratio, std::round(frame.y() * ratio) / ratio);
    layer.frame = QRectF(origin, frame.size());
    painter.setOpacity(std::clamp(style.opacity, 0.0, 1.0));
    painter.drawImage(origin, layer.picture);
    painter.setOpacity(1);
    const QRectF extent = layer.extent.translated(origin);
    layer.placed = extent;
    if (options.editable && options.selected == part) {
        QPen pen(Theme::accent(), 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths count in pen widths, so dividing by 1.5 gives dashes of 4 points and gaps
        // of 2.
        pen.setDashPattern({4 / 1.5, 2 / 1.5});
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen's centre runs 1.25 points outside the content and its outer edge 2, which stays
        // within the 3 points that area() adds.
        painter.drawRoundedRect(extent.adjusted(-2 + 0.75, -2 + 0.75, 2 - 0.75, 2 - 0.75), 3, 3);
    }
}

QImage RaffleCanvas::render(const RaffleShow& show, QSize size, double moment, const Options& options) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    // A new canvas holds no pictures, so everything is built once for this image, where one canvas
    // point is one pixel.
    RaffleCanvas canvas;
    canvas.paint(painter, show, QSizeF(size), moment, options);
    return picture;
}
