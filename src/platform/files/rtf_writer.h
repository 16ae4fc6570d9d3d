#pragma once

#include "platform/files/cell_style.h"

#include <QByteArray>
#include <QRectF>
#include <QStringList>

#include <vector>

namespace kesta {

/// A word-processor document, written from top to bottom. Lengths are millimetres. Texts may hold any character; a
/// line feed breaks the line.
class RtfWriter {
public:
    struct Cell {
        QString text;
        double width = 0;
        CellStyle style;
    };
    struct RowOptions {
        double indent = 0;    ///< From the left margin.
        double height = 0;    ///< The least height; 0 fits the text.
        bool exact = false;   ///< The row never grows beyond `height`.
        bool heading = false; ///< Repeated when the table runs over onto another page.
    };

    explicit RtfWriter(const PaperFormat& paper = {});

    void addParagraph(const QString& text, const CellStyle& style = {});
    /// Rows in succession form one table, and need not have the same columns.
    void addRow(const std::vector<Cell>& cells, const RowOptions& options);
    void addRow(const std::vector<Cell>& cells) { addRow(cells, {}); }
    void addSpace(double height);

    // These two stand at a place on the present page, measured from the paper's corner, and push nothing aside.
    void placeText(const QRectF& place, const QString& text, const CellStyle& style = {});
    void placePicture(const QRectF& place, const QByteArray& png);

    void newPage();
    /// This and the following pages are on other paper.
    void newPage(const PaperFormat& paper);

    QByteArray bytes() const;
    /// Replaces the file in one step.
    void save(const QString& path) const;

private:
    QByteArray paragraph(const QString& text, const CellStyle& style);
    QByteArray styled(const QString& text, const CellStyle& style);
    QByteArray colourWord(const char* name, quint32 colour);

    PaperFormat firstPaper_;
    QStringList fonts_{CellStyle().font};
    QList<quint32> colours_;
    QByteArray body_;
};

} // namespace kesta
