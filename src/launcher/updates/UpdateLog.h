#pragma once
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>

// The daily update log of the periodic updates: one file a day in the data folder, named
// "yyyymmdd.txt" after the day it is opened, shared by every step and run of that day. Each table
// step opens it for appending at its start and closes it at its end; lines end in CR LF.
class UpdateLog
{
public:
    ~UpdateLog();

    // Throws UpdateError when the file cannot be opened.
    void open();
    void close();

    // "<date-time>: " and the text, with the date and time of the moment it is written.
    void line(const QString& text);
    void emptyLine();

    static QString fileName(const QDate& day);
    // The general date-and-time text of the workstation, as the lines carry it.
    static QString stamp(const QDateTime& when);

private:
    void write(const QString& text);
    QFile m_file;
};
