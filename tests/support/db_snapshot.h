#pragma once
// What a database holds, table by table, as text: the yardstick of "nothing
// changed" after a failed command. Read on a connection of its own.
#include <QByteArray>
#include <QString>

namespace testing_support {

// Every row of every table (in rowid order), with the table names.
QString contenuBase(const QString& dbPath);

// A DAS file of version 4.0 for employer numEmp and year 2024 with the given
// number of lines, each naming an employee of its own.
QByteArray fichierDas(const QByteArray& numEmp, int lignes);
// An employees file "VELMORANT SALARIE VER 1.0" of the given number of employees.
QByteArray fichierSalaries(const QByteArray& numEmp, int salaries);

}  // namespace testing_support
