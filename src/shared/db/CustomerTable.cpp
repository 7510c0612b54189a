#include "CustomerTable.h"

namespace db {

Table customerTable()
{
    using namespace tblcustomer;
    Table t;
    t.name = table;
    t.key = CustomerID;
    t.concurTs = true;
    // Sizes are what the windows let a user type; the others follow the exchange files. The
    // conversion and the exchange files read and write whole rows in this order.
    t.columns = {
        {CustomerID, ColumnType::AutoKey, 0, false, {}},
        {CustomerNo, ColumnType::Text, 22, false, {}},
        {CustomerName, ColumnType::Text, 55, false, {}},
        {CusAddr1, ColumnType::Text, 57, false, {}},
        {CusAddr2, ColumnType::Text, 57, false, {}},
        {CusAddr3, ColumnType::Text, 57, false, {}},
        {CusCity, ColumnType::Text, 23, false, {}},
        {CusCounty, ColumnType::Text, 15, false, {}},
        {CusState, ColumnType::Text, 6, false, {}},
        {CusZipCode, ColumnType::Text, 10, false, {}},
        {CusPhone1, ColumnType::Text, 16, false, {}},
        {CusFAX1, ColumnType::Text, 16, false, {}},
        {CusComments, ColumnType::Memo, 255, false, {}},
        {ShipToAddr1, ColumnType::Text, 57, false, {}},
        {ShipToAddr2, ColumnType::Text, 57, false, {}},
        {ShipToCity, ColumnType::Text, 23, false, {}},
        {ShipToCounty, ColumnType::Text, 15, false, {}},
        {ShipToState, ColumnType::Text, 6, false, {}},
        {ShipToZip, ColumnType::Text, 10, false, {}},
        {CusMgmtUnit, ColumnType::Text, 6, false, {}},
        {CusDealerNumber, ColumnType::Text, 15, false, {}},
        {CusApplication, ColumnType::Text, 30, false, {}},
        {CusAuthPerson1, ColumnType::Text, 25, false, {}},
        {CusAuthPerson2, ColumnType::Text, 25, false, {}},
        {CusStartDate, ColumnType::DateTime, 0, false, {}},
        {CusMarkUp, ColumnType::Real, 8, false, {}},
        {CusServiceDiscount, ColumnType::Real, 8, false, {}},
        {CusPartsDiscount, ColumnType::Real, 8, false, {}},
        // Typed as text in the confidential terms and kept as typed.
        {CusLastReviewDate, ColumnType::Text, 10, false, {}},
        {CusXwIDCode, ColumnType::Real, 0, false, {}},
        {CusMatrixStatus, ColumnType::Text, 2, false, {}},
        // The rate zone 1 to 4, kept as typed.
        {CusServiceCode, ColumnType::Text, 10, false, {}},
        {CusUpsizeTs, ColumnType::Text, 10, false, {}},
        {CusRTripMiles, ColumnType::Text, 5, false, {}},
        {CusRTripHours, ColumnType::Text, 5, false, {}},
        {CusAddSource, ColumnType::Text, 6, false, {}},
        {CusShopPercent, ColumnType::Text, 3, false, {}},
        {CusCostPerMile, ColumnType::Text, 5, false, {}},
    };
    // The locator lists every customer by name with these five columns, read from the index
    // alone; windows, the exchange and the conversion find a customer by account number. Old
    // data may hold an account number twice, so it is not unique.
    t.indexes = {
        {{CustomerName, CustomerID, CusCity, CusState, CustomerNo}, false},
        {{CustomerNo}, false},
    };
    return t;
}

} // namespace db
