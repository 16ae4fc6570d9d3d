// The floor of the start case: what Qt and the engines' libraries alone need to show the program's first window, a
// program of its own that links nothing else. It reads the site's settings, opens its data, and paints the same menu
// bar and desktop, with the same texts, faces and icons; then it prints its peak memory and ends.
//
//     kesta-bench-window SITE-FOLDER MENU
//
// MENU is the menu bar as JSON: a list of pads, each a list whose first item is its caption and the others its
// entries, a text for a bar, `null` for a separator, a list for a sub-menu.

#include <QtWidgets>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// These constants serve every paint method. In `fromFiles` the name `text` is a lambda and in
// `peakMemoryKib` the name `line` is a row of the status file; both hide the colours there.
const QColor accent{0x1d, 0x63, 0xb8}, accentDark{0x24, 0x41, 0x68}, accentLight{0xdc, 0xeb, 0xfc};
const QColor night{0x1a, 0x2f, 0x4d}, nightText{0xa9, 0xbb, 0xd3}, desk{0xee, 0xf1, 0xf6};
const QColor text{0x1f, 0x29, 0x37}, quietText{0x55, 0x60, 0x70}, line{0xd9, 0xde, 0xe5};

// Both fields hold the text just as the database gives it. The board prints `date` unchanged and
// keeps the order of the list, so the query alone decides what stands on top.
struct Bulletin {
    QString date, title;
};

/// The desktop of the program drawn the plain way: the same texts in the same faces and sizes, the same icons of the
/// icon font and the same cards, all painted by one widget.
class BareDesktop : public QWidget {
public:
    BareDesktop(QString company, std::vector<Bulletin> bulletins)
        : company_(std::move(company)), bulletins_(std::move(bulletins))
    {
    }

protected:
    // The background goes first because each later step paints over it. All steps share one
    // painter, so a pen, brush or font that one leaves behind is what the next begins with.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.fillRect(rect(), desk);
        paintHeader(painter);
        paintSidebar(painter);
        paintNotice(painter);
        // The room left beside the 219 wide sidebar and below the header and notice strip (59 +
        // 34), with a margin of 16, and 28 kept at the bottom for the credits. The two halves have
        // a gap of 14: at a width of 1265 the room is 1014 wide, each half 500, and the board runs
        // from 749 to 1249.
        const QRect middle(235, 109, width() - 251, height() - 109 - 28);
        paintPicture(painter, QRectF(middle.left(), middle.top(), (middle.width() - 14) / 2.0, middle.height()));
        paintBoard(painter, QRectF(middle.left() + (middle.width() + 14) / 2.0, middle.top(),
                                   (middle.width() - 14) / 2.0, middle.height()));
        paintCredits(painter);
    }

