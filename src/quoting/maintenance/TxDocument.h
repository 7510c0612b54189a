#pragma once
#include <QList>
#include <QString>
#include <QTextOption>

class QTextBlockFormat;
class QTextDocument;
namespace platform {
class PageCanvas;
}

// The documents of the agreement editor: their tab stops, their file format and their pages.
//
// A document file (".Xw") is a JSON object: "format" "Xwplus document", "version" 1, "html" (the
// rich text as Qt writes it), "tabs" (the tab stops of each paragraph in order, as [position in
// twips, kind]), "pictures" (each picture of the text by its name, as PNG in base64). Qt's rich
// text keeps neither tab stops nor pictures, so they travel beside it.
namespace TxDocument {

enum TabKind { LeftTab = 1, CenteredTab = 3, DecimalTab = 4 };
struct TabStop
{
    int twips;
    TabKind kind;
    bool operator==(const TabStop&) const = default;
};

// The eight stops of both agreements.
QList<TabStop> AgreementTabStops();
// The stops of the agreements' table of units: unit centred, model and serial left, an empty stop,
// then the Basic, Basic+ and Comprehensive prices on their points. They give the unit columns,
// printed UnitColumnsPoints high, room for the truck table's longest values in the widest
// capitals (a unit number of 6, a model of 16 and a serial of 18 characters) and the prices room
// up to $99,999.99 within the page, so that every price stands under its heading on its line.
QList<TabStop> AgreementTableTabStops();
inline constexpr double UnitColumnsPoints = 8;
// Gives the table's lines of a document their stops: the title line (a block number, none when
// negative) and count lines from first, whose unit columns (the text before the fourth tab) also
// take the smaller size.
void SetAgreementTable(QTextDocument& doc, int title, int first, int count);
// Tab stops of the rich text (positions of a 96 dots-per-inch layout) and back. A decimal stop
// is a right-aligned one there, at the stop until AlignDecimalTabs moves it.
QList<QTextOption::Tab> toTextTabs(const QList<TabStop>& stops);
QList<TabStop> fromTextTabs(const QList<QTextOption::Tab>& tabs);
// A paragraph's stops as they were set, and setting them (the layout's positions with them).
QList<TabStop> BlockTabStops(const QTextBlockFormat& format);
void SetBlockTabStops(QTextBlockFormat& format, const QList<TabStop>& stops);
// Lines up the text at decimal stops on its point (at its end when it has none): each such
// stop's layout position becomes the stop plus the width, in the paragraph's own fonts, from
// the point to the end of the text that lands there. Call after a change to text or stops.
void AlignDecimalTabs(QTextDocument& doc);
// Gives every paragraph of the document these tab stops, the earlier ones cleared.
void SetTabStops(QTextDocument& doc, const QList<TabStop>& stops);

// Writes the document; false (with the reason) when the file cannot be written.
bool Save(const QTextDocument& doc, const QString& path, QString* error = nullptr);
// Replaces the document by the file's; false, the document untouched, when the file cannot be
// read or is no such document.
bool Load(QTextDocument& doc, const QString& path);

// The printable page less the document's margin of half an inch all round, in twips.
constexpr double MarginTwips = 720;
// Draws the document page by page on the canvas, on letter paper in portrait, and ends the print
// job. False when the canvas cannot take rich text or failed.
bool Print(const QTextDocument& doc, platform::PageCanvas& canvas);

} // namespace TxDocument
