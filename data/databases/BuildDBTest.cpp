// The DBTest database: vendors and their parts, customers, their orders and the order items.
// Totals are computed from the items, so the orders add up.
#include <QDate>
#include <QDateTime>
#include <cmath>

#include "DemoDatabases.h"
#include "DemoSqlite.h"
#include "common/DemoCountries.h"
#include "common/DemoRandom.h"
#include "common/DemoWords.h"

namespace vorlane::demodata {

namespace {

constexpr int VendorCount = 30;
constexpr int PartCount = 180;
constexpr int CustomerCount = 60;
constexpr int OrderCount = 600;

// What later steps need of a stored part: AddItems prices order lines from it without reading the
// database back.
struct TPart
{
    int PartNo;
    double ListPrice;
};

// A stored customer, kept so that AddOrders can copy the contact, address and tax rate into the
// orders and reuse the number as a key.
struct TCustomer
{
    int CustNo;
    QString Company;
    QString Contact;
    QString Addr1;
    QString City;
    QString Zip;
    QString Country;
    QString Phone;
    double TaxRate;
};

// SQLite has no date type of its own. Text in this form sorts in time order and is understood by
// SQLite's date functions.
QString IsoText(const QDateTime& Value)
{
    return Value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Rounds an amount to two decimals, halves away from zero: 19.996 becomes 1999.6, then 2000, then
// 20.00.
double Cents(double Value)
{
    return std::round(Value * 100.0) / 100.0;
}

// The inserts below name no columns and bind by position, so a column added or moved here needs
// the same change in the matching insert and its Bind numbers.
void CreateTables(TSqliteFile& File)
{
    File.Exec("CREATE TABLE vendors (VendorNo INTEGER PRIMARY KEY, VendorName VARCHAR(30), Address1 VARCHAR(30), "
              "Address2 VARCHAR(30), City VARCHAR(30), Zip VARCHAR(10), Country VARCHAR(48), Phone VARCHAR(15), "
              "Preferred BOOLEAN)");
    // SQLite does not enforce REFERENCES by default, so the keys are valid only because the
    // inserts compute or copy numbers that exist.
    File.Exec("CREATE TABLE parts (PartNo INTEGER PRIMARY KEY, VendorNo INTEGER REFERENCES vendors(VendorNo), "
              "Description VARCHAR(30), OnHand INTEGER, OnOrder INTEGER, Cost CURRENCY, ListPrice CURRENCY)");
    File.Exec("CREATE TABLE customer (CustNo INTEGER PRIMARY KEY, Company VARCHAR(30), Address1 VARCHAR(30), "
              "Address2 VARCHAR(30), City VARCHAR(30), Zip VARCHAR(10), Country VARCHAR(48), Phone VARCHAR(15), "
              "Contact VARCHAR(30), TaxRate FLOAT, LastInvoiceDate DATETIME)");
    File.Exec("CREATE TABLE orders (OrderNo INTEGER PRIMARY KEY, CustNo INTEGER REFERENCES customer(CustNo), "
              "SaleDate DATETIME, ShipDate DATETIME, EmpNo INTEGER, ShipToContact VARCHAR(30), "
              "ShipToAddress VARCHAR(30), ShipToCity VARCHAR(30), ShipToCountry VARCHAR(48), ShipVIA VARCHAR(7), "
              "PO VARCHAR(15), Terms VARCHAR(6), PaymentMethod VARCHAR(7), ItemsTotal CURRENCY, TaxRate FLOAT, "
              "Freight CURRENCY, AmountPaid CURRENCY)");
    // ItemNo starts again at 1 in each order, so only the pair is unique.
    File.Exec("CREATE TABLE items (OrderNo INTEGER REFERENCES orders(OrderNo), ItemNo INTEGER, "
              "PartNo INTEGER REFERENCES parts(PartNo), Qty INTEGER, Discount FLOAT, PRIMARY KEY (OrderNo, ItemNo))");
    // The primary key of items already serves lookups by order; this index serves the other
    // direction, from a part to its order lines.
    File.Exec("CREATE INDEX items_part ON items (PartNo)");
    File.Exec("CREATE INDEX orders_customer ON orders (CustNo)");
}

void AddVendors(TSqliteFile& File, TDemoRandom& Random, const std::vector<TDemoCountry>& Countries)
{
    TSqliteInsert insert(File.Db(), "INSERT INTO vendors VALUES (?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < VendorCount; ++i) {
        const TDemoCountry& country = Random.Pick(Countries);
        // Vendor numbers run from 1000 to 2073 in steps of 37. AddParts repeats this formula to
        // refer to a vendor, so the two must change together.
        insert.Bind(1, 1000 + i * 37)
            .Bind(2, CompanyName(Random))
            .Bind(3, StreetAddress(Random))
            .Bind(4, SecondAddressLine(Random))
            .Bind(5, Random.Pick(country.Cities))
            .Bind(6, ZipCode(Random))
            .Bind(7, country.Name)
            .Bind(8, PhoneNumber(Random))
            .Bind(9, Random.Chance(40) ? 1 : 0);
        insert.Step();
    }
}

std::vector<TPart> AddParts(TSqliteFile& File, TDemoRandom& Random)
{
    std::vector<TPart> parts;
    TSqliteInsert insert(File.Db(), "INSERT INTO parts VALUES (?,?,?,?,?,?,?)");
    for (int i = 0; i < PartCount; ++i) {
        // The price is rounded before it is stored or returned, so order totals are computed from
        // exactly the price in the table.
        const TPart part{900 + i * 53, Cents(Random.Real(5, 1500))};
        // The cost is 45 to 80 percent of the list price, so a part is never listed below its
        // cost: 100.00 with a factor of 0.6 costs 60.00.
        const double cost = Cents(part.ListPrice * Random.Real(0.45, 0.8));
        // The vendor number is rebuilt from a random row index below VendorCount: index 5 gives
        // 1000 + 5 * 37 = 1185.
        insert.Bind(1, part.PartNo)
            .Bind(2, 1000 + Random.Range(0, VendorCount - 1) * 37)
            .Bind(3, ProductName(Random))
            .Bind(4, Random.Range(0, 400))
            .Bind(5, Random.Range(0, 60))
            .Bind(6, cost)
            .Bind(7, part.ListPrice);
        insert.Step();
        parts.push_back(part);
    }
    return parts;
}

std::vector<TCustomer> AddCustomers(TSqliteFile& File, TDemoRandom& Random, const std::vector<TDemoCountry>& Countries)
{
    std::vector<TCustomer> customers;
    TSqliteInsert insert(File.Db(), "INSERT INTO customer VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    const QDateTime firstInvoice(QDate(2015, 1, 1), QTime(9, 0));
    for (int i = 0; i < CustomerCount; ++i) {
        const TDemoCountry& country = Random.Pick(Countries);
        TCustomer c;
        c.CustNo = 1221 + i * 29;
        c.Company = CompanyName(Random);
        c.Contact = PersonName(Random);
        c.Addr1 = StreetAddress(Random);
        c.City = Random.Pick(country.Cities);
        c.Zip = ZipCode(Random);
        c.Country = country.Name;
        c.Phone = PhoneNumber(Random);
        // A taxed customer gets 0.5 to 10 percent in half steps: a draw of 7 gives 3.5. The
        // conversion to double comes before the division, which would otherwise drop the half.
        c.TaxRate = Random.Chance(50) ? 0.0 : double(Random.Range(1, 20)) / 2.0;
        // The second address line is not kept in the struct because orders have no column for it.
        insert.Bind(1, c.CustNo).Bind(2, c.Company).Bind(3, c.Addr1).Bind(4, SecondAddressLine(Random));
        insert.Bind(5, c.City).Bind(6, c.Zip).Bind(7, c.Country).Bind(8, c.Phone).Bind(9, c.Contact);
        insert.Bind(10, c.TaxRate);
        // Up to eight hours are added to 9:00, so the time of day stays between 9:00 and 17:00.
        insert.Bind(11, IsoText(firstInvoice.addDays(Random.Range(0, 700)).addSecs(Random.Range(0, 8 * 3600))));
        insert.Step();
        customers.push_back(c);
    }
    return customers;
}

//! Adds the items of one order and answers their total.
double AddItems(TSqliteInsert& Insert, TDemoRandom& Random, int OrderNo, const std::vector<TPart>& Parts)
{
    double total = 0;
    // There is at least one item, so no order ends up with a total of zero.
    const int count = Random.Range(1, 5);
    for (int item = 1; item <= count; ++item) {
        // The same part may turn up twice in one order; the key allows it because it uses the item
        // number and not the part.
        const TPart& part = Random.Pick(Parts);
        const int qty = Random.Range(1, 20);
        const double discount = Random.Chance(70) ? 0.0 : double(Random.Range(1, 4)) * 5.0;
        // Each line is rounded before it is added, so the total matches the sum of the lines as a
        // reader would compute them. Three pieces at 19.99 with 10 percent off are 53.973, which
        // counts as 53.97.
        total += Cents(qty * part.ListPrice * (1 - discount / 100));
        Insert.Bind(1, OrderNo).Bind(2, item).Bind(3, part.PartNo).Bind(4, qty).Bind(5, discount);
        Insert.Step();
    }
    return total;
}

void AddOrders(TSqliteFile& File, TDemoRandom& Random, const std::vector<TCustomer>& Customers,
               const std::vector<TPart>& Parts)
{
    // The longest entries here just fill the seven characters declared for ShipVIA. SQLite does
    // not enforce that width, so a longer one would be stored whole.
    static const char* const shipVia[] = {"UPS", "DHL", "FedEx", "Post", "Courier", "Freight"};
    static const char* const terms[] = {"Net 30", "FOB", "Prepay", "COD"};
    static const char* const payments[] = {"Credit", "Check", "Cash", "Visa", "MC", "AmEx", "COD"};
    TSqliteInsert order(File.Db(), "INSERT INTO orders VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Prepared once and lent to AddItems for each order, which saves parsing the statement 600
    // times.
    TSqliteInsert items(File.Db(), "INSERT INTO items VALUES (?,?,?,?,?)");
    const QDateTime firstSale(QDate(2012, 1, 2), QTime(8, 0));
    for (int i = 0; i < OrderCount; ++i) {
        const int orderNo = 1003 + i;
        const TCustomer& c = Random.Pick(Customers);
        const QDateTime sale = firstSale.addDays(Random.Range(0, 4 * 365)).addSecs(Random.Range(0, 10 * 3600));
        // The items go in before their order, because the order row carries their total. With
        // foreign keys switched on, SQLite would reject these inserts, as the order does not exist
        // yet.
        const double itemsTotal = AddItems(items, Random, orderNo, Parts);
        const double freight = Cents(Random.Real(0, 120));
        // Tax applies to the items but not to the freight: 200.00 at 5 percent plus 12.50 freight
        // makes 222.50.
        const double due = Cents(itemsTotal * (1 + c.TaxRate / 100) + freight);
        order.Bind(1, orderNo).Bind(2, c.CustNo).Bind(3, IsoText(sale));
        // Shipping follows the sale by 1 to 21 days at the same time of day, so it never precedes
        // it.
        order.Bind(4, IsoText(sale.addDays(Random.Range(1, 21)))).Bind(5, Random.Range(1, 40) * 7);
        order.Bind(6, c.Contact).Bind(7, c.Addr1).Bind(8, c.City).Bind(9, c.Country);
        order.Bind(10, QString::fromLatin1(Random.Pick(shipVia)));
        order.Bind(11, QString::number(Random.Range(10000, 99999)));
        order.Bind(12, QString::fromLatin1(Random.Pick(terms)));
        order.Bind(13, QString::fromLatin1(Random.Pick(payments)));
        order.Bind(14, itemsTotal).Bind(15, c.TaxRate).Bind(16, freight);
        // An order is either paid in full or to at most 90 percent, so open orders clearly show a
        // balance: 222.50 with a factor of 0.4 gives 89.00 paid.
        order.Bind(17, Random.Chance(85) ? due : Cents(due * Random.Real(0, 0.9)));
        order.Step();
    }
}

} // namespace

void BuildDBTest(const QString& Path, const std::vector<TDemoCountry>& Countries)
{
    // One generator runs through all the steps below, so an added or removed draw in one of them
    // changes all data generated after it.
    TDemoRandom random(20150114);
    TSqliteFile file(Path);
    CreateTables(file);
    AddVendors(file, random, Countries);
    // Parts and customers come before the orders, which draw their keys, prices and addresses from
    // these two lists.
    const std::vector<TPart> parts = AddParts(file, random);
    const std::vector<TCustomer> customers = AddCustomers(file, random, Countries);
    AddOrders(file, random, customers, parts);
    file.Commit();
}

} // namespace vorlane::demodata
