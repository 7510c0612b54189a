#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// Reads an exchange file line by line in its code page (Windows-1252). A line ends at a carriage
// return; the line feed right after it is dropped, a line feed anywhere else stays part of the
// line (a value may hold one), and a last line without an end is read too. The file is read in
// blocks, so memory stays the same whatever its size.
class ExchangeLineReader
{
public:
    ExchangeLineReader() = default;
    explicit ExchangeLineReader(const QString& path) { open(path); }

    // Throws DbError (the run's error type) with the system's text when the file cannot be read.
    void open(const QString& path);
    void close();
    // Starts again from the first line.
    void rewind();
    // The next line; false at the end of the file.
    bool next(QString& line);

    // Lines a full read delivers: a last line without an end counts.
    static qint64 countLines(const QString& path);

private:
    bool fill();
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_dropLf = false; // the last block ended in a carriage return
};
