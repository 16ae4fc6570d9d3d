#include "platform/report/exports.h"

#include "platform/core/text.h"
#include "platform/report/text_metrics.h"

#include <algorithm>

namespace kesta {

namespace {

/// Where the character grid lies on the paper: as fine as the smallest type, so that every cell has room.
struct Grid {
    double left = std::numeric_limits<double>::max();
    double pitch = characterWidth({});

    explicit Grid(Pages pages)
    {
        constexpr double finest = 0.5;
        for (const Page& page : pages) {
            for (const PageText& text : page.texts) {
                left = std::min(left, text.box.left());
                pitch = std::clamp(characterWidth(text.font), finest, pitch);
            }
        }
    }

    int startOf(const PageText& text, int width) const
    {
        const int first = qRound((text.box.left() - left) / pitch);
        const int spare = qRound((text.box.right() - left) / pitch) - first - width;
        return first + spare * int(text.align) / 2;
    }
};

QStringList linesSideBySide(const std::vector<const PageText*>& texts, const Grid& grid)
{
    QStringList lines;
    for (const PageText* text : texts) {
        const QStringList own = linesOf(*text);
        lines.resize(std::max(lines.size(), own.size()));
        for (qsizetype index = 0; index < own.size(); ++index) {
            QString& line = lines[index];
            const int earliest = line.isEmpty() ? 0 : big5Width(line) + 1;
            line = padRight(line, std::max(grid.startOf(*text, big5Width(own[index])), earliest)) + own[index];
        }
    }
    return lines;
}

} // namespace

QByteArray plainTextOf(Pages pages)
{
    const Grid grid(pages);
    // The byte order mark keeps an editor on a Chinese desktop from reading the file as Big5.
    QString all(QChar::ByteOrderMark);
    for (const Page& page : pages) {
        if (&page != pages.data())
            all += "\f\r\n";
        for (const auto& texts : page.textLines())
            all += linesSideBySide(texts, grid).join("\r\n") + "\r\n";
    }
    return all.toUtf8();
}

} // namespace kesta
