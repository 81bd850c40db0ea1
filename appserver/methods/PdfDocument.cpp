/*
 * Collects a title, label and value lines, and an optional table. Everything is rendered in one
 * pass into an in-memory PDF. The title, the lines and the table rows are drawn top-down from a
 * single running y position. Only the table rows start new pages.
 */
#include "appserver/methods/PdfDocument.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

PdfDocument::PdfDocument(QString title)
    : m_title(std::move(title)) {}

void PdfDocument::line(const QString& label, const QString& value) {
    m_lines.emplace_back(label, value);
}

void PdfDocument::table(QStringList header, std::vector<QStringList> rows) {
    m_header = std::move(header);
    m_rows = std::move(rows);
}

// At 72 dpi one device unit is one point. All the fixed offsets below (30, 24, 15, 14, 190) are
// therefore point distances from the page's top left.
QByteArray PdfDocument::render() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Kelvar Otomotiv"));
    QPainter painter(&writer);
    const int width = writer.width();
    const int height = writer.height();
    int y = 30;
    QFont titleFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold);
    QFont textFont(QStringLiteral("DejaVu Sans"), 9);
    QFont boldFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    painter.setFont(titleFont);
    painter.drawText(30, y, QStringLiteral("Kelvar Otomotiv"));
    y += 24;
    painter.drawText(30, y, m_title);
    y += 24;
    painter.setFont(textFont);
    for (const auto& [label, value] : m_lines) {
        painter.setFont(boldFont);
        painter.drawText(30, y, label);
        painter.setFont(textFont);
        // Values start at a fixed x of 190, so a long label runs into its value.
        painter.drawText(190, y, value);
        y += 15;
    }
    if (!m_header.isEmpty()) {
        y += 12;
        const int columns = int(m_header.size());
        // The columns share the width between two 30-point margins equally. For example, a width
        // of 535 with 5 header cells gives each column (535 − 60) / 5 = 95 points.
        const int columnWidth = (width - 60) / columns;
        auto row = [&](const QStringList& cells, const QFont& font) {
            // The page break is checked before each row, the header included. The header is drawn
            // only once, so later pages carry only data rows.
            if (y > height - 30) {
                writer.newPage();
                y = 40;
            }
            painter.setFont(font);
            // A row with more cells than the header loses the extra cells. A shorter row leaves
            // its last columns blank. Text too wide for a column is cut with an ellipsis.
            for (int c = 0; c < columns && c < cells.size(); ++c)
                painter.drawText(QRect(30 + c * columnWidth, y - 11, columnWidth - 4, 14),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 painter.fontMetrics().elidedText(cells[c], Qt::ElideRight, columnWidth - 4));
            y += 14;
        };
        row(m_header, boldFont);
        painter.drawLine(30, y - 10, width - 30, y - 10);
        for (const QStringList& cells : m_rows)
            row(cells, textFont);
    }
    // The painter must end before the bytes are returned, so that the writer finishes the PDF into
    // the buffer.
    painter.end();
    return bytes;
}
