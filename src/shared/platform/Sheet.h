#pragma once

#include "SheetFormula.h"
#include "SheetRecalculation.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

namespace platform {

// How a cell shows a number: General shows it as typed, Number with a fixed count of
// decimals and, when thousands is on, commas between the thousands ("1,234.50").
struct SheetNumberFormat {
    enum class Kind : quint8 { General, Number };
    Kind kind = Kind::General;
    quint8 decimals = 0;
    bool thousands = false;
    static SheetNumberFormat number(int decimals, bool thousands = false)
    {
        return {Kind::Number, quint8(decimals), thousands};
    }
    bool operator==(const SheetNumberFormat&) const = default;
};

// The look of a cell; cells share equal styles.
struct SheetCellStyle {
    SheetNumberFormat format;
    QColor background; // invalid: the sheet's own
    bool bold = false;
    bool centred = false;
    bool locked = false;
    bool operator==(const SheetCellStyle&) const = default;
};

// An outline drawn around a block of cells.
struct SheetBox {
    SheetRange range;
    QColor color = Qt::black;
};

// A cell spanning several columns (and rows), such as a heading over a group of columns.
struct SheetSpan {
    SheetRef anchor;
    int rows = 1;
    int cols = 1;
};

// The spreadsheet grid of the windows, without a view: rows and columns counted from 1, row 0
// holding the column headings. A cell holds a text; it reads as a number when its text is one
// ("1,234.50" and "$12.00" too), else as 0. A cell may hold a formula instead; formulas are
// recalculated whenever a cell they read changes, at once or, inside a Batch, when the batch
// ends. A formula that reads itself, directly or through others, shows "#CIRC!".
//
// changed() tells a view which block to redraw; it comes once per Batch.
class Sheet : public QObject {
    Q_OBJECT
public:
    explicit Sheet(int rows = 0, int cols = 0, QObject* parent = nullptr);
    ~Sheet() override;

    // Groups many changes: one recalculation and one changed() at the end. Batches nest.
    class Batch {
    public:
        explicit Batch(Sheet& sheet);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    private:
        Sheet& m_sheet;
    };

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_cols; }
    // Rows beyond a lower count are dropped with their contents, looks, spans and boxes.
    void setRowCount(int rows);
    void setColumnCount(int cols);

    // Row 0 holds the headings; a column's heading is its letter while none is set.
    QString heading(int col) const;
    void setHeading(int col, const QString& text);
    // Headings from column firstCol on.
    void setHeadings(const QStringList& texts, int firstCol = 1);
    QString headingFontName() const { return m_headingFont; }
    int headingFontSize() const { return m_headingFontSize; }
    void setHeadingFont(const QString& name, int points);

