/*
 * Holds the one shared change notifier and the account-number comparison its listeners use.
 */
#include "CustomerChanges.h"

CustomerChanges& CustomerChanges::instance()
{
    static CustomerChanges changes;
    return changes;
}

bool CustomerChanges::sameAccount(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