private:
    // Leaves its font and pen set on the painter. `paintSidebar` and `paintBoard` rely on this
    // when they measure words with `painter.fontMetrics()` right after a call. Vertical centring
    // is added here, so callers give the horizontal alignment only.
    static void write(QPainter& painter, const QRectF& room, Qt::Alignment alignment, const QString& words, qreal size,
                      const QColor& ink, bool bold = false)
    {
        QFont font = painter.font();
        font.setPixelSize(qRound(size));
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(room, int(alignment | Qt::AlignVCenter), words);
    }

    // The icon font draws an icon for its name through ligatures, so `name` is written as ordinary
    // text. Without that font installed the name itself would appear in letters.
    static void glyph(QPainter& painter, const QPointF& centre, qreal size, const QString& name, const QColor& ink)
    {
        const QFont before = painter.font();
        QFont font("Material Icons");
        font.setPixelSize(qRound(size));
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(centre - QPointF(size, size) / 2, QSizeF(size, size)), Qt::AlignCenter, name);
        // `write` changes only size and weight of the current font, so without this every text
        // after an icon would be set in the icon font.
        painter.setFont(before);
    }

    // Leaves the painter without a pen and with `fill` as its brush. A radius of half the side
    // gives a circle, which is how the discs and the bullet points are made.
    static void card(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& fill)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }

    void paintHeader(QPainter& painter)
    {
        painter.fillRect(0, 0, width(), 59, Qt::white);
        painter.fillRect(0, 58, width(), 1, line);
        // Painted after the white bar and its bottom line, so that the dark corner above the
        // sidebar covers both.
        painter.fillRect(0, 0, 219, 59, night);
        card(painter, {18, 11.5, 36, 36}, 9, accent.lighter(120));
        glyph(painter, {36, 29.5}, 24, "groups", Qt::white);
        write(painter, {66, 9.5, 149, 22}, Qt::AlignLeft, "kesta", 20, Qt::white, true);
        write(painter, {66, 28.5, 149, 22}, Qt::AlignLeft, "會員管理系統", 12, nightText);
        // The `.0` makes the width a floating-point value: an `int` that is not a constant may not
        // be narrowed to `qreal` inside braces. The other sums in braces with `.0` need it for the
        // same reason.
        write(painter, {235, 0, width() - 235 - 260.0, 59}, Qt::AlignLeft, company_, 20, accentDark, true);
        const std::pair<QString, QString> buttons[] = {
            {"櫃檯", "point_of_sale"}, {"待辦", "checklist"}, {"關於", "info_outline"}, {"離開系統", "exit_to_app"}};
        qreal right = width() - 16;
        // Placed from the right edge inwards, hence the reverse order. Each button is 62 wide with
        // a gap of 4: at a width of 1280 the last one starts at 1202 and the one before it at
        // 1136.
        for (auto each = std::rbegin(buttons); each != std::rend(buttons); ++each) {
            const QRectF room(right - 62, 4, 62, 51);
            glyph(painter, {room.center().x(), 17}, 20, each->second, accent);
            write(painter, {room.left(), 32, room.width(), 18}, Qt::AlignHCenter, each->first, 12, text);
            right -= 66;
        }
    }

    void paintSidebar(QPainter& painter)
    {
        painter.fillRect(0, 59, 219, height() - 59, night);
        const std::pair<QString, QString> pages[] = {{"首頁", "home"},           {"會員流程", "groups"},
                                                     {"繳費流程", "payments"},   {"租借流程", "swap_horiz"},
                                                     {"到場流程", "how_to_reg"}, {"發票流程", "receipt_long"},
                                                     {"領用流程", "inventory_2"}};
        qreal top = 71;
        for (const auto& [caption, sign] : pages) {
            // Only the first page starts at 71, so the start page is the one shown as chosen.
            // Moving the list means changing this number as well.
            const bool current = top == 71;
            const QRectF room(12, top, 195, 42);
            if (current)
                card(painter, room, 7, accent);
            glyph(painter, {36, room.center().y()}, 20, sign, current ? Qt::white : nightText);
            write(painter, room.adjusted(48, 0, 0, -1), Qt::AlignLeft, caption, 15, current ? Qt::white : accentLight,
                  current);
            top += 45;
        }
        // From here on everything is placed from the bottom edge, while the pages hang from the
        // top. The pages end at 71 + 6 * 45 + 42 = 383 and the day blocks begin at `height() -
        // 235`, so they stay clear of each other from a height of 618 up.
        const QDate today = QDate::currentDate();
        qreal left = 12;
        for (const QDate& day : {today, today.addDays(1)}) {
            const QRectF block(left, height() - 235, 94, 91);
            // The first block, today, is told by its position and gets the stronger white;
            // tomorrow's is fainter.
            card(painter, block, 8, QColor(255, 255, 255, left == 12 ? 36 : 12));
            write(painter, {block.left(), block.top() + 6, block.width(), 18}, Qt::AlignHCenter,
                  QString("%1 /%2").arg(day.year()).arg(day.month(), 2, 10, QChar('0')), 12, nightText);
            write(painter, {block.left(), block.top() + 24, block.width(), 40}, Qt::AlignHCenter,
                  QString::number(day.day()), 28, Qt::white, true);
            // `dayOfWeek` counts from 1 for Monday to 7 for Sunday, and the string is in the same
            // order, so Sunday takes the character at index 6.
            write(painter, {block.left(), block.top() + 64, block.width(), 18}, Qt::AlignHCenter,
                  "星 期 " + QString("一二三四五六日").mid(day.dayOfWeek() - 1, 1), 12, Qt::white);
            left += 102;
        }
        const std::pair<QString, QString> facts[] = {{"帳號", "單機作業"},
                                                     {"時間", QTime::currentTime().toString("hh:mm:ss")},
                                                     {"電腦", QSysInfo::machineHostName()},
                                                     {"系統", QSysInfo::prettyProductName()}};
        qreal factTop = height() - 136;
        for (const auto& [caption, value] : facts) {
            write(painter, {16, factTop, 30, 18}, Qt::AlignLeft, caption, 12, nightText);
            // The value is shortened with the font that the caption's `write` has just set, the
            // same 12 pixels and weight that it is then drawn in.
            write(painter, {50, factTop, 150, 18}, Qt::AlignLeft,
                  painter.fontMetrics().elidedText(value, Qt::ElideRight, 150), 12, Qt::white);
            factTop += 20;
        }
        glyph(painter, {36, height() - 27.0}, 20, "power_settings_new", nightText);
        write(painter, {60, height() - 48.0, 140, 42}, Qt::AlignLeft, "結束", 15, accentLight);
    }

    void paintNotice(QPainter& painter)
    {
        painter.fillRect(219, 59, width() - 219, 34, QColor(0xff, 0xf8, 0xe6));
        painter.fillRect(219, 92, width() - 219, 1, QColor(0xf0, 0xe2, 0xb8));
        glyph(painter, {249, 76}, 20, "campaign", QColor(0xc2, 0x6a, 0x0a));
    }

    static void paintPicture(QPainter& painter, const QRectF& rect)
    {
        // The picture is laid out for 540 by 520 and scaled by the tighter side, so it keeps its
        // proportions. At 520 high the hub lies at 260 - 48 = 212, the title starts at 420 and the
        // line below it ends at 498.
        const qreal unit = std::min(rect.width() / 540, rect.height() / 520);
        const QPointF hub(rect.center().x(), rect.center().y() - 48 * unit);
        QLinearGradient blue(rect.topLeft(), rect.bottomRight());
        blue.setColorAt(0, accent.lighter(115));
        blue.setColorAt(1, accentDark);
        card(painter, rect, 10, blue);
        // The rings have no outline because `card` has just taken the pen away. Their faint fills
        // overlap, so the picture grows lighter towards the hub.
        painter.setBrush(QColor(255, 255, 255, 13));
        for (int ring = 1; ring <= 3; ++ring)
            painter.drawEllipse(hub, ring * 64 * unit, ring * 64 * unit);
        const QString signs[] = {"groups", "payments", "swap_horiz", "how_to_reg", "receipt_long", "inventory_2"};
        for (int index = 0; index < 6; ++index) {
            // Angles run anticlockwise from three o'clock, so starting at 90 and taking off 60
            // each time puts the first sign at the top and the others clockwise: 90, 30, -30 and
            // so on.
            const QLineF spoke = QLineF::fromPolar(136 * unit, 90 - 60.0 * index).translated(hub);
            painter.setPen(QPen(QColor(255, 255, 255, 70), 1.5, Qt::DashLine));
            painter.drawLine(spoke);
            const qreal radius = 31 * unit;
            // Drawn after its spoke to cover the outer end; the white disc of the hub, drawn after
            // the loop, covers the inner ends.
            card(painter, QRectF(spoke.p2() - QPointF(radius, radius), 2 * QSizeF(radius, radius)), radius,
                 accent.lighter(135));
            glyph(painter, spoke.p2(), radius * 1.1, signs[index], Qt::white);
        }
        const qreal radius = 54 * unit;
        card(painter, QRectF(hub - QPointF(radius, radius), 2 * QSizeF(radius, radius)), radius, Qt::white);
        glyph(painter, hub, radius * 1.1, "person", accent);
        const QRectF title(rect.left(), hub.y() + 208 * unit, rect.width(), 40 * unit);
        write(painter, title, Qt::AlignHCenter, "會員管理系統", 28 * unit, Qt::white, true);
        write(painter, title.translated(0, 38 * unit), Qt::AlignHCenter, "會員・繳費・租借・到場・發票・領用",
              15 * unit, accentLight);
    }

    void paintBoard(QPainter& painter, const QRectF& rect)
    {
        painter.setPen(line);
        painter.setBrush(Qt::white);
        // Moved in by half a pixel so that the outline, one pixel wide, falls on whole pixels and
        // is not blurred when the rectangle has whole coordinates.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        glyph(painter, rect.topLeft() + QPointF(30, 26), 22, "article", accent);
        write(painter, {rect.left() + 50, rect.top(), 200, 50}, Qt::AlignLeft, "公布欄", 16, accentDark, true);
        if (bulletins_.empty()) {
            glyph(painter, rect.center() - QPointF(0, 20), 48, "inbox", line);
            write(painter, rect.translated(0, 26), Qt::AlignHCenter, "目前沒有公告", 14, QColor(0xa3, 0xab, 0xb7));
            return;
        }
        // The 15 is the `LIMIT` of `bulletinQuery`; the two must change together, or rows run out
        // of the card. The 60 is the heading's 50 and 10 left free below.
        const qreal rowHeight = (rect.height() - 60) / 15;
        // Whole-number division, then kept within 13 to 20: a board 600 high gives 16, one under
        // 504 gives 13, and one of 720 or more gives 20.
        const qreal size = std::clamp(int(rect.height()) / 36, 13, 20);
        qreal top = rect.top() + 50;
        for (const Bulletin& bulletin : bulletins_) {
            painter.fillRect(QRectF(rect.left() + 20, top, rect.width() - 40, 1), QColor(0xee, 0xf0, 0xf4));
            card(painter, QRectF(rect.left() + 24, top + rowHeight / 2 - 2.5, 6, 6), 3, accent);
            const QRectF room(rect.left() + 40, top, rect.width() - 48, rowHeight);
            write(painter, room, Qt::AlignLeft, bulletin.date, size, quietText);
            // The title starts one letter size after the date, whose width is measured in the font
            // that the `write` above left set.
            write(painter, room.adjusted(painter.fontMetrics().horizontalAdvance(bulletin.date) + size, 0, 0, 0),
                  Qt::AlignLeft, bulletin.title, size, text);
            top += rowHeight;
        }
    }

    void paintCredits(QPainter& painter)
    {
        const std::pair<QString, QString> credits[] = {
            {"系統:", "客戶會員管理系統"}, {"版序:", "Ver 06.00.0205"}, {"設計:", "Rendal科技有限公司"}};
        qreal right = width() - 16;
        for (auto each = std::rbegin(credits); each != std::rend(credits); ++each) {
            QFont font = painter.font();
            font.setPixelSize(12);
            font.setBold(false);
            // Measured before drawing, since each pair is placed by its right end. The font must
            // match the one `write` will set, 12 pixels and not bold, or the texts would drift
            // apart or touch.
            const QFontMetricsF metrics(font);
            const qreal value = metrics.horizontalAdvance(each->second),
                        caption = metrics.horizontalAdvance(each->first);
            write(painter, {right - value, height() - 28.0, value, 28}, Qt::AlignLeft, each->second, 12, quietText);
            write(painter, {right - value - caption - 2, height() - 28.0, caption, 28}, Qt::AlignLeft, each->first, 12,
                  quietText);
            // The 18 is the 2 between caption and value and 16 before the next pair to the left.
            right -= value + caption + 18;
        }
    }

    QString company_;
    std::vector<Bulletin> bulletins_;
};

