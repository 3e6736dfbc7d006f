#pragma once

#include <QString>

#include <cstdio>

namespace kdb {
class Query;
}

// Prints an open query's rows: an aligned table for people, or CSV for other programs.
void printTable(kdb::Query &query, FILE *out);
void printCsv(kdb::Query &query, FILE *out);
QString cellText(kdb::Query &query, int row, int column);
