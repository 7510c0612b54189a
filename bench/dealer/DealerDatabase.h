#pragma once
// A dealer's ten years, as windows, lists and reports are measured on: 100,000 proposals, 50,000
// customers, 150,000 trucks, 10,000 appointments and 500,000 OEM prices. Written once per backend
// and kept (the folder XW_BENCH_DATA, else bench-data in the working folder; on PostgreSQL a
// database of the server the benchmark runs on, which bench/windows/run keeps in that folder);
// every run works on a copy of it.
#include <QSqlDatabase>
#include <functional>

class TestDatabase;

namespace bench {

struct DealerSize
{
    int proposals = 100000;
    int customers = 50000;
    int trucksPerCustomer = 3;
    int appointments = 10000;
    int prices = 500000;
};

// Makes the test database a copy of the kept dealer database, writing that first when there is
// none yet: the rows above, then what extra adds (the benchmark's own few rows). Prints what it
// did. The test database must have no connection open.
void useDealerDatabase(const TestDatabase& tdb, const std::function<void(const QSqlDatabase&)>& extra,
                       const DealerSize& size = {});

// Writes the rows above into an empty database.
void fillDealer(const QSqlDatabase& conn, const DealerSize& size = {});

} // namespace bench