// Starts at 1 because item 0 is the caption, which the caller has already used to make `menu`.
// Every list must therefore hold at least its caption. `["A", "B", null, ["C", "D"]]` gives pad A
// with entry B, a separator and a sub-menu C holding D.
void fillMenu(QMenu& menu, const QJsonArray& entries)
{
    for (qsizetype at = 1; at < entries.size(); ++at) {
        const QJsonValue entry = entries[at];
        if (entry.isNull())
            menu.addSeparator();
        else if (entry.isArray())
            fillMenu(*menu.addMenu(entry.toArray().first().toString()), entry.toArray());
        else
            menu.addAction(entry.toString());
    }
}

// One text serves both engines: `cr` is a schema on PostgreSQL and the name of an attached file in
// SQLite.
const char* const bulletinQuery =
    "SELECT pubdate, pubrem FROM cr.cr_pubmsg WHERE pubmark = 1 ORDER BY pubdate DESC LIMIT 15";

std::vector<Bulletin> fromFiles(const QString& folder)
{
    sqlite3* handle = nullptr;
    // The main database is an empty one in memory; it only carries the attached files.
    sqlite3_open(":memory:", &handle);
    for (const QString& file : QDir(folder).entryList({"*.sqlite"}, QDir::Files)) {
        // Taking off the 7 characters of `.sqlite` leaves the name the file is attached under, so
        // `cr.sqlite` answers to `cr`. If that file is not in the folder, preparing the query
        // fails and the program aborts.
        const QString attach = QString("ATTACH '%1' AS \"%2\"").arg(QDir(folder).filePath(file), file.chopped(7));
        if (sqlite3_exec(handle, attach.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(handle));
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, bulletinQuery, -1, &statement, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(handle));
    std::vector<Bulletin> bulletins;
    // SQLite's pointer holds only until the next step or the finalize, so the text is copied into
    // a `QString` at once. A NULL column gives a null string, which prints as nothing.
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    };
    while (sqlite3_step(statement) == SQLITE_ROW)
        bulletins.push_back({text(0), text(1)});
    sqlite3_finalize(statement);
    // Kept open, as the program keeps its data open while its window is shown.
    return bulletins;
}

