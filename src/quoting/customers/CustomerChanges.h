#pragma once
#include <QObject>
#include <QString>

// Where a window that wrote a customer's trucks or contacts says so, and where every window that
// lists them hears it: the writer need not know who shows them.
class CustomerChanges : public QObject
{
    Q_OBJECT
public:
    static CustomerChanges& instance();

    // The account number as the writer has it; listeners compare it as the database compares
    // account numbers (letter case and blanks at both ends do not count).
    static void trucksOf(const QString& accountNo) { emit instance().trucksChanged(accountNo); }
    static void contactsOf(const QString& accountNo) { emit instance().contactsChanged(accountNo); }
    static bool sameAccount(const QString& a, const QString& b);

signals:
    void trucksChanged(const QString& accountNo);
    void contactsChanged(const QString& accountNo);

private:
    CustomerChanges() = default;
};