    // Cell contents. setText grows the sheet when the cell lies beyond it and removes a
    // formula the cell had. In a number cell without decimals a number is rounded as it goes in,
    // halves to the even number ("2.5" holds 2, "3.5" holds 4).
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double value);
    // The number the cell holds or computes; 0 for text, empty cells and errors.
    double number(int row, int col) const;
    // A formula's value, or the cell read as a number.
    SheetValue value(int row, int col) const;
    // The text a view shows: a number cell's value in its format, a formula's result.
    QString displayText(int row, int col) const;
    bool isNumeric(int row, int col) const;

    // A formula ("E3 * F3", "sum(G5:G12)"). False, leaving the cell alone, when it cannot be
    // read; formulaError() says why.
    bool setFormula(int row, int col, const QString& formula);
    // The formula as given; empty when the cell has none.
    QString formula(int row, int col) const;
    const SheetFormula* formulaOf(int row, int col) const;
    QString formulaError() const { return m_formulaError; }

    // Empties the cells of the block (texts and formulas) and keeps their look.
    void clearData(const SheetRange& block);
    void clearData() { if (m_rows > 0 && m_cols > 0) clearData({{1, 1}, {m_rows, m_cols}}); }
    // Recalculates every formula.
    void recalculate();

    // Look.
    SheetCellStyle style(int row, int col) const;
    void setStyle(int row, int col, const SheetCellStyle& style);
    void setStyle(const SheetRange& block, const SheetCellStyle& style);
    void setFormat(const SheetRange& block, const SheetNumberFormat& format);
    void setBackground(const SheetRange& block, const QColor& color);
    void setBold(const SheetRange& block, bool on);
    void setCentred(const SheetRange& block, bool on);
    void setLocked(const SheetRange& block, bool on);
    // A colour number of the Windows order (0x00BBGGRR): 0xFFFF is yellow, 0xFF red.
    static QColor colorFromBgr(quint32 bgr);

    // Columns: width in characters, hidden, locked; rows: height in points (0: default).
    double columnWidth(int col) const;
    void setColumnWidth(int col, double characters);
    bool isColumnHidden(int col) const;
    void setColumnHidden(int col, bool hidden);
    bool isColumnLocked(int col) const;
    void setColumnLocked(int col, bool locked);
    // Whether a person may change the cell: neither it nor its column is locked.
    bool isEditable(int row, int col) const;
    double rowHeight(int row) const;
    void setRowHeight(int row, double points);
    static constexpr double DefaultColumnWidth = 9.0;

    const std::vector<SheetBox>& boxes() const { return m_boxes; }
    void addBox(const SheetRange& range, const QColor& color = Qt::black);
    void clearBoxes() { m_boxes.clear(); }
    const std::vector<SheetSpan>& spans() const { return m_spans; }
    void addSpan(int row, int col, int rows, int cols);
    // The span that covers the cell, or nullptr.
    const SheetSpan* spanAt(int row, int col) const;

    // Texts of formats: how value looks in format.
    static QString formatNumber(double value, const SheetNumberFormat& format);
    // The number a text holds: "1,234.50", "$12", "-3" read; ok false for other texts.
    static double readNumber(const QString& text, bool* ok);

signals:
    // Cells of the block changed (contents, results or look); rows or columns may have been
    // added or dropped when the block reaches row or column 0.
    void changed(const QRect& block);

private:
    struct Cell {
        QString text;
        double number = 0;
        int formula = -1; // number in m_recalc
        quint16 style = 0;
        bool numeric = false;
    };
    struct Column {
        double width = DefaultColumnWidth;
        bool hidden = false;
        bool locked = false;
        QString heading;
    };

    // A number cell without decimals holds a whole number: a number with decimals put into it is
    // rounded, halves to the even number, and its text becomes the rounded number.
    void holdWholeNumber(Cell& cell) const;
    Cell& cellAt(int row, int col); // grows the sheet
    Column* growColumn(int col);    // grows the sheet; null for column 0
    template <class T>
    T columnSetting(int col, T Column::*setting, T outside) const;
    template <class T>
    void setShownColumnSetting(int col, T Column::*setting, T value);
    const Cell* findCell(int row, int col) const;
    quint16 styleIndex(const SheetCellStyle& style);
    void removeFormula(Cell& cell);
    void touch(int row, int col, bool contentChanged);
    void touchBlock(const QRect& block);
    void endBatch();
    SheetRecalculation::Cells recalculationCells() const;
    SheetValue read(int row, int col) const;
    static quint64 key(int row, int col) { return SheetRecalculation::key(row, col); }

    int m_rows = 0;
    int m_cols = 0;
    std::vector<std::vector<Cell>> m_cells; // rows 1..m_rows; each row as long as its last used cell
    std::vector<Column> m_columns;          // index col - 1
    std::vector<double> m_rowHeights;       // index row
    std::vector<SheetCellStyle> m_styles{SheetCellStyle{}};
    SheetRecalculation m_recalc;
    std::vector<SheetBox> m_boxes;
    std::vector<SheetSpan> m_spans;
    QString m_headingFont = QStringLiteral("Arial");
    int m_headingFontSize = 9;
    QString m_formulaError;

    int m_batch = 0;
    QRect m_dirtyBlock;
    std::vector<quint64> m_dirtyCells;
    bool m_recalcAll = false;
};

} // namespace platform
