#pragma once
// A workbook of one worksheet in the plain form the .xlsx module (libxwxlsx.so) writes: texts in
// UTF-8, rows and columns counted from 0, each cell's look an index into formats. The program
// fills it from its sheet, so the module needs none of the program's own code.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct XlsxFormat
{
    QByteArray numberFormat; // empty: general
    int background = -1;     // 0xRRGGBB; -1: none
    bool bold = false;
    bool centred = false;
};

struct XlsxCell
{
    enum class Kind : quint8 { Blank, Text, Number, Formula };
    int row = 0;
    int col = 0;
    Kind kind = Kind::Blank;
    QByteArray text;   // the text or the formula
    double number = 0; // the number or the formula's value
    int format = -1;   // -1: none
};

struct XlsxColumn
{
    double width = 0;
    bool hidden = false;
};

struct XlsxMerge
{
    int lastRow = 0;
    int lastCol = 0;
    XlsxCell anchor; // the top left cell, written again after the merge, which empties it
};

struct XlsxBook
{
    QString sheetName;
    QList<XlsxFormat> formats; // in the order they are first used
    QList<XlsxColumn> columns;
    QList<QPair<int, double>> rowHeights; // row, points
    QList<XlsxCell> cells;
    QList<XlsxMerge> merges;
};

extern "C" {
// Writes the book to path; false, with error set, when the file cannot be written.
bool xwWriteXlsxBook(const XlsxBook& book, const QString& path, QString* error);
}