std::vector<Bulletin> fromServer(const QString& url)
{
    PGconn* connection = PQconnectdb(url.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK)
        qFatal("%s", PQerrorMessage(connection));
    PGresult* result = PQexec(connection, bulletinQuery);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        qFatal("%s", PQerrorMessage(connection));
    std::vector<Bulletin> bulletins;
    for (int row = 0; row < PQntuples(result); ++row)
        bulletins.push_back(
            {QString::fromUtf8(PQgetvalue(result, row, 0)), QString::fromUtf8(PQgetvalue(result, row, 1))});
    // The rows were copied into strings above, so the result can go. The connection stays open,
    // like the SQLite handle in `fromFiles`.
    PQclear(result);
    return bulletins;
}

// Reads the highest resident size that the Linux kernel has noted for this process. A line such as
// `VmHWM:   51234 kB` gives 51234; 0 means that the file or the line was not found.
long peakMemoryKib()
{
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly)) {
        // Read whole and then split, because files under `/proc` report a size of 0 and a loop on
        // `atEnd` could stop before the first line.
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QJsonArray menu = QJsonDocument::fromJson(argv[2]).array();
    // Must be set before the application object is made, which picks the platform then; no display
    // is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name, so it does not take the folder or the menu for options of
    // its own. It keeps a reference to this variable, which must live as long as the application.
    int qtArgc = 1;
    const QApplication application(qtArgc, argv);
    QFont font("Noto Sans CJK TC");
    font.setPixelSize(13);
    QApplication::setFont(font);
    QFile settingsFile(folder + "/sysinit.ovl");
    if (!settingsFile.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject settings = QJsonDocument::fromJson(settingsFile.readAll()).object();
    const QString url = settings["_xdatabase"].toString();
    // A missing `_xdatabase` reads as an empty text and so means the files in the folder.
    std::vector<Bulletin> bulletins = url.isEmpty() ? fromFiles(folder + "/data") : fromServer(url);

    QMainWindow window;
    window.setWindowTitle("會員管理系統 公司名稱:" + settings["_xtitle"].toString());
    for (const QJsonValue pad : menu)
        fillMenu(*window.menuBar()->addMenu(pad.toArray().first().toString()), pad.toArray());
    // The window takes ownership of the desktop widget.
    window.setCentralWidget(new BareDesktop(settings["_xtitle"].toString(), std::move(bulletins)));
    window.showMaximized();
    QApplication::processEvents();
    // No event loop runs here, so the window is painted at once by this call; the peak read next
    // then includes the painting.
    window.repaint();
    std::printf("%ld\n", peakMemoryKib());
    // `_Exit` does not flush the standard streams, so without this the number could be lost when
    // the output goes to a pipe.
    std::fflush(stdout);
    // What the end of the program costs, closing the window and the data, is no part of its start.
    std::_Exit(0);
}
