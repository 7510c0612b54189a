#pragma once
#include <QMetaType>
#include <QString>
#include <mutex>

namespace mdb {

// Lets a QVariant holding an exact number of the file (currency, decimal) be read as a double or
// as its text; registered once per type.
template <class Number>
void registerNumberConverters()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QMetaType::registerConverter<Number, double>(&Number::toDouble);
        QMetaType::registerConverter<Number, QString>(&Number::toString);
    });
}

} // namespace mdb
