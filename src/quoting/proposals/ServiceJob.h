#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

// One job of the proposal being built: code, description, labour, charges, notes and three part
// lists (recommended, additional, miscellaneous). A part enters and leaves a list as a part line:
// part number, tab, description, tab, quantity, tab, price.
//
// Entries count from 1. Index 0, and index 1 of an empty list, read an empty entry; an index
// beyond that throws std::out_of_range. A quantity outside the 16-bit range throws
// std::overflow_error and changes nothing.
class ServiceJob
{
public:
    ServiceJob();

    void AddItemRecParts(const QString& partLine);
    void AddItemAddParts(const QString& partLine);
    void AddItemMiscParts(const QString& partLine);

    QString GetItemRecParts(int i) const;
    QString GetItemAddParts(int i) const;
    QString GetItemMiscParts(int i) const;

    // Quantity times price of an entry, rounded to cents.
    double GetRecPartsExtendedCost(int i) const;
    double GetAddPartsExtendedCost(int i) const;
    double GetMiscPartsExtendedCost(int i) const;

    // Index of the first entry whose part number equals partNo exactly (case counts); 0 if none.
    int FindRecPN(const QString& partNo) const;
    int FindAddPN(const QString& partNo) const;
    int FindMiscPN(const QString& partNo) const;

    int RecItemCount() const { return int(m_lists[Rec].size()); }
    int AddItemCount() const { return int(m_lists[Add].size()); }
    int MiscItemCount() const { return int(m_lists[Misc].size()); }
    // The sum of the miscellaneous quantities (the lookups show it as their count).
    qint16 MiscItemQtyCount() const;

    // Sums of quantity times price, each term unrounded.
    double ReCpartsCost() const;
    double AdDpartsCost() const;
    double MisCpartsCost() const;

    double RecPNQty(int i) const { return entry(Rec, i).qty; }
    double AddPNQty(int i) const { return entry(Add, i).qty; }
    double MiscPNQty(int i) const { return entry(Misc, i).qty; }
    double RecPNPrice(int i) const { return entry(Rec, i).price; }
    double AddPNPrice(int i) const { return entry(Add, i).price; }
    double MiscPNPrice(int i) const { return entry(Misc, i).price; }
    QString MiscPNcode(int i) const { return entry(Misc, i).partNo; }
    QString MiscPNDesc(int i) const { return entry(Misc, i).desc; }

    // Takes the next tab-separated field off the parse buffer: the text before the first tab, the
    // buffer keeping what follows; with no tab left the whole buffer, which stays as it is.
    QString ExtractSubString();

    // A non-zero flag empties the lists, zeroes the five charges and empties the notes; code,
    // description and custom flag stay.
    void RestartPartLists(qint16 flag);

    QString JobDesc;
    QString JobCode;
    QString ServiceNotes;
    double ServRate = 0;
    double ServTime = 0;
    double EnviroCharge = 0;
    double MiscSupply = 0;
    double TireMount = 0;
    qint16 CustomJob = 0; // 0 no, -1 yes

    // The quantity a part line's quantity text stands for: its amount rounded half to even.
    // Throws std::overflow_error outside the 16-bit range.
    static qint16 LineQuantity(const QString& text);

private:
    enum List { Rec, Add, Misc };
    struct Entry
    {
        QString partNo;
        QString desc;
        qint16 qty = 0;
        double price = 0;
    };
    const Entry& entry(List list, int i) const;
    void add(List list, const QString& partLine);
    QString line(List list, int i) const;
    double extendedCost(List list, int i) const;
    int find(List list, const QString& partNo) const;
    double cost(List list) const;

    std::vector<Entry> m_lists[3];
    QString m_parse;
};
